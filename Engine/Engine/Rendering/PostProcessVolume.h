// APostProcessVolume: post-process settings for the part of a stage it covers, or all of it when unbound.
#pragma once

#include "Engine/GameFramework/Actor.h"
#include "Engine/Rendering/PostProcessSettings.h"

class APostProcessVolume : public AActor
{
    UCLASS_BODY(APostProcessVolume, AActor)

    APostProcessVolume();

    FPostProcessSettings Settings;
    /** Among overlapping volumes the higher priority wins. */
    float Priority = 0.f;
    /** World units beyond the volume over which its weight fades. */
    float BlendRadius = 100.f;
    float BlendWeight = 1.f;
    bool bEnabled = true;
    /** Covers the whole stage wherever the view is. */
    bool bUnbound = false;
};
