// UKVRSkeletalMeshComponent: the fighter's mesh, running the game's own single-node animation instance.
#pragma once

#include "Animation/SkeletalMeshComponent.h"

class UKVRAnimSingleNodeInstance;
struct FKVRAnimSingleNodeInstanceProxy;

class UKVRSkeletalMeshComponent : public USkeletalMeshComponent
{
    UCLASS_BODY(UKVRSkeletalMeshComponent, USkeletalMeshComponent)

    /** The instance the mesh runs (AnimScriptInstance holds the same object). */
    UKVRAnimSingleNodeInstance* CustomAnimInstance = nullptr;

    /** Switches to custom mode with a new game instance (and so a new proxy). */
    void SetCustomAnimInstance();
    using USkeletalMeshComponent::PlayAnimation;
    /** Plays an asset on the custom instance; without bDisableBlending it blends from the current pose. */
    void PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping, bool bDisableBlending);
    /** The custom instance's proxy, made on first use; null without a custom instance. */
    FKVRAnimSingleNodeInstanceProxy* GetCustomProxy();
};
