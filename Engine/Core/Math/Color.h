// FColor (8-bit sRGB channels) and FLinearColor (float linear channels), with the conversions between them.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/MathUtility.h"

#include <string>

struct FLinearColor;

/** Four 8-bit channels, as stored in textures and given to debug drawing; R, G and B are sRGB-encoded. */
struct FColor
{
    uint8 R = 0;
    uint8 G = 0;
    uint8 B = 0;
    uint8 A = 0;

    static const FColor White;
    static const FColor Black;
    static const FColor Transparent;
    static const FColor Red;
    static const FColor Green;
    static const FColor Blue;
    static const FColor Yellow;
    static const FColor Cyan;
    static const FColor Magenta;

    /** Transparent black. */
    constexpr FColor() = default;
    constexpr FColor(const uint8 InR, const uint8 InG, const uint8 InB, const uint8 InA = 255)
        : R(InR), G(InG), B(InB), A(InA)
    {
    }

    constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FColor& C) const { return !(*this == C); }

    /** This colour with alpha Alpha. */
    constexpr FColor WithAlpha(const uint8 Alpha) const { return FColor(R, G, B, Alpha); }
    /** Each channel / 255, with no sRGB decoding. */
    FLinearColor ReinterpretAsLinear() const;

    /** "(R=..,G=..,B=..,A=..)". */
    std::string ToString() const;
};

inline constexpr FColor FColor::White(255, 255, 255);
inline constexpr FColor FColor::Black(0, 0, 0);
inline constexpr FColor FColor::Transparent(0, 0, 0, 0);
inline constexpr FColor FColor::Red(255, 0, 0);
inline constexpr FColor FColor::Green(0, 255, 0);
inline constexpr FColor FColor::Blue(0, 0, 255);
inline constexpr FColor FColor::Yellow(255, 255, 0);
inline constexpr FColor FColor::Cyan(0, 255, 255);
inline constexpr FColor FColor::Magenta(255, 0, 255);

/** Four float channels in linear space; alpha is never gamma-encoded. */
struct FLinearColor
{
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 0.f;

    static const FLinearColor White;
    static const FLinearColor Gray;
    static const FLinearColor Black;
    static const FLinearColor Transparent;
    static const FLinearColor Red;
    static const FLinearColor Green;
    static const FLinearColor Blue;
    static const FLinearColor Yellow;

    /** Transparent black. */
    constexpr FLinearColor() = default;
    constexpr FLinearColor(const float InR, const float InG, const float InB, const float InA = 1.f)
        : R(InR), G(InG), B(InB), A(InA)
    {
    }
    /** Decodes C's sRGB channels to linear; alpha is C.A / 255. */
    FLinearColor(const FColor& C);

    /** The same as FLinearColor(C). */
    static FLinearColor FromSRGBColor(const FColor& C) { return FLinearColor(C); }

    constexpr FLinearColor operator+(const FLinearColor& C) const
    {
        return {R + C.R, G + C.G, B + C.B, A + C.A};
    }
    constexpr FLinearColor operator-(const FLinearColor& C) const
    {
        return {R - C.R, G - C.G, B - C.B, A - C.A};
    }
    constexpr FLinearColor operator*(const FLinearColor& C) const
    {
        return {R * C.R, G * C.G, B * C.B, A * C.A};
    }
    constexpr FLinearColor operator*(const float S) const { return {R * S, G * S, B * S, A * S}; }
    constexpr FLinearColor operator/(const float S) const { return {R / S, G / S, B / S, A / S}; }
    friend constexpr FLinearColor operator*(const float S, const FLinearColor& C) { return C * S; }
    constexpr FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
    constexpr FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
    constexpr FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
    constexpr FLinearColor& operator*=(const float S) { return *this = *this * S; }

    constexpr bool operator==(const FLinearColor& C) const
    {
        return R == C.R && G == C.G && B == C.B && A == C.A;
    }
    constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
    /** True when every channel is within Tolerance of C's. */
    bool Equals(const FLinearColor& C, float Tolerance = KINDA_SMALL_NUMBER) const;

    /** Every channel clamped to [InMin, InMax]. */
    FLinearColor GetClamped(float InMin = 0.f, float InMax = 1.f) const;
    /** This colour with alpha NewOpacity. */
    constexpr FLinearColor CopyWithNewOpacity(const float NewOpacity) const { return {R, G, B, NewOpacity}; }

    /** Channels clamped to [0, 1] and rounded to the nearest of 0..255; R, G and B sRGB-encoded first when
     *  bSRGB. FLinearColor(C).ToFColor(true) gives C back for every C. */
    FColor ToFColor(bool bSRGB) const;

    /** "(R=...,G=...,B=...,A=...)". */
    std::string ToString() const;
};

inline constexpr FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
inline constexpr FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
inline constexpr FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
inline constexpr FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);
