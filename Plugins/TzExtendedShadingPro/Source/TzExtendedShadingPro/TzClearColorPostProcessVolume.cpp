// The clear-colour volume: reflection and defaults.
#include "TzExtendedShadingPro/TzClearColorPostProcessVolume.h"

// Registers the volume class and sets its defaults: it is unbound, and three post-process effects
// are overridden to zero.
IMPLEMENT_CLASS(ATzClearColorPostProcessVolume, "/Script/TzExtendedShadingPro")
{
    Builder.SetConfig("Engine");
}

ATzClearColorPostProcessVolume::ATzClearColorPostProcessVolume()
{
    bUnbound = true;
    // Every value is paired with its override flag, because a volume contributes only the settings
    // whose flag is set.
    Settings.bOverride_ToneCurveAmount = true;
    Settings.ToneCurveAmount = 0.f;
    Settings.bOverride_BloomIntensity = true;
    Settings.BloomIntensity = 0.f;
    Settings.bOverride_VignetteIntensity = true;
    Settings.VignetteIntensity = 0.f;
}

ATzClearColorPostProcessVolume::~ATzClearColorPostProcessVolume() = default;
