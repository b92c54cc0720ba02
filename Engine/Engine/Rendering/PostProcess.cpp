// Post-process settings and volumes: reflection and defaults.
#include "Engine/Rendering/PostProcessVolume.h"

IMPLEMENT_STRUCT(FPostProcessSettings, "/Script/Engine")
{
    REFLECT_PROPERTY(bOverride_ToneCurveAmount);
    REFLECT_PROPERTY(bOverride_BloomIntensity);
    REFLECT_PROPERTY(bOverride_VignetteIntensity);
    REFLECT_PROPERTY(ToneCurveAmount);
    REFLECT_PROPERTY(BloomIntensity);
    REFLECT_PROPERTY(VignetteIntensity);
}

IMPLEMENT_CLASS(APostProcessVolume, "/Script/Engine")
{
    REFLECT_PROPERTY(Settings);
    REFLECT_PROPERTY(Priority);
    REFLECT_PROPERTY(BlendRadius);
    REFLECT_PROPERTY(BlendWeight);
    REFLECT_PROPERTY(bEnabled);
    REFLECT_PROPERTY(bUnbound);
    Builder.SetConfig("Engine");
}

APostProcessVolume::APostProcessVolume()
{
    // A scene root, so that a stage can place the volume.
    RootComponent = CreateDefaultSubobject<USceneComponent>("RootComponent");
}
