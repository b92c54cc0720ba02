// AKVRCamera: the single fighting camera of a match, framing both fighters from the side.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Camera/CameraComponent.h"

class AKVRPawn;
class UKVRBounceShaker;
class UKVRHitShaker;

class AKVRCamera : public ACameraActor
{
    UCLASS_BODY(AKVRCamera, ACameraActor)

    /** Ticks, leaves the aspect ratio free and makes the two shakers. */
    explicit AKVRCamera(const FObjectInitializer& ObjectInitializer);

    /** The aspect of a viewport without size. */
    static constexpr float DefaultInverseAspectRatio = 0.5625f;

    TObjectPtr<AKVRPawn> Player1;
    TObjectPtr<AKVRPawn> Player2;
    /** Whose height is followed (by its PlayerIndex); null follows the higher fighter. */
    TObjectPtr<AKVRPawn> ActorToFollow;
    float MinDistance = 0.f;
    float MinHeight = 0.f;
    float CeilingHeight = 0.f;
    /** World X of the left wall's inner face. */
    float LeftLimit = 0.f;
    /** World X of the right wall's inner face. */
    float RightLimit = 0.f;
    float HScrollPadding = 0.f;
    float VScrollPadding = 0.f;
    float Speed = 0.f;
    float ZoomPitchBias = 0.f;
    float ZoomLiftBias = 0.f;
    float ShakeOrbitOffset = 0.f;
    /** The camera frames only while true. */
    bool bActive = false;

private:
    UKVRHitShaker* HitShaker = nullptr;
    UKVRBounceShaker* BounceShaker = nullptr;

public:
    /** Framing target (X, distance, height) before the zoom lift. */
    FVector TargetLocation = FVector::ZeroVector;
    /** Eased location before shakes. */
    FVector CurrentLocation = FVector::ZeroVector;
    /** Eased rotation before shakes. */
    FRotator CurrentRotation = FRotator::ZeroRotator;

    UKVRHitShaker* GetHitShaker() const { return HitShaker; }
    UKVRBounceShaker* GetBounceShaker() const { return BounceShaker; }
    /** Height over width of the first player controller's viewport; 0.5625 without a usable one. */
    float GetInverseAspectRatio() const;
};
