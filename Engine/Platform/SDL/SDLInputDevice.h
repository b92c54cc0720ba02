// The windowed platform's input device: the keyboard and the game controllers SDL reports.
#pragma once

#include "Platform/SDL/SDLInputTranslation.h"

/**
 * Keyboard (controller id 0) and game controllers (pad k: id k + 1), opened and closed as SDL reports them
 * plugged in and out. Keys the program reserves for itself (debug keys) never reach the engine.
 */
class FSDLInputDevice : public IInputDevice
{
public:
    FSDLInputDevice() = default;
    ~FSDLInputDevice() override;
    FSDLInputDevice(const FSDLInputDevice&) = delete;
    FSDLInputDevice& operator=(const FSDLInputDevice&) = delete;

    /** Takes one SDL event: input is queued for the next frame, pads are opened and closed. */
    void HandleEvent(const SDL_Event& Event);
    void SendControllerEvents(FInputDeviceHub& Hub) override;

    /** Keyboard keys kept from the engine; their presses are collected for TakeReservedPresses. */
    void SetReservedKeys(const TArray<FKey>& Keys) { ReservedKeys = Keys; }
    /** The reserved keys pressed since the last call, in order. */
    TArray<FKey> TakeReservedPresses();

    /** Closes every open pad, releasing what each held. */
    void CloseAllPads();

    FSDLInputTranslator& GetTranslator() { return Translator; }
    /** *test*: the events waiting for the next frame. */
    const TArray<FInputDeviceEvent>& GetQueued() const { return Queued; }

private:
    void OpenPad(int32 DeviceIndex);
    void ClosePad(SDL_JoystickID Instance);
    bool IsReserved(const SDL_Event& Event) const;

    FSDLInputTranslator Translator;
    TArray<FInputDeviceEvent> Queued;
    TArray<FKey> ReservedKeys;
    TArray<FKey> ReservedPresses;
    TMap<SDL_JoystickID, SDL_GameController*> OpenPads;
};
