// ATrainingGameMode and ATrainingHUD: the demo's training room: the dummy refills, a key shows the hit
// shapes, and the HUD prints the damage statistics above the input display.
#pragma once

#include "Engine/Input/InputCoreTypes.h"
#include "KelvaranMaster/Match/KVRHUD.h"
#include "Modes/VersusGameMode.h"

class ATrainingGameMode : public AVersusGameMode
{
    UCLASS_BODY(ATrainingGameMode, AVersusGameMode)

    /** The training HUD draws the inputs and the statistics. */
    ATrainingGameMode();

    /** Player 1's key that shows or hides the hit shapes. */
    FKey HitboxToggleKey = EKeys::H;
    /** Whether the fighters refill by themselves once a combo is over. */
    bool bAutoRefill = true;

    /** Applies the refill choice and binds the hit-shape key on player 1's controller. */
    void Initialized_Implementation() override;
    /** Shows the hit shapes when hidden and hides them when shown. */
    void ToggleHitboxes();
};

class ATrainingHUD : public AKVRHUD
{
    UCLASS_BODY(ATrainingHUD, AKVRHUD)

    /** Reference height of the first statistics line. */
    static constexpr float StatisticsTop = 40.f;
    static constexpr float StatisticsLeft = 40.f;
    static constexpr float StatisticsLineHeight = 30.f;

    /** The input display, then the game mode's damage statistics. */
    void DrawHUD() override;
};
