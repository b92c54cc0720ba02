// AKVRVeskoRing: a ring pickup. Scattered rings fly, fall, bounce and blink out; a fighter that touches one
// collects it for a ring, some health and, transformed, some transform meter.
#pragma once

#include "Core/Misc/FixedStep.h"
#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/Timer/TimerManager.h"

class AKVRPawn;
class UAudioComponent;
class UBoxComponent;
class UFXSystemComponent;
class UParticleSystemComponent;
class UPrimitiveComponent;
class USphereComponent;
class UStaticMeshComponent;

enum class EKVRVeskoRingMode : uint8
{
    /** Stays where it is. */
    RM_Stationary,
    /** Steers toward AttractionTarget. */
    RM_Attraction,
    /** Flies, falls and bounces, and its life runs out. */
    RM_Free,
};
DECLARE_UENUM(EKVRVeskoRingMode)

/** Times are counted in frames of the fixed step; a frozen ring neither moves nor counts. */
class AKVRVeskoRing : public AActor
{
    UCLASS_BODY(AKVRVeskoRing, AActor)

    explicit AKVRVeskoRing(const FObjectInitializer& ObjectInitializer);

    /** Frames in one second of the ring's own count. */
    static constexpr float FramesPerSecond = 1.f / FixedStepSeconds;
    /** Velocity is in units per half frame: one frame moves the ring by twice Velocity. */
    static constexpr float MoveScale = 2.f * FramesPerSecond;
    /** A free ring's fall, in Velocity units per frame. */
    static constexpr float Gravity = 0.09375f;
    /** Share of the reflected vertical speed a floor bounce keeps. */
    static constexpr float FloorBounceKeep = 0.75f;
    /** A bounce normal steeper than this is a floor. */
    static constexpr float FloorNormalZ = 0.7f;
    /** Half angle in degrees of the random spread of a bounce's normal. */
    static constexpr float BounceSpreadDegrees = 5.f;
    /** The last frames of a ring's life, in which it blinks (two frames shown, two hidden). */
    static constexpr float BlinkFrames = 60.f;
    /** Steering in Velocity units per frame: toward the target from standstill or against the motion, and
     *  along the motion. */
    static constexpr float AttractionTurn = 0.75f;
    static constexpr float AttractionPull = 0.1875f;
    /** A ring this many times the fighter's farthest distance from its fighter, or its opponent, is lost. */
    static constexpr float LostDistanceFactor = 1.2f;
    static constexpr float FrozenDilation = 0.001f;
    static constexpr float AttractionRadius = 150.f;
    /** Mesh turns per second before play picks the ring's own rate. */
    static constexpr float DefaultSpinRate = 1.f;
    /** Frames a free ring lives unless its class says otherwise. */
    static constexpr float DefaultLifeTime = 256.f;

    UStaticMeshComponent* Mesh = nullptr;
    UParticleSystemComponent* Sparkle = nullptr;
    UBoxComponent* Box = nullptr;
    USphereComponent* Sphere = nullptr;
    UAudioComponent* RingSound = nullptr;
    EKVRVeskoRingMode Mode = EKVRVeskoRingMode::RM_Stationary;
    float Acceleration = 15.f;
    float MaxSpeed = 750.f;
    int32 HealthRecover = 1000;
    /** Transform points a transformed collector gains, before its TransformGain. */
    int32 TransformRecover = 500;
    /** Frames during which a scattered ring cannot be collected. */
    float DefaultDisableTime = 16.f;
    /** Frames a free ring lives. */
    float LifeTime = DefaultLifeTime;

    AActor* AttractionTarget = nullptr;
    /** Mesh turns per second about the vertical axis. */
    float SpinRate = DefaultSpinRate;
    FVector Velocity = FVector::ZeroVector;
    /** Frames left before the ring can be collected. */
    float DisableTime = 0.f;
    /** Frames left in free mode. */
    float RemainingLife = DefaultLifeTime;
    FTimerHandle FreezeTimer;
    bool bFrozen = false;

    /** The distance from the ring to Pawn along the ring's forward axis; 0 without a pawn. */
    float DistanceFromPawn(AKVRPawn* Pawn) const;
    /** Whether Pawn (with a fighter's movement) is at least 1.2 times its farthest fighter distance away. */
    bool IsTooFarFromPawn(AKVRPawn* Pawn) const;
    /** Stops the ring for Duration seconds (until Unfreeze when negative). */
    void Freeze(float Duration);
    void Unfreeze();

    /** Raised when a fighter collects the ring. */
    void OnCollected(AKVRPawn* Pawn);
    virtual void OnCollected_Implementation(AKVRPawn* Pawn);

    /** A ring of this class alone is kept for the next scatter. */
    bool CanBeRecycled() const override;
    void ResetUnreflectedState() override;
    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

private:
    void OnBoxOverlap(UPrimitiveComponent* Component, AActor* OtherActor,
                      UPrimitiveComponent* OtherComponent);
    void OnSphereOverlap(UPrimitiveComponent* Component, AActor* OtherActor,
                         UPrimitiveComponent* OtherComponent);
    void OnSparkleFinish();

    /** Whether the ring strayed from its fighter or that fighter's opponent. */
    bool IsLost() const;
    void MoveAttracted(float DeltaSeconds, float Frames);
    /** False when the ring's life ran out and it is gone. */
    bool MoveFree(float DeltaSeconds, float Frames);
};
