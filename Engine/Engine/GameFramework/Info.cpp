// AInfo and AWorldSettings.
#include "Engine/GameFramework/Info.h"

#include "Engine/GameFramework/WorldSettings.h"

// Registers both classes and keeps time dilation within its global limits, on setting and on
// reading.
IMPLEMENT_CLASS(AInfo, "/Script/Engine") {}

IMPLEMENT_CLASS(AWorldSettings, "/Script/Engine")
{
    REFLECT_PROPERTY(TimeDilation);
}

float AWorldSettings::SetTimeDilation(float NewTimeDilation)
{
    TimeDilation = FMath::Clamp(NewTimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
    return TimeDilation;
}

float AWorldSettings::GetEffectiveTimeDilation() const
{
    // Clamped again because the property is reflected and can change without the setter.
    return FMath::Clamp(TimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
}
