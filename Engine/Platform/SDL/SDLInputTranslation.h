// SDL input events as the engine's device events: keyboard keys, game-controller buttons, sticks and
// triggers.
#pragma once

#include "Engine/Input/InputDevices.h"

#include <SDL.h>

/** The engine's names for SDL's keys, buttons and axes; each table is written once and read both ways. */
namespace SDLInputKeys
{
/** The engine key of a keyboard scancode, or EKeys::Invalid for keys the engine does not know. */
FKey FromScancode(SDL_Scancode Scancode);
/** The scancode of an engine keyboard key, or SDL_SCANCODE_UNKNOWN (key scripts played through SDL). */
SDL_Scancode ToScancode(const FKey& Key);
FKey FromButton(SDL_GameControllerButton Button);
SDL_GameControllerButton ToButton(const FKey& Key);
FKey FromAxis(SDL_GameControllerAxis Axis);
SDL_GameControllerAxis ToAxis(const FKey& Key);
/** The digital key a trigger axis presses (Gamepad_LeftTrigger for the left one), else Invalid. */
FKey TriggerKeyOfAxis(SDL_GameControllerAxis Axis);
/** The trigger axis that presses Key, else SDL_CONTROLLER_AXIS_INVALID. */
SDL_GameControllerAxis AxisOfTriggerKey(const FKey& Key);

/** SDL's raw position as the engine's value: sticks -1..1 with up positive, triggers 0..1. */
float AxisValueFromRaw(SDL_GameControllerAxis Axis, Sint16 Raw);
/** The raw position nearest to an engine value (the inverse of AxisValueFromRaw). */
Sint16 RawFromAxisValue(SDL_GameControllerAxis Axis, float Value);
} // namespace SDLInputKeys

/**
 * Gamepad slots: which SDL joystick instance plays as which pad index (controller id pad + 1). A pad
 * that is plugged in again gets back the slot it left when that slot is still free.
 */
class FGamepadSlots
{
public:
    /** Pads 0 to 6: controller ids 1 to 7, with the keyboard's 0 the eight local players. */
    static constexpr int32 MaxPads = 7;

    /** The slot Instance plays in from now on; INDEX_NONE when every slot is taken. */
    int32 Attach(SDL_JoystickID Instance, const SDL_JoystickGUID& Guid);
    /** Puts Instance in Slot (scripted pads); false when the slot is taken or out of range. */
    bool AttachToSlot(SDL_JoystickID Instance, int32 Slot);
    /** Frees Instance's slot and returns it; INDEX_NONE when Instance had none. */
    int32 Detach(SDL_JoystickID Instance);
    /** Instance's slot, INDEX_NONE when it has none. */
    int32 Find(SDL_JoystickID Instance) const;

private:
    struct FSlot
    {
        bool bUsed = false;
        SDL_JoystickID Instance = -1;
        /** The pad that held the slot last, so it can be given back. */
        bool bHasGuid = false;
        SDL_JoystickGUID Guid{};
    };

    FSlot Slots[MaxPads];
};

/**
 * Turns SDL events into device events for the engine's hub. It remembers what every pad holds, so a pad
 * that leaves releases its buttons and centres its axes: its player stands instead of walking on.
 */
class FSDLInputTranslator
{
public:
    FGamepadSlots& GetSlots() { return Slots; }
    const FGamepadSlots& GetSlots() const { return Slots; }

    /**
     * Appends Event's device events to Out: key presses and releases (repeats dropped), pad buttons, axes
     * (triggers also press their digital key past the input dead zone), and a removed pad's releases.
     * Events that are not input, and pads without a slot, give nothing.
     */
    void Translate(const SDL_Event& Event, TArray<FInputDeviceEvent>& Out);
    /** Releases every button PadIndex holds and centres its axes (the pad left). */
    void ReleasePad(int32 PadIndex, TArray<FInputDeviceEvent>& Out);

private:
    void TranslateAxis(int32 PadIndex, SDL_GameControllerAxis Axis, Sint16 Raw,
                       TArray<FInputDeviceEvent>& Out);
    void AddKey(int32 ControllerId, const FKey& Key, bool bPressed, TArray<FInputDeviceEvent>& Out);
    void AddPadKey(int32 PadIndex, const FKey& Key, bool bPressed, TArray<FInputDeviceEvent>& Out);
    void AddPadAxis(int32 PadIndex, const FKey& Key, float Value, TArray<FInputDeviceEvent>& Out);

    FGamepadSlots Slots;
    /** Per pad: the buttons held and the axes away from 0. */
    TMap<FKey, float> PadHeld[FGamepadSlots::MaxPads];
};
