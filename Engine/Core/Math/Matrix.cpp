// FMatrix arithmetic, its rotator, and the rotation matrices of rotators, quaternions and directions.
#include "Core/Math/Matrix.h"

#include <cstdio>

namespace
{
// A unit X axis whose horizontal part is shorter than this points straight up or down (within about
// 0.0006 degrees): its heading is rounding noise, so the rotator takes it from the Y axis instead.
constexpr float GimbalLockHorizontalLength = 1.e-5f;

// MakeFromX and MakeFromZ switch reference axis when the new axis lies this close to the usual one.
constexpr float ParallelReferenceThreshold = 1.f - KINDA_SMALL_NUMBER;
} // namespace

FMatrix FMatrix::operator*(const FMatrix& Other) const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            Result.M[Row][Column] = M[Row][0] * Other.M[0][Column] + M[Row][1] * Other.M[1][Column] +
                                    M[Row][2] * Other.M[2][Column] + M[Row][3] * Other.M[3][Column];
        }
    }
    return Result;
}

bool FMatrix::operator==(const FMatrix& Other) const
{
    return Equals(Other, 0.f);
}

bool FMatrix::Equals(const FMatrix& Other, const float Tolerance) const
{
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            if (!(FMath::Abs(M[Row][Column] - Other.M[Row][Column]) <= Tolerance))
            {
                return false;
            }
        }
    }
    return true;
}

FVector FMatrix::TransformPosition(const FVector& P) const
{
    return TransformVector(P) + GetOrigin();
}

FVector FMatrix::TransformVector(const FVector& V) const
{
    return FVector(V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0],
                   V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
                   V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]);
}

FVector FMatrix::TransformExtent(const FVector& Extent) const
{
    // Each mapped half-axis Extent[i] * Row[i] reaches furthest along world j by |Extent[i] * Row[i][j]|.
    const FVector E = Extent.GetAbs();
    return FVector(E.X * FMath::Abs(M[0][0]) + E.Y * FMath::Abs(M[1][0]) + E.Z * FMath::Abs(M[2][0]),
                   E.X * FMath::Abs(M[0][1]) + E.Y * FMath::Abs(M[1][1]) + E.Z * FMath::Abs(M[2][1]),
                   E.X * FMath::Abs(M[0][2]) + E.Y * FMath::Abs(M[1][2]) + E.Z * FMath::Abs(M[2][2]));
}

FVector FMatrix::GetScaledAxis(const EAxis::Type Axis) const
{
    switch (Axis)
    {
    case EAxis::X:
        return FVector(M[0][0], M[0][1], M[0][2]);
    case EAxis::Y:
        return FVector(M[1][0], M[1][1], M[1][2]);
    case EAxis::Z:
        return FVector(M[2][0], M[2][1], M[2][2]);
    case EAxis::None:
        break;
    }
    return FVector::ZeroVector;
}

void FMatrix::SetAxis(const int32 Index, const FVector& Axis)
{
    check(Index >= 0 && Index < 3);
    M[Index][0] = Axis.X;
    M[Index][1] = Axis.Y;
    M[Index][2] = Axis.Z;
}

void FMatrix::SetOrigin(const FVector& Origin)
{
    M[3][0] = Origin.X;
    M[3][1] = Origin.Y;
    M[3][2] = Origin.Z;
}

float FMatrix::GetMaximumAxisScale() const
{
    const float MaxSquared =
        FMath::Max3(GetScaledAxis(EAxis::X).SizeSquared(), GetScaledAxis(EAxis::Y).SizeSquared(),
                    GetScaledAxis(EAxis::Z).SizeSquared());
    return FMath::Sqrt(MaxSquared);
}

float FMatrix::RotDeterminant() const
{
    return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
           M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1]) +
           M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
}

FMatrix FMatrix::GetTransposed() const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            Result.M[Row][Column] = M[Column][Row];
        }
    }
    return Result;
}

FRotator FMatrix::Rotator() const
{
    // The roll compares the Y and Z axes with each other, so they must be of one length; X only gives ratios.
    const FVector XAxis = GetScaledAxis(EAxis::X);
    const FVector YAxis = GetUnitAxis(EAxis::Y);
    const FVector ZAxis = GetUnitAxis(EAxis::Z);
    const float XLength = XAxis.Size();
    if (!(XLength > 0.f))
    {
        return FRotator::ZeroRotator;
    }

    const float Horizontal = XAxis.Size2D();
    if (Horizontal <= GimbalLockHorizontalLength * XLength)
    {
        // With roll 0 the Y axis is (-sin Yaw, cos Yaw, 0), so the yaw that leaves no roll can be read off
        // it.
        const float Pitch = XAxis.Z > 0.f ? 90.f : -90.f;
        const float Yaw = FMath::RadiansToDegrees(FMath::Atan2(-YAxis.X, YAxis.Y));
        return FRotator(Pitch, Yaw, 0.f);
    }

    const float Pitch = FMath::RadiansToDegrees(FMath::Atan2(XAxis.Z, Horizontal));
    const float Yaw = FMath::RadiansToDegrees(FMath::Atan2(XAxis.Y, XAxis.X));
    // The Y axis of (Pitch, Yaw, 0) is (-sin Yaw, cos Yaw, 0); rolling turns it towards -Z, so the roll is
    // the angle of the real Y and Z axes measured against it.
    const FVector RollFreeY(-XAxis.Y / Horizontal, XAxis.X / Horizontal, 0.f);
    const float Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | RollFreeY, YAxis | RollFreeY));
    return FRotator(Pitch, Yaw, Roll);
}

std::string FMatrix::ToString() const
{
    std::string Result;
    char Buffer[64];
    for (int32 Row = 0; Row < 4; ++Row)
    {
        std::snprintf(Buffer, sizeof(Buffer), "[%g %g %g %g]", M[Row][0], M[Row][1], M[Row][2], M[Row][3]);
        Result += Buffer;
    }
    return Result;
}

FRotationMatrix::FRotationMatrix(const FRotator& Rot)
{
    float SP = 0.f, CP = 0.f, SY = 0.f, CY = 0.f, SR = 0.f, CR = 0.f;
    FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Rot.Pitch, 360.f)));
    FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Rot.Yaw, 360.f)));
    FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(FMath::Fmod(Rot.Roll, 360.f)));

    SetAxis(0, FVector(CP * CY, CP * SY, SP));
    SetAxis(1, FVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP));
    SetAxis(2, FVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP));
}

FMatrix FRotationMatrix::MakeFromX(const FVector& V)
{
    const FVector NewX = V.GetSafeNormal();
    if (NewX.IsZero())
    {
        return FMatrix::Identity;
    }
    const FVector Reference =
        FMath::Abs(NewX.Z) >= ParallelReferenceThreshold ? FVector::ForwardVector : FVector::UpVector;
    const FVector NewY = (Reference ^ NewX).GetSafeNormal();
    const FVector NewZ = NewX ^ NewY;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& V)
{
    const FVector NewZ = V.GetSafeNormal();
    if (NewZ.IsZero())
    {
        return FMatrix::Identity;
    }
    const FVector Reference =
        FMath::Abs(NewZ.X) >= ParallelReferenceThreshold ? FVector::RightVector : FVector::ForwardVector;
    const FVector NewY = (NewZ ^ Reference).GetSafeNormal();
    const FVector NewX = NewY ^ NewZ;
    return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FQuatRotationMatrix::FQuatRotationMatrix(const FQuat& Q)
{
    const float X2 = Q.X + Q.X, Y2 = Q.Y + Q.Y, Z2 = Q.Z + Q.Z;
    const float XX = Q.X * X2, XY = Q.X * Y2, XZ = Q.X * Z2;
    const float YY = Q.Y * Y2, YZ = Q.Y * Z2, ZZ = Q.Z * Z2;
    const float WX = Q.W * X2, WY = Q.W * Y2, WZ = Q.W * Z2;

    SetAxis(0, FVector(1.f - (YY + ZZ), XY + WZ, XZ - WY));
    SetAxis(1, FVector(XY - WZ, 1.f - (XX + ZZ), YZ + WX));
    SetAxis(2, FVector(XZ + WY, YZ - WX, 1.f - (XX + YY)));
}
