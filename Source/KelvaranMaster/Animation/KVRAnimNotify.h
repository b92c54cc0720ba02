// UKVRAnimNotify and UKVRAnimNotifyState: the plain bases of content's own notifies.
#pragma once

#include "Animation/AnimNotify.h"
#include "Animation/AnimNotifyState.h"
#include "CoreUObject/CoreUObject.h"

/** Forwards NotifyName to the fighter's OnKVRAnimNotify, so content reacts to named points of an animation.
 */
class UKVRAnimNotify : public UAnimNotify
{
    UCLASS_BODY(UKVRAnimNotify, UAnimNotify)

    FName NotifyName;

    void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};

/** A window content subclasses; it adds nothing to the engine's window. */
class UKVRAnimNotifyState : public UAnimNotifyState
{
    UCLASS_BODY(UKVRAnimNotifyState, UAnimNotifyState)
};
