// FRotator's normalisation, comparisons, vector rotation and conversion to a quaternion.
#include "Core/Math/Rotator.h"

#include "Core/Math/Matrix.h"

#include <cstdio>

FRotator::FRotator(const FQuat& Quat) : FRotator(Quat.Rotator()) {}

float FRotator::ClampAxis(const float Angle)
{
    float Result = FMath::Fmod(Angle, 360.f);
    if (Result < 0.f)
    {
        Result += 360.f;
    }
    // A tiny negative angle plus 360 rounds to 360 itself, which is the same turn as 0.
    return Result >= 360.f ? 0.f : Result;
}

float FRotator::NormalizeAxis(const float Angle)
{
    // From (-360, 360) a single turn either way lands in (-180, 180]; both subtractions are exact there, so a
    // small negative angle keeps every bit instead of passing through 360 - x.
    const float Reduced = FMath::Fmod(Angle, 360.f);
    if (Reduced > 180.f)
    {
        return Reduced - 360.f;
    }
    return Reduced <= -180.f ? Reduced + 360.f : Reduced;
}

FRotator FRotator::GetNormalized() const
{
    return FRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll));
}

bool FRotator::IsNearlyZero(const float Tolerance) const
{
    return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
           FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::IsZero() const
{
    return ClampAxis(Pitch) == 0.f && ClampAxis(Yaw) == 0.f && ClampAxis(Roll) == 0.f;
}

bool FRotator::Equals(const FRotator& R, const float Tolerance) const
{
    return (*this - R).IsNearlyZero(Tolerance);
}

FVector FRotator::RotateVector(const FVector& V) const
{
    return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
    const FRotationMatrix Axes(*this);
    return FVector(V | Axes.GetScaledAxis(EAxis::X), V | Axes.GetScaledAxis(EAxis::Y),
                   V | Axes.GetScaledAxis(EAxis::Z));
}

FVector FRotator::Vector() const
{
    return FRotationMatrix(*this).GetScaledAxis(EAxis::X);
}

FQuat FRotator::Quaternion() const
{
    // Yaw about +Z, then pitch as a turn of -Pitch about +Y, then roll as a turn of -Roll about +X, applied
    // roll first: Q = QYaw * QPitch * QRoll, multiplied out. Angles are reduced first so that huge ones keep
    // their precision; a whole turn only flips the quaternion's sign.
    const float HalfDegreesToRadians = PI / 360.f;
    float SP = 0.f, CP = 0.f, SY = 0.f, CY = 0.f, SR = 0.f, CR = 0.f;
    FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.f) * HalfDegreesToRadians);
    FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.f) * HalfDegreesToRadians);
    FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.f) * HalfDegreesToRadians);

    return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
                 CR * CP * CY + SR * SP * SY);
}

std::string FRotator::ToString() const
{
    char Buffer[160];
    std::snprintf(Buffer, sizeof(Buffer), "P=%f Y=%f R=%f", Pitch, Yaw, Roll);
    return Buffer;
}
