// Tests of FColor and FLinearColor: the constants, sRGB decoding and encoding, quantisation and clamping.
#include "Core/Math/Color.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>

namespace
{
// The sRGB transfer curve in double, as the reference.
double DecodeReference(const int32 Byte)
{
    // Dividing in double keeps float rounding out of the reference, so the 1e-6 comparison
    // measures the conversion under test alone.
    const double Encoded = Byte / 255.0;
    // The curve is straight up to 0.04045, which is byte 10.3, so bytes 0 to 10 are divided by
    // 12.92 and bytes from 11 upwards take the power branch.
    return Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4);
}
} // namespace

TEST(FColor, ConstantsHaveFullAlphaExceptTransparent)
{
    struct FCase
    {
        const char* Name;
        FColor Color;
        FColor Expected;
    };
    const FCase Cases[] = {
        {"White", FColor::White, FColor(255, 255, 255, 255)},
        {"Black", FColor::Black, FColor(0, 0, 0, 255)},
        {"Transparent", FColor::Transparent, FColor(0, 0, 0, 0)},
        {"Red", FColor::Red, FColor(255, 0, 0, 255)},
        {"Green", FColor::Green, FColor(0, 255, 0, 255)},
        {"Blue", FColor::Blue, FColor(0, 0, 255, 255)},
        {"Yellow", FColor::Yellow, FColor(255, 255, 0, 255)},
        {"Cyan", FColor::Cyan, FColor(0, 255, 255, 255)},
        {"Magenta", FColor::Magenta, FColor(255, 0, 255, 255)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Case.Color, Case.Expected);
    }
    EXPECT_EQ(FColor(1, 2, 3).A, 255) << "alpha defaults to opaque";
    // The default colour has alpha 0, unlike the three-argument constructor above, which fills in
    // 255.
    EXPECT_EQ(FColor(), FColor(0, 0, 0, 0));
    EXPECT_EQ(FColor::Red.WithAlpha(7), FColor(255, 0, 0, 7));
    EXPECT_EQ(FColor(1, 22, 133, 244).ToString(), "(R=1,G=22,B=133,A=244)");
}

TEST(FLinearColor, FromFColorDecodesSRGBAndKeepsAlphaLinear)
{
    // 10/255 = 0.0392 and 11/255 = 0.0431 lie on either side of the switch at 0.04045, so both
    // branches of the curve are tested right at their join.
    for (const int32 Byte : {0, 1, 10, 11, 64, 128, 200, 254, 255})
    {
        SCOPED_TRACE(testing::Message() << "channel " << Byte);
        const uint8 Value = static_cast<uint8>(Byte);
        // The same byte goes into all four channels, so G and B can be compared exactly with R,
        // while alpha shows whether it skipped the curve.
        const FLinearColor Linear(FColor(Value, Value, Value, Value));
        EXPECT_NEAR(Linear.R, DecodeReference(Byte), 1.e-6);
        EXPECT_EQ(Linear.G, Linear.R);
        EXPECT_EQ(Linear.B, Linear.R);
        EXPECT_FLOAT_EQ(Linear.A, Byte / 255.f) << "alpha is not gamma-decoded";
    }
    EXPECT_EQ(FLinearColor(FColor::Blue), FLinearColor(0.f, 0.f, 1.f, 1.f))
        << "0 and 255 map to 0 and 1 exactly";
    EXPECT_EQ(FLinearColor::FromSRGBColor(FColor::Red), FLinearColor::Red);
    // 51/255 = 0.2 and 102/255 = 0.4. Decoding 51 through the sRGB curve would give about 0.033
    // instead.
    EXPECT_EQ(FColor(51, 0, 255, 102).ReinterpretAsLinear(), FLinearColor(0.2f, 0.f, 1.f, 0.4f))
        << "plain / 255";
}

TEST(FLinearColor, ToFColorRoundTripsEveryByte)
{
    // The counter is an int32 because a uint8 would wrap from 255 to 0 and the loop would not end.
    for (int32 Byte = 0; Byte < 256; ++Byte)
    {
        const uint8 Value = static_cast<uint8>(Byte);
        // G and A run down while R and B run up, as in (3, 252, 3, 252) for byte 3, so swapped
        // neighbouring channels show up.
        const FColor Color(Value, static_cast<uint8>(255 - Byte), Value, static_cast<uint8>(255 - Byte));
        ASSERT_EQ(FLinearColor(Color).ToFColor(true), Color) << "byte " << Byte << " through sRGB";
        ASSERT_EQ(Color.ReinterpretAsLinear().ToFColor(false), Color) << "byte " << Byte << " as linear";
    }
}

TEST(FLinearColor, ToFColorClampsAndRoundsToNearest)
{
    EXPECT_EQ(FLinearColor(-1.f, 2.f, 0.5f, 1.5f).ToFColor(false), FColor(0, 255, 128, 255))
        << "127.5 rounds up";
    // 0.49 and 0.51 of a byte step fall on either side of the rounding point and give 0 and 1;
    // truncation would give 0 for both.
    EXPECT_EQ(FLinearColor(1.f / 255.f, 0.49f / 255.f, 0.51f / 255.f, 0.f).ToFColor(false),
              FColor(1, 0, 1, 0));
    // Encoding: linear 0.5 is sRGB 0.7354, so byte 188; alpha stays linear.
    EXPECT_EQ(FLinearColor(0.5f, 0.f, 1.f, 0.5f).ToFColor(true), FColor(188, 0, 255, 128));
    // The product is 3.29, which rounds to 3. Without encoding, 0.001 * 255 = 0.255 would give 0.
    EXPECT_EQ(FLinearColor(0.001f, 0.f, 0.f, 1.f).ToFColor(true).R, 3)
        << "the straight segment: 0.001 * 12.92 * 255";
}

TEST(FLinearColor, ArithmeticAndComparison)
{
    // All components are sums of powers of two, so the results below are exact in float and need
    // no tolerance.
    const FLinearColor A(0.5f, 0.25f, 1.f, 1.f);
    const FLinearColor B(0.25f, 0.25f, 0.5f, 0.5f);
    // Alpha is added like the other channels and nothing is clamped: 1 + 0.5 stays 1.5.
    EXPECT_EQ(A + B, FLinearColor(0.75f, 0.5f, 1.5f, 1.5f));
    EXPECT_EQ(A - B, FLinearColor(0.25f, 0.f, 0.5f, 0.5f));
    EXPECT_EQ(A * B, FLinearColor(0.125f, 0.0625f, 0.5f, 0.5f));
    EXPECT_EQ(A * 2.f, FLinearColor(1.f, 0.5f, 2.f, 2.f));
    EXPECT_EQ(A / 2.f, FLinearColor(0.25f, 0.125f, 0.5f, 0.5f));
    EXPECT_EQ(FMath::Lerp(FLinearColor::Black, FLinearColor::White, 0.5f), FLinearColor::Gray);
    EXPECT_TRUE(A.Equals(A + FLinearColor(5.e-5f, 0.f, 0.f, 0.f)));
    EXPECT_FALSE(A.Equals(B));
    EXPECT_EQ(FLinearColor(-1.f, 0.5f, 3.f, 1.f).GetClamped(), FLinearColor(0.f, 0.5f, 1.f, 1.f));
    EXPECT_EQ(A.CopyWithNewOpacity(0.f), FLinearColor(0.5f, 0.25f, 1.f, 0.f));
    EXPECT_EQ(FLinearColor(0.f, 1.f, 0.f, 0.5f).ToString(), "(R=0.000000,G=1.000000,B=0.000000,A=0.500000)");
    EXPECT_EQ(FLinearColor(), FLinearColor::Transparent);
}
