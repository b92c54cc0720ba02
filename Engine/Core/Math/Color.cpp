// Conversions between FColor and FLinearColor: the sRGB transfer curve both ways.
#include "Core/Math/Color.h"

#include <array>
#include <cstdio>

namespace
{
// The sRGB curve: a straight segment near black, then a 2.4 power.
float DecodeSRGB(const float Encoded)
{
    // Encoded 0.5 takes the power branch and gives about 0.214.
    return Encoded <= 0.04045f ? Encoded / 12.92f : FMath::Pow((Encoded + 0.055f) / 1.055f, 2.4f);
}

float EncodeSRGB(const float Linear)
{
    // Inverse of DecodeSRGB, with the break at the matching place: 0.0031308 * 12.92 is about
    // 0.04045. Linear 0.214 returns to about 0.5.
    return Linear <= 0.0031308f ? Linear * 12.92f : 1.055f * FMath::Pow(Linear, 1.f / 2.4f) - 0.055f;
}

// Decoding is per byte, so it is computed once for all 256 values.
const std::array<float, 256>& SRGBToLinearTable()
{
    // A function-local static runs the lambda once, on first use, so colours can be converted even
    // during static initialisation.
    static const std::array<float, 256> Table = []
    {
        std::array<float, 256> Values{};
        for (int32 Index = 0; Index < 256; ++Index)
        {
            Values[Index] = DecodeSRGB(static_cast<float>(Index) / 255.f);
        }
        return Values;
    }();
    return Table;
}

uint8 QuantizeUnit(const float Value)
{
    // Clamping first keeps the product within 0..255, so the narrowing cast cannot wrap and a
    // slight rounding excess from EncodeSRGB is absorbed. For example, 0.2 gives 51.
    return static_cast<uint8>(FMath::RoundToInt(FMath::Clamp(Value, 0.f, 1.f) * 255.f));
}
} // namespace

FLinearColor FColor::ReinterpretAsLinear() const
{
    return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}

std::string FColor::ToString() const
{
    char Buffer[48];
    std::snprintf(Buffer, sizeof(Buffer), "(R=%d,G=%d,B=%d,A=%d)", R, G, B, A);
    return Buffer;
}

// Each channel is a uint8, so it cannot index past the 256 entries. Alpha skips the table because
// it is stored linearly.
FLinearColor::FLinearColor(const FColor& C)
    : R(SRGBToLinearTable()[C.R]), G(SRGBToLinearTable()[C.G]), B(SRGBToLinearTable()[C.B]), A(C.A / 255.f)
{
}

bool FLinearColor::Equals(const FLinearColor& C, const float Tolerance) const
{
    return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance &&
           FMath::Abs(B - C.B) <= Tolerance && FMath::Abs(A - C.A) <= Tolerance;
}

FLinearColor FLinearColor::GetClamped(const float InMin, const float InMax) const
{
    return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax),
                        FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax));
}

FColor FLinearColor::ToFColor(const bool bSRGB) const
{
    // Clamped before encoding, so the curve sees only 0..1; a linear 4.0 ends up as 255.
    const FLinearColor Unit = GetClamped();
    if (!bSRGB)
    {
        return FColor(QuantizeUnit(Unit.R), QuantizeUnit(Unit.G), QuantizeUnit(Unit.B), QuantizeUnit(Unit.A));
    }
    return FColor(QuantizeUnit(EncodeSRGB(Unit.R)), QuantizeUnit(EncodeSRGB(Unit.G)),
                  QuantizeUnit(EncodeSRGB(Unit.B)), QuantizeUnit(Unit.A));
}

std::string FLinearColor::ToString() const
{
    char Buffer[224];
    // %f writes large floats in full, up to 47 characters each with sign and decimals, hence a
    // buffer far bigger than usual colours need.
    std::snprintf(Buffer, sizeof(Buffer), "(R=%f,G=%f,B=%f,A=%f)", R, G, B, A);
    return Buffer;
}
