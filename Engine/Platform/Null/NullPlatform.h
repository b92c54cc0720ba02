// The headless platform: scripted input devices and a driver that runs fixed frames on the simulated clock.
#pragma once

#include "Engine/Input/InputDevices.h"
#include "Engine/Launch/PlatformDriver.h"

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
class FNullPlatformDriver : public FPlatformDriver
{
public:
    FNullPlatformDriver() : FPlatformDriver(Input) {}

    void Shutdown() { ShutdownEngine(); }

    FNullInputDevice& GetInput() { return Input; }

private:
    FNullInputDevice Input;
};
