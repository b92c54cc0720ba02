// UAnimationAsset: the base of every playable animation asset (sequences, montages, blend spaces).
#pragma once

#include "CoreUObject/CoreUObject.h"

class UAnimationAsset : public UObject
{
    UCLASS_BODY(UAnimationAsset, UObject)
};
