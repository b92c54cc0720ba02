// AKVRPawn: the frame tick, in its fixed order, after controllers, movement, animation and hitboxes.
#include "Animation/AnimSingleNodeInstance.h"
#include "Core/HAL/PlatformTime.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMoveBuffer.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"

namespace
{
using EState = EKVRPawnState;

// The yaw a fighter held by this one's rotating grab takes: it faces the grabbing fighter.
constexpr float GrabbedYawFacingRight = 90.f;
// A frozen fighter jitters up to this far either way along its facing axis.
constexpr float FreezeTwitchRange = 2.5f;
// A launched fighter falling at least this fast may break the air combo.
constexpr float AirComboBreakFallSpeed = -4.f;
// ... when it is this high above the floor (rising and falling alike).
constexpr float AirComboBreakHeight = 50.f;
// The flight blend input follows its target at this interpolation speed.
constexpr float FlightBlendInterpSpeed = 20.f;
} // namespace

void AKVRPawn::Tick(float DeltaSeconds)
{
    if (bRefreshPose)
    {
        // The end of a move asked for the pose of whatever plays now, before anything else reads it.
        if (SkeletalMesh)
        {
            SkeletalMesh->TickAnimation(0.f, false);
            SkeletalMesh->RefreshBoneTransforms();
        }
        bRefreshPose = false;
    }
    Super::Tick(DeltaSeconds);
    TickFrameSteps(DeltaSeconds);
    // Whatever the steps skipped, an open wall-tech window closes on time, so it never blocks a later bounce.
    TickWallTechWindow(DeltaSeconds);
}

void AKVRPawn::TickFrameSteps(float DeltaSeconds)
{
    if (!Opponent)
    {
        return;
    }
    if (HitLagTimeLeft > 0.f)
    {
        HitLagTimeLeft -= DeltaSeconds;
        TryHitLagEnd();
    }
    if (bInvincibilityEnding)
    {
        bInvincibilityEnding = false;
        bNotifyInvincible = false;
    }
    if (!MovementComponent || !MoveNetwork)
    {
        return;
    }
    TickMeshOrientation();
    if (HitLagTimeLeft <= 0.f && ChildNode)
    {
        PerformMove(ChildNode, true);
    }
    if ((bDefeated && !bDefeatWaitForIdle) || !GetController())
    {
        return;
    }
    UKVRFighterInputs* Inputs = GetFighterInputs();
    if (WalkOnly)
    {
        if (Inputs)
        {
            Inputs->MoveBuffer.Reset();
        }
        return;
    }
    const bool bBusy = IsBusyForInput();
    if (Inputs && !bBusy)
    {
        TickMoveBuffer(*Inputs);
    }
    if (HitLagTimeLeft <= 0.f && !bBusy)
    {
        TickBufferedActions();
    }
    TickFlightLimit();
    TickFreezeTwitch();
    TickChargeAndLockout(DeltaSeconds);
    TickDefeat();
    TickAirComboBreak();
    TickFlightBlend(DeltaSeconds);
    TickTechs();
}

void AKVRPawn::TickMeshOrientation()
{
    if (Opponent->bGrabRotate)
    {
        if (SkeletalMesh)
        {
            SkeletalMesh->SetRelativeRotation(Opponent->GrabRot, false, nullptr, ETeleportType::None);
        }
    }
    else
    {
        RefreshFacing();
    }
    if (!bGrabRotate)
    {
        InterpSpd = 0.f;
        const float Yaw = MovementComponent->bIsFacingRight ? GrabbedYawFacingRight : -GrabbedYawFacingRight;
        GrabRot = FRotator(0.f, Yaw, 0.f);
    }
}

bool AKVRPawn::IsBusyForInput() const
{
    return KVRPawnStateSets::Contains(KVRPawnStateSets::Busy, PawnState) || IsPlaying(StandTurn) ||
           IsPlaying(CrouchTurn) || IsRecovering() || IsPlaying(AirComboBreak);
}

void AKVRPawn::TickMoveBuffer(UKVRFighterInputs& Inputs)
{
    const double Now = FPlatformTime::Seconds();
    TArray<FKVRInputMove>& Buffer = Inputs.MoveBuffer;
    if (PawnState == EState::KVRPS_Block || PawnState == EState::KVRPS_CrouchBlock)
    {
        // The press is used up here; the push-block itself belongs to the movement actions.
        KVRMoveBuffer::TakePushBlockPress(Buffer, Now);
        return;
    }
    KVRMoveBuffer::OfferFreshEntries(
        Buffer, Now, [this, &Inputs](const FKVRInputMove& Entry) { return CheckInputMove(Entry, &Inputs); });
}

void AKVRPawn::TickBufferedActions()
{
    if (ReadiedInputNode)
    {
        PerformMove(ReadiedInputNode, false);
        return;
    }
    if (BufferedJumpDir != EKVRInputDir::KVRID_None)
    {
        Jump(false, false);
        BufferedJumpDir = EKVRInputDir::KVRID_None;
    }
    if (BufferedDashDir != EKVRInputDir::KVRID_None)
    {
        Dash(BufferedDashDir);
        BufferedDashDir = EKVRInputDir::KVRID_None;
    }
}

void AKVRPawn::TickFlightLimit()
{
    const UWorld* World = GetWorld();
    if (!World || !MovementComponent->bFlightMode || FlyingCharacter)
    {
        return;
    }
    if (!World->GetTimerManager().IsTimerActive(FlightTimer))
    {
        SetFlightModeEnabled(false);
    }
}

void AKVRPawn::TickFreezeTwitch()
{
    if (!bFrozen || !bFreezeTwitch)
    {
        return;
    }
    const float Offset = FMath::FRand() * (2.f * FreezeTwitchRange) - FreezeTwitchRange;
    const USceneComponent* Root = GetRootComponent();
    const FVector Forward = Root ? Root->GetForwardVector() : FVector(1.f, 0.f, 0.f);
    SetActorLocation(FrozenLocation + Forward * Offset, false, nullptr, ETeleportType::None);
}

void AKVRPawn::TickChargeAndLockout(float DeltaSeconds)
{
    if (PawnState == EState::KVRPS_ChargeTransform)
    {
        if (ChargeDrainTimer < ChargeDrainInterval)
        {
            ChargeDrainTimer += DeltaSeconds;
        }
        else
        {
            ChargeExchange();
        }
    }
    if (TransformLockout > 0.f)
    {
        TransformLockout -= DeltaSeconds;
        if (TransformLockout <= 0.f)
        {
            TransformLockout = 0.f;
        }
    }
}

void AKVRPawn::TickDefeat()
{
    if (bDefeated || Health >= 1)
    {
        return;
    }
    const bool bRefilling = GameInstance && GameInstance->bTrainingMode && GameInstance->bTrainingAutoRefill;
    if (!bRefilling)
    {
        SetPawnState(EState::KVRPS_Defeat, false);
    }
}

void AKVRPawn::TickAirComboBreak()
{
    if (PawnState != EState::KVRPS_Launch || !MovementComponent ||
        MovementComponent->YSpeed > AirComboBreakFallSpeed)
    {
        return;
    }
    if (IsPlaying(LaunchUpFar))
    {
        if (IsPawnHighEnough(AirComboBreakHeight, AirComboBreakHeight))
        {
            PlaySlot(AirComboBreak, false);
            SetPawnState(EState::KVRPS_Idle, true);
        }
        return;
    }
    if (!IsPlaying(Spiral) || bSpiralCounted)
    {
        return;
    }
    // A second spiral in one combo breaks it, unless the combo was extended.
    if (!bComboExtension && Spirals >= 1)
    {
        PlaySlot(AirComboBreak, false);
        SetPawnState(EState::KVRPS_Idle, true);
        return;
    }
    if (!bResetComboExtensions)
    {
        ++Spirals;
    }
    bSpiralCounted = true;
}

void AKVRPawn::TickFlightBlend(float DeltaSeconds)
{
    UAnimSingleNodeInstance* Instance = SkeletalMesh ? SkeletalMesh->GetSingleNodeInstance() : nullptr;
    if (!Instance)
    {
        return;
    }
    FlightBlendInput =
        FMath::VInterpTo(FlightBlendInput, FlightBlendTarget, DeltaSeconds, FlightBlendInterpSpeed);
    Instance->SetBlendSpaceInput(FlightBlendInput);
}
