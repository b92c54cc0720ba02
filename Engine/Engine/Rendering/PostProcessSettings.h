// FPostProcessSettings: the post-process values a volume sets, each with the flag that makes it count.
#pragma once

#include "CoreUObject/CoreUObject.h"

/** Only the values whose bOverride_ flag is on are applied by a volume; nothing post-processes here. */
struct FPostProcessSettings
{
    USTRUCT_BODY(FPostProcessSettings)

    bool bOverride_ToneCurveAmount = false;
    bool bOverride_BloomIntensity = false;
    bool bOverride_VignetteIntensity = false;

    float ToneCurveAmount = 1.f;
    float BloomIntensity = 0.675f;
    float VignetteIntensity = 0.4f;
};
