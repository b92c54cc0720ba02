// ATzClearColorPostProcessVolume: a volume over the whole stage that turns off the tone curve, bloom and
// vignette, so the stage shows its colours as they are.
#pragma once

#include "Engine/Rendering/PostProcessVolume.h"

class ATzClearColorPostProcessVolume : public APostProcessVolume
{
    UCLASS_BODY(ATzClearColorPostProcessVolume, APostProcessVolume)

    ATzClearColorPostProcessVolume();
    ~ATzClearColorPostProcessVolume() override;
};
