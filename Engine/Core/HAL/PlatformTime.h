// The platform clock: real time for the windowed game, a simulated clock for headless runs and tests.
#pragma once

#include "Core/CoreTypes.h"

struct FPlatformTime
{
    /** Where both clocks start: far from 0, and a power of two so that sums of float steps stay exact. */
    static constexpr double Origin = 1024.0;

    /** Seconds on the current clock; neither pause nor time dilation affects it. */
    static double Seconds();

    /** Switches to the simulated clock (the default), which moves only when told to. */
    static void SetSimulated(bool bSimulated);
    static bool IsSimulated();
    /** Sets the simulated clock; ignored on the real clock. */
    static void SetSeconds(double Seconds);
    /** Advances the simulated clock; ignored on the real clock. */
    static void AdvanceSeconds(double DeltaSeconds);
};
