// FRotator: a rotation as pitch, yaw and roll in degrees.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector.h"

#include <string>

/** Yaw turns about world Z (+90 turns X into Y), pitch raises X towards Z, roll turns Y towards -Z.
 *  Its local axes, with cP = cos(Pitch), sR = sin(Roll) and so on:
 *  X = (cP cY, cP sY, sP), Y = (sR sP cY - cR sY, sR sP sY + cR cY, -sR cP),
 *  Z = (-(cR sP cY + sR sY), cY sR - cR sP sY, cR cP). */
struct FRotator
{
    float Pitch = 0.f;
    float Yaw = 0.f;
    float Roll = 0.f;

    static const FRotator ZeroRotator;

    constexpr FRotator() = default;
    /** Every angle InF. */
    explicit constexpr FRotator(const float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
    constexpr FRotator(const float InPitch, const float InYaw, const float InRoll)
        : Pitch(InPitch), Yaw(InYaw), Roll(InRoll)
    {
    }
    /** The same as Quat.Rotator(). */
    explicit FRotator(const FQuat& Quat);

    // Component-wise; the results are not normalised.
    constexpr FRotator operator+(const FRotator& R) const
    {
        return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll);
    }
    constexpr FRotator operator-(const FRotator& R) const
    {
        return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll);
    }
    constexpr FRotator operator*(const float Scale) const
    {
        return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale);
    }
    friend constexpr FRotator operator*(const float Scale, const FRotator& R) { return R * Scale; }
    constexpr FRotator& operator+=(const FRotator& R) { return *this = *this + R; }
    constexpr FRotator& operator-=(const FRotator& R) { return *this = *this - R; }
    constexpr FRotator& operator*=(const float Scale) { return *this = *this * Scale; }

    /** Exact comparison of the stored angles; see Equals for one modulo 360. */
    constexpr bool operator==(const FRotator& R) const
    {
        return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll;
    }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

    /** True when each angle, normalised, is within Tolerance degrees of zero. */
    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const;
    /** True when each angle is a whole number of turns. */
    bool IsZero() const;
    /** True when each angle differs from R's by at most Tolerance degrees, modulo 360. */
    bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const;

    /** Each angle brought into (-180, 180]. */
    FRotator GetNormalized() const;
    void Normalize() { *this = GetNormalized(); }

    /** V expressed in world space: V.X along the local X axis, V.Y along Y, V.Z along Z. */
    FVector RotateVector(const FVector& V) const;
    /** The inverse of RotateVector: V's components along the local axes (the transposed matrix). */
    FVector UnrotateVector(const FVector& V) const;
    /** The local X axis (the direction this rotator faces). */
    FVector Vector() const;
    /** The unit quaternion of the same rotation. */
    FQuat Quaternion() const;

    /** "P=... Y=... R=...". */
    std::string ToString() const;

    /** Angle brought into [0, 360). */
    static float ClampAxis(float Angle);
    /** Angle brought into (-180, 180]. */
    static float NormalizeAxis(float Angle);
};

inline constexpr FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);

// Completes the type that Quaternion() returns, so callers need no further include.
#include "Core/Math/Quat.h"
