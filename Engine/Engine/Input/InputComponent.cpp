// UInputComponent: storage of key and axis bindings, with removals deferred while the input step walks them.
#include "Engine/Input/InputComponent.h"

// Stores key and axis bindings and removes them in two steps. Clearing only marks bindings;
// Compact erases them, at once when no dispatch is running, otherwise when the outermost
// EndDispatch brings the depth back to 0.
IMPLEMENT_CLASS(UInputComponent, "/Script/Engine") {}

FInputKeyBinding& UInputComponent::AddKeyBinding(const FInputChord& Chord, EInputEvent KeyEvent,
                                                 UObject* Object)
{
    TUniquePtr<FInputKeyBinding> Binding = MakeUnique<FInputKeyBinding>();
    Binding->Chord = Chord;
    Binding->KeyEvent = KeyEvent;
    Binding->Object = Object;
    // A weak pointer that is null cannot tell "never had an object" from "object gone". IsBound
    // needs the difference: a lambda binding stays bound, one whose object died does not.
    Binding->bHasObject = Object != nullptr;
    KeyBindings.Add(std::move(Binding));
    // The binding has its own heap storage, so this reference survives growth of the array, until
    // Compact erases the binding.
    return *KeyBindings.Last();
}

FInputAxisBinding& UInputComponent::AddAxisBinding(FName AxisName, UObject* Object)
{
    TUniquePtr<FInputAxisBinding> Binding = MakeUnique<FInputAxisBinding>();
    Binding->AxisName = AxisName;
    Binding->Object = Object;
    Binding->bHasObject = Object != nullptr;
    AxisBindings.Add(std::move(Binding));
    return *AxisBindings.Last();
}

float UInputComponent::GetAxisValue(FName AxisName) const
{
    for (const TUniquePtr<FInputAxisBinding>& Binding : AxisBindings)
    {
        // Marked bindings can linger until dispatch ends, so they are skipped; the first live
        // match wins.
        if (!Binding->bRemoved && Binding->AxisName == AxisName)
        {
            return Binding->AxisValue;
        }
    }
    return 0.f;
}

void UInputComponent::ClearKeyBindings()
{
    // Marking instead of erasing keeps a handler alive when it clears the bindings while running.
    for (TUniquePtr<FInputKeyBinding>& Binding : KeyBindings)
    {
        Binding->bRemoved = true;
    }
    bNeedsCompact = true;
    if (DispatchDepth == 0)
    {
        Compact();
    }
}

void UInputComponent::ClearAxisBindings()
{
    for (TUniquePtr<FInputAxisBinding>& Binding : AxisBindings)
    {
        Binding->bRemoved = true;
    }
    bNeedsCompact = true;
    if (DispatchDepth == 0)
    {
        Compact();
    }
}

void UInputComponent::EndDispatch()
{
    // With nested dispatches at depth 2, the first call only lowers it to 1 and the second
    // compacts.
    if (--DispatchDepth == 0 && bNeedsCompact)
    {
        Compact();
    }
}

void UInputComponent::Compact()
{
    // One flag serves both lists, so both are swept.
    KeyBindings.RemoveAll([](const TUniquePtr<FInputKeyBinding>& Binding) { return Binding->bRemoved; });
    AxisBindings.RemoveAll([](const TUniquePtr<FInputAxisBinding>& Binding) { return Binding->bRemoved; });
    bNeedsCompact = false;
}
