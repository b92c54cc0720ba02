// AKVRPawn: the launch of a hit, a burst or a throw, which throws the fighter into the air with its launch
// animation; the landing rules take it from there.
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
using ELaunch = EKVRLaunchType;
using FSlot = UAnimationAsset* AKVRPawn::*;

/** What a launch type plays, and what else it does. */
struct FLaunchRule
{
    /** The animation on the ground, and in the air unless AirSlot is set; null plays nothing. */
    FSlot Slot = nullptr;
    FSlot AirSlot = nullptr;
    /** On the ground the fighter stays where it stands. */
    bool bHaltsOnGround = false;
    /** The combo's bounce allowance starts afresh. */
    bool bResetsBounces = false;
};

/** One rule per launch type, in the enumeration's order; types past the end play nothing. */
constexpr FLaunchRule LaunchRules[] = {
    /* KVRLT_None */ {},
    /* KVRLT_UpShort */ {&AKVRPawn::LaunchUpShort},
    /* KVRLT_UpFar */ {&AKVRPawn::LaunchUpFar},
    /* KVRLT_DownFaceDown */ {&AKVRPawn::LaunchDownFaceDown},
    /* KVRLT_DownFaceUp */ {&AKVRPawn::LaunchDownFaceUp},
    /* KVRLT_BackShort */ {&AKVRPawn::LaunchBackShort},
    /* KVRLT_BackFar */ {&AKVRPawn::LaunchBackFar},
    /* KVRLT_Crumble */ {&AKVRPawn::Crumble, &AKVRPawn::LaunchDownFaceUp, true},
    /* KVRLT_ForcedUp */ {&AKVRPawn::LaunchDownFaceUp, nullptr, false, true},
    /* KVRLT_ForcedDown */ {&AKVRPawn::LaunchDownFaceDown, nullptr, false, true},
    /* KVRLT_Spiral */ {&AKVRPawn::Spiral},
};
static_assert(std::size(LaunchRules) == static_cast<size_t>(ELaunch::KVRLT_Spiral) + 1);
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

    const size_t Index = static_cast<size_t>(Type);
    const FLaunchRule Rule = Index < std::size(LaunchRules) ? LaunchRules[Index] : FLaunchRule();
    const bool bGrounded = Movement.bOnGround;
    const FSlot Slot = (!bGrounded && Rule.AirSlot) ? Rule.AirSlot : Rule.Slot;
    if (Slot)
    {
        PlayAnim(this->*Slot, false, -1.f, 0.f, 0.f, false, true);
    }
    if (bGrounded && Rule.bHaltsOnGround)
    {
        Speed = FVector2D::ZeroVector;
    }
    if (Rule.bResetsBounces)
    {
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
