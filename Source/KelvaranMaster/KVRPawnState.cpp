// AKVRPawn: the state setter, what an ended animation leads to, and the predicates over state and animation.
#include "KelvaranMaster/KVRPawnState.h"

#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/KVRCinematicScript.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawnPrivate.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "MoveNetworkRuntime/MNNode.h"

IMPLEMENT_UENUM(EKVRPawnState, "/Script/KelvaranMaster", KVRPS_Idle, KVRPS_Jump, KVRPS_SuperJump, KVRPS_Stun,
                KVRPS_Block, KVRPS_CrouchBlock, KVRPS_Launch, KVRPS_Crouch, KVRPS_Dash, KVRPS_Move,
                KVRPS_Floored, KVRPS_SpecialMove, KVRPS_HyperMove, KVRPS_ChargeTransform, KVRPS_Transform,
                KVRPS_Defeat)

namespace
{
using EState = EKVRPawnState;
using KVRPawnPrivate::ChargeBlendSeconds;
using KVRPawnPrivate::IsMoveState;
using KVRPawnPrivate::IsUpDirection;

// A launched fighter this high above the floor recovers in the air when its launch animation ends.
constexpr float AirRecoveryHeight = 50.f;
// A launched fighter rising faster than this keeps its launch animation's last pose.
constexpr float AirHitReplayMaxRise = 4.f;

bool IsDownDirection(EKVRInputDir Direction)
{
    return Direction == EKVRInputDir::KVRID_DownLeft || Direction == EKVRInputDir::KVRID_Down ||
           Direction == EKVRInputDir::KVRID_DownRight;
}

/** Being hit or blocking: back in Idle from one of these, the camera stops following the fighter. */
constexpr uint32 HitStates =
    KVRPawnStateSets::HitReactions | KVRPawnStateSets::Of({EState::KVRPS_Block, EState::KVRPS_CrouchBlock});

bool IsHitState(EState State)
{
    return KVRPawnStateSets::Contains(HitStates, State);
}
} // namespace

// An unset slot never counts as playing. Without the null test it would match whenever
// CurrentAnimation is null, and predicates such as IsInvincible would report true for a fighter
// lacking that animation.
bool AKVRPawn::IsPlaying(const UAnimationAsset* Slot) const
{
    return Slot && CurrentAnimation == Slot;
}

// Keeps a follow-up, jump or dash queued under the old state from carrying over into the next.
void AKVRPawn::ClearQueuedFollowUps()
{
    ChildNode = nullptr;
    ReadiedInputNode = nullptr;
    BufferedJumpDir = EKVRInputDir::KVRID_None;
    BufferedDashDir = EKVRInputDir::KVRID_None;
}

// Stores the state with none of the resets of EnterIdle and without needing an opponent. Once a
// defeat has taken effect the state is frozen; a time-over loser still waiting for Idle may change
// it.
void AKVRPawn::StorePlainState(EKVRPawnState NewState)
{
    if (bDefeated && !bDefeatWaitForIdle)
    {
        return;
    }
    PawnState = NewState;
}

void AKVRPawn::TurnToShouldFace()
{
    if (!MovementComponent)
    {
        return;
    }
    MovementComponent->bIsFacingRight = MovementComponent->bShouldFaceRight;
    RefreshFacing();
}

// Without a movement component or an opponent nothing changes, not even the state; the Enter
// methods rely on this check and use both freely. bSkipAnims is for callers that have chosen their
// own animation, which the idle one would replace.
void AKVRPawn::SetPawnState(EKVRPawnState NewState, bool bSkipAnims)
{
    if (!MovementComponent || !Opponent)
    {
        return;
    }
    // Runs before the defeat test, so a refused change still drops the queue.
    ClearQueuedFollowUps();
    if (bDefeated)
    {
        if (!bDefeatWaitForIdle)
        {
            return;
        }
        // Idle with bSkipAnims does not count as the awaited moment. A waiting loser that lands
        // plays Land and enters Idle normally; when Land ends, Idle is requested with animations
        // and TimeOverDefeat starts. From then on every change is refused.
        if (NewState == EState::KVRPS_Idle && !bSkipAnims && MovementComponent->bOnGround)
        {
            // A time-over loss waited for this moment; the state itself stays as it was.
            bDefeatWaitForIdle = false;
            PlaySlot(TimeOverDefeat, false);
            return;
        }
    }
    switch (NewState)
    {
    case EState::KVRPS_ChargeTransform:
        EnterChargeTransform(bSkipAnims);
        break;
    case EState::KVRPS_Defeat:
        EnterDefeat();
        break;
    case EState::KVRPS_Idle:
        EnterIdle(bSkipAnims);
        break;
    default:
        PawnState = NewState;
        break;
    }
}

void AKVRPawn::EnterChargeTransform(bool bSkipAnims)
{
    PawnState = EState::KVRPS_ChargeTransform;
    if (bSkipAnims)
    {
        return;
    }
    PlayAnim(MovementComponent->bOnGround ? Charge_Ground : Charge_Air, true, -1.f, ChargeBlendSeconds,
             ChargeBlendSeconds, false, false);
}

// PawnState keeps its last value, which is why other code tests bDefeated before it. A repeated
// request after the defeat has taken effect is stopped in SetPawnState, so Crumble does not
// restart.
void AKVRPawn::EnterDefeat()
{
    bDefeated = true;
    if (AController* Current = GetController())
    {
        Current->UnPossess();
    }
    MoveHorizontal(0.f);
    Opponent->MoveHorizontal(0.f);
    // In the air the landing rules take the defeated fighter down.
    if (!MovementComponent->bOnGround)
    {
        // bDefeatWaitForIdle stays as it is: if set, the loser lands by the ordinary rules and
        // SetPawnState plays the defeat later; if not, LandDefeated takes over.
        return;
    }
    if (bDefeatWaitForIdle)
    {
        bDefeatWaitForIdle = false;
        PlaySlot(TimeOverDefeat, false);
    }
    else if (!HasCustomDefeat())
    {
        PlaySlot(Crumble, false);
    }
}

// Ends the combo this fighter was suffering: the attacker's hit count and scaling are on Opponent,
// the bounce counters on this pawn. These resets also run with bSkipAnims, so a combo is over as
// soon as a recovery begins, not when its animation ends.
void AKVRPawn::EnterIdle(bool bSkipAnims)
{
    UWorld* World = GetWorld();
    // Only player index 1 triggers the refill, and it serves both fighters.
    if (PlayerIndex == 1 && MovementComponent->bOnGround && GameInstance && GameInstance->bTrainingMode &&
        GameInstance->bTrainingAutoRefill)
    {
        TrainingRefill();
        Opponent->TrainingRefill();
        if (World)
        {
            // Player 1 may transform again at once.
            Opponent->LastDetransformTime =
                static_cast<float>(World->GetTimeSeconds()) - TransformCooldownSeconds;
        }
    }
    // Must come before PawnState is overwritten with Idle below, or the hit state would never be
    // seen.
    if (Camera && IsHitState(PawnState))
    {
        Camera->ActorToFollow = nullptr;
    }
    Opponent->HitCount = 0;
    Opponent->ComboDamageScale = 1.f;
    Opponent->HitStunScale = 1.f;
    FloorBounces = 0;
    WallBounces = 0;
    Spirals = 0;
    AirHits = 0;
    bSpiralCounted = false;
    bComboExtension = false;
    bResetComboExtensions = false;
    DefensiveTransform = false;
    bIsPerformingMove = false;
    PawnState = EState::KVRPS_Idle;
    if (bSkipAnims)
    {
        return;
    }
    // Set before PlayIdleAnimation, which reads both flags: a flying character is thereby never
    // treated as standing and gets FlightBlendSpace.
    if (FlyingCharacter)
    {
        MovementComponent->bFlightMode = true;
        MovementComponent->bOnGround = false;
        MovementComponent->bUseXDecel = false;
        MovementComponent->bUseYDecel = false;
    }
    PlayIdleAnimation();
}

// A held direction is acted on at once instead of after a frame of idling. If Crouch or Jump
// refuses by returning false, the Idle animation plays.
void AKVRPawn::PlayIdleAnimation()
{
    if (MovementComponent->bOnGround)
    {
        const EKVRInputDir Held = GetHeldDirection();
        if (IsDownDirection(Held) && Crouch())
        {
            return;
        }
        if (IsUpDirection(Held) && Jump(false, false))
        {
            return;
        }
        PlaySlot(Idle, true);
    }
    else if (MovementComponent->bFlightMode)
    {
        PlaySlot(FlightBlendSpace, true);
    }
    else
    {
        PlayFallAnimation();
    }
}

void AKVRPawn::PlayFallAnimation()
{
    const float Speed = MovementComponent->XSpeed;
    if (Speed == 0.f)
    {
        PlaySlot(Fall, true);
        return;
    }
    // Facing left with XSpeed -3 moves forward and gives FallF; facing right with -3 gives FallB.
    const bool bTowardFacing = MovementComponent->bIsFacingRight ? Speed > 0.f : Speed < 0.f;
    PlaySlot(bTowardFacing ? FallF : FallB, false);
}

// Decides what follows an animation. Branches go from the most binding condition down: victory,
// defeat, transformation, moves, blocking, and then FollowAnimationEnd for the rest.
void AKVRPawn::CallAnimEndEvent(UAnimMontage* Montage, bool Interrupted)
{
    (void)Montage;
    UAnimationAsset* const Ended = CurrentAnimation;
    if (!Ended)
    {
        return;
    }
    if (!MovementComponent)
    {
        if (!Interrupted)
        {
            OnAnimationEnd(Ended);
        }
        return;
    }
    // An interrupted animation gets no follow-up and no OnAnimationEnd, and CurrentAnimation is
    // left alone.
    if (Interrupted)
    {
        if (IsValid(CinematicScript))
        {
            CinematicScript->OnCinematicInterrupted();
        }
        return;
    }
    // Cleared before any branch, so IsPlaying no longer reports the ended animation while the next
    // state is chosen. Ended keeps the pointer for the branches.
    CurrentAnimation = nullptr;
    const EKVRInputDir Held = GetHeldDirection();
    if (Ended == Victory)
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
    else if (bDefeated && !bDefeatWaitForIdle)
    {
        if (!HasCustomDefeat())
        {
            if (Ended == Air_Hit)
            {
                // Still falling: LandDefeated answers this animation with FloorBounceUpMedium,
                // whose end then leads to LyingUp.
                PlaySlot(LaunchDownFaceUp, false);
            }
            else
            {
                PlaySlot(Ended == FloorBounceUpMedium ? LyingUp : LyingDown, true);
                bIsLyingDown = true;
            }
        }
    }
    else if (PawnState == EState::KVRPS_Transform)
    {
        FinishTransform();
    }
    else if (IsMoveState(PawnState) || bIsPerformingMove)
    {
        EndMove(Held);
    }
    else if (PawnState == EState::KVRPS_Block)
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
    else if (PawnState == EState::KVRPS_CrouchBlock || Ended == CrouchTurn)
    {
        ClearQueuedFollowUps();
        // Stored plainly because SetPawnState's Idle route would reset the combo; Uncrouch below
        // starts from Crouch.
        StorePlainState(EState::KVRPS_Crouch);
        if (IsDownDirection(Held))
        {
            PlaySlot(CrouchLoop, true);
        }
        else
        {
            Uncrouch();
        }
    }
    else
    {
        FollowAnimationEnd(Ended, Held);
    }
    // Called last, after the follow-up state and animation are set.
    OnAnimationEnd(Ended);
}

// A move made from a jump or crouch leaves that state in place, marked only by bIsPerformingMove,
// so the fighter returns to it here. Other moves end in Idle.
void AKVRPawn::EndMove(EKVRInputDir HeldDirection)
{
    bIsPerformingMove = false;
    const bool bInAir = !MovementComponent->bOnGround;
    if (bInAir && (PawnState == EState::KVRPS_Jump || PawnState == EState::KVRPS_SuperJump))
    {
        // The state stays Jump or SuperJump, so the rest of the fall still counts as that jump.
        PlayFallAnimation();
    }
    else if (PawnState == EState::KVRPS_Crouch)
    {
        if (IsDownDirection(HeldDirection))
        {
            PlaySlot(CrouchLoop, true);
        }
        else if (bInAir)
        {
            PlaySlot(Fall, false);
        }
        else if (!WalkOnly)
        {
            // Idle comes first with animations skipped, then CrouchToIdle plays; its end requests
            // Idle again, this time with the idle animation.
            SetPawnState(EState::KVRPS_Idle, true);
            PlaySlot(CrouchToIdle, false);
        }
    }
    else
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
    TurnToShouldFace();
    bRefreshPose = true;
}

// Reached only when no earlier branch of CallAnimEndEvent claimed the end. Many recoveries set
// Idle with animations skipped when they start, so their end arrives here and the final branch
// starts the idle animation.
void AKVRPawn::FollowAnimationEnd(UAnimationAsset* Ended, EKVRInputDir HeldDirection)
{
    (void)HeldDirection;
    const bool bInAir = !MovementComponent->bOnGround;
    if (Ended == DashFW || Ended == DashBW)
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
    else if (Ended == LaunchUpFar || Ended == LaunchUpShort || Ended == Air_Hit)
    {
        // A fighter that always flies has no gravity to bring it down, so a replayed air hit would never
        // end: it recovers where it is, as it does high in the air.
        const bool bHeldUpForGood = FlyingCharacter && MovementComponent->bFlightMode;
        if (bHeldUpForGood || IsPawnHighEnough(AirRecoveryHeight, AirRecoveryHeight))
        {
            PlaySlot(AirComboBreak, false);
            SetPawnState(EState::KVRPS_Idle, true);
        }
        else if (Ended == Air_Hit && MovementComponent->bOnGround)
        {
            // Replaying the air hit on the floor would never end: nothing lands a fighter that stands.
            SetPawnState(EState::KVRPS_Idle, false);
        }
        else if (MovementComponent->YSpeed <= AirHitReplayMaxRise)
        {
            PlaySlot(Air_Hit, false);
        }
    }
    else if (Ended == AirComboBreak)
    {
        if (FlyingCharacter)
        {
            SetFlightModeEnabled(true);
            SetPawnState(EState::KVRPS_Idle, false);
        }
        else
        {
            PlaySlot(Fall, false);
            SetPawnState(EState::KVRPS_Idle, true);
        }
    }
    else if (Ended == LaunchBackShort)
    {
        PlaySlot(AirComboBreak, false);
        SetPawnState(EState::KVRPS_Idle, true);
    }
    else if (Ended == FloorBounceUpMedium)
    {
        // No forced roll: with neither forward nor back held, the fighter simply stands up.
        WakeUp(false, false);
    }
    else if (Ended == FloorBounceDownMedium || Ended == FloorBounceDownShort)
    {
        WakeUp(true, false);
    }
    else if (Ended == LyingDown)
    {
        PlaySlot(LyingDownStand, false);
    }
    else if (Ended == FloorBounceUpShort)
    {
        WakeUp(false, false);
    }
    else if (Ended == LyingUp)
    {
        PlaySlot(LyingUpStand, false);
    }
    else if (Ended == Crumble)
    {
        PlaySlot(LyingDownStand, false);
        TurnToShouldFace();
        SetPawnState(EState::KVRPS_Idle, true);
    }
    else if (Ended == LyingDownStand || Ended == LyingUpStand)
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
    else if (Ended == IdleToCrouch)
    {
        PlaySlot(CrouchLoop, true);
    }
    else if (Ended == CrouchToIdle)
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
    else if (bInAir && (Ended == SingleJump || Ended == SingleJumpF || Ended == SingleJumpB))
    {
        PlaySlot(Ended == SingleJump ? Fall : (Ended == SingleJumpF ? FallF : FallB), true);
    }
    else if (bInAir && (Ended == DoubleJump || Ended == DoubleJumpF || Ended == DoubleJumpB))
    {
        PlaySlot(Ended == DoubleJump ? DoubleJumpFall
                                     : (Ended == DoubleJumpF ? DoubleJumpFallF : DoubleJumpFallB),
                 true);
    }
    else if (bInAir && Ended == SupJump)
    {
        PlaySlot(SupJumpFall, true);
    }
    else
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
}

bool AKVRPawn::IsPerformingMove() const
{
    return IsMoveState(PawnState) || bIsPerformingMove;
}

// CurrentNode alone is not enough, as EndMove does not clear it; the fighter must also be in a
// move.
bool AKVRPawn::IsPerformingUltra() const
{
    return CurrentNode && IsPerformingMove() && CurrentNode->Move.MoveType == EKVRMoveType::KVRMT_Ultra;
}

// Judged by animation because WakeUp and the quick recoveries already set the state to Idle.
bool AKVRPawn::IsRecovering() const
{
    return IsPlaying(LyingDownStand) || IsPlaying(LyingDownRollF) || IsPlaying(LyingDownRollB) ||
           IsPlaying(LyingUpStand) || IsPlaying(LyingUpRollF) || IsPlaying(LyingUpRollB) ||
           IsPlaying(QuickRecoverB) || IsPlaying(QuickRecoverF);
}

bool AKVRPawn::IsLanding() const
{
    return IsPlaying(Land) || IsPlaying(LandTurn) ||
           (CurrentNode && IsPlaying(CurrentNode->Move.LandingAnim));
}

// Idle alone does not mean free to act: landings, recoveries and AirComboBreak all play under
// Idle.
bool AKVRPawn::IsNeutral() const
{
    return PawnState == EState::KVRPS_Idle && !IsRecovering() && !IsPlaying(AirComboBreak) && !IsLanding() &&
           !bIsPerformingMove;
}

bool AKVRPawn::IsInputAllowed() const
{
    return IsAvailable() && PawnState != EState::KVRPS_Block && PawnState != EState::KVRPS_CrouchBlock;
}

bool AKVRPawn::IsInvincible() const
{
    const bool bPushBlocking = IsPlaying(St_PushBlock) || IsPlaying(Cr_PushBlock) || IsPlaying(Air_PushBlock);
    // A push-block protects only on its frame 0; from frame 1 another condition must hold.
    return (bPushBlocking && AnimationFramesElapsed() == 0) || bNotifyInvincible || bFreezeInvincible ||
           IsRecovering() || IsPlaying(AirComboBreak);
}

bool AKVRPawn::IsPausingMatchTimer() const
{
    return (bDefeated && !bDefeatWaitForIdle) || bIsPerformingSuper || IsPerformingUltra() || WalkOnly;
}

// An attack counts as active while a hitbox is attached directly to the mesh; deeper attachments
// are not searched.
bool AKVRPawn::IsAttackActive() const
{
    if (!SkeletalMesh)
    {
        return false;
    }
    for (USceneComponent* Child : SkeletalMesh->GetAttachChildren())
    {
        if (Cast<UKVRHitbox>(Child))
        {
            return true;
        }
    }
    return false;
}

// True only while InstantDeath is the current animation; nothing is remembered after it.
bool AKVRPawn::WasKilled() const
{
    return IsPlaying(InstantDeath);
}
