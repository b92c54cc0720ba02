// The key, button and axis tables, the gamepad slots and the event translator.
#include "Platform/SDL/SDLInputTranslation.h"

#include "Engine/Input/InputSettings.h"

namespace
{
// Turns SDL keyboard and controller events into device events, and maps between SDL codes and
// engine keys by scanning three constant tables. Translate is the entry: a key press goes straight
// to AddKey, while a pad event must first find a slot by joystick instance, so a pad has to be
// attached before its events count. The slot number then indexes PadHeld, which AddPadKey and
// AddPadAxis update as they append their events. When a pad is removed, its slot is detached and
// ReleasePad reads that record to undo what the pad still held.
struct FScancodeKey
{
    SDL_Scancode Scancode;
    // Takes only the key's address, so building the table does not need the EKeys objects to be
    // constructed yet; their values are read at lookup.
    const FKey* Key;
};

// Keys of the same name in both: letters, digits, arrows, modifiers, function keys, punctuation.
const FScancodeKey ScancodeKeys[] = {
    {SDL_SCANCODE_UP, &EKeys::Up},
    {SDL_SCANCODE_DOWN, &EKeys::Down},
    {SDL_SCANCODE_LEFT, &EKeys::Left},
    {SDL_SCANCODE_RIGHT, &EKeys::Right},
    {SDL_SCANCODE_SPACE, &EKeys::SpaceBar},
    {SDL_SCANCODE_RETURN, &EKeys::Enter},
    {SDL_SCANCODE_ESCAPE, &EKeys::Escape},
    {SDL_SCANCODE_TAB, &EKeys::Tab},
    {SDL_SCANCODE_BACKSPACE, &EKeys::BackSpace},
    {SDL_SCANCODE_LSHIFT, &EKeys::LeftShift},
    {SDL_SCANCODE_RSHIFT, &EKeys::RightShift},
    {SDL_SCANCODE_LCTRL, &EKeys::LeftControl},
    {SDL_SCANCODE_RCTRL, &EKeys::RightControl},
    {SDL_SCANCODE_LALT, &EKeys::LeftAlt},
    {SDL_SCANCODE_RALT, &EKeys::RightAlt},
    {SDL_SCANCODE_A, &EKeys::A},
    {SDL_SCANCODE_B, &EKeys::B},
    {SDL_SCANCODE_C, &EKeys::C},
    {SDL_SCANCODE_D, &EKeys::D},
    {SDL_SCANCODE_E, &EKeys::E},
    {SDL_SCANCODE_F, &EKeys::F},
    {SDL_SCANCODE_G, &EKeys::G},
    {SDL_SCANCODE_H, &EKeys::H},
    {SDL_SCANCODE_I, &EKeys::I},
    {SDL_SCANCODE_J, &EKeys::J},
    {SDL_SCANCODE_K, &EKeys::K},
    {SDL_SCANCODE_L, &EKeys::L},
    {SDL_SCANCODE_M, &EKeys::M},
    {SDL_SCANCODE_N, &EKeys::N},
    {SDL_SCANCODE_O, &EKeys::O},
    {SDL_SCANCODE_P, &EKeys::P},
    {SDL_SCANCODE_Q, &EKeys::Q},
    {SDL_SCANCODE_R, &EKeys::R},
    {SDL_SCANCODE_S, &EKeys::S},
    {SDL_SCANCODE_T, &EKeys::T},
    {SDL_SCANCODE_U, &EKeys::U},
    {SDL_SCANCODE_V, &EKeys::V},
    {SDL_SCANCODE_W, &EKeys::W},
    {SDL_SCANCODE_X, &EKeys::X},
    {SDL_SCANCODE_Y, &EKeys::Y},
    {SDL_SCANCODE_Z, &EKeys::Z},
    {SDL_SCANCODE_0, &EKeys::Zero},
    {SDL_SCANCODE_1, &EKeys::One},
    {SDL_SCANCODE_2, &EKeys::Two},
    {SDL_SCANCODE_3, &EKeys::Three},
    {SDL_SCANCODE_4, &EKeys::Four},
    {SDL_SCANCODE_5, &EKeys::Five},
    {SDL_SCANCODE_6, &EKeys::Six},
    {SDL_SCANCODE_7, &EKeys::Seven},
    {SDL_SCANCODE_8, &EKeys::Eight},
    {SDL_SCANCODE_9, &EKeys::Nine},
    {SDL_SCANCODE_KP_0, &EKeys::NumPadZero},
    {SDL_SCANCODE_KP_1, &EKeys::NumPadOne},
    {SDL_SCANCODE_KP_2, &EKeys::NumPadTwo},
    {SDL_SCANCODE_KP_3, &EKeys::NumPadThree},
    {SDL_SCANCODE_KP_4, &EKeys::NumPadFour},
    {SDL_SCANCODE_KP_5, &EKeys::NumPadFive},
    {SDL_SCANCODE_KP_6, &EKeys::NumPadSix},
    {SDL_SCANCODE_KP_7, &EKeys::NumPadSeven},
    {SDL_SCANCODE_KP_8, &EKeys::NumPadEight},
    {SDL_SCANCODE_KP_9, &EKeys::NumPadNine},
    {SDL_SCANCODE_F1, &EKeys::F1},
    {SDL_SCANCODE_F2, &EKeys::F2},
    {SDL_SCANCODE_F3, &EKeys::F3},
    {SDL_SCANCODE_F4, &EKeys::F4},
    {SDL_SCANCODE_F5, &EKeys::F5},
    {SDL_SCANCODE_F6, &EKeys::F6},
    {SDL_SCANCODE_F7, &EKeys::F7},
    {SDL_SCANCODE_F8, &EKeys::F8},
    {SDL_SCANCODE_F9, &EKeys::F9},
    {SDL_SCANCODE_F10, &EKeys::F10},
    {SDL_SCANCODE_F11, &EKeys::F11},
    {SDL_SCANCODE_F12, &EKeys::F12},
    {SDL_SCANCODE_COMMA, &EKeys::Comma},
    {SDL_SCANCODE_PERIOD, &EKeys::Period},
    {SDL_SCANCODE_SLASH, &EKeys::Slash},
    {SDL_SCANCODE_SEMICOLON, &EKeys::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, &EKeys::Apostrophe},
    {SDL_SCANCODE_LEFTBRACKET, &EKeys::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, &EKeys::RightBracket},
    {SDL_SCANCODE_BACKSLASH, &EKeys::Backslash},
    {SDL_SCANCODE_MINUS, &EKeys::Minus},
    {SDL_SCANCODE_EQUALS, &EKeys::Equals},
    {SDL_SCANCODE_GRAVE, &EKeys::Tilde},
};

// Pairs a pad button with its engine key. Rows are compared by value, so their order in the table
// has no meaning.
struct FButtonKey
{
    SDL_GameControllerButton Button;
    const FKey* Key;
};

// SDL names the face buttons by position on a pad of the common layout, as the engine does.
const FButtonKey ButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, &EKeys::Gamepad_FaceButton_Bottom},
    {SDL_CONTROLLER_BUTTON_B, &EKeys::Gamepad_FaceButton_Right},
    {SDL_CONTROLLER_BUTTON_X, &EKeys::Gamepad_FaceButton_Left},
    {SDL_CONTROLLER_BUTTON_Y, &EKeys::Gamepad_FaceButton_Top},
    {SDL_CONTROLLER_BUTTON_BACK, &EKeys::Gamepad_Special_Left},
    {SDL_CONTROLLER_BUTTON_START, &EKeys::Gamepad_Special_Right},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, &EKeys::Gamepad_LeftThumbstick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, &EKeys::Gamepad_RightThumbstick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, &EKeys::Gamepad_LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, &EKeys::Gamepad_RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, &EKeys::Gamepad_DPad_Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, &EKeys::Gamepad_DPad_Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, &EKeys::Gamepad_DPad_Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, &EKeys::Gamepad_DPad_Right},
};

// Pairs an axis with its analogue key. Stick rows leave TriggerKey null, so every reader has to
// test it before following it.
struct FAxisKey
{
    SDL_GameControllerAxis Axis;
    const FKey* Key;
    /** The digital key the axis presses (triggers only). */
    const FKey* TriggerKey;
};

// A trigger row carries two keys because one movement can give two events: the analogue value, and
// a press or release of the digital key.
const FAxisKey AxisKeys[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, &EKeys::Gamepad_LeftX, nullptr},
    {SDL_CONTROLLER_AXIS_LEFTY, &EKeys::Gamepad_LeftY, nullptr},
    {SDL_CONTROLLER_AXIS_RIGHTX, &EKeys::Gamepad_RightX, nullptr},
    {SDL_CONTROLLER_AXIS_RIGHTY, &EKeys::Gamepad_RightY, nullptr},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, &EKeys::Gamepad_LeftTriggerAxis, &EKeys::Gamepad_LeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, &EKeys::Gamepad_RightTriggerAxis, &EKeys::Gamepad_RightTrigger},
};

/** SDL's full deflection; its negative end is one further. */
constexpr float RawAxisMax = 32767.f;

// Both conversions between raw and engine values ask here which axes flip, which keeps them
// inverse to each other. A stick's X and the triggers keep their sign.
bool IsStickY(SDL_GameControllerAxis Axis)
{
    return Axis == SDL_CONTROLLER_AXIS_LEFTY || Axis == SDL_CONTROLLER_AXIS_RIGHTY;
}

// The result points into the constant table, so it stays valid for the whole run. It is null for
// an axis the table does not list, such as SDL_CONTROLLER_AXIS_INVALID.
const FAxisKey* FindAxis(SDL_GameControllerAxis Axis)
{
    for (const FAxisKey& Entry : AxisKeys)
    {
        if (Entry.Axis == Axis)
        {
            return &Entry;
        }
    }
    return nullptr;
}

bool SameGuid(const SDL_JoystickGUID& A, const SDL_JoystickGUID& B)
{
    // An SDL GUID describes the kind of device rather than the single unit, so two pads of the
    // same model can compare equal. The size is that of the array member, so all of its bytes are
    // compared.
    return SDL_memcmp(A.data, B.data, sizeof(A.data)) == 0;
}
} // namespace

namespace SDLInputKeys
{
FKey FromScancode(SDL_Scancode Scancode)
{
    for (const FScancodeKey& Entry : ScancodeKeys)
    {
        if (Entry.Scancode == Scancode)
        {
            return *Entry.Key;
        }
    }
    return EKeys::Invalid;
}

SDL_Scancode ToScancode(const FKey& Key)
{
    for (const FScancodeKey& Entry : ScancodeKeys)
    {
        // Compares the keys themselves and not their addresses, so a copied FKey is found as well.
        if (*Entry.Key == Key)
        {
            return Entry.Scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

FKey FromButton(SDL_GameControllerButton Button)
{
    for (const FButtonKey& Entry : ButtonKeys)
    {
        if (Entry.Button == Button)
        {
            return *Entry.Key;
        }
    }
    return EKeys::Invalid;
}

// The digital trigger keys have no row among the buttons and give SDL_CONTROLLER_BUTTON_INVALID
// here; AxisOfTriggerKey finds those.
SDL_GameControllerButton ToButton(const FKey& Key)
{
    for (const FButtonKey& Entry : ButtonKeys)
    {
        if (*Entry.Key == Key)
        {
            return Entry.Button;
        }
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

FKey FromAxis(SDL_GameControllerAxis Axis)
{
    const FAxisKey* Entry = FindAxis(Axis);
    return Entry ? *Entry->Key : EKeys::Invalid;
}

// Looks at the analogue keys only: Gamepad_LeftTriggerAxis gives the left trigger's axis, but the
// digital Gamepad_LeftTrigger gives SDL_CONTROLLER_AXIS_INVALID.
SDL_GameControllerAxis ToAxis(const FKey& Key)
{
    for (const FAxisKey& Entry : AxisKeys)
    {
        if (*Entry.Key == Key)
        {
            return Entry.Axis;
        }
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

FKey TriggerKeyOfAxis(SDL_GameControllerAxis Axis)
{
    const FAxisKey* Entry = FindAxis(Axis);
    // Invalid covers two cases: an axis without a row, and a stick axis, whose row has no trigger
    // key.
    return Entry && Entry->TriggerKey ? *Entry->TriggerKey : EKeys::Invalid;
}

SDL_GameControllerAxis AxisOfTriggerKey(const FKey& Key)
{
    for (const FAxisKey& Entry : AxisKeys)
    {
        // The null test has to come first, because the stick rows are scanned before the trigger
        // rows.
        if (Entry.TriggerKey && *Entry.TriggerKey == Key)
        {
            return Entry.Axis;
        }
    }
    return SDL_CONTROLLER_AXIS_INVALID;
}

// The clamp is for the negative end: raw -32768 divides to about -1.00003 and is cut to -1, which
// on a stick's Y then becomes 1. A raw 16384 on a stick's X gives about 0.5.
float AxisValueFromRaw(SDL_GameControllerAxis Axis, Sint16 Raw)
{
    // SDL's stick Y grows downwards; the engine's grows upwards.
    const float Value = FMath::Clamp(static_cast<float>(Raw) / RawAxisMax, -1.f, 1.f);
    return IsStickY(Axis) ? -Value : Value;
}

Sint16 RawFromAxisValue(SDL_GameControllerAxis Axis, float Value)
{
    const float Clamped = FMath::Clamp(IsStickY(Axis) ? -Value : Value, -1.f, 1.f);
    // The clamp above keeps the product within -32767..32767, so the cast cannot overflow and
    // -32768 is never returned. For example 0.25 gives 8191.75, rounded to 8192, or -8192 on a
    // stick's Y.
    return static_cast<Sint16>(FMath::RoundToInt(Clamped * RawAxisMax));
}
} // namespace SDLInputKeys

int32 FGamepadSlots::Attach(SDL_JoystickID Instance, const SDL_JoystickGUID& Guid)
{
    // Attaching the same instance again returns the slot it already has instead of taking a second
    // one.
    const int32 Existing = Find(Instance);
    if (Existing != INDEX_NONE)
    {
        return Existing;
    }
    int32 Chosen = INDEX_NONE;
    // A GUID match ends the search at once, while a never-used slot is only remembered, since a
    // match may still follow. With slot 0 left by pad A and slot 1 by pad B, a returning B passes
    // over slot 0 and gets slot 1.
    for (int32 Slot = 0; Slot < MaxPads; ++Slot)
    {
        // Slots in use are skipped even if their GUID matches, so a second pad of the same model
        // gets a slot of its own.
        if (Slots[Slot].bUsed)
        {
            continue;
        }
        if (Slots[Slot].bHasGuid && SameGuid(Slots[Slot].Guid, Guid))
        {
            Chosen = Slot; // The slot this pad left.
            break;
        }
        // A slot another pad left waits for it; a never-used one is free for anybody.
        if (Chosen == INDEX_NONE && !Slots[Slot].bHasGuid)
        {
            Chosen = Slot;
        }
    }
    // Reached without a choice only when every free slot is remembered for some other pad. The
    // lowest of them is then taken and its GUID overwritten below, so the pad that left it no
    // longer finds it by GUID.
    for (int32 Slot = 0; Chosen == INDEX_NONE && Slot < MaxPads; ++Slot)
    {
        if (!Slots[Slot].bUsed)
        {
            Chosen = Slot;
        }
    }
    if (Chosen == INDEX_NONE)
    {
        return INDEX_NONE;
    }
    FSlot& Entry = Slots[Chosen];
    Entry.bUsed = true;
    Entry.Instance = Instance;
    Entry.bHasGuid = true;
    Entry.Guid = Guid;
    return Chosen;
}

bool FGamepadSlots::AttachToSlot(SDL_JoystickID Instance, int32 Slot)
{
    // The range test comes first because the next test indexes Slots. An instance that already has
    // a slot is refused: Find returns the lowest match, so a second slot would never be reached.
    if (Slot < 0 || Slot >= MaxPads || Slots[Slot].bUsed || Find(Instance) != INDEX_NONE)
    {
        return false;
    }
    // The GUID fields stay as they were. A slot that has only been filled this way therefore still
    // counts as never used for Attach once it is freed.
    Slots[Slot].bUsed = true;
    Slots[Slot].Instance = Instance;
    return true;
}

int32 FGamepadSlots::Detach(SDL_JoystickID Instance)
{
    const int32 Slot = Find(Instance);
    if (Slot != INDEX_NONE)
    {
        // The GUID is kept on purpose, since Attach uses it to give the slot back to a returning
        // pad.
        Slots[Slot].bUsed = false;
        Slots[Slot].Instance = -1;
    }
    return Slot;
}

int32 FGamepadSlots::Find(SDL_JoystickID Instance) const
{
    for (int32 Slot = 0; Slot < MaxPads; ++Slot)
    {
        // Testing bUsed as well keeps a search for -1 from matching a free slot, whose Instance is
        // -1.
        if (Slots[Slot].bUsed && Slots[Slot].Instance == Instance)
        {
            return Slot;
        }
    }
    return INDEX_NONE;
}

void FSDLInputTranslator::Translate(const SDL_Event& Event, TArray<FInputDeviceEvent>& Out)
{
    switch (Event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const FKey Key = SDLInputKeys::FromScancode(Event.key.keysym.scancode);
        // SDL sends further key-down events with repeat set while a key is held. Dropping them
        // leaves one Pressed per physical press.
        if (Key.IsValid() && !Event.key.repeat)
        {
            AddKey(InputDeviceIds::Keyboard, Key, Event.type == SDL_KEYDOWN, Out);
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        const int32 Pad = Slots.Find(Event.cbutton.which);
        const FKey Key =
            SDLInputKeys::FromButton(static_cast<SDL_GameControllerButton>(Event.cbutton.button));
        // Pad indexes PadHeld further down, so INDEX_NONE must not get past this test.
        if (Pad != INDEX_NONE && Key.IsValid())
        {
            AddPadKey(Pad, Key, Event.type == SDL_CONTROLLERBUTTONDOWN, Out);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        const int32 Pad = Slots.Find(Event.caxis.which);
        if (Pad != INDEX_NONE)
        {
            TranslateAxis(Pad, static_cast<SDL_GameControllerAxis>(Event.caxis.axis), Event.caxis.value, Out);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
    {
        // Detach hands back the index the pad had, which is all ReleasePad needs, as PadHeld goes
        // by index and not by instance.
        const int32 Pad = Slots.Detach(Event.cdevice.which);
        if (Pad != INDEX_NONE)
        {
            ReleasePad(Pad, Out);
        }
        break;
    }
    // A device-added event ends here too: slots are filled through GetSlots, not by this switch.
    default:
        break;
    }
}

void FSDLInputTranslator::TranslateAxis(int32 PadIndex, SDL_GameControllerAxis Axis, Sint16 Raw,
                                        TArray<FInputDeviceEvent>& Out)
{
    const FKey Key = SDLInputKeys::FromAxis(Axis);
    if (!Key.IsValid())
    {
        return;
    }
    const float Value = SDLInputKeys::AxisValueFromRaw(Axis, Raw);
    // The axis event goes out for every motion event, ahead of any trigger press or release that
    // the same motion causes.
    AddPadAxis(PadIndex, Key, Value, Out);
    const FKey TriggerKey = SDLInputKeys::TriggerKeyOfAxis(Axis);
    if (TriggerKey.IsValid())
    {
        // The same threshold as the left stick's virtual keys: the axis's dead zone.
        const bool bDown = Value > UInputSettings::Get()->GetDeadZone(Key);
        // The held record turns a level into edges. With a dead zone of 0.25, raw 9000 (about
        // 0.27) presses the key, 20000 adds nothing while it is held, and 5000 (about 0.15)
        // releases it.
        const bool bWasDown = PadHeld[PadIndex].Contains(TriggerKey);
        if (bDown != bWasDown)
        {
            AddPadKey(PadIndex, TriggerKey, bDown, Out);
        }
    }
}

void FSDLInputTranslator::ReleasePad(int32 PadIndex, TArray<FInputDeviceEvent>& Out)
{
    if (PadIndex < 0 || PadIndex >= FGamepadSlots::MaxPads)
    {
        return;
    }
    // Works on a copy, because the calls in the loop remove entries from PadHeld, which must not
    // change while it is being iterated.
    const TMap<FKey, float> Held = PadHeld[PadIndex];
    for (const auto& Pair : Held)
    {
        if (Pair.Key.IsAxis())
        {
            // This does not go through TranslateAxis, so centring a trigger axis does not release
            // its digital key. That key has its own entry in the map and is released by the other
            // branch.
            AddPadAxis(PadIndex, Pair.Key, 0.f, Out);
        }
        else
        {
            AddPadKey(PadIndex, Pair.Key, false, Out);
        }
    }
    PadHeld[PadIndex].Reset();
}

void FSDLInputTranslator::AddKey(int32 ControllerId, const FKey& Key, bool bPressed,
                                 TArray<FInputDeviceEvent>& Out)
{
    // Leaves PadHeld alone: keyboard keys come here directly, and pad keys are recorded by
    // AddPadKey beforehand.
    FInputDeviceEvent Event;
    Event.ControllerId = ControllerId;
    Event.Key = Key;
    Event.Type = bPressed ? FInputDeviceEvent::EType::Pressed : FInputDeviceEvent::EType::Released;
    Event.Value = bPressed ? 1.f : 0.f;
    Out.Add(Event);
}

void FSDLInputTranslator::AddPadKey(int32 PadIndex, const FKey& Key, bool bPressed,
                                    TArray<FInputDeviceEvent>& Out)
{
    if (bPressed)
    {
        // The value only marks the key as held. A second press finds the same entry, so one
        // release is enough to clear it.
        PadHeld[PadIndex].FindOrAdd(Key) = 1.f;
    }
    else
    {
        PadHeld[PadIndex].Remove(Key);
    }
    AddKey(InputDeviceIds::Gamepad(PadIndex), Key, bPressed, Out);
}

void FSDLInputTranslator::AddPadAxis(int32 PadIndex, const FKey& Key, float Value,
                                     TArray<FInputDeviceEvent>& Out)
{
    // The comparison is with exactly 0, so a stick resting slightly off centre still counts as
    // held and is centred when the pad leaves. A centred stick Y arrives as -0, which compares
    // equal to 0 and is removed.
    if (Value != 0.f)
    {
        PadHeld[PadIndex].FindOrAdd(Key) = Value;
    }
    else
    {
        PadHeld[PadIndex].Remove(Key);
    }
    FInputDeviceEvent Event;
    Event.ControllerId = InputDeviceIds::Gamepad(PadIndex);
    Event.Key = Key;
    Event.Type = FInputDeviceEvent::EType::Axis;
    Event.Value = Value;
    Out.Add(Event);
}
