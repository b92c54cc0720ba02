// FBox growth, overlap and containment tests, and mapping through transforms.
#include "Core/Math/Box.h"

#include "Core/Math/Matrix.h"
#include "Core/Math/Transform.h"

// Builds, tests and maps axis-aligned boxes, with bIsValid deciding whether the corners mean
// anything. Growth starts from an empty box: the first point becomes both corners, and later ones
// only push Min down or Max up. Tests and mappings check the flag first, so an empty box never
// contributes its corner values.
FBox::FBox(const std::span<const FVector> Points)
{
    for (const FVector& Point : Points)
    {
        *this += Point;
    }
}

// A negative Count becomes 0 before the cast, which would otherwise turn it into a huge unsigned
// size.
FBox::FBox(const FVector* const Points, const int32 Count)
    : FBox(std::span<const FVector>(Points, static_cast<SIZE_T>(FMath::Max(Count, 0))))
{
}

FBox& FBox::operator+=(const FVector& Point)
{
    // Without this case the unset corners would count as points and stretch the box towards them.
    if (!bIsValid)
    {
        Min = Point;
        Max = Point;
        bIsValid = true;
        return *this;
    }
    Min = Min.ComponentMin(Point);
    Max = Max.ComponentMax(Point);
    return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
    if (!Other.bIsValid)
    {
        return *this;
    }
    if (!bIsValid)
    {
        return *this = Other;
    }
    Min = Min.ComponentMin(Other.Min);
    Max = Max.ComponentMax(Other.Max);
    return *this;
}

bool FBox::operator==(const FBox& Other) const
{
    // Two empty boxes are equal whatever their corners hold.
    if (!bIsValid || !Other.bIsValid)
    {
        return bIsValid == Other.bIsValid;
    }
    return Min == Other.Min && Max == Other.Max;
}

bool FBox::Intersect(const FBox& Other) const
{
    if (!bIsValid || !Other.bIsValid)
    {
        return false;
    }
    // Boxes overlap only if their ranges meet on all three axes; X ranges 0..2 and 2..5 meet
    // because of <=.
    return Min.X <= Other.Max.X && Other.Min.X <= Max.X && Min.Y <= Other.Max.Y && Other.Min.Y <= Max.Y &&
           Min.Z <= Other.Max.Z && Other.Min.Z <= Max.Z;
}

bool FBox::IsInside(const FVector& Point) const
{
    return bIsValid && Point.X > Min.X && Point.X < Max.X && Point.Y > Min.Y && Point.Y < Max.Y &&
           Point.Z > Min.Z && Point.Z < Max.Z;
}

bool FBox::IsInsideOrOn(const FVector& Point) const
{
    return bIsValid && Point.X >= Min.X && Point.X <= Max.X && Point.Y >= Min.Y && Point.Y <= Max.Y &&
           Point.Z >= Min.Z && Point.Z <= Max.Z;
}

void FBox::GetCenterAndExtents(FVector& OutCenter, FVector& OutExtent) const
{
    OutCenter = GetCenter();
    OutExtent = GetExtent();
}

FBox FBox::ExpandBy(const FVector& V) const
{
    return bIsValid ? FBox(Min - V, Max + V) : FBox();
}

FBox FBox::ShiftBy(const FVector& Offset) const
{
    return bIsValid ? FBox(Min + Offset, Max + Offset) : FBox();
}

FBox FBox::TransformBy(const FMatrix& M) const
{
    if (!bIsValid)
    {
        return FBox();
    }
    // Centre and half-size are mapped separately, so translation moves only the centre. A mapped
    // centre (10,0,0) with extent (1,2,0) gives corners (9,-2,0) and (11,2,0).
    return BuildAABB(M.TransformPosition(GetCenter()), M.TransformExtent(GetExtent()));
}

FBox FBox::TransformBy(const FTransform& Transform) const
{
    return TransformBy(Transform.ToMatrixWithScale());
}

std::string FBox::ToString() const
{
    return std::string("IsValid=") + (bIsValid ? "true" : "false") + ", Min=(" + Min.ToString() + "), Max=(" +
           Max.ToString() + ")";
}
