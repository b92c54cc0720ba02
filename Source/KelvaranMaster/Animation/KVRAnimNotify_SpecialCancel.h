// UKVRAnimNotify_SpecialCancel: a window of a move in which it may be cancelled into a special.
#pragma once

#include "Animation/AnimNotifyState.h"

/** Opens the fighter's cancel window for the window's length (AKVRPawn::bSpecialCancel); an animation
 *  interrupted inside the window leaves the flag as it was. */
class UKVRAnimNotify_SpecialCancel : public UAnimNotifyState
{
    UCLASS_BODY(UKVRAnimNotify_SpecialCancel, UAnimNotifyState)

    /** The cancel is open only once the move has landed an attack. */
    bool bRequiresAttackLanded = false;

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};
