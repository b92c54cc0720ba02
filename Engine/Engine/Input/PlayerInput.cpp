// FPlayerKeyState: key values of one controller.
#include "Engine/Input/PlayerInput.h"

bool FPlayerKeyState::IsDown(const FKey& Key) const
{
    const float* Value = Values.Find(Key);
    return Value && *Value != 0.f;
}

float FPlayerKeyState::GetValue(const FKey& Key) const
{
    const float* Value = Values.Find(Key);
    return Value ? *Value : 0.f;
}

void FPlayerKeyState::SetValue(const FKey& Key, float Value)
{
    // Keys keep their slot at rest, so a held-and-released key never allocates again.
    Values.FindOrAdd(Key) = Value;
}

void FPlayerKeyState::CopyFrom(const TMap<FKey, float>& Source)
{
    for (const auto& Pair : Source)
    {
        SetValue(Pair.Key, Pair.Value);
    }
}
