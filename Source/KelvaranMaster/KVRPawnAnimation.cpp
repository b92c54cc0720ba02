// AKVRPawn: the one entry point of every fighter animation.
#include "Animation/AnimMontage.h"
#include "Animation/BlendSpace.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
// Every fighter montage plays on this slot.
const FName DefaultSlotName("Default");
} // namespace

UAnimationAsset* AKVRPawn::ConvertForPlayback(UAnimationAsset* Asset, float DesiredDuration,
                                              float BlendInTime, float BlendOutTime) const
{
    if (Cast<UBlendSpaceBase>(Asset))
    {
        return Asset;
    }
    UAnimMontage* Montage = Cast<UAnimMontage>(Asset);
    if (Montage)
    {
        // The montage asset itself changes, for every fighter that plays it.
        Montage->BlendIn = FAlphaBlend(0.f);
        Montage->BlendOut = FAlphaBlend(0.f);
    }
    else
    {
        Montage = UAnimMontage::CreateSlotAnimationAsDynamicMontage(
            Cast<UAnimSequenceBase>(Asset), DefaultSlotName, BlendInTime, BlendOutTime, 1.f, 1, -1.f, 0.f);
    }
    if (!Montage)
    {
        return nullptr;
    }
    // A duration of 0 would ask for an unbounded rate; such a request keeps the asset's own rate.
    if (DesiredDuration > 0.f)
    {
        Montage->RateScale = Montage->GetPlayLength() / DesiredDuration;
    }
    return Montage;
}

bool AKVRPawn::PlayAnim(UAnimationAsset* AnimationAsset, bool bLoop, float DesiredDuration, float BlendInTime,
                        float BlendOutTime, bool bIgnoreMovNotifs, bool bDisableBlending)
{
    // Without the main mesh nothing can play, so nothing may claim to have started.
    if (!AnimationAsset || !SkeletalMesh || !MovementComponent || !Opponent || !Opponent->MovementComponent ||
        IsPlaying(InstantDeath))
    {
        return false;
    }
    bIgnoreMovementNotifies = bIgnoreMovNotifs;
    ActiveMovementNotify = nullptr;
    bInvincibilityEnding = true;
    MovementComponent->bUseGravity = true;
    UAnimationAsset* Playable =
        ConvertForPlayback(AnimationAsset, DesiredDuration, BlendInTime, BlendOutTime);
    if (!Playable)
    {
        return false;
    }
    bHasLandedAttack = false;
    bHasMadeContact = false;
    SkeletalMesh->PlayAnimation(Playable, bLoop, bDisableBlending);
    CurrentAnimation = AnimationAsset;
    if (MovementComponent->bOnGround && !MovementComponent->bUseXDecel)
    {
        MovementComponent->XSpeed = 0.f;
    }
    return true;
}

bool AKVRPawn::PlaySlot(UAnimationAsset* Slot, bool bLoop)
{
    return PlayAnim(Slot, bLoop, -1.f, 0.f, 0.f, false, false);
}
