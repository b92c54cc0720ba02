// FVector2D: two-component single-precision vector (speeds in the fighters' plane, screen positions).
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/MathUtility.h"
#include "Core/Misc/AssertionMacros.h"

#include <string>

struct FVector2D
{
    float X = 0.f;
    float Y = 0.f;

    static const FVector2D ZeroVector;
    /** (1, 1): every component one, as the engine names it. */
    static const FVector2D UnitVector;

    constexpr FVector2D() = default;
    constexpr FVector2D(const float InX, const float InY) : X(InX), Y(InY) {}
    /** X and Y of V; its Z is dropped. Defined in Vector.h. */
    explicit constexpr FVector2D(const FVector& V);

    constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
    constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
    constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
    constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
    constexpr FVector2D operator+(const float A) const { return FVector2D(X + A, Y + A); }
    constexpr FVector2D operator-(const float A) const { return FVector2D(X - A, Y - A); }
    constexpr FVector2D operator*(const float Scale) const { return FVector2D(X * Scale, Y * Scale); }
    constexpr FVector2D operator/(const float Scale) const { return FVector2D(X / Scale, Y / Scale); }
    constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
    friend constexpr FVector2D operator*(const float Scale, const FVector2D& V) { return V * Scale; }

    constexpr FVector2D& operator+=(const FVector2D& V) { return *this = *this + V; }
    constexpr FVector2D& operator-=(const FVector2D& V) { return *this = *this - V; }
    constexpr FVector2D& operator*=(const FVector2D& V) { return *this = *this * V; }
    constexpr FVector2D& operator/=(const FVector2D& V) { return *this = *this / V; }
    constexpr FVector2D& operator*=(const float Scale) { return *this = *this * Scale; }
    constexpr FVector2D& operator/=(const float Scale) { return *this = *this / Scale; }

    constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
    constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }

    /** Dot product. */
    constexpr float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
    /** The Z of the 3D cross product: positive when V lies counter-clockwise of this. */
    constexpr float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

    static constexpr float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
    static constexpr float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
    static float Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
    static constexpr float DistSquared(const FVector2D& A, const FVector2D& B)
    {
        return (B - A).SizeSquared();
    }

    float& operator[](const int32 Index)
    {
        check(Index >= 0 && Index < 2);
        return Index == 0 ? X : Y;
    }

    float operator[](const int32 Index) const
    {
        check(Index >= 0 && Index < 2);
        return Index == 0 ? X : Y;
    }

    float Size() const { return std::sqrt(SizeSquared()); }
    constexpr float SizeSquared() const { return X * X + Y * Y; }

    /** True when both components are within Tolerance of zero. */
    bool IsNearlyZero(const float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
    }

    constexpr bool IsZero() const { return X == 0.f && Y == 0.f; }

    /** True when each component is within Tolerance of V's. */
    bool Equals(const FVector2D& V, const float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
    }

    /** Unchanged when the squared length is exactly 1, zero when it is below Tolerance, else scaled by 1/√.
     */
    FVector2D GetSafeNormal(const float Tolerance = SMALL_NUMBER) const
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

    /** Makes this GetSafeNormal(Tolerance) and returns true, or leaves it unchanged and returns false when
     * its squared length is below Tolerance. */
    bool Normalize(const float Tolerance = SMALL_NUMBER)
    {
        if (SizeSquared() < Tolerance)
        {
            return false;
        }
        *this = GetSafeNormal(Tolerance);
        return true;
    }

    FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
    /** The largest component. */
    constexpr float GetMax() const { return FMath::Max(X, Y); }
    /** The smallest component. */
    constexpr float GetMin() const { return FMath::Min(X, Y); }

    /** "X=... Y=..." with three decimals. */
    std::string ToString() const;
};

inline constexpr FVector2D FVector2D::ZeroVector(0.f, 0.f);
inline constexpr FVector2D FVector2D::UnitVector(1.f, 1.f);
