// UKVRAnimNotify_CanAct: the point of a move after which the fighter's whole move list is open again.
#pragma once

#include "Animation/AnimNotify.h"

/** Sets AKVRPawn::bCanAct; it has no end, the fighter's next move clears it. */
class UKVRAnimNotify_CanAct : public UAnimNotify
{
    UCLASS_BODY(UKVRAnimNotify_CanAct, UAnimNotify)

    void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};
