// SDL's keyboard and game-controller events reach the engine as the headless devices' do.
#include "Platform/SDL/SDLInputDevice.h"
#include "Platform/Null/NullPlatform.h"

#include "Engine/Input/InputSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Feeds SDL events to the SDL input device and expects the hub to receive just what the headless
// device sends for the same input. Small builders make the events by hand, and FrameEventsOf
// passes one device's output through the shared hub and turns it into strings, so two devices can
// be compared in order. Pad slots and the key and axis conversions are also tested directly. The
// last fixture starts SDL's controller support and plugs in a virtual pad, so that its events come
// through SDL's own queue.
SDL_Event KeyEvent(SDL_Scancode Scancode, bool bDown, bool bRepeat = false)
{
    SDL_Event Event;
    // SDL_Event is a union, so it is cleared as a whole before the fields of one event kind are
    // set.
    SDL_zero(Event);
    Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    Event.key.keysym.scancode = Scancode;
    Event.key.repeat = bRepeat ? 1 : 0;
    return Event;
}

SDL_Event ButtonEvent(SDL_JoystickID Instance, SDL_GameControllerButton Button, bool bDown)
{
    SDL_Event Event;
    SDL_zero(Event);
    Event.type = bDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    // SDL names the pad by its instance id, which is neither its device index nor the engine's
    // controller id. The device's slots turn it into the latter.
    Event.cbutton.which = Instance;
    Event.cbutton.button = static_cast<Uint8>(Button);
    return Event;
}

SDL_Event AxisEvent(SDL_JoystickID Instance, SDL_GameControllerAxis Axis, Sint16 Value)
{
    SDL_Event Event;
    SDL_zero(Event);
    Event.type = SDL_CONTROLLERAXISMOTION;
    Event.caxis.which = Instance;
    Event.caxis.axis = static_cast<Uint8>(Axis);
    Event.caxis.value = Value;
    return Event;
}

SDL_Event RemovedEvent(SDL_JoystickID Instance)
{
    SDL_Event Event;
    SDL_zero(Event);
    Event.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id in this field, while for an added pad the same field
    // holds a device index.
    Event.cdevice.which = Instance;
    return Event;
}

/** The events one device hands the hub for the next frame, as "id key kind value". */
std::vector<std::string> FrameEventsOf(IInputDevice& Device)
{
    FInputDeviceHub& Hub = FInputDeviceHub::Get();
    // The hub is one shared object, so anything left in it would be taken for this device's
    // events.
    Hub.Reset();
    Device.SendControllerEvents(Hub);
    // What the device sent becomes readable as frame events only once a frame begins, so this has
    // to come between sending and reading.
    Hub.BeginFrame();
    std::vector<std::string> Out;
    for (const FInputDeviceEvent& Event : Hub.GetFrameEvents())
    {
        const char* Kind = Event.Type == FInputDeviceEvent::EType::Axis      ? "axis"
                           : Event.Type == FInputDeviceEvent::EType::Pressed ? "press"
                                                                             : "release";
        // std::to_string writes six decimals, so 1 becomes "1.000000" and smaller differences
        // between two values do not show.
        Out.push_back(std::to_string(Event.ControllerId) + " " + Event.Key.ToString().ToStdString() + " " +
                      Kind + " " + std::to_string(Event.Value));
    }
    // Left empty for the next reading. The tests call this twice in one comparison, where C++ does
    // not fix which call runs first.
    Hub.Reset();
    return Out;
}

// Far from the slot numbers 0 and 1, so using an instance id as a controller id would show up in
// the strings.
constexpr SDL_JoystickID PadInstance = 77;
constexpr SDL_JoystickID SecondPadInstance = 78;

// One input told twice: as SDL events and as direct calls on the headless device. Both sides must
// give the same events in the same order.
struct FInputCase
{
    const char* What;
    std::vector<SDL_Event> Sdl;
    std::function<void(FNullInputDevice&)> Null;
};

TEST(SDLInputDeviceTest, KeysButtonsAndAxesReachTheHubAsTheHeadlessDevicesSendThem)
{
    // Converted by the same function the device side is expected to match, so the cases check
    // where a value goes without repeating its formula.
    const float Half = SDLInputKeys::AxisValueFromRaw(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    const float Trigger = SDLInputKeys::AxisValueFromRaw(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    const std::vector<FInputCase> Cases = {
        {"the arrows and attack keys of the keyboard",
         {KeyEvent(SDL_SCANCODE_RIGHT, true), KeyEvent(SDL_SCANCODE_A, true),
          KeyEvent(SDL_SCANCODE_RIGHT, false)},
         [](FNullInputDevice& Null)
         {
             Null.PressKey(EKeys::Right, true);
             Null.PressKey(EKeys::A, true);
             // A is still held at the end. Its missing release must not appear on either side.
             Null.PressKey(EKeys::Right, false);
         }},
        {"a held key's repeats are dropped",
         {KeyEvent(SDL_SCANCODE_DOWN, true), KeyEvent(SDL_SCANCODE_DOWN, true, true)},
         [](FNullInputDevice& Null) { Null.PressKey(EKeys::Down, true); }},
        {"keys the engine does not know give nothing",
         {KeyEvent(SDL_SCANCODE_PRINTSCREEN, true)},
         [](FNullInputDevice&) {}},
        {"pad buttons under their engine names, on the pad's controller id",
         {ButtonEvent(PadInstance, SDL_CONTROLLER_BUTTON_X, true),
          ButtonEvent(PadInstance, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true),
          ButtonEvent(SecondPadInstance, SDL_CONTROLLER_BUTTON_A, true)},
         [](FNullInputDevice& Null)
         {
             Null.PressGamepadButton(0, EKeys::Gamepad_FaceButton_Left, true);
             Null.PressGamepadButton(0, EKeys::Gamepad_DPad_Down, true);
             // The second pad was put in slot 1, and its slot is the controller id its events
             // carry.
             Null.PressGamepadButton(1, EKeys::Gamepad_FaceButton_Bottom, true);
         }},
        {"the left stick is the axis, up positive",
         {AxisEvent(PadInstance, SDL_CONTROLLER_AXIS_LEFTX, 16384),
          AxisEvent(PadInstance, SDL_CONTROLLER_AXIS_LEFTY, -32768)},
         [Half](FNullInputDevice& Null)
         {
             Null.MoveGamepadAxis(0, EKeys::Gamepad_LeftX, Half);
             // SDL's vertical axis grows downwards, so its lowest raw value, -32768, is the stick
             // fully up and becomes +1.
             Null.MoveGamepadAxis(0, EKeys::Gamepad_LeftY, 1.f);
         }},
        {"a trigger pulled past the dead zone also presses its button",
         {AxisEvent(PadInstance, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
          AxisEvent(PadInstance, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)},
         [Trigger](FNullInputDevice& Null)
         {
             // A trigger gives two events for each SDL motion: first the axis value, then the
             // press or release of its button.
             Null.MoveGamepadAxis(0, EKeys::Gamepad_RightTriggerAxis, Trigger);
             Null.PressGamepadButton(0, EKeys::Gamepad_RightTrigger, true);
             Null.MoveGamepadAxis(0, EKeys::Gamepad_RightTriggerAxis, 0.f);
             Null.PressGamepadButton(0, EKeys::Gamepad_RightTrigger, false);
         }},
        {"a pad without a slot is not heard",
         {ButtonEvent(99, SDL_CONTROLLER_BUTTON_A, true)},
         [](FNullInputDevice&) {}},
        {"a pad pulled out releases what it held and centres its stick",
         {ButtonEvent(PadInstance, SDL_CONTROLLER_BUTTON_B, true),
          AxisEvent(PadInstance, SDL_CONTROLLER_AXIS_LEFTX, -32768), RemovedEvent(PadInstance),
          ButtonEvent(PadInstance, SDL_CONTROLLER_BUTTON_A, true)},
         [](FNullInputDevice& Null)
         {
             Null.PressGamepadButton(0, EKeys::Gamepad_FaceButton_Right, true);
             Null.MoveGamepadAxis(0, EKeys::Gamepad_LeftX, -1.f);
             // The device makes up these two events for the removed pad, the button before the
             // stick. The press of A that follows the removal gives nothing, as the pad no longer
             // has a slot.
             Null.PressGamepadButton(0, EKeys::Gamepad_FaceButton_Right, false);
             Null.MoveGamepadAxis(0, EKeys::Gamepad_LeftX, 0.f);
         }},
    };
    for (const FInputCase& Case : Cases)
    {
        // A new device for each case, so keys and buttons left held do not reach the next one.
        FSDLInputDevice Sdl;
        // Hand-made events plug in no pad, so the slots are filled directly. Without a slot the
        // pad's events would be ignored, as the case with instance 99 shows.
        ASSERT_TRUE(Sdl.GetTranslator().GetSlots().AttachToSlot(PadInstance, 0));
        ASSERT_TRUE(Sdl.GetTranslator().GetSlots().AttachToSlot(SecondPadInstance, 1));
        for (const SDL_Event& Event : Case.Sdl)
        {
            Sdl.HandleEvent(Event);
        }
        FNullInputDevice Null;
        Case.Null(Null);
        EXPECT_EQ(FrameEventsOf(Sdl), FrameEventsOf(Null)) << Case.What;
    }
}

TEST(SDLInputDeviceTest, ReservedKeysStayWithTheProgram)
{
    FSDLInputDevice Sdl;
    Sdl.SetReservedKeys({EKeys::P});
    Sdl.HandleEvent(KeyEvent(SDL_SCANCODE_P, true));
    // The repeat and the release of a reserved key are swallowed too: they neither count as
    // presses nor reach the hub.
    Sdl.HandleEvent(KeyEvent(SDL_SCANCODE_P, true, true));
    Sdl.HandleEvent(KeyEvent(SDL_SCANCODE_P, false));
    Sdl.HandleEvent(KeyEvent(SDL_SCANCODE_Z, true));
    EXPECT_EQ(Sdl.TakeReservedPresses(), TArray<FKey>{EKeys::P});
    // Taking the presses empties the list, so each press is handed out once.
    EXPECT_TRUE(Sdl.TakeReservedPresses().IsEmpty());
    FNullInputDevice Null;
    Null.PressKey(EKeys::Z, true);
    EXPECT_EQ(FrameEventsOf(Sdl), FrameEventsOf(Null));
}

TEST(SDLInputDeviceTest, APadPluggedInAgainGetsItsSlotBack)
{
    FGamepadSlots Slots;
    SDL_JoystickGUID First{};
    SDL_JoystickGUID Second{};
    // One differing byte is enough to make each pad's GUID its own.
    First.data[0] = 1;
    Second.data[0] = 2;
    EXPECT_EQ(Slots.Attach(10, First), 0);
    EXPECT_EQ(Slots.Attach(11, Second), 1);
    // Detach answers with the slot that was freed, or INDEX_NONE when the instance holds none.
    EXPECT_EQ(Slots.Detach(10), 0);
    // Another new pad does not take the slot the first one left while a free one waits.
    SDL_JoystickGUID Third{};
    Third.data[0] = 3;
    // Slot 0 is free as well, but it is kept for the pad that left it as long as an unused slot
    // remains.
    EXPECT_EQ(Slots.Attach(12, Third), 2);
    EXPECT_EQ(Slots.Attach(13, First), 0); // The first pad again, under a new instance id.
    EXPECT_EQ(Slots.Find(13), 0);
    // The old instance id stays forgotten even though the same pad is back, so late events under
    // it find no slot.
    EXPECT_EQ(Slots.Find(10), INDEX_NONE);
    EXPECT_EQ(Slots.Detach(10), INDEX_NONE);
    // Every slot taken: the eighth pad has none.
    for (SDL_JoystickID Instance = 20; Instance < 24; ++Instance)
    {
        // Slots 0 to 2 are held by instances 13, 11 and 12, so these four pads bring the total to
        // seven.
        SDL_JoystickGUID Guid{};
        Guid.data[0] = static_cast<Uint8>(Instance);
        EXPECT_NE(Slots.Attach(Instance, Guid), INDEX_NONE);
    }
    // This GUID is known, but its slot 1 is still held by instance 11. A matching GUID does not
    // push out a connected pad.
    EXPECT_EQ(Slots.Attach(30, Second), INDEX_NONE);
    // MaxPads is one past the last slot, so it is refused as an index.
    EXPECT_FALSE(Slots.AttachToSlot(31, FGamepadSlots::MaxPads));
}

TEST(SDLInputDeviceTest, EveryKeyADeviceSendsHasAnSDLForm)
{
    // These four are left out because they have no SDL form to convert to and back.
    const TArray<FKey> EngineMade{EKeys::Gamepad_LeftStick_Up, EKeys::Gamepad_LeftStick_Down,
                                  EKeys::Gamepad_LeftStick_Left, EKeys::Gamepad_LeftStick_Right};
    for (const FKey& Key : EKeys::GetAllKeys())
    {
        if (EngineMade.Contains(Key))
        {
            continue;
        }
        if (!Key.IsGamepadKey())
        {
            // Going there and back also catches two keys that share one scancode, since the way
            // back can give only one of them.
            EXPECT_EQ(SDLInputKeys::FromScancode(SDLInputKeys::ToScancode(Key)), Key) << *Key.ToString();
        }
        else if (Key.IsAxis())
        {
            EXPECT_EQ(SDLInputKeys::FromAxis(SDLInputKeys::ToAxis(Key)), Key) << *Key.ToString();
        }
        else if (SDLInputKeys::ToButton(Key) != SDL_CONTROLLER_BUTTON_INVALID)
        {
            // Buttons are tried before triggers, because a trigger has no SDL button and is marked
            // by the invalid value.
            EXPECT_EQ(SDLInputKeys::FromButton(SDLInputKeys::ToButton(Key)), Key) << *Key.ToString();
        }
        else
        {
            // SDL reports triggers as axes only, so a trigger's button key is looked up through
            // its axis.
            EXPECT_EQ(SDLInputKeys::TriggerKeyOfAxis(SDLInputKeys::AxisOfTriggerKey(Key)), Key)
                << *Key.ToString();
        }
    }
}

TEST(SDLInputDeviceTest, AxisValuesRoundTripAtTheEndsAndTheCentre)
{
    for (const SDL_GameControllerAxis Axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY})
    {
        // Raw values are whole numbers, so only the ends and the centre are asked to come back
        // exactly.
        for (const float Value : {-1.f, 0.f, 1.f})
        {
            EXPECT_EQ(SDLInputKeys::AxisValueFromRaw(Axis, SDLInputKeys::RawFromAxisValue(Axis, Value)),
                      Value);
        }
    }
    // SDL's extra negative step is still full deflection.
    EXPECT_EQ(SDLInputKeys::AxisValueFromRaw(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1.f);
    // Pins the direction of the vertical axis: the round trip above would also pass if both
    // conversions forgot to flip the sign.
    EXPECT_EQ(SDLInputKeys::AxisValueFromRaw(SDL_CONTROLLER_AXIS_LEFTY, 32767), -1.f);
}

/** A virtual game controller that SDL reports as plugged in and pulled out. */
class SDLVirtualPadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before SDL starts, so that it does not put its own handlers for interrupt and
        // terminate signals into the test process.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        {
            GTEST_SKIP() << "SDL game controllers are unavailable: " << SDL_GetError();
        }
        bStarted = true;
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp skipped the test, and a subsystem that did not start must
        // not be quit.
        if (bStarted)
        {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        }
    }

    int AttachPad()
    {
        SDL_VirtualJoystickDesc Desc;
        SDL_zero(Desc);
        // SDL checks this field and refuses a description whose version it does not know.
        Desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        Desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // The full set of axes and buttons, so that controller constants can be used directly as
        // the virtual pad's indices.
        Desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        Desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // The same ids are used at each attach, so a pad plugged in again looks like the one that
        // left and can get its slot back.
        Desc.vendor_id = 0x1234;
        Desc.product_id = 0x5678;
        Desc.name = "Test pad";
        return SDL_JoystickAttachVirtualEx(&Desc);
    }

    void Pump(FSDLInputDevice& Device)
    {
        // Values set on the virtual pad turn into events only at an update, so this has to come
        // before the queue is emptied.
        SDL_GameControllerUpdate();
        SDL_Event Event;
        while (SDL_PollEvent(&Event))
        {
            Device.HandleEvent(Event);
        }
    }

    bool bStarted = false;
};

TEST_F(SDLVirtualPadTest, APadUnpluggedMidMatchLetsGoAndPluggedInAgainPlaysAsBefore)
{
    FSDLInputDevice Device;
    const int DeviceIndex = AttachPad();
    ASSERT_GE(DeviceIndex, 0) << SDL_GetError();
    // Lets the device see the new pad and give it a slot before the test looks for one.
    Pump(Device);
    // The test opens the pad for itself in order to set its buttons and axes. SDL counts openings,
    // so closing this one later leaves any other open.
    SDL_Joystick* Joystick = SDL_JoystickOpen(DeviceIndex);
    ASSERT_NE(Joystick, nullptr) << SDL_GetError();
    const SDL_JoystickID Instance = SDL_JoystickInstanceID(Joystick);
    ASSERT_EQ(Device.GetTranslator().GetSlots().Find(Instance), 0) << "the first pad plays as pad 0";

    SDL_JoystickSetVirtualButton(Joystick, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(Joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Pump(Device);
    // SDL reports a pad's axes before its buttons.
    FNullInputDevice Held;
    Held.MoveGamepadAxis(0, EKeys::Gamepad_LeftX, 1.f);
    Held.PressGamepadButton(0, EKeys::Gamepad_FaceButton_Left, true);
    EXPECT_EQ(FrameEventsOf(Device), FrameEventsOf(Held));

    SDL_JoystickClose(Joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(DeviceIndex), 0) << SDL_GetError();
    Pump(Device);
    FNullInputDevice Released;
    // The stick centres before the button lets go, the reverse of the hand-made removal case, and
    // the comparison depends on that order.
    Released.MoveGamepadAxis(0, EKeys::Gamepad_LeftX, 0.f);
    Released.PressGamepadButton(0, EKeys::Gamepad_FaceButton_Left, false);
    EXPECT_EQ(FrameEventsOf(Device), FrameEventsOf(Released));

    const int Again = AttachPad();
    ASSERT_GE(Again, 0) << SDL_GetError();
    Pump(Device);
    SDL_Joystick* Replugged = SDL_JoystickOpen(Again);
    ASSERT_NE(Replugged, nullptr);
    // The pad comes back under a new instance id, so the old one cannot be used to look up its
    // slot.
    EXPECT_EQ(Device.GetTranslator().GetSlots().Find(SDL_JoystickInstanceID(Replugged)), 0);
    // A different button from before, so the event expected below cannot be left over from the
    // first connection.
    SDL_JoystickSetVirtualButton(Replugged, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Pump(Device);
    FNullInputDevice Back;
    Back.PressGamepadButton(0, EKeys::Gamepad_FaceButton_Bottom, true);
    EXPECT_EQ(FrameEventsOf(Device), FrameEventsOf(Back));
    SDL_JoystickClose(Replugged);
    SDL_JoystickDetachVirtual(Again);
    // Lets the device handle the removal while it still exists, and leaves no events queued.
    Pump(Device);
}
} // namespace
