// The pure step-pacing rule.
#include "Platform/SDL/FramePacing.h"

#include <cmath>

FStepPlan PlanFixedSteps(double CarrySeconds, double ElapsedSeconds, double StepSeconds, int32 MaxSteps)
{
    FStepPlan Plan;
    if (!(StepSeconds > 0.0) || MaxSteps <= 0)
    {
        return Plan;
    }
    const double Elapsed = std::isfinite(ElapsedSeconds) && ElapsedSeconds > 0.0 ? ElapsedSeconds : 0.0;
    const double Carry = std::isfinite(CarrySeconds) && CarrySeconds > 0.0 ? CarrySeconds : 0.0;
    const double Available = Carry + Elapsed;
    const double Whole = std::floor(Available / StepSeconds);
    if (Whole > static_cast<double>(MaxSteps))
    {
        Plan.Steps = MaxSteps;
        Plan.CarrySeconds = 0.0;
        Plan.bDroppedTime = true;
        return Plan;
    }
    Plan.Steps = static_cast<int32>(Whole);
    Plan.CarrySeconds = Available - Whole * StepSeconds;
    Plan.WaitSeconds = Plan.Steps == 0 ? StepSeconds - Plan.CarrySeconds : 0.0;
    return Plan;
}
