// UKVRMovementComponent: moves one fighter in the fighting plane (gravity, landing, facing, push-apart,
// limits).
#pragma once

#include "Core/Misc/FixedStep.h"
#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/PawnMovementComponent.h"

class AKVRPawn;
class UCapsuleComponent;
class USkeletalMeshComponent;

/** Optional landing veto: true keeps the fighter from landing this tick. */
DECLARE_DYNAMIC_DELEGATE_RetVal(bool, FLandDelegate);
/** Optional wall veto: true ends the tick instead of reporting the wall. */
DECLARE_DYNAMIC_DELEGATE_RetVal(bool, FWallTouchDelegate);

/**
 * Forward is the fighter actor's forward vector (never turned toward the opponent), up is world +Z, right is
 * the depth axis. Speeds are movement units: one unit moves the fighter OverallMovementScale units a second.
 */
class UKVRMovementComponent : public UPawnMovementComponent
{
    UCLASS_BODY(UKVRMovementComponent, UPawnMovementComponent)

    UKVRMovementComponent();

    /** Height above the floor at which a falling fighter is landed. */
    static constexpr float LandingHeight = 2.f;
    /** Fighters closer in height than this are at the same height. */
    static constexpr float SameHeightTolerance = 50.f;
    /** Share of the overlap depth each fighter's tick pushes the opponent away by. */
    static constexpr float PushApartShare = 0.45f;
    /** Speed units per second a positive depth speed loses. */
    static constexpr float DepthSpeedDecay = 3.f;
    /** Numerator of the push decay: larger pushes decay more slowly. */
    static constexpr float PushDecayRate = 25000.f;
    /** Frames per second of the predictions: the inverse of the float step, as the frame counters see it. */
    // The float step is slightly above 1/60, so its inverse is the float one below 60 (59.999996).
    static constexpr float PredictionFramesPerSecond = 1.f / FixedStepSeconds;

    bool bShouldFaceRight = true;
    bool bIsFacingRight = true;
    bool bOnGround = true;
    /** Distance to the opponent along the forward axis. */
    float DistanceToOpponent = 0.f;
    /** Along forward (positive = +forward, whatever the facing). */
    float XSpeed = 0.f;
    /** Along up. */
    float YSpeed = 0.f;
    /** Along right (depth); decays by itself. */
    float ZSpeed = 0.f;
    bool bUseGravity = true;
    /** Suspends push-apart and the crossing correction. */
    bool bDoNotPush = false;
    /** Not read by the component; available to content. */
    bool bCanMove = true;
    float OverallMovementScale = 100.f;
    /** Speed units per second YSpeed loses while airborne. */
    float Gravity = 19.6f;
    bool bFlightMode = false;
    bool bUseXDecel = false;
    bool bUseYDecel = false;
    float XDecel = 50.f;
    float YDecel = 50.f;
    float InitialPushSpeed = 7.5f;
    /** Larger values make a push decay faster. */
    float PushScale = 1.f;

    /** Absolute distance of the last accepted push. */
    float PushDistance = 0.f;
    /** The airborne fighter is never landed. */
    bool bIgnoreFloor = false;
    float MaxFighterDistance = 800.f;
    /** The stage bounds' location; its Z is the floor height. */
    FVector StageOrigin = FVector::ZeroVector;
    FLandDelegate LandVeto;
    FWallTouchDelegate WallTouchVeto;
    AKVRPawn* OwnerPawn = nullptr;
    UCapsuleComponent* OwnerCapsule = nullptr;
    USkeletalMeshComponent* OwnerMesh = nullptr;
    /** Opponent location minus own location, as of the last UpdateDistanceToOpponent. */
    FVector ToOpponent = FVector::ZeroVector;
    /** Signed push speed along forward. */
    float PushSpeed = 0.f;
    /** Acceleration requested since the last tick. */
    float XAccel = 0.f;
    float YAccel = 0.f;

    void TickComponent(float DeltaTime, ELevelTick TickType,
                       FActorComponentTickFunction* ThisTickFunction) override;
    /** Also caches the owning fighter, its capsule and its mesh, and puts the fighter on the ground. */
    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

    // Predictions for the CPU (frames are 1/60 s; depth speed, collisions and the landing itself are
    // ignored).
    /** Frames until the jump's apex; 0 on the ground or without gravity, negative while falling. */
    int32 FramesUntilApex() const;
    /** Frames until the feet reach the floor; 0 when that cannot be answered. */
    int32 FramesUntilFloor() const;
    /** Where the feet will be after Frames frames. */
    FVector GetFuturePosition(int32 Frames) const;
    /** Other's future feet position minus this one's. */
    FVector GetFutureDistance(UKVRMovementComponent* Other, int32 Frames) const;

    /** Starts a push along forward by the sign of Distance (0 stops any push); false against a wall. */
    bool ApplyPush(float Distance);
    /** Decelerates, then puts the fighter on the floor. */
    void GoToFloor(float DeltaTime);
    /** Puts the fighter down on the floor and raises its OnLanded. */
    void Land();
    /** The flight or X/Y decelerations. */
    void Decelerate(float DeltaTime);
    /** Height of the feet above the floor. */
    float GetDistanceToFloor() const;
    /** Within 50 units of the opponent's height. */
    bool IsAtSameHeight() const;
    void UpdateDistanceToOpponent();
    /** Re-evaluates bShouldFaceRight and turns the fighter when it may turn. */
    void UpdateFacing();

private:
    /** Whether a bound veto asks to end the tick. */
    static bool IsVetoed(const FLandDelegate& Veto);
    static bool IsVetoed(const FWallTouchDelegate& Veto);
    /** Lands unless vetoed; false when the veto ends the tick. */
    bool TryLand();
    /** Places the owner at the floor height, keeping X and Y. */
    void PlaceOnFloor();
    /** Step 2: ground, landing or gravity; false when a veto ends the tick. */
    bool TickVertical(float DeltaTime);
    /** Step 3: the mesh's root motion, turned by the mesh's yaw. */
    FVector ConsumeRootMotionOffset();
    /** Steps 4 and 5: accelerations into speeds, speeds into movement input. */
    void AccumulateInput(float DeltaTime);
    /** Step 8: the main move with its wall test, slide and landing; false when a veto ends the tick. */
    bool MoveWithCollisions(const FVector& Delta);
    /** Step 10: carry the opponent back after a crossing and push overlapping fighters apart. */
    void PushApart(float HeightBeforeMove, bool bFacedRightBeforeMove);
    /** Step 11: the running push and its decay. */
    void ApplyPushStep(float DeltaTime);
    /** Step 12: pull back to the distance limit, which counts as a wall. */
    void EnforceDistanceLimit();
    float GetScaledRadius() const;
    float GetScaledHalfHeight() const;
    /** The opponent's movement component, or null. */
    UKVRMovementComponent* GetOpponentMovement() const;
    float GetOpponentScaledRadius() const;
    /** Gravity lost per frame (0 without gravity). */
    float GravityPerFrame() const;
};
