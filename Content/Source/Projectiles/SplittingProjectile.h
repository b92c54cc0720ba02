// ASplittingProjectile: a demo shot that, when its lifetime runs out, releases a second shot of its own
// from where it ended, flying back the way it came.
#pragma once

#include "KelvaranMaster/Combat/KVRProjectile.h"

class ASplittingProjectile : public AKVRProjectile
{
    UCLASS_BODY(ASplittingProjectile, AKVRProjectile)

    explicit ASplittingProjectile(const FObjectInitializer& ObjectInitializer);

    /** The shot released at the end; none releases nothing. */
    TSubclassOf<AKVRProjectile> SplitClass;
    /** Its speed (X along the parent's travel, so a negative X flies back). */
    FVector2D SplitSpeed = FVector2D(-500.f, 0.f);
    float SplitLifetime = 1.f;
    int32 SplitDamage = 30000;

    void OnTimeOut_Implementation() override;
};
