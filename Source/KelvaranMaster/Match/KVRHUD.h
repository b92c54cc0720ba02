// AKVRHUD: the input display, a row of input icons from a human controller's history.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/HUD/HUD.h"

class AKVRPlayerController;
class UTexture2D;
enum class EKVRInputDir : uint8;

class AKVRHUD : public AHUD
{
    UCLASS_BODY(AKVRHUD, AHUD)

    /** The width of the screen the layout is computed on; the canvas scales it to its own width. */
    static constexpr int32 ReferenceWidth = 1920;
    /** The reference height of the direction row before YOffset. */
    static constexpr int32 ReferenceRowHeight = 720;
    /** The share of the atlas one tile covers in each direction (4 × 4 tiles). */
    static constexpr float TileExtent = 0.25f;
    /** The world's player controller whose history is shown: the second one. */
    static constexpr int32 InputControllerIndex = 1;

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

    /** Binds to the second player controller once it is a human one, then draws its newest inputs. */
    void DrawHUD() override;

    // One attack tile each, at reference (X, Y).
    void DrawLightIcon(float X, float Y);
    void DrawMediumIcon(float X, float Y);
    void DrawHeavyIcon(float X, float Y);
    void DrawSpecialIcon(float X, float Y);

private:
    /** Binds InputController and fixes the layout; false while no human controller stands at index 1. */
    bool TryBindInputController();
    /** One atlas tile at reference (X, Y), scaled to the canvas. */
    void DrawIcon(float X, float Y, float U, float V);
    /** The arrow of a direction; false (nothing drawn) for no direction. */
    bool DrawDirectionIcon(EKVRInputDir Direction, float X, float Y);
};
