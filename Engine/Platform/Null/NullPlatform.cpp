// The headless driver and its scripted devices.
#include "Platform/Null/NullPlatform.h"

// Scripted input waits in a queue until the input hub polls the device, so what is queued between
// frames arrives with the next one. Both ways of starting share one preparation, which rewinds the
// clock, registers the device and makes an engine if there is none; before that, running a frame
// does nothing. Shutdown lets go of the engine and the device but leaves the clock simulated.
void FNullInputDevice::MoveGamepadAxis(int32 PadIndex, const FKey& Key, float Value)
{
    FInputDeviceEvent Event;
    Event.ControllerId = InputDeviceIds::Gamepad(PadIndex);
    Event.Key = Key;
    Event.Type = FInputDeviceEvent::EType::Axis;
    Event.Value = Value;
    Queued.Add(Event);
}

void FNullInputDevice::Queue(int32 ControllerId, const FKey& Key, bool bPressed)
{
    FInputDeviceEvent Event;
    Event.ControllerId = ControllerId;
    Event.Key = Key;
    Event.Type = bPressed ? FInputDeviceEvent::EType::Pressed : FInputDeviceEvent::EType::Released;
    Event.Value = bPressed ? 1.f : 0.f;
    Queued.Add(Event);
}

void FNullInputDevice::SendControllerEvents(FInputDeviceHub& Hub)
{
    for (const FInputDeviceEvent& Event : Queued)
    {
        if (Event.Type == FInputDeviceEvent::EType::Axis)
        {
            Hub.InjectAxis(Event.ControllerId, Event.Key, Event.Value);
        }
        else
        {
            Hub.InjectKey(Event.ControllerId, Event.Key, Event.Type == FInputDeviceEvent::EType::Pressed);
        }
    }
    // Emptied once delivered, so no event is sent again by the next poll.
    Queued.Reset();
}
