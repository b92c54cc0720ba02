// AKVRPawn: the two techs of a human fighter, read from the newest entry of its controller's input history:
// breaking the opponent's throw inside the thrower's tech window, and leaving a wall bounce inside its own.
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
/** Medium and Heavy pressed together. */
bool IsTechPress(const FKVRInput& Input)
{
    return Input.Attack == EKVRInputAttack::KVRIA_MediumHeavy;
}
} // namespace

const FKVRInput* AKVRPawn::NewestInputOf(const AKVRPlayerController& Human)
{
    return Human.InputBuffer.Num() > 0 ? &Human.InputBuffer.Last() : nullptr;
}

void AKVRPawn::TickTechs()
{
    AKVRPlayerController* Human = GetPlayerController();
    const FKVRInput* Newest = Human ? NewestInputOf(*Human) : nullptr;
    if (!Newest)
    {
        return;
    }
    // Copied: the techs below touch the controller's waiting input.
    const FKVRInput Press = *Newest;
    if (!IsTechPress(Press))
    {
        return;
    }
    // One press techs one throw: a long window must not see the same entry tech again every frame.
    if (Opponent && Opponent->bTechWindow && Press.Time >= Opponent->TechWindowStart &&
        Press.Time > LastThrowTechInputTime)
    {
        LastThrowTechInputTime = Press.Time;
        TechThrow(*Human);
    }
    if (WallTechTimeLeft > 0.f && Press.Time >= WallTechStart)
    {
        TechWall(*Human);
    }
}

void AKVRPawn::PlayTechEffects(AKVRPlayerController& Human)
{
    UGameplayStatics::SpawnEmitterAtLocation(this, TechParticle, GetActorLocation());
    UGameplayStatics::PlaySound2D(this, TechSound);
    if (Human.PossessedPawn)
    {
        Human.DashTapCount = 0;
        Human.PendingInput = FKVRInputMove();
    }
}

void AKVRPawn::TechThrow(AKVRPlayerController& Human)
{
    if (!MovementComponent || !Opponent || !Opponent->MovementComponent)
    {
        return;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    UKVRMovementComponent& ThrowerMovement = *Opponent->MovementComponent;
    PlayTechEffects(Human);
    // The grab holding this fighter lets go without dealing its damage.
    ThrowCollisionDelegate.Broadcast(true, FVector::ZeroVector);

    const bool bThrowerGrounded = ThrowerMovement.bOnGround;
    Unfreeze();
    Movement.bIsFacingRight = Movement.bShouldFaceRight;
    SetPawnState(EKVRPawnState::KVRPS_Idle, false);
    PlayAnim(AirComboBreak, false, TechReactionSeconds, 0.f, 0.f, false, false);
    if (bThrowerGrounded)
    {
        // A standing thrower reels from the break while the techer pops up out of the hold.
        Movement.YSpeed = ThrowTechPopUpSpeed;
        Movement.bOnGround = false;
        Opponent->SetPawnState(EKVRPawnState::KVRPS_Stun, true);
        Opponent->PlayAnim(Opponent->St_HighHeavy, false, TechReactionSeconds, 0.f, 0.f, false, false);
    }
    else
    {
        Opponent->SetPawnState(EKVRPawnState::KVRPS_Idle, false);
        Opponent->PlayAnim(Opponent->AirComboBreak, false, TechReactionSeconds, 0.f, 0.f, false, false);
    }
    const float Push = Movement.bShouldFaceRight ? ThrowTechPushDistance : -ThrowTechPushDistance;
    Movement.ApplyPush(-Push);
    ThrowerMovement.ApplyPush(Push);
}

void AKVRPawn::TechWall(AKVRPlayerController& Human)
{
    if (!MovementComponent)
    {
        return;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    WallTechTimeLeft = 0.f;
    OnWallHit(true);
    PlayTechEffects(Human);
    Movement.bIsFacingRight = Movement.bShouldFaceRight;
    SetPawnState(EKVRPawnState::KVRPS_Idle, true);
    PlayAnim(AirComboBreak, false, TechReactionSeconds, 0.f, 0.f, true, false);
    // Up and away from the wall, toward the opponent.
    Movement.YSpeed = WallBounceYSpeed;
    Movement.XSpeed = Movement.bShouldFaceRight ? WallBounceXSpeed : -WallBounceXSpeed;
    Movement.bOnGround = false;
}
