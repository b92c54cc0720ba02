// Tests of FMath's random generator, the draws built on FRand, and the scripted FRand source.
#include "Core/Math/MathUtility.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <array>
#include <vector>

namespace
{
// Rand is expected to step its state as State * Multiplier + Increment modulo 2^32 and to return
// bits 16 to 30. The tests recompute that here rather than trusting FMath.
constexpr uint32 Multiplier = 1103515245u;
constexpr uint32 Increment = 12345u;

// The inverse of Multiplier modulo 2^32 by Newton's iteration (each step doubles the correct low bits).
constexpr uint32 InverseMultiplier()
{
    // An odd number times itself is 1 modulo 8, so Multiplier is already its own inverse in the
    // lowest 3 bits. Doubling gives 6, 12, 24 and 48 correct bits, so five steps are more than
    // enough for 32.
    uint32 Inverse = Multiplier;
    for (int32 Step = 0; Step < 5; ++Step)
    {
        // If Multiplier * Inverse is 1 + e, the new product is (1 + e)(1 - e) = 1 - e * e, which
        // moves the error to higher bits. Unsigned wrap-around supplies the modulo.
        Inverse *= 2u - Multiplier * Inverse;
    }
    return Inverse;
}
static_assert(Multiplier * InverseMultiplier() == 1u);

// The state to seed so that the next step lands on NextState.
int32 SeedBefore(const uint32 NextState)
{
    // Solves NextState = Seed * Multiplier + Increment for Seed. The arithmetic stays unsigned so
    // that it wraps, and the cast only changes the type to the one RandInit takes.
    return static_cast<int32>((NextState - Increment) * InverseMultiplier());
}

// Every test starts from a known generator and no script, and leaves no script behind.
class FMathRandom : public ::testing::Test
{
protected:
    // The draw count is shared state like the script and the seed, and the tests assert absolute
    // counts, so it is reset here too.
    void SetUp() override
    {
        FMath::ClearScriptedFRand();
        FMath::RandInit(1);
        FMath::ResetFRandDrawCount();
    }

    // GoogleTest runs this even after a failed ASSERT has left the test body early, so leftover
    // scripted values cannot reach the next test.
    void TearDown() override { FMath::ClearScriptedFRand(); }
};

// Both inputs are normalised first, so directions of any nonzero length can be passed. The result
// is in radians.
float AngleBetween(const FVector& A, const FVector& B)
{
    return FMath::Acos(A.GetSafeNormal() | B.GetSafeNormal());
}
} // namespace

TEST_F(FMathRandom, RandFromSeedOneIsTheCStandardExampleSequence)
{
    // SetUp has seeded the generator with 1. The first state is 1103515245 + 12345 = 1103527590,
    // and shifting it right by 16 bits gives 16838.
    const std::array<int32, 10> Expected = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (const int32 Value : Expected)
    {
        EXPECT_EQ(FMath::Rand(), Value);
    }
}

TEST_F(FMathRandom, RandFollowsTheRecurrenceForAnySeed)
{
    // The extremes and -1 check that the seed is used as a 32-bit pattern: -1 becomes 0xFFFFFFFF.
    for (const int32 Seed : {0, 7, -1, MAX_int32, MIN_int32})
    {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        FMath::RandInit(Seed);
        uint32 State = static_cast<uint32>(Seed);
        for (int32 Draw = 0; Draw < 20; ++Draw)
        {
            // The state advances before the output is taken, so the seed itself is never returned.
            // Seed 0 gives state 12345, whose upper bits make the first value 0.
            State = State * Multiplier + Increment;
            EXPECT_EQ(FMath::Rand(), static_cast<int32>((State >> 16) & 0x7FFFu));
        }
    }
}

TEST_F(FMathRandom, SRandInitSeedsTheSameGenerator)
{
    FMath::RandInit(4242);
    const int32 First = FMath::Rand();
    const int32 Second = FMath::Rand();
    // If SRandInit fed a separate stream, the next Rand would carry on with the third value
    // instead of repeating the first.
    FMath::SRandInit(4242);
    EXPECT_EQ(FMath::Rand(), First);
    EXPECT_EQ(FMath::Rand(), Second);
}

TEST_F(FMathRandom, GetRandSeedResumesTheSequence)
{
    FMath::Rand();
    // Taken after a draw, so this has to be the current state and not the number last passed to
    // RandInit.
    const int32 Saved = FMath::GetRandSeed();
    const int32 Next = FMath::Rand();
    // Moves the generator past the saved point, so that the match below can only come from
    // RandInit.
    FMath::Rand();
    FMath::RandInit(Saved);
    EXPECT_EQ(FMath::Rand(), Next);
}

TEST_F(FMathRandom, ScopedSeedRestoresTheGenerator)
{
    FMath::RandInit(99);
    const int32 Saved = FMath::GetRandSeed();
    {
        const FScopedRandomSeed Scope(5);
        // Wraps modulo 2^32 to 1222621274, so the first draw in the scope is 18655.
        const uint32 StateAfterFive = 5u * Multiplier + Increment;
        EXPECT_EQ(FMath::Rand(), static_cast<int32>((StateAfterFive >> 16) & 0x7FFFu)) << "seeded with 5";
    }
    // The draw inside the scope moved the state on from 5, so an equal seed here means that the
    // scope's end put the old state back.
    EXPECT_EQ(FMath::GetRandSeed(), Saved);
}

TEST_F(FMathRandom, FRandIsOneDrawOverThirtyTwoThousandSevenHundredSixtySeven)
{
    FMath::RandInit(1);
    // The same first two values as Rand gives after seed 1, each divided by the largest possible
    // output.
    EXPECT_EQ(FMath::FRand(), 16838.f / 32767.f);
    EXPECT_EQ(FMath::FRand(), 5758.f / 32767.f);
    EXPECT_EQ(FMath::GetFRandDrawCount(), 2);
}

TEST_F(FMathRandom, FRandReachesBothZeroAndOne)
{
    // The next state is 0x7FFF0000, whose bits 16 to 30 are all set, so Rand gives 32767 and FRand
    // exactly 1. Callers that scale a draw to an index have to cope with that top value.
    FMath::RandInit(SeedBefore(0x7FFF0000u));
    EXPECT_EQ(FMath::FRand(), 1.f);
    FMath::RandInit(SeedBefore(0x00000000u));
    EXPECT_EQ(FMath::FRand(), 0.f);
    // Bit 31 of the state is masked away.
    FMath::RandInit(SeedBefore(0xFFFF0000u));
    EXPECT_EQ(FMath::FRand(), 1.f);
}

TEST_F(FMathRandom, FRandRangeScalesOneDraw)
{
    // The result is Min + (Max - Min) * draw: -2 + 8 * 0 = -2, -2 + 8 * 1 = 6, -2 + 8 * 0.25 = 0,
    // and reversed 10 - 10 * 0.5 = 5.
    const FScopedScriptedFRand Script({0.f, 1.f, 0.25f, 0.5f});
    EXPECT_EQ(FMath::FRandRange(-2.f, 6.f), -2.f);
    EXPECT_EQ(FMath::FRandRange(-2.f, 6.f), 6.f);
    EXPECT_EQ(FMath::FRandRange(-2.f, 6.f), 0.f);
    // The float arguments select the float form of RandRange, which has no special case for
    // reversed bounds. The integer form below does.
    EXPECT_EQ(FMath::RandRange(10.f, 0.f), 5.f) << "Max < Min simply runs the other way";
    EXPECT_EQ(FMath::GetFRandDrawCount(), 4);
}

TEST_F(FMathRandom, RandRangeIncludesBothEnds)
{
    struct FCase
    {
        const char* Name;
        int32 Min, Max;
        float Draw;
        int32 Expected;
        int64 Draws;
    };
    // With N = Max - Min + 1 the result is Min plus the truncated draw * N. For 0 to 2, 0.5 * 3 =
    // 1.5 gives 1 and 0.999 * 3 = 2.997 gives 2, while a draw of 1 gives 3 and must be held at 2.
    // For -3 to 3, 0.5 * 7 = 3.5 gives -3 + 3 = 0.
    const FCase Cases[] = {
        {"lowest draw", 0, 2, 0.f, 0, 1},
        {"middle draw", 0, 2, 0.5f, 1, 1},
        {"just below one", 0, 2, 0.999f, 2, 1},
        {"draw of one stays in range", 0, 2, 1.f, 2, 1},
        {"range around zero", -3, 3, 0.5f, 0, 1},
        {"single value still draws", 5, 5, 0.7f, 5, 1},
        {"Max < Min gives Min without a draw", 5, 4, 0.7f, 5, 0},
        {"Max far below Min", 10, -10, 0.7f, 10, 0},
        // N = 2^32; TruncToInt saturates at MAX_int32, so the top draw reaches MIN_int32 + MAX_int32.
        {"whole int32 range, top draw", MIN_int32, MAX_int32, 1.f, -1, 1},
        {"whole int32 range, bottom draw", MIN_int32, MAX_int32, 0.f, MIN_int32, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Setting a script restarts the draw count, so each case is counted from 0. In the cases
        // that do not draw, the unused value is dropped at the end of the iteration.
        const FScopedScriptedFRand Script({Case.Draw});
        EXPECT_EQ(FMath::RandRange(Case.Min, Case.Max), Case.Expected);
        EXPECT_EQ(FMath::GetFRandDrawCount(), Case.Draws);
    }
}

TEST_F(FMathRandom, RandRangeStaysInsideItsBounds)
{
    FMath::RandInit(2024);
    for (int32 Draw = 0; Draw < 2000; ++Draw)
    {
        const int32 Value = FMath::RandRange(-2, 3);
        // ASSERT stops at the first value out of range instead of reporting up to 2000 failures.
        ASSERT_GE(Value, -2);
        ASSERT_LE(Value, 3);
    }
}

TEST_F(FMathRandom, RandHelperAndRandBoolUseOneDraw)
{
    // The first two draws serve RandHelper: 0.999 * 4 = 3.996 truncates to 3, and 1 * 4 = 4 has to
    // be lowered to 3. The last two sit on either side of RandBool's threshold.
    const FScopedScriptedFRand Script({0.999f, 1.f, 0.4999f, 0.5f});
    EXPECT_EQ(FMath::RandHelper(4), 3);
    EXPECT_EQ(FMath::RandHelper(4), 3) << "a draw of 1 is kept below A";
    EXPECT_FALSE(FMath::RandBool());
    EXPECT_TRUE(FMath::RandBool()) << "true from 0.5 up";
    EXPECT_EQ(FMath::GetFRandDrawCount(), 4);
    // The script is used up by now, so a draw here would come from the generator and raise the
    // count to 5.
    EXPECT_EQ(FMath::RandHelper(0), 0);
    EXPECT_EQ(FMath::GetFRandDrawCount(), 4) << "A <= 0 does not draw";
}

TEST_F(FMathRandom, VRandRejectsDrawsOutsideTheBallOrAtItsCentre)
{
    struct FCase
    {
        const char* Name;
        std::vector<float> Draws;
        FVector Expected;
        int64 DrawCount;
    };
    // Each try takes three draws and maps them to -1..1 as 2 * draw - 1. The corner (1, 1, 1) has
    // squared length 3 and is rejected, and the centre has no direction to normalise. A length of
    // exactly 1 is accepted. Draws of 0.75, 0.75, 0.5 give (0.5, 0.5, 0), which is then scaled to
    // unit length.
    const FCase Cases[] = {
        {"accepted at once", {1.f, 0.5f, 0.5f}, FVector(1.f, 0.f, 0.f), 3},
        {"corner rejected", {1.f, 1.f, 1.f, 0.5f, 1.f, 0.5f}, FVector(0.f, 1.f, 0.f), 6},
        {"centre rejected", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.f}, FVector(0.f, 0.f, -1.f), 6},
        {"inside is normalised", {0.75f, 0.75f, 0.5f}, FVector(1.f, 1.f, 0.f).GetSafeNormal(), 3},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FScopedScriptedFRand Script(Case.Draws);
        EXPECT_PRED_FORMAT3(VectorNear, FMath::VRand(), Case.Expected, 1.e-6f);
        EXPECT_EQ(FMath::GetFRandDrawCount(), Case.DrawCount);
    }
}

TEST_F(FMathRandom, VRandGivesUnitVectors)
{
    FMath::RandInit(77);
    for (int32 Draw = 0; Draw < 200; ++Draw)
    {
        EXPECT_NEAR(FMath::VRand().Size(), 1.f, 1.e-5f);
    }
}

TEST_F(FMathRandom, VRandConeWithoutAngleGivesTheDirectionWithoutDrawing)
{
    // NaN compares false with every number, so it has to end up on the same path as zero and
    // negative angles.
    for (const float HalfAngle : {0.f, -0.5f, NAN})
    {
        SCOPED_TRACE(testing::Message() << "half angle " << HalfAngle);
        // No script is set in this loop to restart the count, so it is reset by hand for each
        // angle.
        FMath::ResetFRandDrawCount();
        EXPECT_EQ(FMath::VRandCone(FVector(0.f, 3.f, 4.f), HalfAngle),
                  FVector(0.f, 3.f, 4.f).GetSafeNormal());
        EXPECT_EQ(FMath::GetFRandDrawCount(), 0);
    }
}

TEST_F(FMathRandom, VRandConeDrawsUThenV)
{
    const float HalfAngle = 0.5f;
    const float C = FMath::Cos(HalfAngle);
    const float S = FMath::Sin(HalfAngle);
    struct FCase
    {
        const char* Name;
        float U, V;
        FVector Expected;
    };
    // For Dir = +X the perpendicular pair is (Y, Z): u = 0 leans towards +Y, u = 1/4 towards +Z.
    const FCase Cases[] = {
        {"v = 0 is the axis", 0.6f, 0.f, FVector(1.f, 0.f, 0.f)},
        {"v = 1, u = 0: rim towards +Y", 0.f, 1.f, FVector(C, S, 0.f)},
        {"v = 1, u = 1/4: rim towards +Z", 0.25f, 1.f, FVector(C, 0.f, S)},
        {"v = 1, u = 1/2: rim towards -Y", 0.5f, 1.f, FVector(C, -S, 0.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FScopedScriptedFRand Script({Case.U, Case.V});
        // Dir has length 2 but the expected vectors are unit length, so the direction must be
        // normalised inside.
        EXPECT_PRED_FORMAT3(VectorNear, FMath::VRandCone(FVector(2.f, 0.f, 0.f), HalfAngle), Case.Expected,
                            1.e-6f);
        EXPECT_EQ(FMath::GetFRandDrawCount(), 2);
    }
}

TEST_F(FMathRandom, VRandConeRimLiesAtTheHalfAngleForAnyDirection)
{
    // The perpendicular pair has to be built for any direction, including straight up and down,
    // where a cross product with the Z axis would vanish.
    const FVector Directions[] = {FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, -2.f), FVector(1.f, -2.f, 0.5f),
                                  FVector(-1.f, 0.f, 0.f)};
    for (const FVector& Dir : Directions)
    {
        for (const float U : {0.f, 0.3f, 0.9f})
        {
            SCOPED_TRACE(testing::Message() << "dir " << ToText(Dir) << " u " << U);
            const FScopedScriptedFRand Script({U, 1.f});
            const FVector Result = FMath::VRandCone(Dir, 0.35f);
            EXPECT_NEAR(Result.Size(), 1.f, 1.e-5f);
            EXPECT_NEAR(AngleBetween(Result, Dir), 0.35f, 1.e-4f);
        }
    }
}

TEST_F(FMathRandom, VRandConeStaysInsideTheCone)
{
    FMath::RandInit(31337);
    const FVector Dir(0.3f, -0.2f, 0.9f);
    for (int32 Draw = 0; Draw < 500; ++Draw)
    {
        const FVector Result = FMath::VRandCone(Dir, 0.2f);
        ASSERT_NEAR(Result.Size(), 1.f, 1.e-5f);
        // The slack covers rounding in Acos, which magnifies small errors in the dot product when
        // the angle is small.
        ASSERT_LE(AngleBetween(Result, Dir), 0.2f + 1.e-3f);
    }
    // Two for each of 500 cones. A method that rejected samples would use a varying number.
    EXPECT_EQ(FMath::GetFRandDrawCount(), 1000) << "exactly two draws per cone";
}

TEST_F(FMathRandom, VRandConeEdgeCases)
{
    {
        // At the point opposite the axis the turn u no longer matters, so any first draw gives -Y.
        const FScopedScriptedFRand Script({0.3f, 1.f});
        EXPECT_PRED_FORMAT3(VectorNear, FMath::VRandCone(FVector(0.f, 1.f, 0.f), 10.f),
                            FVector(0.f, -1.f, 0.f), 1.e-5f)
            << "a half angle past pi counts as pi, so v = 1 points backwards";
    }
    {
        const FScopedScriptedFRand Script({0.3f, 0.6f});
        EXPECT_EQ(FMath::VRandCone(FVector::ZeroVector, 0.5f), FVector::ZeroVector);
        EXPECT_EQ(FMath::GetFRandDrawCount(), 2) << "a zero direction still takes its two draws";
    }
}

TEST_F(FMathRandom, ScriptedValuesComeFirstInOrderThenTheGenerator)
{
    FMath::RandInit(1);
    // 1.5 and -1 lie outside what the generator can produce, so they show that a script is not
    // clamped.
    FMath::SetScriptedFRand({0.25f, 1.5f, -1.f});
    EXPECT_TRUE(FMath::IsFRandScripted());
    EXPECT_EQ(FMath::FRand(), 0.25f);
    EXPECT_EQ(FMath::FRand(), 1.5f) << "scripted values are returned unchanged";
    EXPECT_EQ(FMath::FRand(), -1.f);
    // The script ends with its last value, not with the first draw after it.
    EXPECT_FALSE(FMath::IsFRandScripted());
    EXPECT_EQ(FMath::FRand(), 16838.f / 32767.f) << "the generator was not advanced by the scripted draws";
    // Three scripted draws and one from the generator: both kinds are counted.
    EXPECT_EQ(FMath::GetFRandDrawCount(), 4);
}

TEST_F(FMathRandom, ClearingAndRescriptingRestartTheSource)
{
    FMath::SetScriptedFRand({0.1f, 0.2f});
    EXPECT_EQ(FMath::FRand(), 0.1f);
    // Replaces the script while 0.2 is still waiting. If the new value were appended, the next
    // draw would be 0.2 rather than 0.9.
    FMath::SetScriptedFRand({0.9f});
    EXPECT_EQ(FMath::GetFRandDrawCount(), 0) << "a new script restarts the count";
    EXPECT_EQ(FMath::FRand(), 0.9f);
    FMath::SetScriptedFRand({0.4f, 0.5f});
    FMath::ClearScriptedFRand();
    EXPECT_FALSE(FMath::IsFRandScripted());
    // Seeding again makes the expected generator value known, so a leftover 0.4 would be noticed.
    FMath::RandInit(1);
    EXPECT_EQ(FMath::FRand(), 16838.f / 32767.f);
}

TEST_F(FMathRandom, ScopedScriptEndsWithItsScope)
{
    {
        const FScopedScriptedFRand Script({0.5f, 0.5f});
        EXPECT_EQ(FMath::FRand(), 0.5f);
    }
    EXPECT_FALSE(FMath::IsFRandScripted()) << "the unused value is dropped";
}
