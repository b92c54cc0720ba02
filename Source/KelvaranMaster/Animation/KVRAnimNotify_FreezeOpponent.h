// UKVRAnimNotify_FreezeOpponent: a window of an animation that holds the opponent, projectiles and rings
// still, as a super's cinematic start does.
#pragma once

#include "Animation/AnimNotifyState.h"

/** Freezes the fighter's opponent (invincible, without twitch) for the window's length and releases it at the
 *  window's end; projectiles and ring pickups are held alike. Raises no Blueprint notify event. */
class UKVRAnimNotify_FreezeOpponent : public UAnimNotifyState
{
    UCLASS_BODY(UKVRAnimNotify_FreezeOpponent, UAnimNotifyState)

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;

    /** The length of this notify's last window on Animation when MeshComp plays through a single-node
     *  instance; -1 (until the window's end) otherwise. */
    float WindowLength(const USkeletalMeshComponent& MeshComp, const UAnimSequenceBase* Animation) const;
};
