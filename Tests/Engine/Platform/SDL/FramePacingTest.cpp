// Step pacing: wall-clock time in, whole fixed steps out, bounded, never dependent on drawing.
#include "Platform/SDL/FramePacing.h"

#include "Core/Misc/FixedStep.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Checks PlanFixedSteps, which takes the time carried over and the time just elapsed and says how
// many whole steps to run, what to carry on and how long to wait. It keeps no state here: the
// caller passes the returned carry into the next call. A table covers single calls with odd input,
// and a loop then chains calls over one second at several display rates.
const double Step = static_cast<double>(FixedStepSeconds);

struct FPacingCase
{
    const char* What;
    double Carry;
    double Elapsed;
    int32 Steps;
    double CarryAfter;
    // Only set when no step is due, as the part of a step still missing: a carry of half a step
    // gives a wait of the other half.
    double Wait;
    bool bDropped;
};

TEST(FramePacingTest, WallTimeBecomesWholeStepsWithTheRestCarried)
{
    // The third row shows the sum: 0.75 + 0.5 = 1.25 steps, so one step runs and 0.25 is carried.
    // An infinite time counts as no time and is not reported as dropped, unlike the finite stall
    // of 2 seconds.
    const FPacingCase Cases[] = {
        {"a frame at the step rate runs one step", 0.0, Step, 1, 0.0, 0.0, false},
        {"a 144 Hz frame waits for the rest of the step", 0.0, 1.0 / 144.0, 0, 1.0 / 144.0,
         Step - 1.0 / 144.0, false},
        {"the carry of fast frames adds up to a step", Step * 0.75, Step * 0.5, 1, Step * 0.25, 0.0, false},
        {"a 30 Hz frame runs two steps", 0.0, 2.0 * Step, 2, 0.0, 0.0, false},
        {"a slow frame catches up to the bound", 0.0, Step * MaxCatchUpSteps, MaxCatchUpSteps, 0.0, 0.0,
         false},
        {"a stall past the bound drops the rest", 0.0, 2.0, MaxCatchUpSteps, 0.0, 0.0, true},
        {"a clock going backwards counts as no time", Step * 0.5, -1.0, 0, Step * 0.5, Step * 0.5, false},
        {"no time at all waits a whole step", 0.0, 0.0, 0, 0.0, Step, false},
        {"a time that is not a number counts as none", 0.0, std::numeric_limits<double>::quiet_NaN(), 0, 0.0,
         Step, false},
        {"an endless stall is bounded", 0.0, std::numeric_limits<double>::infinity(), 0, 0.0, Step, false},
    };
    for (const FPacingCase& Case : Cases)
    {
        const FStepPlan Plan = PlanFixedSteps(Case.Carry, Case.Elapsed, Step);
        EXPECT_EQ(Plan.Steps, Case.Steps) << Case.What;
        EXPECT_NEAR(Plan.CarrySeconds, Case.CarryAfter, 1e-12) << Case.What;
        EXPECT_NEAR(Plan.WaitSeconds, Case.Wait, 1e-12) << Case.What;
        EXPECT_EQ(Plan.bDroppedTime, Case.bDropped) << Case.What;
        EXPECT_GE(Plan.CarrySeconds, 0.0) << Case.What;
        // The carry stays below one step, so a whole step is never left waiting for the next call.
        EXPECT_LT(Plan.CarrySeconds, Step) << Case.What;
    }
}

TEST(FramePacingTest, TheStepCountOverASecondIsTheSameAtEveryDisplayRate)
{
    // However the second is cut into display frames, it is worth the same steps (one second's worth).
    for (const int32 DisplayHz : {30, 59, 60, 75, 120, 144, 240})
    {
        double Carry = 0.0;
        int32 Steps = 0;
        for (int32 Frame = 0; Frame < DisplayHz; ++Frame)
        {
            const FStepPlan Plan = PlanFixedSteps(Carry, 1.0 / DisplayHz, Step);
            Carry = Plan.CarrySeconds;
            Steps += Plan.Steps;
        }
        // The cast cuts off the fraction. Rounding over many frames can also leave the last step
        // just short, so one step fewer is accepted.
        const int32 Expected = static_cast<int32>(1.0 / Step);
        EXPECT_GE(Steps, Expected - 1) << DisplayHz << " Hz";
        EXPECT_LE(Steps, Expected) << DisplayHz << " Hz";
        // Steps run plus the carry must add up to the full second, so no time is lost between
        // calls.
        EXPECT_NEAR(static_cast<double>(Steps) * Step + Carry, 1.0, 1e-9) << DisplayHz << " Hz";
    }
}

TEST(FramePacingTest, AStepOfNoLengthRunsNothing)
{
    EXPECT_EQ(PlanFixedSteps(0.0, 1.0, 0.0).Steps, 0);
    // The fourth argument bounds the steps of one call, and a bound of 0 lets none run even with a
    // second elapsed.
    EXPECT_EQ(PlanFixedSteps(0.0, 1.0, Step, 0).Steps, 0);
}
} // namespace
