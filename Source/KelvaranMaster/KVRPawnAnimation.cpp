// AKVRPawn: the one entry point of every fighter animation, and the wiring of the fighter's instance.
#include "Animation/AnimInstance.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstance.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

void AKVRPawn::EnsureCustomAnimInstance()
{
    if (!SkeletalMesh)
    {
        return;
    }
    if (!SkeletalMesh->IsRunningCustomAnimInstance())
    {
        SkeletalMesh->SetCustomAnimInstance();
    }
    UKVRAnimSingleNodeInstance* Instance = SkeletalMesh->CustomAnimInstance;
    if (!IsValid(Instance))
    {
        return;
    }
    if (WiredAnimInstance.Get() != Instance)
    {
        // Every montage that starts to blend out, interrupted or not, reaches the state machine.
        Instance->OnMontageBlendingOut.AddUniqueDynamic(this, &AKVRPawn::CallAnimEndEvent);
        Instance->SetRootMotionMode(ERootMotionMode::RootMotionFromEverything);
        WiredAnimInstance = Instance;
    }
    FKVRAnimSingleNodeInstanceProxy* Proxy = SkeletalMesh->GetCustomProxy();
    if (!Proxy)
    {
        return;
    }
    Proxy->MirrorTable = MirrorTable;
    // Only a mirrored fighter ever mirrors its pose; the others keep the flag at its creation value.
    if (bMirrored && MovementComponent)
    {
        Proxy->bMirrorPose = MovementComponent->bIsFacingRight;
    }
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
    const FKVRPlayableAnimation Playable = UKVRBlueprintFunctionLibrary::ConvertForPlayback(
        AnimationAsset, DesiredDuration, BlendInTime, BlendOutTime);
    if (!Playable.Asset)
    {
        return false;
    }
    bHasLandedAttack = false;
    bHasMadeContact = false;
    EnsureCustomAnimInstance();
    SkeletalMesh->PlayAnimation(Playable.Asset, bLoop, bDisableBlending);
    SkeletalMesh->SetPlayRate(Playable.PlayRate);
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
