// UInputComponent: key and axis bindings of a player controller, run by the frame's input step.
#pragma once

#include "Engine/Components/ActorComponent.h"
#include "Engine/Input/InputCoreTypes.h"

/** The kind of key event a binding answers. */
enum EInputEvent : uint8
{
    IE_Pressed = 0,
    IE_Released = 1,
    IE_Repeat = 2,
    IE_DoubleClick = 3,
    IE_Axis = 4,
    IE_MAX = 5,
};

/** A key with optional modifiers; EKeys::AnyKey matches every key. */
struct FInputChord
{
    FKey Key;
    bool bShift = false;
    bool bCtrl = false;
    bool bAlt = false;
    bool bCmd = false;

    FInputChord() = default;
    FInputChord(const FKey& InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false,
                bool bInCmd = false)
        : Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
    {
    }
};

/** Calls a handler with the actual key; the bound object is held weakly. */
struct FInputKeyBinding
{
    FInputChord Chord;
    EInputEvent KeyEvent = IE_Pressed;
    /** True: a matching event stops here; false lets it go on to later bindings. */
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;

    bool IsBound() const { return Handler && (!bHasObject || Object.IsValid()); }
    void Execute(const FKey& Key) const { Handler(Key); }

    FWeakObjectPtr Object;
    bool bHasObject = false;
    TFunction<void(FKey)> Handler;
    bool bRemoved = false;
};

/** Receives the axis value every frame (0 at rest). */
struct FInputAxisBinding
{
    FName AxisName;
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
    /** The value given in the last input step. */
    float AxisValue = 0.f;

    bool IsBound() const { return Handler && (!bHasObject || Object.IsValid()); }

    FWeakObjectPtr Object;
    bool bHasObject = false;
    TFunction<void(float)> Handler;
    bool bRemoved = false;
};

class UInputComponent : public UActorComponent
{
    UCLASS_BODY(UInputComponent, UActorComponent)

    template <typename C>
    FInputKeyBinding& BindKey(const FInputChord& Chord, EInputEvent KeyEvent, C* Object,
                              void (C::*Handler)(FKey))
    {
        FInputKeyBinding& Binding = AddKeyBinding(Chord, KeyEvent, Object);
        Binding.Handler = [Object, Handler](FKey Key) { (Object->*Handler)(Key); };
        return Binding;
    }
    template <typename C>
    FInputKeyBinding& BindKey(const FInputChord& Chord, EInputEvent KeyEvent, C* Object, void (C::*Handler)())
    {
        FInputKeyBinding& Binding = AddKeyBinding(Chord, KeyEvent, Object);
        Binding.Handler = [Object, Handler](FKey) { (Object->*Handler)(); };
        return Binding;
    }
    template <typename C>
    FInputKeyBinding& BindKey(const FKey& Key, EInputEvent KeyEvent, C* Object, void (C::*Handler)(FKey))
    {
        return BindKey(FInputChord(Key), KeyEvent, Object, Handler);
    }
    /** A binding to a lambda (no object). */
    template <typename F>
    FInputKeyBinding& BindKeyLambda(const FInputChord& Chord, EInputEvent KeyEvent, F&& Functor)
    {
        FInputKeyBinding& Binding = AddKeyBinding(Chord, KeyEvent, nullptr);
        Binding.Handler = std::forward<F>(Functor);
        return Binding;
    }
    template <typename C>
    FInputAxisBinding& BindAxis(FName AxisName, C* Object, void (C::*Handler)(float))
    {
        FInputAxisBinding& Binding = AddAxisBinding(AxisName, Object);
        Binding.Handler = [Object, Handler](float Value) { (Object->*Handler)(Value); };
        return Binding;
    }
    template <typename F>
    FInputAxisBinding& BindAxisLambda(FName AxisName, F&& Functor)
    {
        FInputAxisBinding& Binding = AddAxisBinding(AxisName, nullptr);
        Binding.Handler = std::forward<F>(Functor);
        return Binding;
    }

    int32 GetNumKeyBindings() const { return KeyBindings.Num(); }
    FInputKeyBinding& GetKeyBinding(int32 Index) { return *KeyBindings[Index]; }
    int32 GetNumAxisBindings() const { return AxisBindings.Num(); }
    FInputAxisBinding& GetAxisBinding(int32 Index) { return *AxisBindings[Index]; }
    /** The value the named axis had in the last input step (0 when unbound). */
    float GetAxisValue(FName AxisName) const;
    void ClearKeyBindings();
    void ClearAxisBindings();

    /** Held by the input step while it walks the bindings, so that removals wait. */
    void BeginDispatch() { ++DispatchDepth; }
    void EndDispatch();

private:
    FInputKeyBinding& AddKeyBinding(const FInputChord& Chord, EInputEvent KeyEvent, UObject* Object);
    FInputAxisBinding& AddAxisBinding(FName AxisName, UObject* Object);
    void Compact();

    // Bindings live in their own storage so that one added by a running handler moves none of the others.
    TArray<TUniquePtr<FInputKeyBinding>> KeyBindings;
    TArray<TUniquePtr<FInputAxisBinding>> AxisBindings;
    int32 DispatchDepth = 0;
    bool bNeedsCompact = false;
};
