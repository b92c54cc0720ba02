// UKVRAnimNotify_BlockSuper: a window of a move in which supers and ultras cannot be readied.
#pragma once

#include "Animation/AnimNotifyState.h"

/** Holds AKVRPawn::bBlockSuper for the window's length; an animation interrupted inside the window leaves
 *  the flag as it was. */
class UKVRAnimNotify_BlockSuper : public UAnimNotifyState
{
    UCLASS_BODY(UKVRAnimNotify_BlockSuper, UAnimNotifyState)

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};
