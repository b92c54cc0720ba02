// AKVRPawn: walking, crouching, jumps, super jumps and flight, with the state rules that refuse them.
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
using KVRPawnPrivate::IsMoveState;

// Crouch is refused in these states and in Crouch itself.
constexpr uint32 CrouchActionRefused = CrouchRefused | Bit(EState::KVRPS_Block) |
                                       Bit(EState::KVRPS_CrouchBlock) | Bit(EState::KVRPS_Crouch) |
                                       Bit(EState::KVRPS_ChargeTransform) | Bit(EState::KVRPS_Transform);
// Walking is refused in these states, Block, CrouchBlock and the transformation states included.
constexpr uint32 WalkActionRefused = WalkRefused | Bit(EState::KVRPS_Block) | Bit(EState::KVRPS_CrouchBlock) |
                                     Bit(EState::KVRPS_ChargeTransform) | Bit(EState::KVRPS_Transform);
// A super jump is refused in these states.
constexpr uint32 SuperJumpActionRefused = CrouchRefused | Bit(EState::KVRPS_Block) |
                                          Bit(EState::KVRPS_CrouchBlock) |
                                          Bit(EState::KVRPS_ChargeTransform) | Bit(EState::KVRPS_Transform);

/** The horizontal speed of a jump in Direction: +X for up-right, -X for up-left, none otherwise. */
float JumpXSpeed(EKVRInputDir Direction, float Speed)
{
    if (Direction == EKVRInputDir::KVRID_UpRight)
    {
        return Speed;
    }
    return Direction == EKVRInputDir::KVRID_UpLeft ? -Speed : 0.f;
}
} // namespace

bool AKVRPawn::IsAvailable() const
{
    const bool bUnavailableState = PawnState == EState::KVRPS_Stun || PawnState == EState::KVRPS_Launch ||
                                   PawnState == EState::KVRPS_Dash || PawnState == EState::KVRPS_Floored ||
                                   PawnState == EState::KVRPS_Transform;
    return !bUnavailableState && !IsPerformingMove() && !bFrozen && !IsRecovering() &&
           !IsPlaying(AirComboBreak);
}

bool AKVRPawn::IsPawnHighEnough(float Up, float Down) const
{
    if (!MovementComponent)
    {
        return false;
    }
    return MovementComponent->GetDistanceToFloor() > (MovementComponent->YSpeed > 0.f ? Up : Down);
}

void AKVRPawn::MoveHorizontal(float AxisValue)
{
    if (!MovementComponent || Contains(WalkActionRefused, PawnState) || IsRecovering() ||
        IsPlaying(AirComboBreak) || IsPerformingMove())
    {
        return;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    if (PawnState == EState::KVRPS_SuperJump)
    {
        if (AxisValue == 0.f)
        {
            return;
        }
        // Steering toward the opponent is stronger than steering away.
        const bool bPositive = AxisValue > 0.f;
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
                SetFlightModeEnabled(true);
            }
            else
            {
                PlaySlot(Idle, true);
            }
        }
        else if (AxisValue != 0.f)
        {
            const bool bForward = (AxisValue > 0.f) == Movement.bIsFacingRight;
            UAnimationAsset* Walk = bForward ? WalkFW : WalkBW;
            if (!IsPlaying(Walk))
            {
                PlaySlot(Walk, true);
            }
        }
        else if (!IsPlaying(Idle) && !IsLanding() && !IsPlaying(StandTurn) && !IsPlaying(CrouchTurn) &&
                 !IsPlaying(CrouchToIdle) && !IsPlaying(CrouchLoop) && !IsPlaying(DashFW) &&
                 !IsPlaying(DashBW))
        {
            PlaySlot(Idle, true);
        }
    }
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

bool AKVRPawn::Crouch()
{
    if (!MovementComponent || Contains(CrouchActionRefused, PawnState) || WalkOnly || IsRecovering() ||
        IsPlaying(AirComboBreak) || IsPerformingMove() || !MovementComponent->bOnGround)
    {
        return false;
    }
    MovementComponent->bUseXDecel = true;
    SetPawnState(EState::KVRPS_Crouch, false);
    PlaySlot(IdleToCrouch, false);
    return true;
}

void AKVRPawn::Uncrouch()
{
    if (!MovementComponent || PawnState != EState::KVRPS_Crouch || WalkOnly || IsRecovering() ||
        IsPlaying(AirComboBreak) || IsLanding() || IsPerformingMove() || !MovementComponent->bOnGround ||
        IsPlaying(StandTurn) || IsPlaying(CrouchTurn))
    {
        return;
    }
    SetPawnState(EState::KVRPS_Idle, true);
    PlaySlot(CrouchToIdle, false);
}

bool AKVRPawn::Jump(bool bForce, bool bSkipMoveCheck)
{
    if (!MovementComponent || !GetController())
    {
        return false;
    }
    if (!bForce)
    {
        const bool bTurning = IsPlaying(StandTurn) || IsPlaying(CrouchTurn);
        const bool bMoveLanding = CurrentNode && IsPlaying(CurrentNode->Move.LandingAnim);
        if (Contains(JumpRefused, PawnState) || WalkOnly || IsRecovering() || IsPlaying(AirComboBreak) ||
            bTurning || bMoveLanding)
        {
            return false;
        }
        const bool bInMove =
            IsMoveState(PawnState) || (bIsPerformingMove && BufferedJumpDir == EKVRInputDir::KVRID_None);
        if (!bSkipMoveCheck && bInMove)
        {
            return false;
        }
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    const UKVRFighterInputs* Inputs = GetFighterInputs();
    const bool bInMove = IsMoveState(PawnState) || bIsPerformingMove;
    if (Inputs && FPlatformTime::Seconds() - Inputs->LastDownTime <= SuperJumpWindowSeconds &&
        Movement.bOnGround && !bInMove)
    {
        return SuperJump();
    }
    if (Movement.bOnGround)
    {
        if (!bForce && PawnState == EState::KVRPS_Jump && !IsLanding())
        {
            return false;
        }
        Movement.bUseXDecel = false;
        Movement.bUseYDecel = false;
        SetPawnState(EState::KVRPS_Jump, true);
        bIsPerformingMove = false;
        const EKVRInputDir Direction = Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_Up;
        TurnToShouldFace();
        Movement.bOnGround = false;
        Movement.XSpeed = JumpXSpeed(Direction, JumpSpeed.X);
        Movement.YSpeed = JumpSpeed.Y;
        PlayJumpAnimation(Direction, SingleJump, SingleJumpF, SingleJumpB);
        return true;
    }
    return DoubleJumpInAir(Inputs);
}

bool AKVRPawn::DoubleJumpInAir(const UKVRFighterInputs* Inputs)
{
    UKVRMovementComponent& Movement = *MovementComponent;
    if (Movement.bFlightMode || AirActions == 0 ||
        !IsPawnHighEnough(HeightThresholdUp, HeightThresholdDown) || PawnState == EState::KVRPS_Dash ||
        (!DoubleJump && !DoubleJumpF && !DoubleJumpB))
    {
        return false;
    }
    Movement.bUseXDecel = false;
    Movement.bUseYDecel = false;
    EKVRInputDir Direction = BufferedJumpDir;
    if (Direction == EKVRInputDir::KVRID_None)
    {
        Direction = Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_Up;
    }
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
    PlaySlot(bRight == MovementComponent->bIsFacingRight ? Forward : Backward, false);
}

bool AKVRPawn::SuperJump()
{
    if (!MovementComponent || !GetController())
    {
        return false;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    const bool bTurnPending = Movement.bShouldFaceRight != Movement.bIsFacingRight;
    if (Contains(SuperJumpActionRefused, PawnState) || WalkOnly || IsRecovering() ||
        IsPlaying(AirComboBreak) || IsPerformingMove() || !Movement.bOnGround || IsPlaying(StandTurn) ||
        IsPlaying(CrouchTurn) || bTurnPending)
    {
        return false;
    }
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

void AKVRPawn::SetFlightModeEnabled(bool bEnabled)
{
    UWorld* World = GetWorld();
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
            bFlightAvailable = false;
        }
        SetPawnState(EState::KVRPS_Idle, false);
    }
    else if (IsNeutral())
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
}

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
    if (Timers.TimerExists(FlightTimer))
    {
        Timers.ClearTimer(FlightTimer);
    }
    FlightTimer.Invalidate();
}

// Flight steering, dashes and push-blocks are not built yet.
void AKVRPawn::MoveVertical(float AxisValue)
{
    (void)AxisValue;
}

void AKVRPawn::Dash(EKVRInputDir Direction)
{
    (void)Direction;
}

void AKVRPawn::AirDash(EKVRInputDir Direction)
{
    (void)Direction;
}

void AKVRPawn::PushBlock()
{
}
