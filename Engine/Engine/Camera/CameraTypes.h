// FMinimalViewInfo: where a view is and what it sees (location, rotation, horizontal field of view).
#pragma once

#include "CoreUObject/CoreUObject.h"

struct FMinimalViewInfo
{
    USTRUCT_BODY(FMinimalViewInfo)

    static constexpr float DefaultFOV = 90.f;

    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    /** Horizontal, in degrees. */
    float FOV = DefaultFOV;
    float AspectRatio = 16.f / 9.f;
    bool bConstrainAspectRatio = false;
};
