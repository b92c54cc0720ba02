// UKVRSkeletalMeshComponent: the fighter's mesh, running the game's own single-node animation instance.
#pragma once

#include "Animation/SkeletalMeshComponent.h"

class UKVRAnimSingleNodeInstance;
struct FKVRAnimSingleNodeInstanceProxy;

class UKVRSkeletalMeshComponent : public USkeletalMeshComponent
{
    UCLASS_BODY(UKVRSkeletalMeshComponent, USkeletalMeshComponent)

    /** The instance the mesh runs (AnimScriptInstance holds the same object); reads null once an instance
     *  that replaced it has let it go. */
    TObjectPtr<UKVRAnimSingleNodeInstance> CustomAnimInstance;

    /** Switches to custom mode with a new game instance (and so a new proxy at its creation values). */
    void SetCustomAnimInstance();
    /** True while the mesh runs CustomAnimInstance in custom mode. */
    bool IsRunningCustomAnimInstance() const;
    using USkeletalMeshComponent::PlayAnimation;
    /**
     * Plays an asset on the custom instance (made first when the mesh does not run it; a fighter's main mesh
     * has its fighter make and wire it). Without bDisableBlending the new animation blends from the current
     * pose, saved as the snapshot "FDBlendPose".
     */
    void PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping, bool bDisableBlending);
    /** The custom instance's proxy, made on first use, after any evaluation of the mesh has finished; null
     *  without a custom instance. */
    FKVRAnimSingleNodeInstanceProxy* GetCustomProxy();
};
