// Tests of FMath::FInterpTo, VInterpTo and RInterpTo: snapping, speed and step clamping, the shortest way
// round.
#include "Core/Math/MathUtility.h"

#include "Engine/Core/Math/MathTestSupport.h"

namespace
{
// With Speed 1 this gives a step of 1/60 of the remaining way, small enough to tell a normal step
// from a snap.
constexpr float FrameSeconds = 1.f / 60.f;
} // namespace

TEST(FMathVInterpTo, NonPositiveSpeedJumpsToTarget)
{
    const FVector Current(1.f, 2.f, 3.f);
    const FVector Target(10.f, -4.f, 0.f);
    // A speed of zero means arriving at once, not standing still, so a caller who wants to hold
    // the value must not pass 0 for that.
    EXPECT_EQ(FMath::VInterpTo(Current, Target, FrameSeconds, 0.f), Target);
    EXPECT_EQ(FMath::VInterpTo(Current, Target, FrameSeconds, -5.f), Target);
}

TEST(FMathVInterpTo, SnapsWhenTheSquaredDistanceIsBelowKindaSmallNumber)
{
    const FVector Current(5.f, 5.f, 5.f);
    // 0.0099^2 = 9.8e-5 is below 1e-4: snap. 0.0101^2 = 1.02e-4 is not: a normal step.
    const FVector Near = Current + FVector(0.0099f, 0.f, 0.f);
    // Floats near 5 are about 4.8e-7 apart, so the rounding of these sums is too small to push
    // either offset across the 0.01 limit.
    const FVector Far = Current + FVector(0.0101f, 0.f, 0.f);
    EXPECT_EQ(FMath::VInterpTo(Current, Near, FrameSeconds, 1.f), Near);
    const FVector Step = FMath::VInterpTo(Current, Far, FrameSeconds, 1.f);
    // The expected value uses the stored Far - Current rather than 0.0101, because adding the
    // offset to 5 has already rounded it.
    EXPECT_EQ(Step, Current + (Far - Current) * (FrameSeconds * 1.f));
}

TEST(FMathVInterpTo, MovesByDeltaTimeTimesSpeedClampedToOne)
{
    const FVector Current(0.f, 0.f, 0.f);
    const FVector Target(8.f, -4.f, 2.f);
    struct FCase
    {
        const char* Name;
        float DeltaTime;
        float Speed;
        FVector Expected;
    };
    // The share of the way is DeltaTime * Speed, limited to 0 to 1. 0.5 * 0.5 = 0.25 takes (8, -4,
    // 2) to (2, -1, 0.5), 1 * 50 is cut to 1, and -1 * 3 is raised to 0.
    const FCase Cases[] = {
        {"a quarter of the way", 0.5f, 0.5f, FVector(2.f, -1.f, 0.5f)},
        {"the whole way", 0.5f, 2.f, Target},
        {"overshoot is clamped", 1.f, 50.f, Target},
        {"negative time does not move", -1.f, 3.f, Current},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(FMath::VInterpTo(Current, Target, Case.DeltaTime, Case.Speed), Case.Expected);
    }
}

TEST(FMathFInterpTo, FollowsTheVectorRules)
{
    EXPECT_EQ(FMath::FInterpTo(1.f, 9.f, FrameSeconds, 0.f), 9.f) << "speed <= 0 jumps";
    // A normal step would cover just 1/60 of the 0.0099 gap, so getting the target back exactly
    // shows the snap.
    EXPECT_EQ(FMath::FInterpTo(1.f, 1.0099f, FrameSeconds, 1.f), 1.0099f)
        << "square of the distance below 1e-4";
    // The share is 0.25 of a distance of 8, so 1 + 2 = 3.
    EXPECT_EQ(FMath::FInterpTo(1.f, 9.f, 0.5f, 0.5f), 3.f);
    EXPECT_EQ(FMath::FInterpTo(1.f, 9.f, 1.f, 10.f), 9.f) << "the step is clamped to the whole way";
    EXPECT_EQ(FMath::FInterpTo(1.f, 9.f, -1.f, 10.f), 1.f) << "negative time clamps the step to zero";
}

TEST(FMathRInterpTo, ZeroTimeOrArrivalReturnsCurrent)
{
    const FRotator Current(10.f, 20.f, 30.f);
    const FRotator Target(0.f, 90.f, 0.f);
    EXPECT_EQ(FMath::RInterpTo(Current, Target, 0.f, 5.f), Current);
    // The time check has to come before the speed check; the other way round, this call would
    // return Target.
    EXPECT_EQ(FMath::RInterpTo(Current, Target, 0.f, -1.f), Current)
        << "zero time wins over a non-positive speed";
    // Current equal to Target is returned as it stands, not normalised.
    const FRotator Unnormalised(0.f, 540.f, 0.f);
    EXPECT_EQ(FMath::RInterpTo(Unnormalised, Unnormalised, FrameSeconds, 5.f), Unnormalised);
}

TEST(FMathRInterpTo, NonPositiveSpeedJumpsToTarget)
{
    // 400 would read 40 if normalised. The jump hands it back unchanged, so a caller can receive
    // angles outside (-180, 180] here.
    const FRotator Target(0.f, 400.f, 0.f);
    EXPECT_EQ(FMath::RInterpTo(FRotator::ZeroRotator, Target, FrameSeconds, 0.f), Target)
        << "Target as given";
}

TEST(FMathRInterpTo, TakesTheShortestWayPerAxis)
{
    struct FCase
    {
        const char* Name;
        FRotator Current;
        FRotator Target;
        // Share of the remaining turn to take in one call, passed as DeltaTime with a Speed of 1.
        float Alpha;
        FRotator Expected;
    };
    // The difference is normalised before it is scaled. For -170 to 170 it is -20, a quarter is
    // -5, and the yaw ends at -175. For 350 to 10 it is 20, half is 10, and 360 is then normalised
    // to 0.
    const FCase Cases[] = {
        // 170 to -170 is 20 degrees forward through 180, not 340 back.
        {"yaw across 180", FRotator(0.f, 170.f, 0.f), FRotator(0.f, -170.f, 0.f), 0.5f,
         FRotator(0.f, 180.f, 0.f)},
        {"yaw back across 180", FRotator(0.f, -170.f, 0.f), FRotator(0.f, 170.f, 0.f), 0.25f,
         FRotator(0.f, -175.f, 0.f)},
        {"each axis on its own", FRotator(-80.f, 10.f, 350.f), FRotator(80.f, -10.f, 10.f), 0.5f,
         FRotator(0.f, 0.f, 0.f)},
        {"result is normalised", FRotator(0.f, 350.f, 0.f), FRotator(0.f, 10.f, 0.f), 0.5f,
         FRotator(0.f, 0.f, 0.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // DeltaTime * Speed = Alpha.
        const FRotator Result = FMath::RInterpTo(Case.Current, Case.Target, Case.Alpha, 1.f);
        // This comparison works modulo 360 and would also accept 360 for an expected 0, so the
        // exact check after it is needed to prove that the result is normalised.
        EXPECT_PRED_FORMAT3(RotatorNear, Result, Case.Expected, 1.e-4f);
        EXPECT_EQ(Result, Result.GetNormalized()) << "every angle already in (-180, 180]";
    }
}

TEST(FMathRInterpTo, SnapsWhenTheRemainingTurnIsNearlyZero)
{
    const FRotator Current(0.f, 45.f, 0.f);
    // Floats near 45 are about 4e-6 apart, so this angle is stored as distinct from 45 and the
    // call does not end at the equality check.
    const FRotator AlmostThere(0.f, 45.00005f, 0.f);
    EXPECT_EQ(FMath::RInterpTo(Current, AlmostThere, FrameSeconds, 1.f), AlmostThere);
    // Equal modulo 360 but not as stored: the remaining turn is zero, so the result is Target as given.
    const FRotator FullTurnAway(0.f, 405.f, 0.f);
    // 405 - 45 = 360 normalises to 0. The stored yaw therefore jumps by a full turn although the
    // direction stays the same.
    EXPECT_EQ(FMath::RInterpTo(Current, FullTurnAway, FrameSeconds, 1.f), FullTurnAway);
}

TEST(FMathRInterpTo, StepIsClampedToTheWholeWay)
{
    // The short way from 100 to -100 is +160, and 100 + 160 = 260 normalises to -100. Without the
    // clamp, 30 * 160 = 4800 degrees would be added and the yaw would end at -140.
    const FRotator Result =
        FMath::RInterpTo(FRotator(0.f, 100.f, 0.f), FRotator(0.f, -100.f, 0.f), 1.f, 30.f);
    EXPECT_PRED_FORMAT3(RotatorNear, Result, FRotator(0.f, -100.f, 0.f), 1.e-4f);
}
