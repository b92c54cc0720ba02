// AKVRPlayerController: the controller of a human player: key maps, directions, the input history, the
// attack window, dash taps and the transform button.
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
    /** Attack presses closer than this to the newest history record join it and make one buffer entry. */
    static constexpr double AttackWindowSeconds = 1.0 / 30.0;
    /** Records further apart than this start a double tap over and drop the waiting attack. */
    static constexpr double DashTapGapSeconds = 0.25;

    /** The fighter this controller drives; every input handler does nothing while it is null. */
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
    /** 0 or 1: whether the next direction step may complete a double tap. */
    int32 DashTapCount = 0;
    /** The attack input waiting for the attack window. */
    FKVRInputMove PendingInput;

    // Engine hooks.
    /** Creates the motion processors of the fighter inputs. */
    void BeginPlay() override;
    /** Every key press and release (not consumed), this player's key maps, and the two axes. */
    void SetupInputComponent() override;
    /** The frame's key and axis handlers have run; the fighter inputs tick after them. */
    void PlayerTick(float DeltaTime) override;

    // Bindings.
    /** Copies this player's key maps from the game instance's binding set of its controller id; without
     *  one the previous maps stay. */
    void BuildBindingsFromSettings();

    // Keys, directions and axes.
    /** A bound cardinal direction key (both its neighbours bound) or attack key. */
    void KeyPressed(FKey Key);
    void KeyReleased(FKey Key);
    /** A direction pressed; the neighbour keys held beside it make the diagonal. */
    void DirPressed(EKVRInputDir InputDir, FKey ACWNeighborKey, FKey CWNeighborKey);
    void DirReleased(EKVRInputDir InputDir, FKey ACWNeighborKey, FKey CWNeighborKey);
    /** Called every frame with the "HorizontalAxis" value: stick directions and walking. */
    void HorizontalAxisPressed(float Value);
    /** Called every frame with the "VerticalAxis" value: stick directions, crouching and flight. */
    void VerticalAxisPressed(float Value);

    // Attacks and the transform button.
    /** An attack press: the motion processors hear it and it opens or joins the attack window. */
    void AttackPressed(EKVRInputAttack InputAttack);
    void AttackReleased(EKVRInputAttack InputAttack);
    void TransformPressed();
    void TransformReleased();

    // The input history, for the input display.
    /** The history entry at Element, or an empty input outside the history. */
    FKVRInput GetInputBufferElement(int32 Element) const;
    int32 GetInputBufferSize() const;

protected:
    void OnPossess(APawn* InPawn) override;
    /** Lets go of the fighter and clears the held direction; history and maps stay. */
    void OnUnPossess() override;

private:
    /** A fighter to drive and inputs to feed; without both every handler returns at once. */
    bool CanHandleInput() const;

    void ProcessDirPressed(EKVRInputDir Dir, FKey ACW, FKey CW);
    /** The released key's own direction is not consulted: the held neighbours decide. */
    void ProcessDirReleased(EKVRInputDir Dir, FKey ACW, FKey CW);
    void DirectionFromHorizontalAxis(float Value);
    void DirectionFromVerticalAxis(float Value);
    /** +1 while the Right (or Up) key is down, else -1 while the Left (or Down) key is down, else 0. */
    float GetHorizontalAxis() const;
    float GetVerticalAxis() const;
    /** The press and release of one axis's stick directions, on its transitions from and to zero. */
    void DirectionFromAxis(float Value, float& LastValue, EKVRInputDir Positive, EKVRInputDir Negative);
    /** Calls Handler with a cardinal key's direction and its neighbours' keys when both are bound; false when
     *  Key is no direction key. */
    bool HandleDirectionKey(const FKey& Key, void (AKVRPlayerController::*Handler)(EKVRInputDir, FKey, FKey));
    /** Whether the key bound to Dir is down. */
    bool IsDirectionKeyDown(EKVRInputDir Dir) const;

    /** Appends a history record stamped now and drops the oldest. */
    void RecordInput(EKVRInputDir Direction, EKVRInputAttack Attack);
    /** A direction record: the history, the dash detector and the motion processors, then the d-pad. */
    void RecordDirection(EKVRInputDir Direction);
    /** The history entry Age records before the newest (0 is the newest). */
    const FKVRInput& GetRecentInput(int32 Age) const;

    /** The attack window closes: the waiting input enters the move buffer with the held direction. */
    void OnAttackTimer();
    /** An open window's entry goes into the move buffer now, before a press starts a new one. */
    void FlushAttackWindow();
    void ClearPendingInput();
    /** Every direction step: the motion processors see it and a double tap makes a dash. */
    void CheckDash(EKVRInputDir Old, EKVRInputDir New);
};
