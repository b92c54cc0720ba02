// AKVRUnassignedPlayerController: the controller of a local controller id that plays no fighter.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/PlayerController.h"

class AKVRUnassignedPlayerController : public APlayerController
{
    UCLASS_BODY(AKVRUnassignedPlayerController, APlayerController)
};
