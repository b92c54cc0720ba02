// The cost of a match frame of the demo while both fighters attack each other at close range, with heap
// allocations counted: over whole attack cycles, and in the frames in which both fighters' hitboxes stay
// alive and overlap the opponent (no attack starting, no box made or ended). The second argument keeps both
// fighters invincible, as an invincibility window would: their boxes then overlap for their whole windows
// without registering, where trading hits (argument 0) interrupts both attacks at the first contact once hits
// register.
#include "Animation/AnimSequenceBase.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/GameFramework/Controller.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Platform/Null/NullPlatform.h"

#include <benchmark/benchmark.h>

#include "Support/AllocationCounter.h"
#include "Support/DemoMatch.h"

namespace
{
/** The gap between the fighters' capsules: close enough for every attack to reach. */
constexpr float CloseRangeGap = 5.f;

/** The attacks the fighters repeat, per benchmark argument: player 1's (Kael) and player 2's (Vesko). */
struct FAttackPair
{
    const char* Kael;
    const char* Vesko;
};
constexpr FAttackPair AttackPairs[] = {
    {"StandLight", "StandLight"}, {"StandHeavy", "StandHeavy"}, {"PhoenixBarrage", "RingStorm"}};

/** The fighter's live hitboxes and whether one of them overlaps its opponent now. */
struct FBoxState
{
    TArray<const UKVRHitbox*> Boxes;
    bool bOverlapping = false;

    static FBoxState Of(const AKVRPawn& Fighter)
    {
        FBoxState State;
        TArray<UKVRHitbox*> Found;
        Fighter.GetComponents(Found);
        for (const UKVRHitbox* Box : Found)
        {
            if (IsValid(Box))
            {
                State.Boxes.Add(Box);
                State.bOverlapping |= Box->bHasOverlap;
            }
        }
        return State;
    }
};

class FAttackLoop
{
public:
    FAttackLoop(AKVRPawn& InFirst, AKVRPawn& InSecond, UAnimSequenceBase& FirstAttack,
                UAnimSequenceBase& SecondAttack)
        : Fighters{&InFirst, &InSecond}, Attacks{&FirstAttack, &SecondAttack}
    {
        const float Half = (InFirst.Capsule->GetScaledCapsuleRadius() +
                            InSecond.Capsule->GetScaledCapsuleRadius() + CloseRangeGap) *
                           0.5f;
        for (int32 Index = 0; Index < 2; ++Index)
        {
            const AKVRPawn& Fighter = *Fighters[Index];
            Spots[Index] = FVector(Index == 0 ? -Half : Half, 0.f, Fighter.GetActorLocation().Z);
        }
    }

    /** Once both attacks have ended, starts both again from the fighters' spots (as players stepping in and
     *  pressing together would), so that their hitboxes live at the same time; true when they started. */
    bool Restart()
    {
        for (int32 Index = 0; Index < 2; ++Index)
        {
            const AKVRPawn& Fighter = *Fighters[Index];
            if (Fighter.CurrentAnimation == Attacks[Index] && Fighter.AnimationFramesRemaining() > 0)
            {
                return false;
            }
        }
        for (int32 Index = 0; Index < 2; ++Index)
        {
            AKVRPawn& Fighter = *Fighters[Index];
            Fighter.SetPawnState(EKVRPawnState::KVRPS_Idle, true);
            Fighter.SetActorLocation(Spots[Index]);
            Fighter.PlayAnim(Attacks[Index], false, -1.f, 0.f, 0.f, false, true);
        }
        return true;
    }

    AKVRPawn* Fighters[2];
    UAnimSequenceBase* Attacks[2];
    FVector Spots[2];
};

void BM_MatchFrameTwoFightersAttacking(benchmark::State& State)
{
    FNullPlatformDriver Driver;
    if (!StartDemoMatch(State, Driver))
    {
        return;
    }
    const AKVRGameMode* Mode = Cast<AKVRGameMode>(Driver.GetEngine()->GetGameWorld()->GetAuthGameMode());
    AKVRPawn* const First = Mode->GetPlayer(0);
    AKVRPawn* const Second = Mode->GetPlayer(1);
    for (AKVRPawn* Fighter : {First, Second})
    {
        // No controller drives them: the benchmark plays the attacks.
        if (AController* Controller = Fighter->GetController())
        {
            Controller->UnPossess();
        }
    }
    const FAttackPair& Pair = AttackPairs[State.range(0)];
    UAnimSequenceBase* FirstAttack = FindAttack(*First, Pair.Kael);
    UAnimSequenceBase* SecondAttack = FindAttack(*Second, Pair.Vesko);
    if (!FirstAttack || !SecondAttack)
    {
        State.SkipWithError("a demo attack is missing");
        Driver.Shutdown();
        return;
    }
    const bool bInvincible = State.range(1) != 0;
    State.SetLabel(std::string(Pair.Kael) + " / " + Pair.Vesko +
                   (bInvincible ? ", invincible" : ", trading"));
    const auto KeepInvincible = [&]
    {
        for (AKVRPawn* Fighter : {First, Second})
        {
            Fighter->bNotifyInvincible = bInvincible;
            Fighter->bInvincibilityEnding = false;
        }
    };
    FAttackLoop Loop(*First, *Second, *FirstAttack, *SecondAttack);
    // Settle first: a few whole cycles, so that every buffer reaches its working size.
    for (int32 Frame = 0; Frame < 240; ++Frame)
    {
        KeepInvincible();
        Loop.Restart();
        Driver.RunFrame();
    }
    // Frames by kind: an attack starting (the montage and its notifies set up), a hitbox made or ended, both
    // fighters' boxes alive and overlapping throughout, and the rest (start-up and recovery).
    enum EKind
    {
        Start,
        BoxChange,
        Overlap,
        Other,
        KindCount
    };
    int64_t Frames[KindCount] = {};
    int64_t Allocations[KindCount] = {};
    for (auto _ : State)
    {
        State.PauseTiming();
        const FBoxState Before[2] = {FBoxState::Of(*First), FBoxState::Of(*Second)};
        KeepInvincible();
        State.ResumeTiming();
        const int64_t Count = GetHeapAllocationCount();
        const bool bStarted = Loop.Restart();
        Driver.RunFrame();
        const int64_t Made = GetHeapAllocationCount() - Count;
        State.PauseTiming();
        const FBoxState After[2] = {FBoxState::Of(*First), FBoxState::Of(*Second)};
        bool bChanged = false;
        bool bOverlapping = true;
        for (int32 Index = 0; Index < 2; ++Index)
        {
            bChanged = bChanged || Before[Index].Boxes != After[Index].Boxes;
            bOverlapping = bOverlapping && Before[Index].bOverlapping && After[Index].bOverlapping;
        }
        const EKind Kind = bStarted ? Start : bChanged ? BoxChange : bOverlapping ? Overlap : Other;
        ++Frames[Kind];
        Allocations[Kind] += Made;
        State.ResumeTiming();
    }
    const auto PerUnit = [](int64_t Total, int64_t Units)
    { return benchmark::Counter(Units ? static_cast<double>(Total) / static_cast<double>(Units) : 0.0); };
    int64_t AllFrames = 0;
    int64_t AllAllocations = 0;
    for (int32 Kind = 0; Kind < KindCount; ++Kind)
    {
        AllFrames += Frames[Kind];
        AllAllocations += Allocations[Kind];
    }
    State.counters["heap_allocs_per_frame"] = PerUnit(AllAllocations, AllFrames);
    State.counters["heap_allocs_per_overlap_frame"] = PerUnit(Allocations[Overlap], Frames[Overlap]);
    State.counters["heap_allocs_per_attack_start"] = PerUnit(Allocations[Start], Frames[Start]);
    State.counters["heap_allocs_per_box_change"] = PerUnit(Allocations[BoxChange], Frames[BoxChange]);
    State.counters["heap_allocs_per_other_frame"] = PerUnit(Allocations[Other], Frames[Other]);
    State.counters["overlap_frames"] = PerUnit(Frames[Overlap], AllFrames);
    if (bInvincible && Frames[Overlap] == 0)
    {
        State.SkipWithError("the fighters' hitboxes never overlapped each other");
    }
    State.SetItemsProcessed(AllFrames);
    Driver.Shutdown();
}
} // namespace

// A fixed count of frames: some twenty attack cycles, the same every run.
BENCHMARK(BM_MatchFrameTwoFightersAttacking)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(1200);
