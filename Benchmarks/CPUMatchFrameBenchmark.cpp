// The cost of one match frame of the demo with everything live, with heap allocations counted: two CPU
// fighters fighting each other (hitboxes, projectiles, camera and HUD as the match plays them), and a
// transformed fighter attacking a ring fighter that fires its beam and scatters its rings.
#include "Animation/AnimSequenceBase.h"
#include "Assets/AssetLoader.h"
#include "Engine/GameFramework/Controller.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/Combat/KVRVeskoRing.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Burst.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Platform/Null/NullPlatform.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

#include "Support/AllocationCounter.h"
#include "Support/DemoMatch.h"

namespace
{
using FClock = std::chrono::steady_clock;

AKVRGameMode* GetMode(FNullPlatformDriver& Driver)
{
    return Cast<AKVRGameMode>(Driver.GetEngine()->GetGameWorld()->GetAuthGameMode());
}

/** Neither fighter can be defeated, so the round (and the steady state) goes on. */
void KeepBothStanding(const AKVRGameMode& Mode)
{
    for (int32 Index = 0; Index < 2; ++Index)
    {
        AKVRPawn* Fighter = Mode.GetPlayer(Index);
        if (Fighter && Fighter->Health < Fighter->MaxHealth / 2)
        {
            Fighter->Health = Fighter->MaxHealth;
        }
    }
}

/** Per-frame times and heap allocations of the timed frames; the median frame is reported in microseconds.
 */
class FFrameRecorder
{
public:
    explicit FFrameRecorder(int64_t Frames) { Times.reserve(static_cast<std::size_t>(Frames)); }

    /** Counting starts here: the recorder itself allocates nothing from now on. */
    void Start() { AllocationsBefore = GetHeapAllocationCount(); }
    void RunFrame(FNullPlatformDriver& Driver)
    {
        const FClock::time_point FrameStart = FClock::now();
        Driver.RunFrame();
        const FClock::time_point End = FClock::now();
        Times.push_back(std::chrono::duration<double, std::micro>(End - FrameStart).count());
    }

    void Report(benchmark::State& State)
    {
        const int64_t Allocations = GetHeapAllocationCount() - AllocationsBefore;
        const double Frames = static_cast<double>(Times.size());
        State.counters["heap_allocs_per_frame"] =
            benchmark::Counter(Frames > 0 ? static_cast<double>(Allocations) / Frames : 0.0);
        if (!Times.empty())
        {
            std::nth_element(Times.begin(), Times.begin() + static_cast<std::ptrdiff_t>(Times.size() / 2),
                             Times.end());
            State.counters["median_frame_us"] = benchmark::Counter(Times[Times.size() / 2]);
        }
        // Reported rather than raised as an error, so that the figures of a frame that allocates still show.
        if (Allocations > 0)
        {
            State.SetLabel("the steady-state match frame allocates on the heap");
        }
        State.SetItemsProcessed(static_cast<int64_t>(Times.size()));
    }

private:
    std::vector<double> Times;
    int64_t AllocationsBefore = 0;
};

/** Warm-up and timed frames, both within one round of the demo (99 seconds). */
constexpr int32 WarmUpFrames = 60 * 30;
constexpr int64_t TimedFrames = 60 * 60;

void BM_MatchFrameTwoCPUsFighting(benchmark::State& State)
{
    FNullPlatformDriver Driver;
    if (!StartDemoMatch(State, Driver))
    {
        return;
    }
    const AKVRGameMode* Mode = GetMode(Driver);
    // Settle first: every move the CPUs pick has played, and every pool and buffer has its working size.
    for (int32 Frame = 0; Frame < WarmUpFrames; ++Frame)
    {
        KeepBothStanding(*Mode);
        Driver.RunFrame();
    }
    FFrameRecorder Recorder(TimedFrames);
    Recorder.Start();
    for (auto _ : State)
    {
        KeepBothStanding(*Mode);
        Recorder.RunFrame(Driver);
    }
    Recorder.Report(State);
    Driver.Shutdown();
}

/** Rings scattered at each restart of the ring fighter's attack. */
constexpr int32 RingsPerScatter = 8;

void BM_MatchFrameTransformedBeamAndRings(benchmark::State& State)
{
    FNullPlatformDriver Driver;
    if (!StartDemoMatch(State, Driver, "Kael", "Vesko/VeskoBurst"))
    {
        return;
    }
    const AKVRGameMode* Mode = GetMode(Driver);
    // A transformed fighter whose meter runs out turns back: the meter is kept full.
    Mode->GetPlayer(0)->RefillTransform();
    Mode->GetPlayer(0)->SwapPawns();
    Driver.RunFrame();
    AKVRPawn* const Transformed = Mode->GetPlayer(0);
    AKVRPawn_Burst* const RingFighter = Cast<AKVRPawn_Burst>(Mode->GetPlayer(1));
    UAnimSequenceBase* const Attacks[2] = {Transformed ? FindAttack(*Transformed, "PhoenixBarrage") : nullptr,
                                           RingFighter ? FindAttack(*RingFighter, "RingStorm") : nullptr};
    if (!Transformed || !Cast<AKVRPawn_Transformed>(Transformed) || !RingFighter || !Attacks[0] ||
        !Attacks[1])
    {
        State.SkipWithError("the transformed fighter, the ring fighter or their attacks are missing");
        Driver.Shutdown();
        return;
    }
    // The demo's ring fighter has no ring class of its own: it scatters the demo's ring pickup.
    if (!RingFighter->RingClass.Get())
    {
        RingFighter->RingClass = FContentLoader::Get().LoadClass(AKVRVeskoRing::StaticClass(),
                                                                 FString("/Game/Fighters/Vesko/Ring.Ring_C"));
    }
    AKVRPawn* const Fighters[2] = {Transformed, RingFighter};
    for (AKVRPawn* Fighter : Fighters)
    {
        // No controller drives them: the benchmark plays the attacks.
        if (AController* Controller = Fighter->GetController())
        {
            Controller->UnPossess();
        }
    }
    // Both attacks start again once both have ended, and the ring fighter loses a fan of rings each time.
    const auto Step = [&]
    {
        KeepBothStanding(*Mode);
        Transformed->RefillTransform();
        for (const AKVRPawn* Fighter : Fighters)
        {
            if (Fighter->CurrentAnimation && Fighter->AnimationFramesRemaining() > 0 &&
                (Fighter->CurrentAnimation == Attacks[0] || Fighter->CurrentAnimation == Attacks[1]))
            {
                return;
            }
        }
        for (int32 Index = 0; Index < 2; ++Index)
        {
            Fighters[Index]->SetPawnState(EKVRPawnState::KVRPS_Idle, true);
            Fighters[Index]->PlayAnim(Attacks[Index], false, -1.f, 0.f, 0.f, false, true);
        }
        RingFighter->Rings = AKVRPawn::StartingRings;
        RingFighter->ScatterRings(RingsPerScatter);
    };
    for (int32 Frame = 0; Frame < WarmUpFrames; ++Frame)
    {
        Step();
        Driver.RunFrame();
    }
    FFrameRecorder Recorder(TimedFrames);
    const UWorld* World = Driver.GetEngine()->GetGameWorld();
    int64_t BeamFrames = 0;
    int64_t RingsLive = 0;
    Recorder.Start();
    for (auto _ : State)
    {
        Step();
        Recorder.RunFrame(Driver);
        for (const AActor* Actor : World->GetActors())
        {
            const AKVRProjectile* Projectile = Cast<AKVRProjectile>(Actor);
            BeamFrames += IsValid(Projectile) && Projectile->bIsBeam ? 1 : 0;
            RingsLive += IsValid(Actor) && Cast<AKVRVeskoRing>(Actor) ? 1 : 0;
        }
    }
    Recorder.Report(State);
    // What the frames held: the beam's share of them and the rings alive in an average frame.
    State.counters["beam_frames"] = benchmark::Counter(static_cast<double>(BeamFrames) / TimedFrames);
    State.counters["rings_live"] = benchmark::Counter(static_cast<double>(RingsLive) / TimedFrames);
    if (BeamFrames == 0 || RingsLive == 0)
    {
        State.SkipWithError("no beam or no scattered ring was seen");
    }
    Driver.Shutdown();
}
} // namespace

BENCHMARK(BM_MatchFrameTwoCPUsFighting)->Iterations(TimedFrames);
BENCHMARK(BM_MatchFrameTransformedBeamAndRings)->Iterations(TimedFrames);
