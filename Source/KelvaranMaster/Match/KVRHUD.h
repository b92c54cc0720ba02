// AKVRHUD: the input display, a row of input icons from a human controller's history.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/HUD/HUD.h"

class AKVRPlayerController;
class UTexture2D;

class AKVRHUD : public AHUD
{
    UCLASS_BODY(AKVRHUD, AHUD)

    /** The icon atlas (4 × 4 tiles); nothing is drawn without it. */
    UTexture2D* InputDebugTexture = nullptr;
    /** Added to the row's reference height 720. */
    uint8 YOffset = 0;
    /** Icon width and height, reference units. */
    uint8 IconSize = 50;
    /** Gap between neighbouring icons, reference units. */
    uint8 IconClearance = 5;
    /** History entries shown, at most the history length. */
    uint8 InputsToDisplay = 32;
    /** The controller whose history is drawn. */
    TWeakObjectPtr<AKVRPlayerController> InputController;
    /** Left edge of the row, reference units. */
    float StartX = 0.f;
    /** Canvas width / 1920. */
    float IconScale = 1.f;
    /** Index of the oldest history entry shown. */
    int32 FirstIndex = 0;
    /** Top edge of the direction icons, reference units. */
    float BaseY = 0.f;
};
