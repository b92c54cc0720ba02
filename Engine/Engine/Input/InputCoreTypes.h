// FKey: a keyboard key, gamepad button or axis, by the engine's key name; EKeys lists the known ones.
#pragma once

#include "CoreUObject/CoreUObject.h"

struct FKey
{
    USTRUCT_BODY(FKey)

    FKey() = default;
    FKey(FName InName) : KeyName(InName) {}
    FKey(const TCHAR* InName) : KeyName(InName) {}

    /** A key with a name; EKeys::Invalid has none. */
    bool IsValid() const { return !KeyName.IsNone(); }
    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }
    /** Known to EKeys (any name makes a key, but only known keys come from devices). */
    bool IsKnown() const;
    bool IsGamepadKey() const;
    /** An analog axis such as Gamepad_LeftX. */
    bool IsAxis() const;

    bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
    bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }

    FName KeyName;
};

inline uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

/** Every key the devices know, by the engine's names. */
struct EKeys
{
    static const FKey AnyKey;
    static const FKey Invalid;

    static const FKey Up;
    static const FKey Down;
    static const FKey Left;
    static const FKey Right;
    static const FKey SpaceBar;
    static const FKey Enter;
    static const FKey Escape;
    static const FKey Tab;
    static const FKey BackSpace;
    static const FKey LeftShift;
    static const FKey RightShift;
    static const FKey LeftControl;
    static const FKey RightControl;
    static const FKey LeftAlt;
    static const FKey RightAlt;
    static const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
    static const FKey Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine;
    static const FKey NumPadZero, NumPadOne, NumPadTwo, NumPadThree, NumPadFour, NumPadFive, NumPadSix,
        NumPadSeven, NumPadEight, NumPadNine;
    static const FKey F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12;
    static const FKey Comma, Period, Slash, Semicolon, Apostrophe, LeftBracket, RightBracket, Backslash, Minus,
        Equals, Tilde;

    static const FKey Gamepad_LeftX;
    static const FKey Gamepad_LeftY;
    static const FKey Gamepad_RightX;
    static const FKey Gamepad_RightY;
    static const FKey Gamepad_LeftTriggerAxis;
    static const FKey Gamepad_RightTriggerAxis;
    static const FKey Gamepad_LeftThumbstick;
    static const FKey Gamepad_RightThumbstick;
    static const FKey Gamepad_Special_Left;
    static const FKey Gamepad_Special_Right;
    static const FKey Gamepad_FaceButton_Bottom;
    static const FKey Gamepad_FaceButton_Right;
    static const FKey Gamepad_FaceButton_Left;
    static const FKey Gamepad_FaceButton_Top;
    static const FKey Gamepad_LeftShoulder;
    static const FKey Gamepad_RightShoulder;
    static const FKey Gamepad_LeftTrigger;
    static const FKey Gamepad_RightTrigger;
    static const FKey Gamepad_DPad_Up;
    static const FKey Gamepad_DPad_Down;
    static const FKey Gamepad_DPad_Right;
    static const FKey Gamepad_DPad_Left;
    /** Virtual keys, down while the left stick is past the input dead zone in their direction. */
    static const FKey Gamepad_LeftStick_Up;
    static const FKey Gamepad_LeftStick_Down;
    static const FKey Gamepad_LeftStick_Right;
    static const FKey Gamepad_LeftStick_Left;

    /** Every known key, keyboard first. */
    static const TArray<FKey>& GetAllKeys();
    /** The known key of this name, or Invalid. */
    static FKey FindKey(FName Name);
};
