// UKVRGameInstance: what survives from the menus into a stage: modes, chosen fighters, gains and key
// bindings.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/World/World.h"
#include "MoveNetworkRuntime/KVRPlayerBindings.h"

class AKVRPawn;
class AKVRPawn_Transformed;
class UKVRArcadeLadder;

class UKVRGameInstance : public UGameInstance
{
    UCLASS_BODY(UKVRGameInstance, UGameInstance)

    /** Four binding sets: the keyboard defaults for id 0, the gamepad defaults for ids 1 to 3. */
    UKVRGameInstance();
    ~UKVRGameInstance() override;

    /** Binding sets made by the constructor. */
    static constexpr int32 DefaultBindingSets = 4;

    /** Local controller id of player 1; -1 until chosen. */
    int32 P1ControllerID = -1;
    int32 P2ControllerID = -1;
    /** Kept for content. */
    int32 MenuControllerID = -1;
    bool bDisclaimerAccepted = false;
    bool bDisclaimerAcceptedOnce = false;
    TSubclassOf<AKVRPawn> P1Char;
    TSubclassOf<AKVRPawn_Transformed> P1Transformed;
    TSubclassOf<AKVRPawn> P2Char;
    TSubclassOf<AKVRPawn_Transformed> P2Transformed;
    bool bTrainingMode = false;
    /** Training: health and meters refill automatically. */
    bool bTrainingAutoRefill = true;
    /** Player 1 human against a CPU player 2. */
    bool bVersusCPU = false;
    bool bCPUVersusCPU = false;
    /** Kept for content; cleared by ResetModeData. */
    bool bArcadeMode = false;
    /** CPU strength handed to every CPU controller set to CPU play. */
    float AILevel = 1.f;
    /** Rings a training refill sets. */
    int32 TrainingRingsRegen = 50;
    int32 TrainingRingsIndex = 0;
    UKVRArcadeLadder* ArcadeLadder = nullptr;
    /** Multiplier of transform-meter gains, copied into each fighter at match set-up. */
    float TransformGain = 1.f;
    /** Multiplier of super-meter gains, copied into each fighter at match set-up. */
    float SuperGain = 1.f;
    bool bAttackDataVisible = false;
    bool bInputsVisible = true;
    /** Written only by the game mode's hitbox display. */
    bool bHitboxesVisible = false;
    bool bFrameDataVisible = false;
    /** Key bindings by local controller id. */
    TArray<FKVRPlayerBindings> Bindings;

    /** Training, versus CPU or CPU against CPU. */
    bool IsSinglePlayerMode() const;
    /** Clears the four mode flags; everything else keeps its value. */
    void ResetModeData();
    /** Index 0 takes the keyboard defaults, any other valid index the gamepad defaults. */
    void RestoreBindingDefaults(int32 Index);
    /** Restores every entry whose maps are both empty. */
    void SetNullBindingsToDefaults();
    /** The ten default slots, each bound to the invalid key. */
    FKVRPlayerBindings GetNullBindings() const;
    FKVRPlayerBindings GetKeyboardDefaults() const;
    FKVRPlayerBindings GetGamepadDefaults() const;
    FKey GetInvalidKey() const;

private:
    /** The ten slots with the keys given in slot order (directions Up, Down, Left, Right, then the attacks).
     */
    static FKVRPlayerBindings MakeBindings(const FKey (&Keys)[10]);
};
