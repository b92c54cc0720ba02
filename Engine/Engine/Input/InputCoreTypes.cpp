// Key names and the key structure's reflection (its text form is its name).
#include "Engine/Input/InputCoreTypes.h"

IMPLEMENT_STRUCT(FKey, "/Script/InputCore")
{
    REFLECT_PROPERTY(KeyName);
}

namespace
{
bool ImportKey(void* Data, const FString& Text)
{
    // Any text is accepted: " Up " becomes the key Up, and a misspelt name still imports as a key
    // that IsKnown rejects.
    static_cast<FKey*>(Data)->KeyName = FName(Text.TrimStartAndEnd());
    return true;
}
FString ExportKey(const void* Data)
{
    return static_cast<const FKey*>(Data)->KeyName.ToString();
}
} // namespace
REFLECT_TEXT_FORM(FKey, &ImportKey, &ExportKey)

const FKey EKeys::AnyKey("AnyKey");
const FKey EKeys::Invalid;
// The list entry Key(Up) defines EKeys::Up named "Up", so constant and key name cannot drift
// apart.
#define KVR_DEFINE_KEY(Name) const FKey EKeys::Name(#Name);
KVR_KNOWN_KEYS(KVR_DEFINE_KEY)
#undef KVR_DEFINE_KEY

const TArray<FKey>& EKeys::GetAllKeys()
{
    // Built on first use: the key constants above are initialised by then.
#define KVR_LIST_KEY(Name) Name,
    static const TArray<FKey> All{KVR_KNOWN_KEYS(KVR_LIST_KEY)};
#undef KVR_LIST_KEY
    return All;
}

// Scans the whole list by name, so the cost grows with its length.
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

bool FKey::IsKnown() const
{
    // AnyKey is not in the key list, so FindKey gives Invalid for it and it needs its own test.
    return EKeys::FindKey(KeyName).IsValid() || *this == EKeys::AnyKey;
}

bool FKey::IsGamepadKey() const
{
    // Goes by the prefix alone, so axes, stick directions and even unlisted "Gamepad_" names
    // count.
    return KeyName.ToString().StartsWith("Gamepad_");
}

bool FKey::IsAxis() const
{
    // Gamepad_LeftTrigger is a different key from Gamepad_LeftTriggerAxis and gives false.
    return *this == EKeys::Gamepad_LeftX || *this == EKeys::Gamepad_LeftY || *this == EKeys::Gamepad_RightX ||
           *this == EKeys::Gamepad_RightY || *this == EKeys::Gamepad_LeftTriggerAxis ||
           *this == EKeys::Gamepad_RightTriggerAxis;
}
