// FQuat: a rotation as a quaternion (X, Y, Z vector part, W scalar part).
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector.h"

#include <string>

/** Rotations compose by the Hamilton product, and A * B applies B first, then A. Rotating assumes a unit
 *  quaternion; nothing here normalises behind the caller's back. */
struct FQuat
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;
    float W = 1.f;

    static const FQuat Identity;

    /** The identity rotation. */
    constexpr FQuat() = default;
    constexpr FQuat(const float InX, const float InY, const float InZ, const float InW)
        : X(InX), Y(InY), Z(InZ), W(InW)
    {
    }
    /** The right-handed turn of AngleRad radians about the unit vector Axis. */
    FQuat(const FVector& Axis, float AngleRad);
    /** The same as Rotator.Quaternion(). */
    explicit FQuat(const FRotator& Rotator);
    /** The rotation whose axes are M's rows; M's rotation part must be orthonormal. */
    explicit FQuat(const FMatrix& M);

    /** Hamilton product: the rotation that applies Q first, then this. */
    constexpr FQuat operator*(const FQuat& Q) const
    {
        return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                     W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
    }

    constexpr FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
    /** The same as RotateVector. */
    FVector operator*(const FVector& V) const { return RotateVector(V); }

    // Component-wise arithmetic, for blending.
    constexpr FQuat operator*(const float Scale) const
    {
        return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale);
    }
    constexpr FQuat operator/(const float Scale) const
    {
        return FQuat(X / Scale, Y / Scale, Z / Scale, W / Scale);
    }
    friend constexpr FQuat operator*(const float Scale, const FQuat& Q) { return Q * Scale; }
    constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
    constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
    constexpr FQuat operator-() const { return FQuat(-X, -Y, -Z, -W); }
    constexpr FQuat& operator+=(const FQuat& Q) { return *this = *this + Q; }
    constexpr FQuat& operator-=(const FQuat& Q) { return *this = *this - Q; }
    constexpr FQuat& operator*=(const float Scale) { return *this = *this * Scale; }

    /** Four-component dot product. */
    constexpr float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

    /** Exact comparison of the components; see Equals for rotations. */
    constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }

    /** True when the components match Q's, or -Q's (the same rotation), within Tolerance. */
    bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const;
    bool IsIdentity(const float Tolerance = SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

    float Size() const { return std::sqrt(SizeSquared()); }
    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    /** True when the squared size is within THRESH_QUAT_NORMALIZED of 1. */
    bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_QUAT_NORMALIZED; }
    /** Scales to unit size; a squared size below Tolerance becomes the identity. */
    /** Inline: every sampled bone rotation of every pose is normalized. */
    void Normalize(float Tolerance = SMALL_NUMBER);
    FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const
    {
        FQuat Result = *this;
        Result.Normalize(Tolerance);
        return Result;
    }

    /** The conjugate, which is the inverse of a unit quaternion. */
    constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }

    /** V turned by this rotation (inline: every transform composition and shape placement turns vectors). */
    FVector RotateVector(const FVector& V) const
    {
        // V' = V + 2W (Q x V) + 2 Q x (Q x V), with Q the vector part: two cross products instead of a
        // sandwich.
        const FVector Q(X, Y, Z);
        const FVector T = 2.f * (Q ^ V);
        return V + W * T + (Q ^ T);
    }
    /** V turned by the conjugate, without normalising: the conjugate stands for the inverse. */
    FVector UnrotateVector(const FVector& V) const;

    /** The image of the local X axis. */
    FVector GetAxisX() const { return RotateVector(FVector::ForwardVector); }
    /** The image of the local Y axis. */
    FVector GetAxisY() const { return RotateVector(FVector::RightVector); }
    /** The image of the local Z axis. */
    FVector GetAxisZ() const { return RotateVector(FVector::UpVector); }
    FVector GetForwardVector() const { return GetAxisX(); }
    FVector GetRightVector() const { return GetAxisY(); }
    FVector GetUpVector() const { return GetAxisZ(); }

    /** The rotator of the same rotation (of the normalised quaternion); see FMatrix::Rotator. */
    FRotator Rotator() const;
    /** The turn angle in radians, in [0, 2 pi]. */
    float GetAngle() const { return 2.f * FMath::Acos(W); }

    /** A + Alpha (B - A), with B negated when A | B < 0 so that it takes the short way round; not normalised.
     */
    static FQuat FastLerp(const FQuat& A, const FQuat& B, float Alpha);
    /** Spherical interpolation the short way round; the result is normalised. */
    static FQuat Slerp(const FQuat& A, const FQuat& B, float Alpha);

    /** "X=... Y=... Z=... W=...". */
    std::string ToString() const;
};

inline constexpr FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);

inline FQuat FQuat::FastLerp(const FQuat& A, const FQuat& B, const float Alpha)
{
    const FQuat NearB = (A | B) < 0.f ? -B : B;
    return A + Alpha * (NearB - A);
}

inline void FQuat::Normalize(const float Tolerance)
{
    const float SquareSum = SizeSquared();
    if (SquareSum < Tolerance)
    {
        *this = Identity;
        return;
    }
    *this = *this * FMath::InvSqrt(SquareSum);
}

// Completes the type that Rotator() returns, so callers need no further include.
#include "Core/Math/Rotator.h"
