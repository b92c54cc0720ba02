// AVersusGameMode: the demo's fighting game mode; the round starts as soon as the match is set up.
#pragma once

#include "KelvaranMaster/Match/KVRGameMode.h"

class AVersusGameMode : public AKVRGameMode
{
    UCLASS_BODY(AVersusGameMode, AKVRGameMode)

    /** The input display is the HUD. */
    AVersusGameMode();

    /** Lets both fighters (and their transformed forms) fight. */
    void Initialized_Implementation() override;
};
