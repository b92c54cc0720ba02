// The headless platform: scripted input devices and a driver that runs fixed frames on the simulated clock.
#pragma once

#include "Core/Misc/FixedStep.h"
#include "Engine/Input/InputDevices.h"
#include "Engine/Launch/GameEngine.h"

/** Keyboard (controller id 0) and gamepads (id pad + 1) whose events tests and kvr-match script. */
class FNullInputDevice : public IInputDevice
{
public:
    void PressKey(const FKey& Key, bool bPressed) { Queue(InputDeviceIds::Keyboard, Key, bPressed); }
    void PressGamepadButton(int32 PadIndex, const FKey& Key, bool bPressed)
    {
        Queue(InputDeviceIds::Gamepad(PadIndex), Key, bPressed);
    }
    void MoveGamepadAxis(int32 PadIndex, const FKey& Key, float Value);
    void SendControllerEvents(FInputDeviceHub& Hub) override;

private:
    void Queue(int32 ControllerId, const FKey& Key, bool bPressed);

    TArray<FInputDeviceEvent> Queued;
};

/** Runs the game headless: each frame advances the simulated clock by the step, delivers device events,
 *  ticks the world and renders into the recorders. */
class FNullPlatformDriver
{
public:
    /** The game's fixed step, under the driver's name for it. */
    static constexpr float FixedStepSeconds = ::FixedStepSeconds;

    /** Starts the engine with Parameters on the simulated clock (from its origin) and the scripted devices.
     */
    bool Start(const FGameStartParameters& Parameters);
    /**
     * As Start, from the project configuration at ConfigPath (see UGameEngine::StartProject). False when the
     * configuration or its start stage cannot be used; the reasons are the content loader's errors.
     */
    bool StartProject(const FString& ConfigPath = UProjectSettings::DefaultConfigPath);
    void RunFrame();
    void RunFrames(int32 Count);
    void Shutdown();

    UGameEngine* GetEngine() const { return Engine; }
    FNullInputDevice& GetInput() { return Input; }

private:
    /** The clock, the devices and the engine object, ready for either start. */
    void PrepareEngine();

    UGameEngine* Engine = nullptr;
    FNullInputDevice Input;
};
