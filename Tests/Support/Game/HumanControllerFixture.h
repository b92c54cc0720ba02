// A two-human match driven through the devices: keyboard for player 1, the first gamepad for player 2.
#pragma once

#include "Engine/Input/InputDevices.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "Support/Game/GameTestWorld.h"

#include <vector>

/** A test fighter that counts the transform button's press and release. */
class AKVRInputTestFighter : public AKVRTestFighter
{
    UCLASS_BODY(AKVRInputTestFighter, AKVRTestFighter)

    explicit AKVRInputTestFighter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

    int32 TransformPressCount = 0;
    int32 TransformReleaseCount = 0;
    /** The attack of the controller's newest history record when the press reached the fighter. */
    EKVRInputAttack NewestAttackAtTransformPress = EKVRInputAttack::KVRIA_None;

    void TransformPressed() override;
    void TransformReleased() override { ++TransformReleaseCount; }
};

/** One device event of a scripted frame. */
struct FScriptedKey
{
    FKey Key;
    bool bPressed = true;
};

/**
 * Match set-up with two humans on the default bindings (player 1 on the keyboard, player 2 on the first
 * gamepad), the left stick mapped to "HorizontalAxis" and "VerticalAxis", and fighters that may crouch and
 * jump. Frames run at the fixed step on the simulated clock; keys go through the device queue.
 */
class FHumanControllerTest : public FGameTestWorld
{
protected:
    /** The stick's dead zone in the axis mappings (and so the threshold of its direction keys). */
    static constexpr float StickDeadZone = 0.25f;

    void SetUp() override;
    /** Also removes the axis mappings, which live in the global input settings. */
    void TearDown() override;

    /** Queues a keyboard key event for the next frame. */
    void KeyboardKey(const FKey& Key, bool bPressed);
    /** Queues a button event of the first gamepad for the next frame. */
    void GamepadButton(const FKey& Key, bool bPressed);
    /** Queues the first gamepad's left stick position for the next frame. */
    void Stick(float X, float Y);
    /** Queues Keys on the keyboard and runs one frame. */
    void KeyboardFrame(const std::vector<FScriptedKey>& Keys);

    /** The history records Controller made in the frame just run (they carry its clock time), oldest first.
     */
    static std::vector<FKVRInput> RecordsThisFrame(const AKVRPlayerController& Controller);
    static UKVRFighterInputs& InputsOf(const AKVRPlayerController& Controller);

    AKVRPlayerController* Player1 = nullptr;
    AKVRPlayerController* Player2 = nullptr;
    AKVRInputTestFighter* Fighter1 = nullptr;
    AKVRInputTestFighter* Fighter2 = nullptr;
};
