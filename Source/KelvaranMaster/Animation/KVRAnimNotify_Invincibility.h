// UKVRAnimNotify_Invincibility: a window of an animation in which hitboxes ignore the fighter.
#pragma once

#include "Animation/AnimNotifyState.h"

/** Holds AKVRPawn::bNotifyInvincible from its begin; the fighter's first tick after the window's end, or
 *  after any new animation starts, clears it. */
class UKVRAnimNotify_Invincibility : public UAnimNotifyState
{
    UCLASS_BODY(UKVRAnimNotify_Invincibility, UAnimNotifyState)

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};
