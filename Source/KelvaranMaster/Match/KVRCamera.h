// AKVRCamera: the single fighting camera of a match, framing both fighters from the side.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Camera/CameraComponent.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

class AKVRPawn;
class UKVRBounceShaker;
class UKVRHitShaker;

/**
 * Frames both fighters in world coordinates: the stage plane is world XZ at Y = 0, the camera stands on its
 * positive Y side looking toward -Y and scrolls along world X. Each tick it pulls back until both padded
 * capsules fit, scrolls only when one would leave the view, keeps the view between the floor margin and the
 * ceiling, follows one fighter's height, tilts and lifts as it pulls back, eases toward that, and lets its
 * shakers disturb the result. A frame without both fighters and their capsules keeps the last view.
 */
class AKVRCamera : public ACameraActor
{
    UCLASS_BODY(AKVRCamera, ACameraActor)

    /** Ticks, leaves the aspect ratio free and makes the two shakers. */
    explicit AKVRCamera(const FObjectInitializer& ObjectInitializer);

    /** The aspect of a viewport without size. */
    static constexpr float DefaultInverseAspectRatio = 0.5625f;
    /** Half a degree in radians: tan(field of view × this) is the tangent of half the field of view. */
    static constexpr float HalfDegreeInRadians = 0.008726646f;
    /** Fields of view usable for framing lie strictly between 0 and this many degrees. */
    static constexpr float MaxFieldOfView = 180.f;
    /** Whether the framing can use a field of view: strictly between 0 and 180 degrees (NaN is not). */
    static bool IsUsableFieldOfView(float FieldOfView)
    {
        return FieldOfView > 0.f && FieldOfView < MaxFieldOfView;
    }

    TObjectPtr<AKVRPawn> Player1;
    TObjectPtr<AKVRPawn> Player2;
    /** Whose height is followed (by its PlayerIndex); null follows the higher fighter. */
    TObjectPtr<AKVRPawn> ActorToFollow;
    /** Smallest distance from the stage plane; a negative value frames as 0. */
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
    /** Degrees of pitch per 100 units of pull-back beyond the minimum distance. */
    float ZoomPitchBias = 0.f;
    /** Units of lift per 100 units of pull-back beyond the minimum distance. */
    float ZoomLiftBias = 0.f;
    /** 0..1: the hit shake pivots this far from the framed point on the stage plane toward the camera. */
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
    /** The horizontal scroll position: the camera's world X, 0 without a root component. */
    float GetDistance() const;
    /** The tangent of half the horizontal field of view, from the stage's fallback when the camera
     *  component's own lies outside (0, 180) degrees. */
    float GetHalfFieldTangent() const;

    /** A landed hit's shake: stops the bounce shake and (re)starts the hit shake at the attack's strength
     *  times Scale. */
    void ShakeForHit(EKVRInputAttack Attack, float Scale);

    /** Frames, eases and shakes (while active). */
    void Tick(float DeltaSeconds) override;
    /** Returns the horizontal target to X = 0 where the camera stands and drops the followed fighter; the
     *  eased view carries on from where it was. */
    void Reset() override;

private:
    /** One fighter as the framing measures it: root X, scaled capsule radius and capsule top. */
    struct FFramedFighter
    {
        float X = 0.f;
        float Radius = 0.f;
        float Top = 0.f;
    };

    /** Player 1 and player 2 measured; false when either, or its capsule, is missing or destroyed. */
    bool MeasureFighters(FFramedFighter& OutPlayer1, FFramedFighter& OutPlayer2) const;
    /** Whose capsule top the view follows: the followed fighter's slot, else the higher one. */
    float FollowedHeight(const FFramedFighter& First, const FFramedFighter& Second) const;
    /** The framing target of this tick from the fighters; stored in TargetLocation. */
    FVector FrameFighters(const FFramedFighter& Left, const FFramedFighter& Right, float FollowedTop);
    /** Eases the view toward the target with the pull-back's lift and tilt. */
    void EaseToward(const FVector& Target, float DeltaSeconds);
    /** The eased view with this tick's shakes, applied to the actor. */
    void ApplyShakenView(const FVector& Target, float DeltaSeconds);
    /** Gives the camera component the stage's fallback when its own field of view lies outside (0, 180). */
    void ShowUsableFieldOfView();
    /** MinDistance, with a negative (or undefined) one taken as 0. */
    float FramingMinDistance() const;
};
