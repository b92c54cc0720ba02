// AKVRPlayerController: the controller of a human player, with its input history and key maps.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Input/InputCoreTypes.h"
#include "Engine/Timer/TimerManager.h"
#include "KelvaranMaster/Input/KVRInput.h"

class AKVRPawn;
class UKVRFighterInputs;

class AKVRPlayerController : public APlayerController
{
    UCLASS_BODY(AKVRPlayerController, APlayerController)

    /** Makes the fighter inputs and leaves the view target to the game (the match camera). */
    explicit AKVRPlayerController(const FObjectInitializer& ObjectInitializer);

    /** Length of the input history. */
    static constexpr uint8 DefaultInputBufferLength = 32;

    /** The fighter this controller drives. */
    AKVRPawn* PossessedPawn = nullptr;
    /** The input history, oldest first; always InputBufferLength entries. */
    TArray<FKVRInput> InputBuffer;
    uint8 InputBufferLength = DefaultInputBufferLength;
    UKVRFighterInputs* Inputs = nullptr;
    TMap<EKVRInputDir, FKey> DirectionBindings;
    TMap<FKey, EKVRInputDir> DirectionByKey;
    TMap<EKVRInputAttack, FKey> AttackBindings;
    TMap<FKey, EKVRInputAttack> AttackByKey;
    float LastHorizontalAxis = 0.f;
    float LastVerticalAxis = 0.f;
    /** The attack window. */
    FTimerHandle AttackTimer;
    int32 DashTapCount = 0;
    /** The attack input waiting for the attack window. */
    FKVRInputMove PendingInput;
};
