// UKVRFighterInputs: registration, the motion processors and the per-frame harvest of completed motions.
#include "KelvaranMaster/Input/KVRFighterInputs.h"

#include "Core/HAL/PlatformTime.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Input/MotionProcessors/ChargeProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/DragonPunchProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/FullCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/HalfCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/QuarterCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/RagingDemonProcessor.h"

namespace
{
// Shown in the editor, read and written by content.
constexpr EPropertyFlags VisibleReadWrite = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible;

using enum EKVRInputDir;

/** Facing right and facing left, for the motions read relative to the fighter's facing. */
constexpr EKVRInputDir CircleFacings[] = {KVRID_Right, KVRID_Left};
/** The eight directions the charge and sequence processors are made for, clockwise from Right. */
constexpr EKVRInputDir RingDirections[] = {KVRID_Right, KVRID_DownRight, KVRID_Down, KVRID_DownLeft,
                                           KVRID_Left,  KVRID_UpLeft,    KVRID_Up,   KVRID_UpRight};

/** One kind of processor and the directions it is made for, in creation order. */
struct FProcessorSet
{
    // Holds the StaticClass function, not its result, so the class is looked up when the
    // processors are made and not during static initialisation.
    UClass* (*Class)();
    // A view that owns nothing; the arrays it points to must outlive it, as the constant tables
    // above do.
    std::span<const EKVRInputDir> Directions;
};

// Yields 24 processors: four circle kinds times two facings, plus two kinds times eight
// directions. The order also decides ties: when two motions are harvested in one tick, the later
// processor inserts last and ends up at index 0.
const FProcessorSet ProcessorSets[] = {
    {&UQuarterCircleProcessor::StaticClass, CircleFacings},
    {&UDragonPunchProcessor::StaticClass, CircleFacings},
    {&UHalfCircleProcessor::StaticClass, CircleFacings},
    {&UFullCircleProcessor::StaticClass, CircleFacings},
    {&UChargeProcessor::StaticClass, RingDirections},
    {&URagingDemonProcessor::StaticClass, RingDirections},
};

/** The hold after completion in which further presses join the motion's entry. */
constexpr float CompletionHoldSeconds = KVRAttackWindowSeconds;
} // namespace

IMPLEMENT_CLASS(UKVRFighterInputs, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(MoveBuffer, VisibleReadWrite);
    REFLECT_PROPERTY(DPadState, VisibleReadWrite);
    REFLECT_PROPERTY(AttackState, VisibleReadWrite);
    REFLECT_PROPERTY(MotionProcessors);
    REFLECT_FUNCTION(AttackPressed, FUNC_None, "InputAttack");
    REFLECT_FUNCTION(AttackReleased, FUNC_None, "InputAttack");
    REFLECT_FUNCTION(CheckDirPatterns, FUNC_None, "Old", "New");
}

void UKVRFighterInputs::SetMotionProcessors()
{
    // Attempts in progress live in the processors, so calling this again discards them.
    MotionProcessors.Empty();
    for (const FProcessorSet& Set : ProcessorSets)
    {
        for (const EKVRInputDir Dir : Set.Directions)
        {
            UMotionProcessor* Processor = NewObject<UMotionProcessor>(this, Set.Class());
            Processor->SetDirection(Dir);
            MotionProcessors.Add(Processor);
        }
    }
}

void UKVRFighterInputs::AttackPressed(EKVRInputAttack InputAttack)
{
    for (UMotionProcessor* Processor : MotionProcessors)
    {
        Processor->AttackInput(InputAttack);
    }
    // AttackState is a bit set in a scoped enum, hence the casts. Holding bit 1 and pressing bit 4
    // gives 5.
    AttackState =
        static_cast<EKVRInputAttack>(static_cast<uint8>(AttackState) | static_cast<uint8>(InputAttack));
}

void UKVRFighterInputs::AttackReleased(EKVRInputAttack InputAttack)
{
    for (UMotionProcessor* Processor : MotionProcessors)
    {
        if (Processor->bUsesReleases)
        {
            // A release arrives through the same call as a press, so processors that do not use
            // releases must be skipped or they would take it for a second press.
            Processor->AttackInput(InputAttack);
        }
    }
    AttackState =
        static_cast<EKVRInputAttack>(static_cast<uint8>(AttackState) & ~static_cast<uint8>(InputAttack));
}

void UKVRFighterInputs::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    for (UMotionProcessor* Processor : MotionProcessors)
    {
        Processor->CheckDirPatterns(Old, New);
    }
}

void UKVRFighterInputs::Tick(float DeltaTime)
{
    // Runs before the processors advance, so expiry judges the times as they stood at the end of
    // the previous tick. Harvesting follows each processor's own tick, letting a hold that ends
    // this frame enter the buffer this frame.
    ExpireAttempts();
    for (UMotionProcessor* Processor : MotionProcessors)
    {
        Processor->Tick(DeltaTime);
        if (HarvestCompletedMotion(*Processor))
        {
            CancelOwnerPendingAttack();
        }
    }
}

void UKVRFighterInputs::ExpireAttempts()
{
    for (UMotionProcessor* Processor : MotionProcessors)
    {
        Processor->InputProgress.RemoveAll(
            [Processor](const FMotionProgress& Progress) {
                // Completed attempts are exempt because they are waiting out their hold, not still
                // reading the pattern. The window covers the whole attempt, since StepTime keeps
                // running from step to step.
                return !Progress.bComplete && Progress.Step != 0 &&
                       Progress.StepTime > Processor->MotionWindow();
            });
    }
}

// Looks only at the oldest position, index 0, and takes at most one motion per call; attempts
// behind it wait their turn. The hold must be strictly longer than 1/30 s: at 0.030 s the motion
// stays and keeps collecting presses, at 0.040 s it moves.
bool UKVRFighterInputs::HarvestCompletedMotion(UMotionProcessor& Processor)
{
    TArray<FMotionProgress>& Progress = Processor.InputProgress;
    if (Progress.Num() == 0)
    {
        return false;
    }
    const FMotionProgress& First = Progress[0];
    if (!Processor.IsMotionComplete(First) || !First.bComplete || !(First.HeldTime > CompletionHoldSeconds))
    {
        return false;
    }
    // First refers into this array and must not be read after the removal.
    Progress.RemoveAt(0);
    // Stamped at harvest rather than at completion, so the hold does not use up the time in which
    // the fighter accepts the entry.
    Processor.CompletedMove.Time = FPlatformTime::Seconds();
    MoveBuffer.Insert(Processor.CompletedMove, 0);
    return true;
}

void UKVRFighterInputs::CancelOwnerPendingAttack()
{
    // With a CPU controller there is no owner and no attack window to cancel; the harvested motion
    // stays in the buffer either way.
    if (!Owner)
    {
        return;
    }
    if (UWorld* World = Owner->GetWorld())
    {
        FTimerManager& TimerManager = World->GetTimerManager();
        if (TimerManager.TimerExists(Owner->AttackTimer))
        {
            TimerManager.ClearTimer(Owner->AttackTimer);
        }
    }
    // Also covers the path without a world, where the timer manager could not be asked to clear
    // the handle.
    Owner->AttackTimer.Invalidate();
    if (Owner->PossessedPawn)
    {
        // Emptied so the plain button press does not follow the motion it was part of; the tap
        // count restarts so that earlier taps do not count towards a dash.
        Owner->PendingInput = FKVRInputMove();
        Owner->DashTapCount = 0;
    }
}
