// AKVRPawn_Burst: a fighter whose transformation is a burst, and the one fighter that loses rings.
#pragma once

#include "CoreUObject/Templates/SubclassOf.h"
#include "KelvaranMaster/KVRPawn.h"

class AKVRPawn_Burst : public AKVRPawn
{
    UCLASS_BODY(AKVRPawn_Burst, AKVRPawn)

    explicit AKVRPawn_Burst(const FObjectInitializer& ObjectInitializer);

    /** Degrees between neighbouring rings on one side of a scatter's fan. */
    static constexpr float RingFanStepDegrees = 22.5f;
    /** Degrees from straight up of the first ring on each side of a fan. */
    static constexpr float RingFanFirstDegrees = RingFanStepDegrees / 2.f;
    /** Speed of the first fan's rings, and of the rings after it. */
    static constexpr float FirstFanRingSpeed = 4.f;
    static constexpr float LaterRingSpeed = 2.f;
    /** The last ring of the first fan; a second, slower fan starts after it. */
    static constexpr int32 LastFirstFanRing = 15;
    /** Upward and out-of-plane speeds of the defeat fling. */
    static constexpr float KillRiseSpeed = 12.f;
    static constexpr float KillDepthSpeed = 3.f;

    /** Class spawned for each scattered ring; nothing is scattered without one. */
    TSubclassOf<AActor> RingClass;
    /** Played once per scatter. */
    USoundBase* RingLossSound = nullptr;

    /** Spawns Amt rings in a fan above the fighter; the caller takes them off Rings. */
    void ScatterRings(int32 Amt);

    /** The burst at once: there is nothing to charge. */
    void TransformPressed() override;
    /** Nothing to release. */
    void TransformReleased() override;
    /** Flings the defeated fighter up and out of the fight plane while InstantDeath plays. */
    void Kill() override;
    /** The built-in defeat animations are skipped. */
    bool HasCustomDefeat() const override;
    /** The cooldown is over, no lockout runs and the meter is full. */
    bool IsTransformReady() const override;
    /** Spends the full meter on the Transformation animation, whose hits burst. */
    void StartTransform() override;
    /** Back to Idle: the burst never swaps pawns. */
    void FinishTransform() override;

protected:
    /** Readies a spawned ring before its spawn finishes: free, bouncing on the stage, collectable later. */
    virtual void PrepareScatteredRing(AActor& Ring);
    /** Sends a spawned ring off with Velocity. */
    virtual void LaunchScatteredRing(AActor& Ring, const FVector& Velocity);
};
