// FPlayerKeyState: one player controller's view of its device: key values, virtual stick keys included.
#pragma once

#include "Engine/Input/InputCoreTypes.h"

class FPlayerKeyState
{
public:
    /** Down: a digital key pressed, an analog key away from 0. */
    bool IsDown(const FKey& Key) const;
    /** 1 or 0 for digital keys, the raw value for analog ones. */
    float GetValue(const FKey& Key) const;
    void SetValue(const FKey& Key, float Value);
    void Reset() { Values.Reset(); }
    /** Copies another state (a new controller starts from its device's). */
    void CopyFrom(const TMap<FKey, float>& Source);
    const TMap<FKey, float>& GetValues() const { return Values; }

    /** False until the controller's first input step. */
    bool bInitialized = false;

private:
    TMap<FKey, float> Values;
};
