// UAnimationAsset: the base of every playable animation asset (sequences, montages, blend spaces).
#pragma once

#include "CoreUObject/CoreUObject.h"

class USkeleton;

class UAnimationAsset : public UObject
{
    UCLASS_BODY(UAnimationAsset, UObject)

    /** The skeleton the asset was made for. */
    USkeleton* Skeleton = nullptr;

    USkeleton* GetSkeleton() const { return Skeleton; }
    void SetSkeleton(USkeleton* NewSkeleton) { Skeleton = NewSkeleton; }
    /** Seconds one pass takes at rate 1. */
    virtual float GetPlayLength() const { return 0.f; }
};
