// FVector's normalisation, axis rotation, orientation and text.
#include "Core/Math/Vector.h"

#include <cstdio>

FVector FVector::GetSafeNormal2D(const float Tolerance) const
{
    const float SquareSum = SizeSquared2D();
    // Tested before Tolerance, so an exactly unit (X, Y) keeps its bits instead of passing through
    // InvSqrt.
    if (SquareSum == 1.f)
    {
        return FVector(X, Y, 0.f);
    }
    // Tolerance is compared with the squared length: 0.01 rejects lengths below 0.1.
    if (SquareSum < Tolerance)
    {
        return ZeroVector;
    }
    const float Scale = FMath::InvSqrt(SquareSum);
    return FVector(X * Scale, Y * Scale, 0.f);
}

bool FVector::Normalize(const float Tolerance)
{
    // Tested here as well because GetSafeNormal would return zero, while a failed call must leave
    // the vector as it was.
    if (SizeSquared() < Tolerance)
    {
        return false;
    }
    *this = GetSafeNormal(Tolerance);
    return true;
}

FVector FVector::RotateAngleAxis(const float AngleDeg, const FVector& Axis) const
{
    float S = 0.f;
    float C = 0.f;
    FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));

    // The rotation matrix C I + S [Axis]x + (1 - C) Axis Axis^T, written out row by row.
    const float XX = Axis.X * Axis.X;
    const float YY = Axis.Y * Axis.Y;
    const float ZZ = Axis.Z * Axis.Z;
    const float XY = Axis.X * Axis.Y;
    const float YZ = Axis.Y * Axis.Z;
    const float ZX = Axis.Z * Axis.X;
    const float XS = Axis.X * S;
    const float YS = Axis.Y * S;
    const float ZS = Axis.Z * S;
    const float OMC = 1.f - C;

    // Axis is used as given, so it must have unit length: turning (1, 0, 0) by 90 degrees about
    // (0, 0, 2) would give (0, 2, 0).
    return FVector((OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
                   (OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
                   (OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
}

FRotator FVector::ToOrientationRotator() const
{
    const float Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
    // Size2D is never negative, so pitch stays within -90 to 90 and yaw alone carries the heading:
    // (-1, 0, 0) gives yaw 180, pitch 0.
    const float Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, Size2D()));
    return FRotator(Pitch, Yaw, 0.f);
}

FRotator FVector::Rotation() const
{
    return ToOrientationRotator();
}

std::string FVector::ToString() const
{
    char Buffer[160];
    std::snprintf(Buffer, sizeof(Buffer), "X=%3.3f Y=%3.3f Z=%3.3f", X, Y, Z);
    return Buffer;
}
