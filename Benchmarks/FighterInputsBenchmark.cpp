// The fighter inputs' frame: 24 motion processors reading a stream of direction changes and presses that
// completes a motion every few frames, with the fighter dropping stale buffer entries as its tick does.
#include "Core/HAL/PlatformTime.h"
#include "Core/Misc/FixedStep.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMoveBuffer.h"
#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

namespace
{
using enum EKVRInputDir;
using enum EKVRInputAttack;

/** One frame of a player's input: the direction held and the button pressed that frame, if any. */
struct FFrameInput
{
    EKVRInputDir Direction;
    EKVRInputAttack Press = KVRIA_None;
};

/**
 * A loop of motions as a busy player enters them, both facings: quarter circles, a dragon punch, a half and
 * a full circle, a charge, and the button sequence, with neutral frames between.
 */
const FFrameInput Stream[] = {
    {KVRID_Down},
    {KVRID_DownRight},
    {KVRID_Right, KVRIA_Light},
    {KVRID_None},
    {KVRID_Right},
    {KVRID_Down},
    {KVRID_DownRight, KVRIA_Heavy},
    {KVRID_None},
    {KVRID_Left},
    {KVRID_DownLeft},
    {KVRID_Down},
    {KVRID_DownRight},
    {KVRID_Right, KVRIA_Special},
    {KVRID_None},
    {KVRID_Down},
    {KVRID_DownLeft},
    {KVRID_Left, KVRIA_Medium},
    {KVRID_Right},
    {KVRID_DownRight},
    {KVRID_Down},
    {KVRID_DownLeft},
    {KVRID_Left},
    {KVRID_UpLeft},
    {KVRID_Up, KVRIA_LightMedium},
    {KVRID_None, KVRIA_Light},
    {KVRID_None, KVRIA_Light},
    {KVRID_Right},
    {KVRID_Right, KVRIA_Medium},
    {KVRID_Right, KVRIA_Heavy},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Left},
    {KVRID_Right, KVRIA_Heavy},
    {KVRID_None},
};
constexpr int32 StreamLength = static_cast<int32>(std::size(Stream));

/** Plays frame Frame of the stream, ticks the inputs and lets the fighter drop what has gone stale. */
void PlayFrame(UKVRFighterInputs& Inputs, int64 Frame)
{
    const FFrameInput& Input = Stream[Frame % StreamLength];
    if (Input.Direction != Inputs.DPadState)
    {
        Inputs.CheckDirPatterns(Inputs.DPadState, Input.Direction);
        Inputs.DPadState = Input.Direction;
    }
    if (Input.Press != KVRIA_None)
    {
        Inputs.AttackPressed(Input.Press);
        Inputs.AttackReleased(Input.Press);
    }
    FPlatformTime::AdvanceSeconds(FixedStepSeconds);
    Inputs.Tick(FixedStepSeconds);
    KVRMoveBuffer::DropStaleEntries(Inputs.MoveBuffer, FPlatformTime::Seconds());
}

void FighterInputsFrame(benchmark::State& State)
{
    FPlatformTime::SetSimulated(true);
    FPlatformTime::SetSeconds(FPlatformTime::Origin);
    UKVRFighterInputs* Inputs = NewObject<UKVRFighterInputs>();
    Inputs->SetMotionProcessors();
    // Warm-up: the buffer reaches the largest size the stream gives it.
    int64 Frame = 0;
    for (; Frame < 4 * StreamLength; ++Frame)
    {
        PlayFrame(*Inputs, Frame);
    }
    // The count must see an allocation made on purpose, or a zero below would prove nothing.
    const int64 BeforeProbe = GetHeapAllocationCount();
    {
        const std::unique_ptr<int64> Probe = std::make_unique<int64>(1);
        benchmark::DoNotOptimize(Probe.get());
    }
    const bool bCounterWorks = GetHeapAllocationCount() > BeforeProbe;

    int64 Motions = 0;
    const int64 Before = GetHeapAllocationCount();
    for (auto _ : State)
    {
        const int32 Entries = Inputs->MoveBuffer.Num();
        PlayFrame(*Inputs, Frame++);
        Motions += Inputs->MoveBuffer.Num() > Entries ? 1 : 0;
        benchmark::DoNotOptimize(Inputs->MoveBuffer.Num());
    }
    const int64 Allocations = GetHeapAllocationCount() - Before;

    State.counters["HeapAllocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(Allocations), benchmark::Counter::kAvgIterations);
    State.counters["MotionsPerFrame"] =
        benchmark::Counter(static_cast<double>(Motions), benchmark::Counter::kAvgIterations);
    if (!bCounterWorks)
    {
        State.SkipWithError("the allocation count does not see this program's allocations");
    }
    else if (Motions == 0)
    {
        State.SkipWithError("the stream completed no motion, so the harvest went unmeasured");
    }
    else if (Allocations > 0)
    {
        State.SkipWithError("the steady-state fighter inputs frame allocates on the heap");
    }
    Inputs->MarkPendingKill();
}
BENCHMARK(FighterInputsFrame);
} // namespace
