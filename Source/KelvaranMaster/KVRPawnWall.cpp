// AKVRPawn: what a wall does to a launched fighter: the bounce out of LaunchBackFar, the drop off the wall on
// a repeat hit, the human fighter's short window to tech out of the bounce, and the impact a throw learns of.
#include "Core/HAL/PlatformTime.h"
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
/** The bounce speed away from the wall: against the speed that carried the fighter into it. */
float BounceXSpeed(float XSpeed)
{
    if (XSpeed > 0.f)
    {
        return -AKVRPawn::WallBounceXSpeed;
    }
    return XSpeed < 0.f ? AKVRPawn::WallBounceXSpeed : 0.f;
}
} // namespace

void AKVRPawn::OnWallTouch()
{
    if (!CurrentAnimation)
    {
        return;
    }
    if (IsPlaying(LaunchBackFar))
    {
        if (WallBounces >= 1 && !bComboExtension)
        {
            // One bounce per combo: a repeat hit drops the fighter off the wall instead.
            PlayAnim(LaunchBackShort, false, -1.f, 0.f, 0.f, false, false);
        }
        else if (WallTechTimeLeft <= 0.f)
        {
            BounceOffWall();
        }
    }
    if (PawnState == EKVRPawnState::KVRPS_Launch)
    {
        BroadcastWallImpact();
    }
}

void AKVRPawn::BounceOffWall()
{
    SetPawnState(EKVRPawnState::KVRPS_Launch, true);
    if (MovementComponent)
    {
        MovementComponent->XSpeed = BounceXSpeed(MovementComponent->XSpeed);
        MovementComponent->YSpeed = WallBounceYSpeed;
    }
    PlayAnim(HitWall, false, -1.f, 0.f, 0.f, false, false);
    // The bounce counts when the tech window closes; the CPU never techs, so its bounce counts at once, and
    // so does a bounce into an opponent's super or ultra, which no tech may escape.
    const bool bOpponentUntechable =
        Opponent && (Opponent->bIsPerformingSuper || Opponent->IsPerformingUltra());
    if (GetPlayerController() && !bOpponentUntechable)
    {
        WallTechStart = FPlatformTime::Seconds();
        WallTechTimeLeft = WallTechWindowSeconds;
    }
    else
    {
        OnWallHit(false);
    }
}

void AKVRPawn::BroadcastWallImpact()
{
    const USceneComponent* Root = GetRootComponent();
    if (!Root || !Capsule || !MovementComponent)
    {
        return;
    }
    // The impact is on the capsule's back, the side that met the wall.
    const float Back = MovementComponent->bShouldFaceRight ? -1.f : 1.f;
    const FVector Point =
        Root->GetComponentLocation() + Root->GetForwardVector() * (Capsule->GetScaledCapsuleRadius() * Back);
    ThrowCollisionDelegate.Broadcast(false, Point);
}

void AKVRPawn::TickWallTechWindow(float DeltaSeconds)
{
    if (WallTechTimeLeft <= 0.f)
    {
        return;
    }
    WallTechTimeLeft -= DeltaSeconds;
    if (WallTechTimeLeft <= 0.f)
    {
        OnWallHit(false);
    }
}
