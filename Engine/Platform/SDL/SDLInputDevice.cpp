// Pads opened and closed as they come and go; everything else goes through the translator.
#include "Platform/SDL/SDLInputDevice.h"

DEFINE_LOG_CATEGORY_STATIC(LogSDLInput, Log, All)

FSDLInputDevice::~FSDLInputDevice()
{
    CloseAllPads();
}

void FSDLInputDevice::HandleEvent(const SDL_Event& Event)
{
    if (Event.type == SDL_CONTROLLERDEVICEADDED)
    {
        OpenPad(Event.cdevice.which);
        return;
    }
    if (IsReserved(Event))
    {
        if (Event.type == SDL_KEYDOWN && !Event.key.repeat)
        {
            ReservedPresses.Add(SDLInputKeys::FromScancode(Event.key.keysym.scancode));
        }
        return;
    }
    Translator.Translate(Event, Queued);
    if (Event.type == SDL_CONTROLLERDEVICEREMOVED)
    {
        ClosePad(Event.cdevice.which);
    }
}

void FSDLInputDevice::SendControllerEvents(FInputDeviceHub& Hub)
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
    Queued.Reset();
}

TArray<FKey> FSDLInputDevice::TakeReservedPresses()
{
    TArray<FKey> Presses = ReservedPresses;
    ReservedPresses.Reset();
    return Presses;
}

void FSDLInputDevice::CloseAllPads()
{
    while (!OpenPads.IsEmpty())
    {
        const SDL_JoystickID Instance = OpenPads.begin()->Key;
        const int32 Pad = Translator.GetSlots().Detach(Instance);
        Translator.ReleasePad(Pad, Queued);
        ClosePad(Instance);
    }
}

void FSDLInputDevice::OpenPad(int32 DeviceIndex)
{
    SDL_GameController* Controller = SDL_GameControllerOpen(DeviceIndex);
    if (!Controller)
    {
        UE_LOG(LogSDLInput, Warning, "A game controller could not be opened: %s", SDL_GetError());
        return;
    }
    SDL_Joystick* Joystick = SDL_GameControllerGetJoystick(Controller);
    const SDL_JoystickID Instance = SDL_JoystickInstanceID(Joystick);
    if (OpenPads.Contains(Instance))
    {
        SDL_GameControllerClose(Controller); // SDL counts opens; the pad is ours already.
        return;
    }
    const int32 Pad = Translator.GetSlots().Attach(Instance, SDL_JoystickGetGUID(Joystick));
    if (Pad == INDEX_NONE)
    {
        UE_LOG(LogSDLInput, Warning, "Game controller '%s' ignored: every pad slot is taken",
               SDL_GameControllerName(Controller));
        SDL_GameControllerClose(Controller);
        return;
    }
    OpenPads.Add(Instance, Controller);
    UE_LOG(LogSDLInput, Log, "Game controller '%s' connected as pad %d (controller id %d)",
           SDL_GameControllerName(Controller), Pad, InputDeviceIds::Gamepad(Pad));
}

void FSDLInputDevice::ClosePad(SDL_JoystickID Instance)
{
    SDL_GameController** Controller = OpenPads.Find(Instance);
    if (!Controller)
    {
        return;
    }
    UE_LOG(LogSDLInput, Log, "Game controller '%s' disconnected; its player stands",
           SDL_GameControllerName(*Controller));
    SDL_GameControllerClose(*Controller);
    OpenPads.Remove(Instance);
}

bool FSDLInputDevice::IsReserved(const SDL_Event& Event) const
{
    if (Event.type != SDL_KEYDOWN && Event.type != SDL_KEYUP)
    {
        return false;
    }
    const FKey Key = SDLInputKeys::FromScancode(Event.key.keysym.scancode);
    return Key.IsValid() && ReservedKeys.Contains(Key);
}
