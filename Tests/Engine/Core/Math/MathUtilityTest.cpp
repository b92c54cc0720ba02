// Tests of FMath's scalar functions: rounding to integers, Clamp, Min/Max, Sign, trigonometry guards, Fmod,
// Lerp.
#include "Core/Math/MathUtility.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
// NaN is unequal to everything, itself included, so a NaN result has to be tested with IsNaN and
// not with EXPECT_EQ.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
// The largest float below 2^31, an exact integer that still fits int32.
constexpr float LargestFloatBelowTwoTo31 = 2147483520.f;

// One input with the result expected from each of the four rounding rules, so that a row shows
// where they part.
struct FRoundingCase
{
    const char* Name;
    float Input;
    int32 Floor;
    int32 Ceil;
    int32 Trunc;
    // Halves go towards plus infinity, so -2.5 gives -2, where std::round would give -3.
    int32 Round;
};
} // namespace

TEST(FMathRounding, ToIntFollowsEachRuleAndSaturates)
{
    // Just below 2^31 floats are 128 apart, so 2147483520 and 2147483648 are neighbours and pin
    // the upper limit exactly. The lower limit, -2^31, is itself an int32. Converting a float
    // outside that range, or NaN, to int32 is undefined in C++, so the functions must deal with
    // such input before the cast.
    const FRoundingCase Cases[] = {
        {"zero", 0.f, 0, 0, 0, 0},
        {"positive fraction", 1.25f, 1, 2, 1, 1},
        {"negative fraction", -1.25f, -2, -1, -1, -1},
        {"minus one half", -0.5f, -1, 0, 0, 0},
        {"plus one half rounds up", 0.5f, 0, 1, 0, 1},
        {"two and a half rounds up", 2.5f, 2, 3, 2, 3},
        {"minus two and a half rounds up", -2.5f, -3, -2, -2, -2},
        {"just below one half", 0.49999997f, 0, 1, 0, 0},
        {"exact integer", -7.f, -7, -7, -7, -7},
        {"largest float that fits", LargestFloatBelowTwoTo31, 2147483520, 2147483520, 2147483520, 2147483520},
        {"two to the 31", 2147483648.f, MAX_int32, MAX_int32, MAX_int32, MAX_int32},
        {"minus two to the 31 fits exactly", -2147483648.f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {"huge positive", 1.e20f, MAX_int32, MAX_int32, MAX_int32, MAX_int32},
        {"huge negative", -1.e20f, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {"largest float", MAX_flt, MAX_int32, MAX_int32, MAX_int32, MAX_int32},
        {"plus infinity", Infinity, MAX_int32, MAX_int32, MAX_int32, MAX_int32},
        {"minus infinity", -Infinity, MIN_int32, MIN_int32, MIN_int32, MIN_int32},
        {"NaN", NaN, 0, 0, 0, 0},
    };
    for (const FRoundingCase& Case : Cases)
    {
        // The trace adds the row's name to a failure, since the assertions below are the same for
        // all rows.
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(FMath::FloorToInt(Case.Input), Case.Floor) << "FloorToInt";
        EXPECT_EQ(FMath::CeilToInt(Case.Input), Case.Ceil) << "CeilToInt";
        EXPECT_EQ(FMath::TruncToInt(Case.Input), Case.Trunc) << "TruncToInt";
        EXPECT_EQ(FMath::RoundToInt(Case.Input), Case.Round) << "RoundToInt";
    }
}

TEST(FMathRounding, ToFloatKeepsTheSameRules)
{
    EXPECT_EQ(FMath::FloorToFloat(-0.5f), -1.f);
    EXPECT_EQ(FMath::CeilToFloat(-1.25f), -1.f);
    // Truncation goes towards zero, so -1.75 gives -1, where the floor would be -2.
    EXPECT_EQ(FMath::TruncToFloat(-1.75f), -1.f);
    EXPECT_EQ(FMath::RoundToFloat(-2.5f), -2.f) << "halves round up";
    // In float, 0.49999997 + 0.5 rounds to 1, so taking the floor of that sum would wrongly give
    // 1.
    EXPECT_EQ(FMath::RoundToFloat(0.49999997f), 0.f) << "no double rounding through x + 0.5 in float";
    // A float this large has no fraction, so it comes back unchanged.
    EXPECT_EQ(FMath::FloorToFloat(1.e20f), 1.e20f) << "no int32 saturation for the float forms";
}

TEST(FMathClamp, FollowsTheComparisonChain)
{
    struct FCase
    {
        const char* Name;
        float X, Lo, Hi, Expected;
    };
    // The chain gives Lo if X < Lo, else X if X < Hi, else Hi. With Lo 10 and Hi 0, 5 is below Lo
    // and gives 10, while 12 fails both comparisons and gives 0. The order of the comparisons
    // therefore matters once the range is inverted.
    const FCase Cases[] = {
        {"below", -3.f, 0.f, 1.f, 0.f},
        {"inside", 0.25f, 0.f, 1.f, 0.25f},
        {"at low end", 0.f, 0.f, 1.f, 0.f},
        {"at high end", 1.f, 0.f, 1.f, 1.f},
        {"above", 7.f, 0.f, 1.f, 1.f},
        {"inverted range, below Lo", 5.f, 10.f, 0.f, 10.f},
        {"inverted range, not below Lo", 12.f, 10.f, 0.f, 0.f},
        {"minus infinity", -Infinity, 0.f, 1.f, 0.f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(FMath::Clamp(Case.X, Case.Lo, Case.Hi), Case.Expected);
    }
    // A NaN does not pass through Clamp, so the result cannot be used to detect one.
    EXPECT_EQ(FMath::Clamp(NaN, 0.f, 1.f), 1.f) << "both comparisons fail for NaN, so Clamp gives Hi";
    EXPECT_EQ(FMath::Clamp(-4, -2, 2), -2) << "integers";
}

TEST(FMathMinMax, TiesAndNaNFollowTheComparisons)
{
    EXPECT_EQ(FMath::Min(2.f, 3.f), 2.f);
    EXPECT_EQ(FMath::Max(2.f, 3.f), 3.f);
    EXPECT_EQ(FMath::Min(-5, 4), -5);
    EXPECT_EQ(FMath::Max(-5, 4), 4);
    EXPECT_EQ(FMath::Min3(4.f, -1.f, 2.f), -1.f);
    EXPECT_EQ(FMath::Max3(4.f, -1.f, 9.f), 9.f);
    // -0 and 0 compare equal, so EXPECT_EQ could not tell which argument came back; the sign bit
    // can.
    EXPECT_TRUE(std::signbit(FMath::Min(-0.f, 0.f))) << "a tie returns A";
    EXPECT_TRUE(std::signbit(FMath::Max(-0.f, 0.f))) << "a tie returns A";
    EXPECT_EQ(FMath::Min(NaN, 1.f), 1.f) << "NaN <= B fails, so B";
    // Together with the line above, this shows that the argument order decides whether a NaN
    // survives Min.
    EXPECT_TRUE(FMath::IsNaN(FMath::Min(1.f, NaN))) << "1 <= NaN fails, so B, the NaN";
    // NaN >= 1 fails, so B is returned here too.
    EXPECT_EQ(FMath::Max(NaN, 1.f), 1.f);
}

TEST(FMathSignAbs, GiveMinusOneZeroOrOne)
{
    EXPECT_EQ(FMath::Sign(-3.5f), -1.f);
    EXPECT_EQ(FMath::Sign(0.f), 0.f);
    EXPECT_EQ(FMath::Sign(-0.f), 0.f);
    // There is no tolerance around zero: even 1e-30 counts as positive.
    EXPECT_EQ(FMath::Sign(1.e-30f), 1.f);
    // NaN is neither above nor below zero, so it ends in the zero case.
    EXPECT_EQ(FMath::Sign(NaN), 0.f);
    EXPECT_EQ(FMath::Sign(-7), -1);
    EXPECT_EQ(FMath::Sign(9), 1);
    EXPECT_EQ(FMath::Abs(-2.5f), 2.5f);
    EXPECT_EQ(FMath::Abs(-4), 4);
    // A plain X < 0 ? -X : X would fail here, because -0 < 0 is false and -0 would be returned.
    EXPECT_FALSE(std::signbit(FMath::Abs(-0.f)));
    EXPECT_EQ(FMath::Square(-3.f), 9.f);
}

TEST(FMathTrig, InverseFunctionsClampTheirArgument)
{
    // Dot products of unit vectors may round just past +-1; the angle must stay defined.
    EXPECT_EQ(FMath::Acos(1.0000001f), 0.f);
    // std::acos returns NaN outside -1 to 1. The clamp turns -1.5 into -1, so the angle is pi.
    EXPECT_EQ(FMath::Acos(-1.5f), std::acos(-1.f));
    EXPECT_EQ(FMath::Asin(1.0000001f), std::asin(1.f));
    EXPECT_EQ(FMath::Asin(-2.f), std::asin(-1.f));
    // Y comes first. Y = 1 and X = -1 lie in the second quadrant, at 135 degrees; swapped
    // arguments would give -45.
    EXPECT_FLOAT_EQ(FMath::Atan2(1.f, -1.f), 0.75f * PI);
    EXPECT_FLOAT_EQ(FMath::RadiansToDegrees(HALF_PI), 90.f);
    EXPECT_FLOAT_EQ(FMath::DegreesToRadians(-180.f), -PI);
    EXPECT_FLOAT_EQ(FMath::InvSqrt(4.f), 0.5f);
}

TEST(FMathFmod, KeepsTheSignOfXAndSurvivesAZeroDivisor)
{
    EXPECT_EQ(FMath::Fmod(370.f, 360.f), 10.f);
    // The quotient is truncated towards zero: -370 + 360 = -10. A caller who needs an angle from 0
    // to 360 must still add a turn.
    EXPECT_EQ(FMath::Fmod(-370.f, 360.f), -10.f);
    // 5.5 / -2 = -2.75 truncates to -2, which leaves 5.5 - 4 = 1.5; the sign of the divisor has no
    // effect.
    EXPECT_EQ(FMath::Fmod(5.5f, -2.f), 1.5f);
    EXPECT_EQ(FMath::Fmod(5.f, 0.f), 0.f) << "a zero divisor gives 0, not NaN";
    EXPECT_EQ(FMath::Fmod(5.f, 1.e-9f), 0.f) << "divisors within SMALL_NUMBER of zero count as zero";
}

TEST(FMathLerp, InterpolatesScalarsAndVectors)
{
    EXPECT_EQ(FMath::Lerp(2.f, 6.f, 0.f), 2.f);
    EXPECT_EQ(FMath::Lerp(2.f, 6.f, 1.f), 6.f);
    EXPECT_EQ(FMath::Lerp(2.f, 6.f, 0.25f), 3.f);
    // 2 + 4 * 1.5 = 8, so a caller who must stay between the ends has to clamp Alpha first.
    EXPECT_EQ(FMath::Lerp(2.f, 6.f, 1.5f), 8.f) << "no clamping of Alpha";
    EXPECT_EQ(FMath::Lerp(FVector(0.f, 2.f, -4.f), FVector(4.f, 2.f, 0.f), 0.5f), FVector(2.f, 2.f, -2.f));
}

TEST(FMathNearly, TolerancesAreInclusive)
{
    // A value exactly at the tolerance passes, so the comparison has to be <= and not <.
    EXPECT_TRUE(FMath::IsNearlyZero(SMALL_NUMBER));
    EXPECT_FALSE(FMath::IsNearlyZero(2.f * SMALL_NUMBER));
    EXPECT_TRUE(FMath::IsNearlyZero(-0.5f, 0.5f));
    // 1, 1.25 and 0.25 are exact in float, so the difference equals the tolerance and the limit
    // itself is tested.
    EXPECT_TRUE(FMath::IsNearlyEqual(1.f, 1.25f, 0.25f));
    EXPECT_FALSE(FMath::IsNearlyEqual(1.f, 1.25f, 0.125f));
    // A comparison with NaN is false, so NaN does not count as near zero even under a wide
    // tolerance.
    EXPECT_FALSE(FMath::IsNearlyZero(NaN, 1.f));
    EXPECT_TRUE(FMath::IsFinite(MAX_flt));
    EXPECT_FALSE(FMath::IsFinite(Infinity));
    EXPECT_FALSE(FMath::IsFinite(NaN));
    EXPECT_TRUE(FMath::IsNaN(NaN));
    EXPECT_FALSE(FMath::IsNaN(Infinity));
}
