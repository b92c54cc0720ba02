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

inline uint32 GetTypeHash(const FKey& Key)
{
    return GetTypeHash(Key.KeyName);
}

// Every key the devices know, keyboard first, by the engine's names, one key a line: the key constants, their
// definitions and EKeys::GetAllKeys all come from this list.
// clang-format off
#define KVR_KNOWN_KEYS(Key) \
    Key(Up) \
    Key(Down) \
    Key(Left) \
    Key(Right) \
    Key(SpaceBar) \
    Key(Enter) \
    Key(Escape) \
    Key(Tab) \
    Key(BackSpace) \
    Key(LeftShift) \
    Key(RightShift) \
    Key(LeftControl) \
    Key(RightControl) \
    Key(LeftAlt) \
    Key(RightAlt) \
    Key(A) \
    Key(B) \
    Key(C) \
    Key(D) \
    Key(E) \
    Key(F) \
    Key(G) \
    Key(H) \
    Key(I) \
    Key(J) \
    Key(K) \
    Key(L) \
    Key(M) \
    Key(N) \
    Key(O) \
    Key(P) \
    Key(Q) \
    Key(R) \
    Key(S) \
    Key(T) \
    Key(U) \
    Key(V) \
    Key(W) \
    Key(X) \
    Key(Y) \
    Key(Z) \
    Key(Zero) \
    Key(One) \
    Key(Two) \
    Key(Three) \
    Key(Four) \
    Key(Five) \
    Key(Six) \
    Key(Seven) \
    Key(Eight) \
    Key(Nine) \
    Key(NumPadZero) \
    Key(NumPadOne) \
    Key(NumPadTwo) \
    Key(NumPadThree) \
    Key(NumPadFour) \
    Key(NumPadFive) \
    Key(NumPadSix) \
    Key(NumPadSeven) \
    Key(NumPadEight) \
    Key(NumPadNine) \
    Key(F1) \
    Key(F2) \
    Key(F3) \
    Key(F4) \
    Key(F5) \
    Key(F6) \
    Key(F7) \
    Key(F8) \
    Key(F9) \
    Key(F10) \
    Key(F11) \
    Key(F12) \
    Key(Comma) \
    Key(Period) \
    Key(Slash) \
    Key(Semicolon) \
    Key(Apostrophe) \
    Key(LeftBracket) \
    Key(RightBracket) \
    Key(Backslash) \
    Key(Minus) \
    Key(Equals) \
    Key(Tilde) \
    Key(Gamepad_LeftX) \
    Key(Gamepad_LeftY) \
    Key(Gamepad_RightX) \
    Key(Gamepad_RightY) \
    Key(Gamepad_LeftTriggerAxis) \
    Key(Gamepad_RightTriggerAxis) \
    Key(Gamepad_LeftThumbstick) \
    Key(Gamepad_RightThumbstick) \
    Key(Gamepad_Special_Left) \
    Key(Gamepad_Special_Right) \
    Key(Gamepad_FaceButton_Bottom) \
    Key(Gamepad_FaceButton_Right) \
    Key(Gamepad_FaceButton_Left) \
    Key(Gamepad_FaceButton_Top) \
    Key(Gamepad_LeftShoulder) \
    Key(Gamepad_RightShoulder) \
    Key(Gamepad_LeftTrigger) \
    Key(Gamepad_RightTrigger) \
    Key(Gamepad_DPad_Up) \
    Key(Gamepad_DPad_Down) \
    Key(Gamepad_DPad_Right) \
    Key(Gamepad_DPad_Left) \
    Key(Gamepad_LeftStick_Up) \
    Key(Gamepad_LeftStick_Down) \
    Key(Gamepad_LeftStick_Right) \
    Key(Gamepad_LeftStick_Left)
// clang-format on

/** Every key the devices know, by the engine's names. */
struct EKeys
{
    static const FKey AnyKey;
    static const FKey Invalid;

#define KVR_DECLARE_KEY(Name) static const FKey Name;
    KVR_KNOWN_KEYS(KVR_DECLARE_KEY)
#undef KVR_DECLARE_KEY

    /** Every known key, keyboard first. */
    static const TArray<FKey>& GetAllKeys();
    /** The known key of this name, or Invalid. */
    static FKey FindKey(FName Name);
};
