// AKVRCinematicScript: a scripted sequence content runs beside a fighter animation.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/Actor.h"

class AKVRPawn;

class AKVRCinematicScript : public AActor
{
    UCLASS_BODY(AKVRCinematicScript, AActor)

    AKVRCinematicScript();

    /** Raised when the script's notify window closes, just before the script is destroyed. */
    void OnCinematicEnd();
    virtual void OnCinematicEnd_Implementation();
    /** Raised when the fighter's animation is interrupted while this is the fighter's current script. */
    void OnCinematicInterrupted();
    virtual void OnCinematicInterrupted_Implementation();
    /** Raised right after the script is spawned, with its fighter and the fighter's camera. */
    void OnCinematicStart(AKVRPawn* Pawn, AActor* Camera);
    virtual void OnCinematicStart_Implementation(AKVRPawn* Pawn, AActor* Camera);
};
