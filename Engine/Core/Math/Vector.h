// FVector: three-component single-precision vector for positions, directions and extents (X forward, Z up).
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/Vector2D.h"
#include "Core/Misc/AssertionMacros.h"

#include <string>

struct FVector
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;

    static const FVector ZeroVector;
    static const FVector OneVector;
    /** (1, 0, 0). */
    static const FVector ForwardVector;
    /** (0, 1, 0). */
    static const FVector RightVector;
    /** (0, 0, 1). */
    static const FVector UpVector;

    constexpr FVector() = default;
    /** Every component InF. */
    explicit constexpr FVector(const float InF) : X(InF), Y(InF), Z(InF) {}
    constexpr FVector(const float InX, const float InY, const float InZ) : X(InX), Y(InY), Z(InZ) {}
    constexpr FVector(const FVector2D V, const float InZ) : X(V.X), Y(V.Y), Z(InZ) {}

    constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
    constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
    constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
    constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
    constexpr FVector operator+(const float Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
    constexpr FVector operator-(const float Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
    constexpr FVector operator*(const float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
    constexpr FVector operator/(const float Scale) const { return FVector(X / Scale, Y / Scale, Z / Scale); }
    constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
    friend constexpr FVector operator*(const float Scale, const FVector& V) { return V * Scale; }

    constexpr FVector& operator+=(const FVector& V) { return *this = *this + V; }
    constexpr FVector& operator-=(const FVector& V) { return *this = *this - V; }
    constexpr FVector& operator*=(const FVector& V) { return *this = *this * V; }
    constexpr FVector& operator/=(const FVector& V) { return *this = *this / V; }
    constexpr FVector& operator*=(const float Scale) { return *this = *this * Scale; }
    constexpr FVector& operator/=(const float Scale) { return *this = *this / Scale; }

    /** Exact comparison; see Equals for a tolerance. */
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector& V) const { return !(*this == V); }

    /** Dot product. */
    constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }

    /** Right-handed cross product: X ^ Y = Z. */
    constexpr FVector operator^(const FVector& V) const
    {
        return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
    }

    static constexpr float DotProduct(const FVector& A, const FVector& B) { return A | B; }
    static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
    static float Dist(const FVector& V1, const FVector& V2) { return (V2 - V1).Size(); }
    static constexpr float DistSquared(const FVector& V1, const FVector& V2)
    {
        return (V2 - V1).SizeSquared();
    }
    /** The distance in the XY plane. */
    static float Dist2D(const FVector& V1, const FVector& V2) { return (V2 - V1).Size2D(); }
    static constexpr float DistSquared2D(const FVector& V1, const FVector& V2)
    {
        return (V2 - V1).SizeSquared2D();
    }

    float& operator[](const int32 Index)
    {
        check(Index >= 0 && Index < 3);
        return Index == 0 ? X : (Index == 1 ? Y : Z);
    }

    float operator[](const int32 Index) const
    {
        check(Index >= 0 && Index < 3);
        return Index == 0 ? X : (Index == 1 ? Y : Z);
    }

    float Size() const { return std::sqrt(SizeSquared()); }
    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
    /** The length of (X, Y). */
    float Size2D() const { return std::sqrt(SizeSquared2D()); }
    constexpr float SizeSquared2D() const { return X * X + Y * Y; }

    /** True when every component is within Tolerance of zero. */
    bool IsNearlyZero(const float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }

    constexpr bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }

    /** True when each component is within Tolerance of V's. */
    bool Equals(const FVector& V, const float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance;
    }

    /** True when the squared length is within THRESH_VECTOR_NORMALIZED of 1. */
    bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_VECTOR_NORMALIZED; }

    /** Unchanged when the squared length is exactly 1, zero when it is below Tolerance, else scaled by 1/√.
     */
    FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const;

    /** GetSafeNormal on (X, Y) alone; the result's Z is 0. */
    FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const;

    /** Makes this GetSafeNormal(Tolerance) and returns true, or leaves it unchanged and returns false when
     * its squared length is below Tolerance. */
    bool Normalize(float Tolerance = SMALL_NUMBER);

    FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
    /** +1 or -1 per component by the component's sign; zero counts as positive. */
    constexpr FVector GetSignVector() const
    {
        return FVector(X >= 0.f ? 1.f : -1.f, Y >= 0.f ? 1.f : -1.f, Z >= 0.f ? 1.f : -1.f);
    }

    /** The largest component. */
    constexpr float GetMax() const { return FMath::Max3(X, Y, Z); }
    /** The smallest component. */
    constexpr float GetMin() const { return FMath::Min3(X, Y, Z); }
    /** The largest absolute component. */
    float GetAbsMax() const { return FMath::Max3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
    /** The smallest absolute component. */
    float GetAbsMin() const { return FMath::Min3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }

    /** The per-component minimum of this and Other. */
    constexpr FVector ComponentMin(const FVector& Other) const
    {
        return FVector(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z));
    }

    /** The per-component maximum of this and Other. */
    constexpr FVector ComponentMax(const FVector& Other) const
    {
        return FVector(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z));
    }

    /** This vector turned by AngleDeg degrees about the unit vector Axis, right-handed (Rodrigues): +90 about
     *  UpVector turns ForwardVector into RightVector, +90 about RightVector turns UpVector into
     * ForwardVector. */
    FVector RotateAngleAxis(float AngleDeg, const FVector& Axis) const;

    /** The rotator that points ForwardVector along this: yaw atan2(Y, X), pitch atan2(Z, Size2D), roll 0. */
    FRotator ToOrientationRotator() const;
    /** The same as ToOrientationRotator. */
    FRotator Rotation() const;

    /** "X=... Y=... Z=..." with three decimals. */
    std::string ToString() const;
};

inline constexpr FVector FVector::ZeroVector(0.f, 0.f, 0.f);
inline constexpr FVector FVector::OneVector(1.f, 1.f, 1.f);
inline constexpr FVector FVector::ForwardVector(1.f, 0.f, 0.f);
inline constexpr FVector FVector::RightVector(0.f, 1.f, 0.f);
inline constexpr FVector FVector::UpVector(0.f, 0.f, 1.f);

inline constexpr FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y) {}

// Inline: the collision and movement code normalizes many directions a frame.
inline FVector FVector::GetSafeNormal(const float Tolerance) const
{
    const float SquareSum = SizeSquared();
    if (SquareSum == 1.f)
    {
        return *this;
    }
    if (SquareSum < Tolerance)
    {
        return ZeroVector;
    }
    return *this * FMath::InvSqrt(SquareSum);
}

// Completes the type that Rotation() returns, so callers need no further include.
#include "Core/Math/Rotator.h"
