// AWorldSettings: one per world, with the stage's values; holds the global time dilation.
#pragma once

#include "Engine/GameFramework/Info.h"

class AWorldSettings : public AInfo
{
    UCLASS_BODY(AWorldSettings, AInfo)

    static constexpr float MinGlobalTimeDilation = 0.0001f;
    static constexpr float MaxGlobalTimeDilation = 20.f;

    /** Scales world time, every tick delta and every timer. */
    float TimeDilation = 1.f;

    /** Sets TimeDilation clamped to [MinGlobalTimeDilation, MaxGlobalTimeDilation]; returns the value kept.
     */
    float SetTimeDilation(float NewTimeDilation);
    /** TimeDilation clamped to the allowed range (content may have written any value). */
    float GetEffectiveTimeDilation() const;
};
