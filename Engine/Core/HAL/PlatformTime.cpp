// Real and simulated platform clocks.
#include "Core/HAL/PlatformTime.h"

#include <chrono>

namespace
{
struct FClockState
{
    bool bSimulated = true;
    double SimulatedSeconds = FPlatformTime::Origin;
    std::chrono::steady_clock::time_point RealStart = std::chrono::steady_clock::now();
};

// The static is built on the first call, so the clock is ready even when another file's static
// initializer asks for the time.
FClockState& Clock()
{
    static FClockState State;
    return State;
}
} // namespace

double FPlatformTime::Seconds()
{
    const FClockState& State = Clock();
    if (State.bSimulated)
    {
        return State.SimulatedSeconds;
    }
    const std::chrono::duration<double> Elapsed = std::chrono::steady_clock::now() - State.RealStart;
    return Origin + Elapsed.count();
}

void FPlatformTime::SetSimulated(bool bSimulated)
{
    FClockState& State = Clock();
    // Only a real change from simulated to real restarts the count at Origin; repeating
    // SetSimulated(false) must not make time jump back. SimulatedSeconds is left alone, so
    // returning to the simulated clock resumes at its last value.
    if (!bSimulated && State.bSimulated)
    {
        State.RealStart = std::chrono::steady_clock::now();
    }
    State.bSimulated = bSimulated;
}

bool FPlatformTime::IsSimulated()
{
    return Clock().bSimulated;
}

void FPlatformTime::SetSeconds(double Seconds)
{
    if (Clock().bSimulated)
    {
        Clock().SimulatedSeconds = Seconds;
    }
}

void FPlatformTime::AdvanceSeconds(double DeltaSeconds)
{
    if (Clock().bSimulated)
    {
        Clock().SimulatedSeconds += DeltaSeconds;
    }
}
