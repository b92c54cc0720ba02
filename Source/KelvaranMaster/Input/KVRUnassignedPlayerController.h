// AKVRUnassignedPlayerController: the controller of a local controller id that plays no fighter.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/PlayerController.h"

class AKVRUnassignedPlayerController : public APlayerController
{
    UCLASS_BODY(AKVRUnassignedPlayerController, APlayerController)

    /** Any key press and both movement axes tell the game mode that somebody touched this device. */
    void SetupInputComponent() override;
    /** A held stick reports every frame; an axis at rest says nothing. */
    void AxisInput(float Value);
    /** Hands the touch to the world's game mode when it is the game's; the mode may destroy this controller.
     */
    void AlertGameMode();
};
