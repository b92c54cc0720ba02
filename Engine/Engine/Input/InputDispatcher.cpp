// The input step: routing by controller id, key bindings per event, virtual stick keys, axis bindings.
#include "Engine/Input/InputDispatcher.h"

#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/Input/InputDevices.h"
#include "Engine/Input/InputSettings.h"
#include "Engine/World/World.h"

namespace
{
/** Keeps the input component's bindings in place while handlers run. */
struct FDispatchScope
{
    // Turns the hub's frame events into handler calls on the player controllers of a world.
    // ProcessInput opens the hub's frame, prepares each controller's key state and takes a
    // snapshot of the controllers, then dispatches to them one by one. Key and stick events change
    // the key state first and then run the key bindings; axis bindings run once at the end from
    // the resulting state. Handlers can destroy the controller, so the bool methods return false
    // to stop the work on it, and an FDispatchScope surrounds each walk over bindings.
    explicit FDispatchScope(UInputComponent* InComponent) : Component(InComponent)
    {
        if (Component)
        {
            Component->BeginDispatch();
        }
    }
    ~FDispatchScope()
    {
        if (Component)
        {
            Component->EndDispatch();
        }
    }
    UInputComponent* Component;
};

int32 GetControllerId(const APlayerController& Controller)
{
    const ULocalPlayer* Player = Controller.GetLocalPlayer();
    // INDEX_NONE is not an id that InputDeviceIds gives out, so a controller without a local
    // player matches no device.
    return Player ? Player->GetControllerId() : INDEX_NONE;
}

bool ModifiersMatch(const FInputChord& Chord, const FPlayerKeyState& State)
{
    auto Either = [&State](const FKey& A, const FKey& B) { return State.IsDown(A) || State.IsDown(B); };
    // Only modifiers the chord asks for are checked: a plain chord still matches while Shift is
    // held. A chord with bCmd never matches.
    return (!Chord.bShift || Either(EKeys::LeftShift, EKeys::RightShift)) &&
           (!Chord.bCtrl || Either(EKeys::LeftControl, EKeys::RightControl)) &&
           (!Chord.bAlt || Either(EKeys::LeftAlt, EKeys::RightAlt)) && !Chord.bCmd;
}
} // namespace

void FInputDispatcher::ProcessInput(UWorld& World)
{
    FInputDeviceHub& Hub = FInputDeviceHub::Get();
    Hub.BeginFrame();
    ControllerSnapshot.Reset();
    for (AController* Controller : World.GetControllers())
    {
        APlayerController* Player = Cast<APlayerController>(Controller);
        // A controller skipped for want of a local player stays uninitialized, so it copies the
        // device state in the first step where it has one.
        if (!IsValid(Player) || !Player->GetLocalPlayer())
        {
            continue;
        }
        FPlayerKeyState& State = Player->GetKeyState();
        if (!State.bInitialized)
        {
            // A new controller takes the keys already down as they are: no events for them.
            if (const TMap<FKey, float>* Device = Hub.GetDeviceState(GetControllerId(*Player)))
            {
                State.CopyFrom(*Device);
            }
            State.bInitialized = true;
        }
        // Handlers may create or destroy controllers, so dispatch walks this weak list and not the
        // world's own. A controller created by a handler waits for the next step.
        ControllerSnapshot.Add(Player);
    }
    // Must follow the loop above. Otherwise a new controller would copy a key pressed in this very
    // frame as already down, and DispatchToController would drop its press as a repeat.
    Hub.ApplyFrameEvents();
    for (const TWeakObjectPtr<APlayerController>& Weak : ControllerSnapshot)
    {
        if (APlayerController* Player = Weak.Get())
        {
            DispatchToController(*Player);
        }
    }
    ControllerSnapshot.Reset();
}

void FInputDispatcher::DispatchToController(APlayerController& Controller)
{
    TWeakObjectPtr<APlayerController> Alive(&Controller);
    // A handler that injects events adds to the hub's pending list, so this one does not grow
    // during the walk.
    const TArray<FInputDeviceEvent>& Events = FInputDeviceHub::Get().GetFrameEvents();
    FPlayerKeyState& State = Controller.GetKeyState();
    for (int32 Index = 0; Index < Events.Num(); ++Index)
    {
        const FInputDeviceEvent& Event = Events[Index];
        // The id is read per event: a handler may have handed this player another one.
        if (!Alive.IsValid() || GetControllerId(Controller) != Event.ControllerId)
        {
            if (!Alive.IsValid())
            {
                return;
            }
            continue;
        }
        if (Event.Type == FInputDeviceEvent::EType::Axis)
        {
            if (!ApplyAxisEvent(Controller, Event))
            {
                return;
            }
            continue;
        }
        const bool bPressed = Event.Type == FInputDeviceEvent::EType::Pressed;
        // This also drops the release of a key that this state never had down.
        if (State.IsDown(Event.Key) == bPressed)
        {
            continue; // A repeat of the state the key already has.
        }
        State.SetValue(Event.Key, bPressed ? 1.f : 0.f);
        if (!RunKeyBindings(Controller, Event.Key, bPressed))
        {
            return;
        }
    }
    if (Alive.IsValid())
    {
        // Runs even when the frame brought no events, so held keys keep feeding their axes. A key
        // pressed and released within one frame fires both key events but adds 0 here.
        RunAxisBindings(Controller);
    }
}

bool FInputDispatcher::RunKeyBindings(APlayerController& Controller, const FKey& Key, bool bPressed)
{
    TWeakObjectPtr<APlayerController> Alive(&Controller);
    UInputComponent* Input = Controller.InputComponent.Get();
    if (!Input)
    {
        return true;
    }
    FDispatchScope Scope(Input);
    const EInputEvent Wanted = bPressed ? IE_Pressed : IE_Released;
    // Counted before any handler runs, so bindings appended by a handler wait for a later event.
    const int32 Count = Input->GetNumKeyBindings();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FInputKeyBinding& Binding = Input->GetKeyBinding(Index);
        const bool bKeyMatches = Binding.Chord.Key == Key || Binding.Chord.Key == EKeys::AnyKey;
        // An unbound binding is passed over before its bConsumeInput is looked at, so it cannot
        // block the bindings after it.
        if (Binding.bRemoved || !bKeyMatches || Binding.KeyEvent != Wanted ||
            !ModifiersMatch(Binding.Chord, Controller.GetKeyState()) || !Binding.IsBound())
        {
            continue;
        }
        // The handler gets the key of the event, which for an AnyKey binding tells it what was
        // really pressed.
        Binding.Execute(Key);
        if (!Alive.IsValid())
        {
            return false;
        }
        // Consuming stops the later bindings of this component for this event only; the key state
        // is already updated and axis bindings still see the key.
        if (Binding.bConsumeInput)
        {
            break;
        }
    }
    return true;
}

// Stores the raw value and, for the left stick, derives the virtual keys from it. With a dead zone
// of 0.25, LeftX at 0.6 puts Right down and leaves Left up; exactly 0.25 presses neither. Returns
// false once a handler has destroyed the controller.
bool FInputDispatcher::ApplyAxisEvent(APlayerController& Controller, const FInputDeviceEvent& Event)
{
    Controller.GetKeyState().SetValue(Event.Key, Event.Value);
    const float DeadZone = UInputSettings::Get()->GetDeadZone(Event.Key);
    if (Event.Key == EKeys::Gamepad_LeftX)
    {
        // The && keeps the second key from touching a controller that the first key's handler
        // destroyed. A jump from 0.6 to -0.6 releases Right, then presses Left.
        return UpdateStickKey(Controller, EKeys::Gamepad_LeftStick_Right, Event.Value > DeadZone) &&
               UpdateStickKey(Controller, EKeys::Gamepad_LeftStick_Left, Event.Value < -DeadZone);
    }
    if (Event.Key == EKeys::Gamepad_LeftY)
    {
        return UpdateStickKey(Controller, EKeys::Gamepad_LeftStick_Up, Event.Value > DeadZone) &&
               UpdateStickKey(Controller, EKeys::Gamepad_LeftStick_Down, Event.Value < -DeadZone);
    }
    return true;
}

// Turns a level into single events: stick values 0.3 and then 0.6 give one press, since the second
// finds the key already down.
bool FInputDispatcher::UpdateStickKey(APlayerController& Controller, const FKey& StickKey, bool bDown)
{
    FPlayerKeyState& State = Controller.GetKeyState();
    if (State.IsDown(StickKey) == bDown)
    {
        return true;
    }
    State.SetValue(StickKey, bDown ? 1.f : 0.f);
    return RunKeyBindings(Controller, StickKey, bDown);
}

void FInputDispatcher::RunAxisBindings(APlayerController& Controller)
{
    TWeakObjectPtr<APlayerController> Alive(&Controller);
    UInputComponent* Input = Controller.InputComponent.Get();
    if (!Input)
    {
        return;
    }
    FDispatchScope Scope(Input);
    const UInputSettings* Settings = UInputSettings::Get();
    const FPlayerKeyState& State = Controller.GetKeyState();
    const int32 Count = Input->GetNumAxisBindings();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FInputAxisBinding& Binding = Input->GetAxisBinding(Index);
        if (Binding.bRemoved || !Binding.IsBound())
        {
            continue;
        }
        // An axis without mappings stays at 0, and its handler is still called.
        float Value = 0.f;
        for (const FInputAxisKeyMapping& Mapping : Settings->GetAxisMappings(Binding.AxisName))
        {
            float KeyValue = State.GetValue(Mapping.Key);
            if (Mapping.Key.IsAxis())
            {
                // Past the dead zone the value is used as it is, not rescaled: with 0.25, 0.2
                // gives 0 and 0.3 gives 0.3.
                KeyValue = FMath::Abs(KeyValue) > Mapping.DeadZone ? KeyValue : 0.f;
            }
            // The sum is not clamped: a held key and a stick at 0.5, both with scale 1, give 1.5,
            // while two held keys with scales 1 and -1 cancel to 0.
            Value += KeyValue * Mapping.Scale;
        }
        // Stored before the call, so a handler that reads AxisValue finds this step's value.
        Binding.AxisValue = Value;
        Binding.Handler(Value);
        if (!Alive.IsValid())
        {
            return;
        }
    }
}
