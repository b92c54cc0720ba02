// Step pacing: how many fixed simulation steps a stretch of wall-clock time is worth.
#pragma once

#include "Core/CoreTypes.h"

/** What to do after a display frame: run Steps fixed steps, then wait WaitSeconds before the next. */
struct FStepPlan
{
    int32 Steps = 0;
    /** Wall time not yet turned into steps, carried to the next frame (under one step). */
    double CarrySeconds = 0.0;
    /** Until the next step is due; 0 when steps ran. */
    double WaitSeconds = 0.0;
    /** True when the frame was late by more than MaxSteps: the rest was dropped, the game slowed. */
    bool bDroppedTime = false;
};

/** Steps a slow frame may catch up at most: longer stalls slow the game down instead of stuttering it. */
inline constexpr int32 MaxCatchUpSteps = 5;

/**
 * Adds ElapsedSeconds of wall time (negative counts as none) to CarrySeconds and spends it in whole steps
 * of StepSeconds, at most MaxSteps; the step count depends only on the times given, never on drawing.
 */
FStepPlan PlanFixedSteps(double CarrySeconds, double ElapsedSeconds, double StepSeconds,
                         int32 MaxSteps = MaxCatchUpSteps);
