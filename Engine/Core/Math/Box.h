// FBox: an axis-aligned box between two corners, which may be empty (not valid).
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Vector.h"

#include <span>
#include <string>

/** An invalid box is empty: it holds no point, overlaps nothing, and adding a point makes it that point. */
struct FBox
{
    FVector Min;
    FVector Max;
    bool bIsValid = false;

    /** The empty box. */
    constexpr FBox() = default;
    /** The valid box between InMin and InMax, taken as given. */
    constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}
    /** The smallest box holding every point; empty when there are none. */
    explicit FBox(std::span<const FVector> Points);
    FBox(const FVector* Points, int32 Count);

    /** The box centred on Origin reaching Extent along each axis. */
    static FBox BuildAABB(const FVector& Origin, const FVector& Extent)
    {
        return FBox(Origin - Extent, Origin + Extent);
    }

    /** Grows the box to hold Point. */
    FBox& operator+=(const FVector& Point);
    /** Grows the box to hold Other (an empty Other changes nothing). */
    FBox& operator+=(const FBox& Other);
    FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
    FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
    /** Equal when both are empty, or both valid with the same corners. */
    bool operator==(const FBox& Other) const;
    bool operator!=(const FBox& Other) const { return !(*this == Other); }

    /** True when both boxes are valid and share a point; touching faces count. */
    bool Intersect(const FBox& Other) const;
    /** True when Point lies strictly inside. */
    bool IsInside(const FVector& Point) const;
    /** True when Point lies inside or on a face. */
    bool IsInsideOrOn(const FVector& Point) const;

    FVector GetCenter() const { return (Min + Max) * 0.5f; }
    /** Half the size along each axis. */
    FVector GetExtent() const { return (Max - Min) * 0.5f; }
    FVector GetSize() const { return Max - Min; }
    void GetCenterAndExtents(FVector& OutCenter, FVector& OutExtent) const;

    /** This box grown by W on every side (shrunk for a negative W); an empty box stays empty. */
    FBox ExpandBy(float W) const { return ExpandBy(FVector(W)); }
    FBox ExpandBy(const FVector& V) const;
    /** The box moved by Offset. */
    FBox ShiftBy(const FVector& Offset) const;
    /** The axis-aligned box holding this one once mapped by M; an empty box stays empty. */
    FBox TransformBy(const FMatrix& M) const;
    FBox TransformBy(const FTransform& Transform) const;

    /** "IsValid=.., Min=(..), Max=(..)". */
    std::string ToString() const;
};
