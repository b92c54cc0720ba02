// AKVRPawn: walking, crouching, jumps, super jumps, dashes, air dashes, flight and push-blocks, with the
// state rules that refuse them.
#include "Core/HAL/PlatformTime.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawnPrivate.h"
#include "MoveNetworkRuntime/MNNode.h"

namespace
{
using EState = EKVRPawnState;
using namespace KVRPawnStateSets;

// The states in which each action is refused. Idle and SuperJump (steering only) accept walking.
constexpr uint32 WalkActionRefused = Of(
    {KVRPS_Jump, KVRPS_Stun, KVRPS_Block, KVRPS_CrouchBlock, KVRPS_Launch, KVRPS_Crouch, KVRPS_Dash,
     KVRPS_Move, KVRPS_Floored, KVRPS_SpecialMove, KVRPS_HyperMove, KVRPS_ChargeTransform, KVRPS_Transform});
// Crouching: as walking, but from a jump or a dash too.
constexpr uint32 CrouchActionRefused =
    Of({KVRPS_Stun, KVRPS_Block, KVRPS_CrouchBlock, KVRPS_Launch, KVRPS_Crouch, KVRPS_Move, KVRPS_Floored,
        KVRPS_SpecialMove, KVRPS_HyperMove, KVRPS_ChargeTransform, KVRPS_Transform});
// Jumping: not out of a hit reaction, blocking or transforming (moves are checked apart).
constexpr uint32 JumpActionRefused = JumpRefused;
// Super jumps: not out of a hit reaction, blocking, transforming or a move.
constexpr uint32 SuperJumpActionRefused =
    Of({KVRPS_Stun, KVRPS_Block, KVRPS_CrouchBlock, KVRPS_Launch, KVRPS_Move, KVRPS_Floored,
        KVRPS_SpecialMove, KVRPS_HyperMove, KVRPS_ChargeTransform, KVRPS_Transform});
// Dashes: not out of a hit reaction, blocking, another dash or transforming.
constexpr uint32 DashActionRefused = Of({KVRPS_Stun, KVRPS_Block, KVRPS_CrouchBlock, KVRPS_Launch, KVRPS_Dash,
                                         KVRPS_Floored, KVRPS_ChargeTransform, KVRPS_Transform});
// A fighter in these states is not available (to block, among others).
constexpr uint32 UnavailableStates =
    Of({KVRPS_Stun, KVRPS_Launch, KVRPS_Dash, KVRPS_Floored, KVRPS_Transform});

/** The horizontal speed of a jump in Direction: +X for up-right, -X for up-left, none otherwise. */
float JumpXSpeed(EKVRInputDir Direction, float Speed)
{
    if (Direction == EKVRInputDir::KVRID_UpRight)
    {
        return Speed;
    }
    return Direction == EKVRInputDir::KVRID_UpLeft ? -Speed : 0.f;
}

/** Forward or Backward for a direction toward or away from the side the fighter faces; none straight up or
 *  down. No direction dashes forward. */
UAnimationAsset* TwoWayDashSlot(EKVRMoveDir Direction, UAnimationAsset* Forward, UAnimationAsset* Backward)
{
    switch (Direction)
    {
    case EKVRMoveDir::KVRMD_None:
    case EKVRMoveDir::KVRMD_Forward:
    case EKVRMoveDir::KVRMD_UpForward:
    case EKVRMoveDir::KVRMD_DownForward:
        return Forward;
    case EKVRMoveDir::KVRMD_Back:
    case EKVRMoveDir::KVRMD_UpBack:
    case EKVRMoveDir::KVRMD_DownBack:
        return Backward;
    // Straight up and down leave the switch and yield null, which DashOnGround and DashInAir take
    // as no dash: no state change and no air action spent.
    case EKVRMoveDir::KVRMD_Up:
    case EKVRMoveDir::KVRMD_Down:
        break;
    }
    return nullptr;
}
} // namespace

bool AKVRPawn::IsAvailable() const
{
    return !Contains(UnavailableStates, PawnState) && !IsPerformingMove() && !bFrozen && !IsRecovering() &&
           !IsPlaying(AirComboBreak);
}

// The threshold depends on vertical speed: Up while rising, Down while falling or at a YSpeed of
// exactly 0. The comparison is strict, so a fighter exactly at the threshold is still too low.
// DoubleJumpInAir and DashInAir both ask this before spending an air action.
bool AKVRPawn::IsPawnHighEnough(float Up, float Down) const
{
    if (!MovementComponent)
    {
        return false;
    }
    return MovementComponent->GetDistanceToFloor() > (MovementComponent->YSpeed > 0.f ? Up : Down);
}

// A missing movement component counts as a refusal, so MoveHorizontal and MoveVertical may
// dereference it once this returns false.
bool AKVRPawn::IsWalkRefused() const
{
    return !MovementComponent || Contains(WalkActionRefused, PawnState) || IsRecovering() ||
           IsPlaying(AirComboBreak) || IsPerformingMove();
}

// Three cases are tried in order: steering a super jump, flying, then walking. The first two add
// acceleration and return, because the walking code at the end overwrites XSpeed and would wipe
// out the momentum of a super jump or a flight.
void AKVRPawn::MoveHorizontal(float AxisValue)
{
    if (IsWalkRefused())
    {
        return;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    if (PawnState == EState::KVRPS_SuperJump)
    {
        // A centred axis must leave here, since the test below would otherwise treat 0 as a push
        // to the left.
        if (AxisValue == 0.f)
        {
            return;
        }
        // Steering toward the opponent is stronger than steering away.
        const bool bPositive = AxisValue > 0.f;
        // The sign follows the axis and the strength follows the side the fighter should face.
        // With bShouldFaceRight false, a positive axis points backward and adds SuperJumpXAccelBW,
        // while a negative one subtracts SuperJumpXAccelFW.
        if (Movement.bShouldFaceRight)
        {
            Movement.XAccel += bPositive ? SuperJumpXAccelFW : -SuperJumpXAccelBW;
        }
        else
        {
            Movement.XAccel += bPositive ? SuperJumpXAccelBW : -SuperJumpXAccelFW;
        }
        return;
    }
    if (Movement.bFlightMode)
    {
        if (!CurrentAnimation)
        {
            PlaySlot(FlightBlendSpace, true);
        }
        // The blend target is the speed relative to facing: an XSpeed of 300 becomes -300 when the
        // fighter should face left. It is written with a centred axis too, so the pose follows the
        // drift after the stick is released.
        FlightBlendTarget.X = Movement.bShouldFaceRight ? Movement.XSpeed : -Movement.XSpeed;
        if (AxisValue != 0.f)
        {
            Movement.XAccel += AxisValue > 0.f ? FlightAccel : -FlightAccel;
            Movement.bOnGround = false;
        }
        return;
    }
    if (Movement.bOnGround)
    {
        if (!CurrentAnimation)
        {
            if (FlyingCharacter)
            {
                // Once flight is granted this clears bOnGround, so the speed choice further down
                // reads the new value and takes AirMovementSpeed in the same call.
                SetFlightModeEnabled(true);
            }
            else
            {
                PlaySlot(Idle, true);
            }
        }
        else if (AxisValue != 0.f)
        {
            // Two matching signs mean forward: a negative axis while facing left compares false
            // with false and picks WalkFW. The actual facing is used, so a fighter still waiting
            // to turn walks backward toward its new side.
            const bool bForward = (AxisValue > 0.f) == Movement.bIsFacingRight;
            UAnimationAsset* Walk = bForward ? WalkFW : WalkBW;
            // Input can arrive while the cycle is already running; the test keeps a walk in
            // progress from being requested again.
            if (!IsPlaying(Walk))
            {
                PlaySlot(Walk, true);
            }
        }
        else if (!IsPlaying(Idle) && !IsLanding() && !IsPlaying(StandTurn) && !IsPlaying(CrouchTurn) &&
                 !IsPlaying(CrouchToIdle) && !IsPlaying(CrouchLoop) && !IsPlaying(DashFW) &&
                 !IsPlaying(DashBW))
        {
            // With a centred axis Idle replaces the walk cycle, but not landings, turns, crouch
            // animations or ground dashes, which would be cut short.
            PlaySlot(Idle, true);
        }
    }
    // The sign alone decides the direction, so an axis of 0.3 walks as fast as one of 1. Jumps
    // keep their launch speed because IsWalkRefused has already turned KVRPS_Jump away.
    if (FMath::Abs(AxisValue) > SMALL_NUMBER)
    {
        // Walking is digital: any axis gives full speed.
        const float Speed = Movement.bOnGround ? GroundMovementSpeed : AirMovementSpeed;
        Movement.XSpeed = AxisValue > 0.f ? Speed : -Speed;
    }
    else if (!Movement.bUseXDecel)
    {
        Movement.XSpeed = 0.f;
    }
}

void AKVRPawn::MoveVertical(float AxisValue)
{
    // IsWalkRefused has to stay on the left: it is true for a null movement component, which keeps
    // the flight test from dereferencing it.
    if (IsWalkRefused() || !MovementComponent->bFlightMode)
    {
        return;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    if (!CurrentAnimation)
    {
        PlaySlot(FlightBlendSpace, true);
    }
    // Vertical speed goes in unchanged, unlike X, because up and down do not depend on facing.
    FlightBlendTarget.Y = Movement.YSpeed;
    if (AxisValue != 0.f)
    {
        Movement.YAccel += AxisValue > 0.f ? FlightAccel : -FlightAccel;
    }
}

// Returns true only when the crouch has begun. A refusal changes neither state, animation nor
// deceleration.
bool AKVRPawn::Crouch()
{
    if (!MovementComponent || Contains(CrouchActionRefused, PawnState) || WalkOnly || IsRecovering() ||
        IsPlaying(AirComboBreak) || IsPerformingMove() || !MovementComponent->bOnGround)
    {
        return false;
    }
    // The crouch state makes MoveHorizontal return early, so it no longer zeroes the walking
    // speed. The deceleration flag is set here to take over that leftover speed.
    MovementComponent->bUseXDecel = true;
    SetPawnState(EState::KVRPS_Crouch, false);
    PlaySlot(IdleToCrouch, false);
    return true;
}

void AKVRPawn::Uncrouch()
{
    // Only a grounded fighter in the crouch state may rise. Turns and landings refuse it as well,
    // since CrouchToIdle would replace their animation halfway.
    if (!MovementComponent || PawnState != EState::KVRPS_Crouch || WalkOnly || IsRecovering() ||
        IsPlaying(AirComboBreak) || IsLanding() || IsPerformingMove() || !MovementComponent->bOnGround ||
        IsPlaying(StandTurn) || IsPlaying(CrouchTurn))
    {
        return;
    }
    SetPawnState(EState::KVRPS_Idle, true);
    PlaySlot(CrouchToIdle, false);
}

// Tries a super jump, a ground jump or a double jump, in that order. bForce skips the refusals in
// the first block, and bSkipMoveCheck skips only the test for a running move. Neither lifts the
// need for a controller, nor the limits that SuperJump and DoubleJumpInAir check for themselves.
bool AKVRPawn::Jump(bool bForce, bool bSkipMoveCheck)
{
    if (!MovementComponent || !GetController())
    {
        return false;
    }
    if (!bForce)
    {
        const bool bTurning = IsPlaying(StandTurn) || IsPlaying(CrouchTurn);
        // CurrentNode is tested first because a fighter may have no current move whose landing
        // animation could be compared.
        const bool bMoveLanding = CurrentNode && IsPlaying(CurrentNode->Move.LandingAnim);
        if (Contains(JumpActionRefused, PawnState) || WalkOnly || IsRecovering() ||
            IsPlaying(AirComboBreak) || bTurning || bMoveLanding)
        {
            return false;
        }
        // During a move only a jump cancel the move search buffered may jump.
        const bool bInMove = KVRPawnPrivate::IsMoveState(PawnState) ||
                             (bIsPerformingMove && BufferedJumpDir == EKVRInputDir::KVRID_None);
        if (!bSkipMoveCheck && bInMove)
        {
            return false;
        }
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    const UKVRFighterInputs* Inputs = GetFighterInputs();
    // This test ignores the buffered cancel, so a jump out of a move does not turn into a super
    // jump even when down was pressed a moment before.
    const bool bInMove = KVRPawnPrivate::IsMoveState(PawnState) || bIsPerformingMove;
    if (Inputs && FPlatformTime::Seconds() - Inputs->LastDownTime <= SuperJumpWindowSeconds &&
        Movement.bOnGround && !bInMove)
    {
        // The result of SuperJump is final: if it refuses, no normal jump is tried in its place.
        return SuperJump();
    }
    if (Movement.bOnGround)
    {
        // In the jump state but still grounded and not landing, the fighter has a jump under way;
        // an unforced second press must not start it again.
        if (!bForce && PawnState == EState::KVRPS_Jump && !IsLanding())
        {
            return false;
        }
        // Crouch turns horizontal deceleration on. Both flags are cleared so that the launch
        // speeds set below are not eaten away.
        Movement.bUseXDecel = false;
        Movement.bUseYDecel = false;
        SetPawnState(EState::KVRPS_Jump, true);
        bIsPerformingMove = false;
        // Without inputs the jump goes straight up. The held direction is taken as it is, so only
        // UpRight and UpLeft give horizontal speed; plain Right jumps with an XSpeed of 0.
        const EKVRInputDir Direction = Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_Up;
        // The turn comes before PlayJumpAnimation, which chooses between the forward and backward
        // slots by bIsFacingRight.
        TurnToShouldFace();
        Movement.bOnGround = false;
        Movement.XSpeed = JumpXSpeed(Direction, JumpSpeed.X);
        Movement.YSpeed = JumpSpeed.Y;
        PlayJumpAnimation(Direction, SingleJump, SingleJumpF, SingleJumpB);
        return true;
    }
    return DoubleJumpInAir(Inputs);
}

// Relies on the null check in Jump. It does not learn whether the jump was forced, so height, air
// actions and flight limit forced jumps too.
bool AKVRPawn::DoubleJumpInAir(const UKVRFighterInputs* Inputs)
{
    UKVRMovementComponent& Movement = *MovementComponent;
    // At least one double jump slot must be set, whatever the direction; a fighter with none has
    // no double jump.
    if (Movement.bFlightMode || AirActions == 0 ||
        !IsPawnHighEnough(HeightThresholdUp, HeightThresholdDown) || PawnState == EState::KVRPS_Dash ||
        (!DoubleJump && !DoubleJumpF && !DoubleJumpB))
    {
        return false;
    }
    Movement.bUseXDecel = false;
    Movement.bUseYDecel = false;
    // A buffered cancel direction wins over the stick: with UpLeft buffered and Right held, the
    // fighter leaves at -DoubleJumpSpeed.X.
    EKVRInputDir Direction = BufferedJumpDir;
    if (Direction == EKVRInputDir::KVRID_None)
    {
        Direction = Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_Up;
    }
    // The old speeds are replaced, not added to, so a fast fall does not weaken the jump and a
    // drift to one side is dropped.
    Movement.XSpeed = JumpXSpeed(Direction, DoubleJumpSpeed.X);
    Movement.YSpeed = DoubleJumpSpeed.Y;
    PlayJumpAnimation(Direction, DoubleJump, DoubleJumpF, DoubleJumpB);
    --AirActions;
    SetPawnState(EState::KVRPS_Jump, true);
    bIsPerformingMove = false;
    return true;
}

void AKVRPawn::PlayJumpAnimation(EKVRInputDir Direction, UAnimationAsset* Straight, UAnimationAsset* Forward,
                                 UAnimationAsset* Backward)
{
    const bool bRight = Direction == EKVRInputDir::KVRID_UpRight;
    if (!bRight && Direction != EKVRInputDir::KVRID_UpLeft)
    {
        PlaySlot(Straight, false);
        return;
    }
    // UpRight while facing right and UpLeft while facing left both compare equal and play Forward.
    // UpRight while facing left plays Backward.
    PlaySlot(bRight == MovementComponent->bIsFacingRight ? Forward : Backward, false);
}

bool AKVRPawn::SuperJump()
{
    if (!MovementComponent || !GetController())
    {
        return false;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    // A pending turn refuses the jump, so past this point the actual and intended facing agree.
    const bool bTurnPending = Movement.bShouldFaceRight != Movement.bIsFacingRight;
    if (Contains(SuperJumpActionRefused, PawnState) || WalkOnly || IsRecovering() ||
        IsPlaying(AirComboBreak) || IsPerformingMove() || !Movement.bOnGround || IsPlaying(StandTurn) ||
        IsPlaying(CrouchTurn) || bTurnPending)
    {
        return false;
    }
    // From this state on, MoveHorizontal steers by acceleration instead of setting the walking
    // speed.
    SetPawnState(EState::KVRPS_SuperJump, false);
    const UKVRFighterInputs* Inputs = GetFighterInputs();
    const EKVRInputDir Direction = Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_Up;
    TurnToShouldFace();
    Movement.bOnGround = false;
    Movement.XSpeed = JumpXSpeed(Direction, SuperJumpSpeed.X);
    Movement.YSpeed = SuperJumpSpeed.Y;
    PlaySlot(SupJump, false);
    return true;
}

// Dereferences MovementComponent without a test; Dash checks it first, and any new caller has to
// do the same.
bool AKVRPawn::IsDashRefused() const
{
    const bool bTurnPending = MovementComponent->bShouldFaceRight != MovementComponent->bIsFacingRight;
    // During a move only a dash cancel the move search buffered may dash.
    const bool bInMove = KVRPawnPrivate::IsMoveState(PawnState) ||
                         (bIsPerformingMove && BufferedDashDir == EKVRInputDir::KVRID_None);
    // The crouch state itself is not in the refused set; the CrouchLoop animation is what stops a
    // dash. A fighter still playing IdleToCrouch can therefore dash.
    return Contains(DashActionRefused, PawnState) || IsPlaying(CrouchLoop) || WalkOnly || IsRecovering() ||
           IsPlaying(AirComboBreak) || bInMove || bTurnPending;
}

void AKVRPawn::Dash(EKVRInputDir Direction)
{
    if (!MovementComponent || IsDashRefused())
    {
        return;
    }
    if (MovementComponent->bOnGround)
    {
        DashOnGround(Direction);
    }
    else
    {
        DashInAir(Direction);
    }
}

void AKVRPawn::DashOnGround(EKVRInputDir Direction)
{
    // Dashes set no speed: the dash animation moves the fighter.
    UAnimationAsset* Animation = TwoWayDashSlot(ResolveDirection(Direction, true), DashFW, DashBW);
    // State changes only after PlaySlot succeeds. As the animation supplies the movement, entering
    // KVRPS_Dash without one would leave the fighter dashing on the spot.
    if (Animation && PlaySlot(Animation, false))
    {
        EnterDash(false);
    }
}

void AKVRPawn::DashInAir(EKVRInputDir Direction)
{
    // Flight waives the height requirement but not the cost: a flying fighter with no air actions
    // left cannot dash either.
    if (AirActions == 0 ||
        (!IsPawnHighEnough(HeightThresholdUp, HeightThresholdDown) && !MovementComponent->bFlightMode))
    {
        return;
    }
    // One vertical or diagonal slot is enough to switch the fighter to AirDash, where each
    // direction uses its own slot. Otherwise diagonals fold into two ways, so up-forward plays
    // AirDashFW.
    if (AirDashUp || AirDashDown || AirDashUpFW || AirDashUpBW || AirDashDownFW || AirDashDownBW)
    {
        AirDash(Direction);
        return;
    }
    UAnimationAsset* Animation = TwoWayDashSlot(ResolveDirection(Direction, true), AirDashFW, AirDashBW);
    if (Animation && PlaySlot(Animation, false))
    {
        EnterDash(true);
    }
}

void AKVRPawn::AirDash(EKVRInputDir Direction)
{
    UAnimationAsset* Animation = nullptr;
    switch (ResolveDirection(Direction, true))
    {
    case EKVRMoveDir::KVRMD_None:
    case EKVRMoveDir::KVRMD_Forward:
        Animation = AirDashFW;
        break;
    case EKVRMoveDir::KVRMD_UpForward:
        Animation = AirDashUpFW;
        break;
    case EKVRMoveDir::KVRMD_Up:
        Animation = AirDashUp;
        break;
    case EKVRMoveDir::KVRMD_UpBack:
        Animation = AirDashUpBW;
        break;
    case EKVRMoveDir::KVRMD_Back:
        Animation = AirDashBW;
        break;
    case EKVRMoveDir::KVRMD_DownBack:
        Animation = AirDashDownBW;
        break;
    case EKVRMoveDir::KVRMD_Down:
        Animation = AirDashDown;
        break;
    case EKVRMoveDir::KVRMD_DownForward:
        Animation = AirDashDownFW;
        break;
    }
    // The air action is spent in EnterDash, so a slot that does not play costs nothing.
    if (PlaySlot(Animation, false))
    {
        EnterDash(true);
    }
}

// Callers must have checked AirActions before an air dash, because the decrement here has no lower
// bound. Ground dashes leave the count alone.
void AKVRPawn::EnterDash(bool bAirDash)
{
    if (bAirDash)
    {
        --AirActions;
    }
    // The state setter stores a plain state: the queued follow-ups go, a defeated fighter keeps its state.
    SetPawnState(EState::KVRPS_Dash, false);
    // Ends the move that a buffered dash cancel came out of.
    bIsPerformingMove = false;
}

void AKVRPawn::SetFlightModeEnabled(bool bEnabled)
{
    UWorld* World = GetWorld();
    // Availability matters only for switching flight on; switching it off is not held up by a
    // spent flight.
    if (!MovementComponent || (bEnabled && !bFlightAvailable) || !World)
    {
        return;
    }
    if (!FlyingCharacter)
    {
        World->GetTimerManager().SetTimer(FlightTimer, this, &AKVRPawn::UnFly, FlightLimitSeconds);
    }
    MovementComponent->bFlightMode = bEnabled;
    if (bEnabled)
    {
        MovementComponent->bOnGround = false;
        if (!FlyingCharacter)
        {
            // The flight is spent as it starts, so another request is refused until
            // bFlightAvailable is set again. A FlyingCharacter keeps its flight available.
            bFlightAvailable = false;
        }
        SetPawnState(EState::KVRPS_Idle, false);
    }
    else if (IsNeutral())
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
}

// Called by FlightTimer when the flight limit runs out. A FlyingCharacter leaves at the first test
// and stays in the air.
void AKVRPawn::UnFly()
{
    UWorld* World = GetWorld();
    if (FlyingCharacter || !MovementComponent || !World)
    {
        return;
    }
    FTimerManager& Timers = World->GetTimerManager();
    if (MovementComponent->bFlightMode && !Timers.IsTimerPaused(FlightTimer))
    {
        // A move in progress keeps the flight; the frame tick ends it afterwards.
        if (bIsPerformingSuper || IsPerformingMove())
        {
            return;
        }
        MovementComponent->bFlightMode = false;
        PawnState = EState::KVRPS_Idle;
        PlaySlot(Fall, false);
    }
    // Also reached when flight mode was already off, so that an ended flight leaves no timer
    // behind.
    if (Timers.TimerExists(FlightTimer))
    {
        Timers.ClearTimer(FlightTimer);
    }
    FlightTimer.Invalidate();
}

void AKVRPawn::PushBlock()
{
    // A push-block already playing blocks another, so one animation gives one push. The opponent's
    // component is checked up front, before any animation or hit lag is changed, because the push
    // at the end needs it.
    if (IsPlaying(St_PushBlock) || IsPlaying(Cr_PushBlock) || IsPlaying(Air_PushBlock) ||
        !MovementComponent || !Opponent || !Opponent->MovementComponent)
    {
        return;
    }
    if (PawnState == EState::KVRPS_Block)
    {
        PlaySlot(MovementComponent->bOnGround ? St_PushBlock : Air_PushBlock, false);
    }
    else if (PawnState == EState::KVRPS_CrouchBlock)
    {
        PlaySlot(Cr_PushBlock, false);
    }
    else
    {
        return;
    }
    // Cuts the defender's own hit lag short, so the push-block does not wait for the rest of it.
    HitLagTimeLeft = 0.f;
    TryHitLagEnd();
    // The intended facing points at the opponent, so the sign drives the opponent away:
    // +PushBlockAmt when the fighter should face right, negative otherwise.
    Opponent->MovementComponent->ApplyPush(MovementComponent->bShouldFaceRight ? PushBlockAmt
                                                                               : -PushBlockAmt);
}
