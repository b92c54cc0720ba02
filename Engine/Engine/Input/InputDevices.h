// Input devices as event sources: the device interface and the hub that queues their events per frame.
#pragma once

#include "Engine/Input/InputCoreTypes.h"

/** One change of one key or axis on the device of one controller id (keyboard 0, gamepad k is k + 1). */
struct FInputDeviceEvent
{
    enum class EType : uint8
    {
        Pressed,
        Released,
        Axis,
    };

    int32 ControllerId = 0;
    FKey Key;
    EType Type = EType::Pressed;
    float Value = 0.f;
};

class FInputDeviceHub;

/** A source of device events (the headless platform's scripted devices, the windowed platform's real ones).
 */
class IInputDevice
{
public:
    virtual ~IInputDevice() = default;
    /** Queues the events that happened since the last call. */
    virtual void SendControllerEvents(FInputDeviceHub& Hub) = 0;
};

/** The controller id of the keyboard and of gamepad PadIndex (0-based). */
namespace InputDeviceIds
{
inline constexpr int32 Keyboard = 0;
inline constexpr int32 Gamepad(int32 PadIndex)
{
    return PadIndex + 1;
}
} // namespace InputDeviceIds

/**
 * Collects device events for the next frame and keeps each device's current state. The world's input step
 * takes the queued events at the start of a frame (BeginFrame) and walks them.
 */
class FInputDeviceHub
{
public:
    static FInputDeviceHub& Get();

    void RegisterDevice(IInputDevice* Device);
    void UnregisterDevice(IInputDevice* Device);

    /** *test* and devices: a key event for the next frame. */
    void InjectKey(int32 ControllerId, const FKey& Key, bool bPressed);
    /** *test* and devices: an axis value for the next frame. */
    void InjectAxis(int32 ControllerId, const FKey& Key, float Value);

    /** Polls the devices and makes the queued events this frame's; the previous frame's are dropped. */
    void BeginFrame();
    const TArray<FInputDeviceEvent>& GetFrameEvents() const { return FrameEvents; }
    /** Applies this frame's events to the device states (after new controllers copied them). */
    void ApplyFrameEvents();
    /** The current key values of a controller id's device, or null when it never sent anything. */
    const TMap<FKey, float>* GetDeviceState(int32 ControllerId) const;

    /** Forgets queued events and device states (between tests and program runs). */
    void Reset();

private:
    FInputDeviceHub();

    TArray<IInputDevice*> Devices;
    TArray<FInputDeviceEvent> PendingEvents;
    TArray<FInputDeviceEvent> FrameEvents;
    TMap<int32, TMap<FKey, float>> DeviceStates;
};
