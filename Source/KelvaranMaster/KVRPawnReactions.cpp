// AKVRPawn: what the movement component reports (landings, walls): bounces, floor states and wake-ups.
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawnPrivate.h"
#include "MoveNetworkRuntime/MNNode.h"

namespace
{
using EState = EKVRPawnState;
using KVRPawnPrivate::ChargeBlendSeconds;
using KVRPawnPrivate::IsMoveState;
using KVRPawnPrivate::IsUpDirection;

// A LaunchBackFar fighter still rising at least this fast has not really landed yet.
constexpr float LaunchBackFarLandingRise = 0.1f;

bool IsForward(EKVRMoveDir Direction)
{
    return Direction == EKVRMoveDir::KVRMD_Forward || Direction == EKVRMoveDir::KVRMD_UpForward ||
           Direction == EKVRMoveDir::KVRMD_DownForward;
}

bool IsBack(EKVRMoveDir Direction)
{
    return Direction == EKVRMoveDir::KVRMD_UpBack || Direction == EKVRMoveDir::KVRMD_Back ||
           Direction == EKVRMoveDir::KVRMD_DownBack;
}

/** The bounce limits of one combo; an extended combo allows one bounce more of each kind. */
struct FBounceLimits
{
    // Extra is 1 in an extended combo and 0 otherwise. The counters passed in hold bounces already
    // taken, so a limit of 1 + Extra lets a plain combo bounce at 0 and an extended one at 0 and
    // 1.
    explicit FBounceLimits(bool bComboExtension) : Extra(bComboExtension ? 1 : 0) {}
    bool AllowsFirstBounce(uint8 FloorBounces) const { return FloorBounces < 1 + Extra; }
    bool AllowsSecondBounce(uint8 FloorBounces) const { return FloorBounces < 2 + Extra; }
    bool AllowsAirHitBounce(uint8 AirHits) const { return AirHits < 2 + Extra; }
    int32 Extra;
};
} // namespace

// Air actions and flight are given back before the branches, so even a LaunchBackFar fighter that
// is still rising gets them. The branch order matters: a defeated fighter's PawnState can still
// read Launch or Stun, so defeat is tested first.
void AKVRPawn::OnLanded_Implementation()
{
    if (!MovementComponent || PawnState == EState::KVRPS_Transform)
    {
        return;
    }
    if (PawnState == EState::KVRPS_Floored)
    {
        // The bounce animation brings the fighter down again; its end gets it up.
        MovementComponent->XSpeed = 0.f;
        return;
    }
    AirActions = static_cast<uint8>(MaxAirJumps);
    bFlightAvailable = true;
    AirSpecials = 0;
    AirEXs = 0;
    if (PawnState == EState::KVRPS_Launch)
    {
        // A grab that holds the fighter learns of the impact at its feet.
        const float HalfHeight = Capsule ? Capsule->GetScaledCapsuleHalfHeight() : 0.f;
        // Sent before LandFromLaunch, which can move the state out of Launch. Without a capsule
        // the actor's own location is sent.
        ThrowCollisionDelegate.Broadcast(false, GetActorLocation() - FVector(0.f, 0.f, HalfHeight));
    }
    if (bDefeated && !bDefeatWaitForIdle)
    {
        LandDefeated();
    }
    else if (PawnState == EState::KVRPS_Launch)
    {
        // A LaunchBackFar fighter touching the floor on its way up is handled at the next landing.
        if (IsPlaying(LaunchBackFar) && MovementComponent->YSpeed >= LaunchBackFarLandingRise)
        {
            return;
        }
        LandFromLaunch();
    }
    else if (PawnState == EState::KVRPS_Stun)
    {
        LandStunned();
    }
    else if (PawnState == EState::KVRPS_ChargeTransform)
    {
        // The state stays ChargeTransform; only the airborne charge animation gives way to the
        // grounded one.
        PlayAnim(Charge_Ground, true, -1.f, ChargeBlendSeconds, ChargeBlendSeconds, false, false);
    }
    else if (LandInMove())
    {
        return;
    }
    else
    {
        LandOrdinarily();
    }
    // Not reached after a landing that LandInMove handled, because that move is still running and
    // CallAnimEndEvent needs the flag to route its end to EndMove.
    bIsPerformingMove = false;
}

// Counts no bounces and changes no state. When the bounce ends, CallAnimEndEvent lays the fighter
// down: LyingUp after FloorBounceUpMedium, otherwise LyingDown.
void AKVRPawn::LandDefeated()
{
    const UAnimationAsset* Landed = CurrentAnimation;
    if (!Landed || HasCustomDefeat())
    {
        return;
    }
    const bool bFaceDown = Landed == LaunchDownFaceDown || Landed == FloorBounceDownFar || Landed == HitWall;
    PlaySlot(bFaceDown ? FloorBounceDownMedium : FloorBounceUpMedium, false);
}

// The current animation, not the state, tells which kind of launch came down. Plain combo from
// LaunchDownFaceDown: FloorBounces 0 passes, FloorBounceDownFar plays and the count becomes 1; the
// next landing passes 1 < 2 and plays FloorBounceDownMedium. Another far launch in that combo
// fails 1 < 1 and goes to WakeUp.
void AKVRPawn::LandFromLaunch()
{
    const UAnimationAsset* Landed = CurrentAnimation;
    if (!Landed)
    {
        return;
    }
    const FBounceLimits Limits(bComboExtension);
    if (Landed == LaunchDownFaceDown || Landed == LaunchDownFaceUp || Landed == LaunchBackFar)
    {
        if (!Limits.AllowsFirstBounce(FloorBounces))
        {
            WakeUp(true, true);
            return;
        }
        // Launch is kept so the next touchdown comes back to this method; under Floored, OnLanded
        // would return early.
        EnterLandingState(EState::KVRPS_Launch);
        PlaySlot(Landed == LaunchDownFaceDown ? FloorBounceDownFar : FloorBounceUpFar, false);
        CountBounce(FloorBounces);
    }
    else if (Landed == FloorBounceDownFar || Landed == FloorBounceUpFar)
    {
        if (!Limits.AllowsSecondBounce(FloorBounces))
        {
            WakeUp(true, true);
            return;
        }
        // This bounce is not counted. Its animation's end leads through FollowAnimationEnd to
        // WakeUp.
        EnterLandingState(EState::KVRPS_Floored);
        if (Landed == FloorBounceDownFar)
        {
            PlaySlot(FloorBounceDownMedium, false);
        }
        else
        {
            PlaySlot(FloorBounceUpMedium, false);
            MovementComponent->XSpeed = 0.f;
        }
    }
    else if (Landed == LaunchUpFar)
    {
        if (!Limits.AllowsFirstBounce(FloorBounces))
        {
            WakeUp(true, true);
            return;
        }
        EnterLandingState(EState::KVRPS_Floored);
        PlaySlot(FloorBounceUpMedium, false);
        CountBounce(FloorBounces);
    }
    else if (Landed == LaunchUpShort || Landed == Air_Hit)
    {
        // AirHits is shared with LandStunned. A plain combo allows a bounce at 0 and 1 and refuses
        // it at 2; an extended one refuses it at 3.
        if (!Limits.AllowsAirHitBounce(AirHits))
        {
            WakeUp(true, true);
            return;
        }
        EnterLandingState(EState::KVRPS_Floored);
        PlaySlot(FloorBounceUpMedium, false);
        CountBounce(AirHits);
    }
    else if (Landed == Crumble)
    {
        // Crumble plays on; its end starts LyingDownStand.
        EnterLandingState(EState::KVRPS_Floored);
    }
    else if (Landed == HitWall)
    {
        PlaySlot(FloorBounceDownMedium, false);
        EnterLandingState(EState::KVRPS_Floored);
    }
    else if (Landed == LaunchBackShort)
    {
        PlaySlot(QuickRecoverB, false);
        // Anims are skipped so the idle animation does not replace the recovery. IsRecovering
        // keeps the fighter invincible and not neutral while it plays.
        SetPawnState(EState::KVRPS_Idle, true);
    }
    else if (Landed == Spiral)
    {
        const bool bForward = IsForward(ResolveDirection(GetHeldDirection(), false));
        PlaySlot(bForward ? QuickRecoverF : QuickRecoverB, false);
        SetPawnState(EState::KVRPS_Idle, true);
    }
}

// Flight ends even when the bounce is refused.
void AKVRPawn::LandStunned()
{
    SetFlightModeEnabled(false);
    if (!FBounceLimits(bComboExtension).AllowsAirHitBounce(AirHits))
    {
        WakeUp(false, true);
        return;
    }
    EnterLandingState(EState::KVRPS_Floored);
    PlaySlot(FloorBounceUpMedium, false);
    CountBounce(AirHits);
}

// True means the move goes on and OnLanded must leave its flag alone. A move with neither
// bDontBreakOnLanding nor a landing animation returns false, and LandOrdinarily ends it as Idle.
bool AKVRPawn::LandInMove()
{
    if (!CurrentNode || !(IsMoveState(PawnState) || bIsPerformingMove))
    {
        return false;
    }
    const FKVRMove& Move = CurrentNode->Move;
    if (Move.bDontBreakOnLanding)
    {
        return true;
    }
    if (!Move.LandingAnim)
    {
        return false;
    }
    // The landing animation ends as a move: bIsPerformingMove stays set.
    PlaySlot(Move.LandingAnim, false);
    ClearQueuedFollowUps();
    return true;
}

void AKVRPawn::LandOrdinarily()
{
    UKVRMovementComponent& Movement = *MovementComponent;
    const UKVRFighterInputs* Inputs = GetFighterInputs();
    UWorld* World = GetWorld();
    // Read before SetPawnState clears bIsPerformingMove below.
    const bool bInMove = IsMoveState(PawnState) || bIsPerformingMove;
    if (Inputs && World && !bInMove && !IsRecovering() && !IsPlaying(AirComboBreak) &&
        IsUpDirection(Inputs->DPadState))
    {
        // Done before the facing comparison, which would otherwise choose LandTurn for a fighter
        // about to jump.
        TurnToShouldFace();
        // Held weakly: a fighter destroyed before the delay runs out is not called.
        World->GetTimerManager().SetTimer(FTimerDelegate::CreateUObject(this, &AKVRPawn::AutoJump),
                                          AutoJumpDelaySeconds);
    }
    if (Movement.bIsFacingRight == Movement.bShouldFaceRight)
    {
        PlaySlot(Land, false);
        Movement.XSpeed = 0.f;
    }
    else
    {
        TurnToShouldFace();
        PlaySlot(LandTurn, false);
        Movement.XSpeed = 0.f;
        if (SkeletalMesh)
        {
            SkeletalMesh->TickAnimation(0.f, false);
        }
    }
    SetPawnState(EState::KVRPS_Idle, true);
}

// Unlike a change to Idle, this keeps the bounce counters, so the combo's limits carry on. For a
// defeated fighter the queue is cleared but the state stays.
void AKVRPawn::EnterLandingState(EKVRPawnState NewState)
{
    ClearQueuedFollowUps();
    StorePlainState(NewState);
}

// While bResetComboExtensions is set, bounces cost nothing; EnterIdle clears it.
void AKVRPawn::CountBounce(uint8& Counter) const
{
    if (!bResetComboExtensions)
    {
        ++Counter;
    }
}

// Going to Idle resets the bounce counters, so this ends the combo. With no direction held,
// bForceRoll rolls the fighter forward; without it the fighter stands up in place and turns to its
// opponent's side. Off the ground nothing happens.
void AKVRPawn::WakeUp(bool bFaceDown, bool bForceRoll)
{
    if (!MovementComponent || !MovementComponent->bOnGround)
    {
        return;
    }
    const EKVRMoveDir Held = ResolveDirection(GetHeldDirection(), true);
    UAnimationAsset* const RollF = bFaceDown ? LyingDownRollF : LyingUpRollF;
    UAnimationAsset* const RollB = bFaceDown ? LyingDownRollB : LyingUpRollB;
    if (IsForward(Held) || (bForceRoll && !IsBack(Held)))
    {
        PlaySlot(RollF, false);
    }
    else if (IsBack(Held))
    {
        PlaySlot(RollB, false);
    }
    else
    {
        PlaySlot(bFaceDown ? LyingDownStand : LyingUpStand, false);
        TurnToShouldFace();
    }
    SetPawnState(EState::KVRPS_Idle, true);
}

// Up was tested at landing and is not tested again here.
void AKVRPawn::AutoJump()
{
    Jump(false, false);
}
