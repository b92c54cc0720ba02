// Key names and the key structure's reflection (its text form is its name).
#include "Engine/Input/InputCoreTypes.h"

// Defines the key constants and answers questions about a key purely from its name. A key's text
// form is that name, and import accepts names that no constant has. GetAllKeys gathers the
// constants into one list, FindKey searches it, and IsKnown builds on FindKey. A new key therefore
// needs both its definition and an entry in the list, and an analog one also a place in IsAxis.
IMPLEMENT_STRUCT(FKey, "/Script/InputCore") { REFLECT_PROPERTY(KeyName); }

namespace
{
// Import cannot fail: surrounding spaces are trimmed and the rest becomes the name, so " SpaceBar
// " gives SpaceBar. An unknown name is kept as it is, and a caller that cares must ask IsKnown.
bool ImportKey(void* Data, const FString& Text)
{
    static_cast<FKey*>(Data)->KeyName = FName(Text.TrimStartAndEnd());
    return true;
}
FString ExportKey(const void* Data) { return static_cast<const FKey*>(Data)->KeyName.ToString(); }
} // namespace
// Lets a key be read and written as plain text, its name, through the two functions above.
REFLECT_TEXT_FORM(FKey, &ImportKey, &ExportKey)

#define KVR_DEFINE_KEY(Name) const FKey EKeys::Name(#Name);
const FKey EKeys::AnyKey("AnyKey");
// Default-constructed, without a name given. FindKey returns it for "not found", and IsKnown
// detects that through IsValid.
const FKey EKeys::Invalid;
// The macro makes the key's name from the constant's identifier, so the two cannot drift apart: Up
// expands to const FKey EKeys::Up("Up"). Renaming a constant therefore also changes the name that
// content must use.
KVR_DEFINE_KEY(Up)
KVR_DEFINE_KEY(Down)
KVR_DEFINE_KEY(Left)
KVR_DEFINE_KEY(Right)
KVR_DEFINE_KEY(SpaceBar)
KVR_DEFINE_KEY(Enter)
KVR_DEFINE_KEY(Escape)
KVR_DEFINE_KEY(Tab)
KVR_DEFINE_KEY(BackSpace)
KVR_DEFINE_KEY(LeftShift)
KVR_DEFINE_KEY(RightShift)
KVR_DEFINE_KEY(LeftControl)
KVR_DEFINE_KEY(RightControl)
KVR_DEFINE_KEY(LeftAlt)
KVR_DEFINE_KEY(RightAlt)
KVR_DEFINE_KEY(A) KVR_DEFINE_KEY(B) KVR_DEFINE_KEY(C) KVR_DEFINE_KEY(D) KVR_DEFINE_KEY(E) KVR_DEFINE_KEY(F)
KVR_DEFINE_KEY(G) KVR_DEFINE_KEY(H) KVR_DEFINE_KEY(I) KVR_DEFINE_KEY(J) KVR_DEFINE_KEY(K) KVR_DEFINE_KEY(L)
KVR_DEFINE_KEY(M) KVR_DEFINE_KEY(N) KVR_DEFINE_KEY(O) KVR_DEFINE_KEY(P) KVR_DEFINE_KEY(Q) KVR_DEFINE_KEY(R)
KVR_DEFINE_KEY(S) KVR_DEFINE_KEY(T) KVR_DEFINE_KEY(U) KVR_DEFINE_KEY(V) KVR_DEFINE_KEY(W) KVR_DEFINE_KEY(X)
KVR_DEFINE_KEY(Y) KVR_DEFINE_KEY(Z)
KVR_DEFINE_KEY(Zero) KVR_DEFINE_KEY(One) KVR_DEFINE_KEY(Two) KVR_DEFINE_KEY(Three) KVR_DEFINE_KEY(Four)
KVR_DEFINE_KEY(Five) KVR_DEFINE_KEY(Six) KVR_DEFINE_KEY(Seven) KVR_DEFINE_KEY(Eight) KVR_DEFINE_KEY(Nine)
KVR_DEFINE_KEY(NumPadZero) KVR_DEFINE_KEY(NumPadOne) KVR_DEFINE_KEY(NumPadTwo) KVR_DEFINE_KEY(NumPadThree)
KVR_DEFINE_KEY(NumPadFour) KVR_DEFINE_KEY(NumPadFive) KVR_DEFINE_KEY(NumPadSix) KVR_DEFINE_KEY(NumPadSeven)
KVR_DEFINE_KEY(NumPadEight) KVR_DEFINE_KEY(NumPadNine)
KVR_DEFINE_KEY(F1) KVR_DEFINE_KEY(F2) KVR_DEFINE_KEY(F3) KVR_DEFINE_KEY(F4) KVR_DEFINE_KEY(F5) KVR_DEFINE_KEY(F6)
KVR_DEFINE_KEY(F7) KVR_DEFINE_KEY(F8) KVR_DEFINE_KEY(F9) KVR_DEFINE_KEY(F10) KVR_DEFINE_KEY(F11) KVR_DEFINE_KEY(F12)
KVR_DEFINE_KEY(Comma) KVR_DEFINE_KEY(Period) KVR_DEFINE_KEY(Slash) KVR_DEFINE_KEY(Semicolon)
KVR_DEFINE_KEY(Apostrophe) KVR_DEFINE_KEY(LeftBracket) KVR_DEFINE_KEY(RightBracket) KVR_DEFINE_KEY(Backslash)
KVR_DEFINE_KEY(Minus) KVR_DEFINE_KEY(Equals) KVR_DEFINE_KEY(Tilde)
KVR_DEFINE_KEY(Gamepad_LeftX)
KVR_DEFINE_KEY(Gamepad_LeftY)
KVR_DEFINE_KEY(Gamepad_RightX)
KVR_DEFINE_KEY(Gamepad_RightY)
KVR_DEFINE_KEY(Gamepad_LeftTriggerAxis)
KVR_DEFINE_KEY(Gamepad_RightTriggerAxis)
KVR_DEFINE_KEY(Gamepad_LeftThumbstick)
KVR_DEFINE_KEY(Gamepad_RightThumbstick)
KVR_DEFINE_KEY(Gamepad_Special_Left)
KVR_DEFINE_KEY(Gamepad_Special_Right)
KVR_DEFINE_KEY(Gamepad_FaceButton_Bottom)
KVR_DEFINE_KEY(Gamepad_FaceButton_Right)
KVR_DEFINE_KEY(Gamepad_FaceButton_Left)
KVR_DEFINE_KEY(Gamepad_FaceButton_Top)
KVR_DEFINE_KEY(Gamepad_LeftShoulder)
KVR_DEFINE_KEY(Gamepad_RightShoulder)
KVR_DEFINE_KEY(Gamepad_LeftTrigger)
KVR_DEFINE_KEY(Gamepad_RightTrigger)
KVR_DEFINE_KEY(Gamepad_DPad_Up)
KVR_DEFINE_KEY(Gamepad_DPad_Down)
KVR_DEFINE_KEY(Gamepad_DPad_Right)
KVR_DEFINE_KEY(Gamepad_DPad_Left)
KVR_DEFINE_KEY(Gamepad_LeftStick_Up)
KVR_DEFINE_KEY(Gamepad_LeftStick_Down)
KVR_DEFINE_KEY(Gamepad_LeftStick_Right)
KVR_DEFINE_KEY(Gamepad_LeftStick_Left)
#undef KVR_DEFINE_KEY

const TArray<FKey>& EKeys::GetAllKeys()
{
    // Built on first use: the key constants above are initialised by then.
    static const TArray<FKey> All{
        Up, Down, Left, Right, SpaceBar, Enter, Escape, Tab, BackSpace, LeftShift, RightShift, LeftControl,
        RightControl, LeftAlt, RightAlt, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y,
        Z, Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine, NumPadZero, NumPadOne, NumPadTwo,
        NumPadThree, NumPadFour, NumPadFive, NumPadSix, NumPadSeven, NumPadEight, NumPadNine, F1, F2, F3, F4, F5,
        F6, F7, F8, F9, F10, F11, F12, Comma, Period, Slash, Semicolon, Apostrophe, LeftBracket, RightBracket,
        Backslash, Minus, Equals, Tilde, Gamepad_LeftX, Gamepad_LeftY, Gamepad_RightX, Gamepad_RightY,
        Gamepad_LeftTriggerAxis, Gamepad_RightTriggerAxis, Gamepad_LeftThumbstick, Gamepad_RightThumbstick,
        Gamepad_Special_Left, Gamepad_Special_Right, Gamepad_FaceButton_Bottom, Gamepad_FaceButton_Right,
        Gamepad_FaceButton_Left, Gamepad_FaceButton_Top, Gamepad_LeftShoulder, Gamepad_RightShoulder,
        Gamepad_LeftTrigger, Gamepad_RightTrigger, Gamepad_DPad_Up, Gamepad_DPad_Down, Gamepad_DPad_Right,
        Gamepad_DPad_Left, Gamepad_LeftStick_Up, Gamepad_LeftStick_Down, Gamepad_LeftStick_Right,
        Gamepad_LeftStick_Left};
    // The list holds copies of the constants taken on the first call, so that call must come after
    // this file's constants are initialised. AnyKey and Invalid are not in the list, so a walk
    // over it meets only specific keys.
    return All;
}

// A linear search by name that returns a copy of the key. Looking up "AnyKey" gives Invalid,
// because the list leaves it out.
FKey EKeys::FindKey(FName Name)
{
    for (const FKey& Key : GetAllKeys())
    {
        if (Key.KeyName == Name)
        {
            return Key;
        }
    }
    return Invalid;
}

// AnyKey needs its own test because FindKey cannot find it, yet it is a proper key for a binding
// chord.
bool FKey::IsKnown() const { return EKeys::FindKey(KeyName).IsValid() || *this == EKeys::AnyKey; }

// Tests only the prefix of the name, not whether the key exists: a made-up "Gamepad_Foo" counts as
// a gamepad key although IsKnown is false for it.
bool FKey::IsGamepadKey() const { return KeyName.ToString().StartsWith("Gamepad_"); }

// True for the four stick axes and the two trigger axes, which are listed by hand. The similarly
// named Gamepad_LeftTrigger and Gamepad_LeftStick_Up are separate keys and give false, while
// Gamepad_LeftTriggerAxis gives true.
bool FKey::IsAxis() const
{
    return *this == EKeys::Gamepad_LeftX || *this == EKeys::Gamepad_LeftY || *this == EKeys::Gamepad_RightX ||
           *this == EKeys::Gamepad_RightY || *this == EKeys::Gamepad_LeftTriggerAxis ||
           *this == EKeys::Gamepad_RightTriggerAxis;
}
