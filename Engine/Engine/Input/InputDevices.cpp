// FInputDeviceHub: per-frame queues of device events and the devices' current states.
#include "Engine/Input/InputDevices.h"

namespace
{
// Gathers device events and hands them out one frame at a time. InjectKey and InjectAxis append to
// PendingEvents; BeginFrame polls the registered devices, which append there too, and turns that
// list into FrameEvents. ApplyFrameEvents then folds the frame's events into DeviceStates, so
// between those two calls the states still show the previous frame.
constexpr int32 InitialEventCapacity = 64;
}

FInputDeviceHub& FInputDeviceHub::Get()
{
    static FInputDeviceHub Hub;
    return Hub;
}

FInputDeviceHub::FInputDeviceHub()
{
    PendingEvents.Reserve(InitialEventCapacity);
    FrameEvents.Reserve(InitialEventCapacity);
}

void FInputDeviceHub::RegisterDevice(IInputDevice* Device)
{
    if (Device)
    {
        Devices.AddUnique(Device);
    }
}

void FInputDeviceHub::UnregisterDevice(IInputDevice* Device)
{
    Devices.Remove(Device);
}

void FInputDeviceHub::InjectKey(int32 ControllerId, const FKey& Key, bool bPressed)
{
    FInputDeviceEvent Event;
    Event.ControllerId = ControllerId;
    Event.Key = Key;
    Event.Type = bPressed ? FInputDeviceEvent::EType::Pressed : FInputDeviceEvent::EType::Released;
    Event.Value = bPressed ? 1.f : 0.f;
    PendingEvents.Add(Event);
}

void FInputDeviceHub::InjectAxis(int32 ControllerId, const FKey& Key, float Value)
{
    FInputDeviceEvent Event;
    Event.ControllerId = ControllerId;
    Event.Key = Key;
    Event.Type = FInputDeviceEvent::EType::Axis;
    Event.Value = Value;
    PendingEvents.Add(Event);
}

void FInputDeviceHub::BeginFrame()
{
    for (IInputDevice* Device : Devices)
    {
        Device->SendControllerEvents(*this);
    }
    // Swapping keeps both buffers' storage: no allocation once they have grown.
    std::swap(FrameEvents.GetStdVector(), PendingEvents.GetStdVector());
    // After the swap this list holds the previous frame's events, which must go before new ones
    // are queued.
    PendingEvents.Reset();
}

void FInputDeviceHub::ApplyFrameEvents()
{
    for (const FInputDeviceEvent& Event : FrameEvents)
    {
        // The last event wins: a press and a release in one frame leave 0. A released key keeps
        // its entry, with value 0.
        DeviceStates.FindOrAdd(Event.ControllerId).FindOrAdd(Event.Key) = Event.Value;
    }
}

const TMap<FKey, float>* FInputDeviceHub::GetDeviceState(int32 ControllerId) const
{
    return DeviceStates.Find(ControllerId);
}

void FInputDeviceHub::Reset()
{
    // Registered devices stay in Devices; only events and states are cleared.
    PendingEvents.Reset();
    FrameEvents.Reset();
    DeviceStates.Reset();
}
