// The cost of one match frame of the demo on the Arena stage, with heap allocations counted: two standing
// fighters, and two animated ones (one of them mirroring its pose through its mirror table).
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Platform/Null/NullPlatform.h"

#include <benchmark/benchmark.h>

#include "Support/AllocationCounter.h"
#include "Support/DemoMatch.h"

namespace
{
/** Runs steady-state frames, counting them and the heap allocations they make; an allocation is an error. */
void RunSteadyFrames(benchmark::State& State, FNullPlatformDriver& Driver)
{
    const int64_t AllocationsBefore = GetHeapAllocationCount();
    int64_t Frames = 0;
    for (auto _ : State)
    {
        Driver.RunFrame();
        ++Frames;
    }
    const int64_t Allocations = GetHeapAllocationCount() - AllocationsBefore;
    State.counters["heap_allocs_per_frame"] =
        benchmark::Counter(Frames ? static_cast<double>(Allocations) / static_cast<double>(Frames) : 0.0);
    if (Allocations > 0)
    {
        State.SkipWithError("the steady-state match frame allocates on the heap");
    }
    State.SetItemsProcessed(Frames);
}

void BM_MatchFrameTwoStandingFighters(benchmark::State& State)
{
    FModuleManager::Get().StartupModules();
    FNullPlatformDriver Driver;
    if (!StartDemoMatch(Driver))
    {
        State.SkipWithError("the demo match cannot be set up");
        Driver.Shutdown();
        return;
    }
    // Settle first: the first frames of a stage allocate what the steady state reuses.
    Driver.RunFrames(60);
    RunSteadyFrames(State, Driver);
    Driver.Shutdown();
}

void BM_MatchFrameTwoAnimatedFighters(benchmark::State& State)
{
    FModuleManager::Get().StartupModules();
    FNullPlatformDriver Driver;
    // Player 2 faces left: Kael mirrors its pose through the table there; Vesko shows its pose as it is.
    if (!StartDemoMatch(Driver, "Vesko", "Kael"))
    {
        State.SkipWithError("the demo match cannot be set up");
        Driver.Shutdown();
        return;
    }
    const AKVRGameMode* Mode = Cast<AKVRGameMode>(Driver.GetEngine()->GetGameWorld()->GetAuthGameMode());
    AKVRPawn* const Fighters[] = {Mode->GetPlayer(0), Mode->GetPlayer(1)};
    for (AKVRPawn* Fighter : Fighters)
    {
        // Idle as the state machine plays it: a looping montage on the fighter's own instance.
        Fighter->SetPawnState(EKVRPawnState::KVRPS_Idle, false);
        if (!Fighter->CurrentAnimation || !Fighter->Idle || Fighter->CurrentAnimation != Fighter->Idle)
        {
            State.SkipWithError("a demo fighter has no idle animation to play");
            Driver.Shutdown();
            return;
        }
    }
    // Settle first: the blend from the first pose runs out and every buffer reaches its working size.
    Driver.RunFrames(60);
    RunSteadyFrames(State, Driver);
    for (AKVRPawn* Fighter : Fighters)
    {
        if (Fighter->CurrentAnimation != Fighter->Idle)
        {
            State.SkipWithError("a fighter stopped playing its idle animation");
        }
    }
    Driver.Shutdown();
}
} // namespace

BENCHMARK(BM_MatchFrameTwoStandingFighters);
BENCHMARK(BM_MatchFrameTwoAnimatedFighters);
