// AKVRPawn: the launch of a hit, a burst or a throw, which throws the fighter into the air with its launch
// animation; the landing rules take it from there.
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
using ELaunch = EKVRLaunchType;
} // namespace

void AKVRPawn::Launch(FVector2D Speed, EKVRLaunchType Type)
{
    if (!MovementComponent || !Opponent)
    {
        return;
    }
    UKVRMovementComponent& Movement = *MovementComponent;
    SetPawnState(EKVRPawnState::KVRPS_Launch, true);
    Movement.bUseXDecel = false;
    Movement.bUseYDecel = false;

    UAnimationAsset* Animation = nullptr;
    switch (Type)
    {
    case ELaunch::KVRLT_UpShort:
        Animation = LaunchUpShort;
        break;
    case ELaunch::KVRLT_UpFar:
        Animation = LaunchUpFar;
        break;
    case ELaunch::KVRLT_DownFaceDown:
    case ELaunch::KVRLT_ForcedDown:
        Animation = LaunchDownFaceDown;
        break;
    case ELaunch::KVRLT_DownFaceUp:
    case ELaunch::KVRLT_ForcedUp:
        Animation = LaunchDownFaceUp;
        break;
    case ELaunch::KVRLT_BackShort:
        Animation = LaunchBackShort;
        break;
    case ELaunch::KVRLT_BackFar:
        Animation = LaunchBackFar;
        break;
    case ELaunch::KVRLT_Crumble:
        // A grounded victim crumbles where it stands; in the air it falls face up.
        if (Movement.bOnGround)
        {
            Animation = Crumble;
            Speed = FVector2D::ZeroVector;
        }
        else
        {
            Animation = LaunchDownFaceUp;
        }
        break;
    case ELaunch::KVRLT_Spiral:
        Animation = Spiral;
        break;
    default:
        break;
    }
    if (Animation)
    {
        PlayAnim(Animation, false, -1.f, 0.f, 0.f, false, true);
    }
    if (Type == ELaunch::KVRLT_ForcedUp || Type == ELaunch::KVRLT_ForcedDown)
    {
        // A forced launch starts the combo's bounce allowance afresh.
        FloorBounces = 0;
        WallBounces = 0;
        Spirals = 0;
        AirHits = 0;
        bSpiralCounted = false;
        bComboExtension = false;
        bResetComboExtensions = false;
    }
    // Even a crumble leaves the floor: the next movement tick lands it and the landing floors it.
    Movement.bOnGround = false;
    Movement.XSpeed = Speed.X;
    Movement.YSpeed = Speed.Y;
    SetActorToFollow(this);
}
