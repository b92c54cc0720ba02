// UTechWindow: the window of a throw animation in which the thrown fighter may tech the throw.
#pragma once

#include "Animation/AnimNotifyState.h"

/** Holds AKVRPawn::bTechWindow on the fighter that owns the mesh and stamps TechWindowStart with the
 *  platform clock, the clock of the input history, so a press made before the window never techs. */
class UTechWindow : public UAnimNotifyState
{
    UCLASS_BODY(UTechWindow, UAnimNotifyState)

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};
