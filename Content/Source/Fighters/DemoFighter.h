// The native parents of the demo fighters' content classes: each form (normal, transformed or burst) builds
// the hurtboxes its class defaults list on its mesh when play begins.
#pragma once

#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Burst.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"

/** One hurtbox: a capsule centred on a bone or socket of the fighter's mesh, its length along the bone's Z.
 */
struct FDemoHurtbox
{
    USTRUCT_BODY(FDemoHurtbox)

    FName BoneSocket;
    float Radius = 10.f;
    float HalfHeight = 10.f;
};

/** Builds each listed hurtbox on the fighter's mesh; an entry without a bone or with no size is skipped. */
void AddDemoHurtboxes(AKVRPawn& Fighter, const TArray<FDemoHurtbox>& Hurtboxes);

/** Kael and Vesko in their normal forms. */
class ADemoFighter : public AKVRPawn
{
    UCLASS_BODY(ADemoFighter, AKVRPawn)

    explicit ADemoFighter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

    TArray<FDemoHurtbox> Hurtboxes;

    void BeginPlay() override;
};

/** Their transformed forms. */
class ADemoFighterTransformed : public AKVRPawn_Transformed
{
    UCLASS_BODY(ADemoFighterTransformed, AKVRPawn_Transformed)

    explicit ADemoFighterTransformed(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
    {
    }

    TArray<FDemoHurtbox> Hurtboxes;

    void BeginPlay() override;
};

/** The fighters whose transformation is a burst. */
class ADemoFighterBurst : public AKVRPawn_Burst
{
    UCLASS_BODY(ADemoFighterBurst, AKVRPawn_Burst)

    explicit ADemoFighterBurst(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

    TArray<FDemoHurtbox> Hurtboxes;

    void BeginPlay() override;
};
