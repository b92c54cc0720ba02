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

void FNullPlatformDriver::PrepareEngine()
{
    FPlatformTime::SetSimulated(true);
    FPlatformTime::SetSeconds(FPlatformTime::Origin);
    FInputDeviceHub::Get().RegisterDevice(&Input);
    if (!Engine)
    {
        Engine = NewObject<UGameEngine>();
    }
    GEngine = Engine;
}

bool FNullPlatformDriver::Start(const FGameStartParameters& Parameters)
{
    PrepareEngine();
    return Engine->Start(Parameters);
}

bool FNullPlatformDriver::StartProject(const FString& ConfigPath)
{
    PrepareEngine();
    return Engine->StartProject(ConfigPath);
}

void FNullPlatformDriver::RunFrame()
{
    if (!Engine)
    {
        return;
    }
    // The clock moves before the tick, so code reading it during the second frame sees about
    // 0.0333 s past the origin.
    FPlatformTime::AdvanceSeconds(FixedStepSeconds);
    // The world's input step polls this device when the frame begins.
    Engine->TickFrame(FixedStepSeconds);
}

void FNullPlatformDriver::RunFrames(int32 Count)
{
    for (int32 Frame = 0; Frame < Count; ++Frame)
    {
        RunFrame();
    }
}

void FNullPlatformDriver::Shutdown()
{
    if (!Engine)
    {
        return;
    }
    Engine->Shutdown();
    FInputDeviceHub::Get().UnregisterDevice(&Input);
    // If another engine has since become the global one, that pointer is left alone.
    if (GEngine == Engine)
    {
        GEngine = nullptr;
    }
    Engine->MarkPendingKill();
    // Cleared before the purge, so no stale pointer remains and a later start makes a new engine.
    Engine = nullptr;
    PurgePendingKillObjects();
}
