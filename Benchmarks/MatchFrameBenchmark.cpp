// The cost of one match frame of the demo on the Arena stage, with heap allocations counted: two standing
// fighters, and two animated ones (one of them mirroring its pose through its mirror table), and two humans
// playing on keys.
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "Platform/Null/NullPlatform.h"

#include <benchmark/benchmark.h>

#include "Support/AllocationCounter.h"
#include "Support/DemoMatch.h"

namespace
{
/** The CPU controllers of both players stand still, as training dummies do, so the fighters stay idle. */
void StandCPUsStill(FNullPlatformDriver& Driver)
{
    const AKVRGameMode* Mode = Cast<AKVRGameMode>(Driver.GetEngine()->GetGameWorld()->GetAuthGameMode());
    for (int32 Index = 0; Mode && Index < 2; ++Index)
    {
        const AKVRPawn* Fighter = Mode->GetPlayer(Index);
        if (AKVRAIController* CPU = Fighter ? Cast<AKVRAIController>(Fighter->GetController()) : nullptr)
        {
            CPU->Action = EKVRAIAction::KVRAIA_Stand;
        }
    }
}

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
    FNullPlatformDriver Driver;
    if (!StartDemoMatch(State, Driver))
    {
        return;
    }
    StandCPUsStill(Driver);
    // Settle first: the first frames of a stage allocate what the steady state reuses.
    Driver.RunFrames(60);
    RunSteadyFrames(State, Driver);
    Driver.Shutdown();
}

void BM_MatchFrameTwoAnimatedFighters(benchmark::State& State)
{
    FNullPlatformDriver Driver;
    // Player 2 faces left: Kael mirrors its pose through the table there; Vesko shows its pose as it is.
    if (!StartDemoMatch(State, Driver, "Vesko", "Kael"))
    {
        return;
    }
    StandCPUsStill(Driver);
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
/** One step of the players' loop: on Frame of the loop, Key goes down or up on the keyboard (player 1) or
 *  the first gamepad (player 2). */
struct FScriptedKey
{
    int32 Frame;
    bool bGamepad;
    const FKey* Key;
    bool bPressed;
};

/**
 * Two seconds of play repeated by both humans: walking both ways, a quarter circle with an attack, a
 * dragon punch, a crouching attack, a double-tap dash and a jump, so the buffer, the motion processors, the
 * move search and the movement actions all run.
 */
const FScriptedKey PlayerLoop[] = {
    {0, false, &EKeys::Right, true},   {0, true, &EKeys::Gamepad_DPad_Left, true},
    {20, false, &EKeys::Right, false}, {20, true, &EKeys::Gamepad_DPad_Left, false},
    {24, false, &EKeys::Down, true},   {24, true, &EKeys::Gamepad_DPad_Down, true},
    {27, false, &EKeys::Right, true},  {27, true, &EKeys::Gamepad_DPad_Left, true},
    {30, false, &EKeys::Down, false},  {30, true, &EKeys::Gamepad_DPad_Down, false},
    {33, false, &EKeys::A, true},      {33, true, &EKeys::Gamepad_FaceButton_Left, true},
    {37, false, &EKeys::A, false},     {37, true, &EKeys::Gamepad_FaceButton_Left, false},
    {39, false, &EKeys::Right, false}, {39, true, &EKeys::Gamepad_DPad_Left, false},
    {60, false, &EKeys::Down, true},   {60, true, &EKeys::Gamepad_DPad_Down, true},
    {64, false, &EKeys::S, true},      {64, true, &EKeys::Gamepad_FaceButton_Top, true},
    {68, false, &EKeys::S, false},     {68, true, &EKeys::Gamepad_FaceButton_Top, false},
    {72, false, &EKeys::Down, false},  {72, true, &EKeys::Gamepad_DPad_Down, false},
    {90, false, &EKeys::Left, true},   {90, true, &EKeys::Gamepad_DPad_Right, true},
    {93, false, &EKeys::Left, false},  {93, true, &EKeys::Gamepad_DPad_Right, false},
    {96, false, &EKeys::Left, true},   {96, true, &EKeys::Gamepad_DPad_Right, true},
    {99, false, &EKeys::Left, false},  {99, true, &EKeys::Gamepad_DPad_Right, false},
    {105, false, &EKeys::Up, true},    {105, true, &EKeys::Gamepad_DPad_Up, true},
    {108, false, &EKeys::Up, false},   {108, true, &EKeys::Gamepad_DPad_Up, false},
};
constexpr int32 PlayerLoopFrames = 120;

/** Queues the loop's keys of the frame Frame (counted from the start of play). */
void QueueLoopKeys(FNullPlatformDriver& Driver, int64_t Frame)
{
    const int32 LoopFrame = static_cast<int32>(Frame % PlayerLoopFrames);
    for (const FScriptedKey& Step : PlayerLoop)
    {
        if (Step.Frame != LoopFrame)
        {
            continue;
        }
        if (Step.bGamepad)
        {
            Driver.GetInput().PressGamepadButton(0, *Step.Key, Step.bPressed);
        }
        else
        {
            Driver.GetInput().PressKey(*Step.Key, Step.bPressed);
        }
    }
}

void BM_MatchFrameTwoHumansOnKeys(benchmark::State& State)
{
    FNullPlatformDriver Driver;
    if (!StartDemoMatch(State, Driver, "Kael", "Vesko", true))
    {
        return;
    }
    const AKVRGameMode* Mode = Cast<AKVRGameMode>(Driver.GetEngine()->GetGameWorld()->GetAuthGameMode());
    AKVRPawn* const Fighters[] = {Mode->GetPlayer(0), Mode->GetPlayer(1)};
    int64_t Frame = 0;
    // Settle over a few loops: every move of the loop has played once and every buffer has its size.
    for (; Frame < 4 * PlayerLoopFrames; ++Frame)
    {
        QueueLoopKeys(Driver, Frame);
        Driver.RunFrame();
    }
    const int64_t AllocationsBefore = GetHeapAllocationCount();
    int64_t Frames = 0;
    int32 MovesStarted = 0;
    const UMNNode_Move* LastNodes[] = {nullptr, nullptr};
    for (auto _ : State)
    {
        QueueLoopKeys(Driver, Frame++);
        Driver.RunFrame();
        ++Frames;
        for (int32 Index = 0; Index < 2; ++Index)
        {
            if (Fighters[Index]->CurrentNode != LastNodes[Index])
            {
                LastNodes[Index] = Fighters[Index]->CurrentNode;
                ++MovesStarted;
            }
        }
    }
    const int64_t Allocations = GetHeapAllocationCount() - AllocationsBefore;
    State.counters["heap_allocs_per_frame"] =
        benchmark::Counter(Frames ? static_cast<double>(Allocations) / static_cast<double>(Frames) : 0.0);
    State.counters["moves_started"] = benchmark::Counter(static_cast<double>(MovesStarted));
    if (Allocations > 0)
    {
        State.SkipWithError("the steady-state match frame allocates on the heap");
    }
    else if (MovesStarted == 0)
    {
        // Starting moves (and their animations) is what this frame measures; without them 0 proves nothing.
        State.SkipWithError("no move started, so the animation starts went unmeasured");
    }
    State.SetItemsProcessed(Frames);
    Driver.Shutdown();
}
} // namespace

// Frames within one round: the demo game mode's round end and reset are not the steady state.
constexpr int64_t FramesWithinARound = 60 * 90;
BENCHMARK(BM_MatchFrameTwoStandingFighters)->Iterations(FramesWithinARound);
BENCHMARK(BM_MatchFrameTwoAnimatedFighters)->Iterations(FramesWithinARound);
BENCHMARK(BM_MatchFrameTwoHumansOnKeys);
