// AKVRPlayerController: the attack window, double-tap dashes and the transform button.
#include "Core/HAL/PlatformTime.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
/** The window as the timer counts it: 1/30 s in single precision. */
constexpr float AttackTimerRate = static_cast<float>(AKVRPlayerController::AttackWindowSeconds);

/** A set of the four buttons; the named inputs (A, AA, Transform, EX, Super, Ultra) are never combined. */
bool IsButtonSet(EKVRInputAttack Attack)
{
    return static_cast<uint8>(Attack) <= KVRInputAttackButtonMask;
}
} // namespace

void AKVRPlayerController::AttackPressed(EKVRInputAttack InputAttack)
{
    UWorld* World = GetWorld();
    if (!CanHandleInput() || InputAttack == EKVRInputAttack::KVRIA_None || !World)
    {
        return;
    }
    Inputs->AttackPressed(InputAttack);
    FKVRInput& Newest = InputBuffer[InputBufferLength - 1];
    const bool bJoinsNewest = FPlatformTime::Seconds() - Newest.Time <= AttackWindowSeconds &&
                              IsButtonSet(Newest.Attack) && IsButtonSet(InputAttack);
    if (bJoinsNewest)
    {
        Newest.Attack = CombineAttacks(Newest.Attack, InputAttack);
        InputAttack = Newest.Attack;
    }
    else
    {
        // The entry of a window still open goes in first, so that this press does not overwrite it.
        FlushAttackWindow();
        RecordInput(EKVRInputDir::KVRID_None, InputAttack);
    }
    PendingInput.Attack = InputAttack;
    FTimerManager& Timers = World->GetTimerManager();
    if (!Timers.IsTimerActive(AttackTimer))
    {
        // Later presses join the running window without extending it.
        Timers.SetTimer(AttackTimer, this, &AKVRPlayerController::OnAttackTimer, AttackTimerRate);
    }
}

void AKVRPlayerController::AttackReleased(EKVRInputAttack InputAttack)
{
    if (!CanHandleInput() || InputAttack == EKVRInputAttack::KVRIA_None)
    {
        return;
    }
    Inputs->AttackReleased(InputAttack);
}

void AKVRPlayerController::OnAttackTimer()
{
    if (!CanHandleInput())
    {
        return;
    }
    PendingInput.PatternType = EKVRPatternType::KVRPT_None;
    PendingInput.DirPattern = EKVRDirPattern::KVRDP_None;
    if (Inputs->DPadState != EKVRInputDir::KVRID_None)
    {
        PendingInput.Direction = Inputs->DPadState;
    }
    PendingInput.Time = FPlatformTime::Seconds();
    Inputs->MoveBuffer.Insert(PendingInput, 0);
    ClearPendingInput();
    DashTapCount = 0;
}

void AKVRPlayerController::FlushAttackWindow()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    FTimerManager& Timers = World->GetTimerManager();
    if (!Timers.IsTimerActive(AttackTimer))
    {
        return;
    }
    Timers.ClearTimer(AttackTimer);
    OnAttackTimer();
}

void AKVRPlayerController::ClearPendingInput()
{
    PendingInput = FKVRInputMove();
}

void AKVRPlayerController::CheckDash(EKVRInputDir Old, EKVRInputDir New)
{
    if (!CanHandleInput())
    {
        return;
    }
    Inputs->CheckDirPatterns(Old, New);
    const FKVRInput& Newest = GetRecentInput(0);
    const FKVRInput& Previous = GetRecentInput(1);
    if (Newest.Time - Previous.Time > DashTapGapSeconds)
    {
        ClearPendingInput();
        DashTapCount = 0;
    }
    if (DashTapCount == 0)
    {
        DashTapCount = 1;
        return;
    }
    DashTapCount = 0;
    // Two attack or transform records in a row share no direction to dash in.
    const EKVRInputDir DashDir = Newest.Direction;
    if (DashDir == EKVRInputDir::KVRID_None || DashDir != Previous.Direction)
    {
        return;
    }
    PossessedPawn->Dash(DashDir);
    if (PossessedPawn)
    {
        ClearPendingInput();
    }
}

void AKVRPlayerController::TransformPressed()
{
    if (!PossessedPawn)
    {
        return;
    }
    PossessedPawn->TransformPressed();
    // Never a move-buffer entry; the record keeps the next attack press from joining an earlier one.
    RecordInput(EKVRInputDir::KVRID_None, EKVRInputAttack::KVRIA_Transform);
}

void AKVRPlayerController::TransformReleased()
{
    if (PossessedPawn)
    {
        PossessedPawn->TransformReleased();
    }
}
