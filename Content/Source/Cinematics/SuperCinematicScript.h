// ASuperCinematicScript: the demo's super cinematic: the fighting camera keeps the super's fighter in view
// for the super's start-up.
#pragma once

#include "KelvaranMaster/KVRCinematicScript.h"

class AKVRCamera;

class ASuperCinematicScript : public AKVRCinematicScript
{
    UCLASS_BODY(ASuperCinematicScript, AKVRCinematicScript)

    void OnCinematicStart_Implementation(AKVRPawn* Pawn, AActor* Camera) override;
    /** An interrupted super gives the camera back at once. */
    void OnCinematicInterrupted_Implementation() override;
    void OnCinematicEnd_Implementation() override;

    /** The camera this script points at its fighter, and what it followed before. */
    TObjectPtr<AKVRCamera> FramedCamera;
    TObjectPtr<AKVRPawn> FollowedBefore;
    TObjectPtr<AKVRPawn> Fighter;

private:
    /** Gives the camera its earlier follow target, unless a hit has pointed it elsewhere since. */
    void ReleaseCamera();
};
