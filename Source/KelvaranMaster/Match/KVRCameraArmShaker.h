// The camera's shakers: a damped sine on the final view, an orbit for hits and a lift for bounces.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

class UKVRCameraArmShaker : public UObject
{
    UCLASS_BODY(UKVRCameraArmShaker, UObject)

    bool bActive = false;
    /** Seconds since the shake started. */
    float Time = 0.f;
    /** Seconds. */
    float Duration = 0.f;
    /** Radians per second of the sine. */
    float Speed = 0.f;
    /** Peak value at strength 1 (degrees for hits, units for bounces). */
    float Amplitude = 0.f;
    /** Strength of the current shake. */
    float Scale = 1.f;
    /** Time at which the fade-in ends. */
    float RampIn = 0.f;
    /** Time at which the fade-out begins. */
    float RampOut = 0.f;

    /**
     * The shake now: sin(Time × Speed) × Amplitude × Scale, faded in linearly up to RampIn and out linearly
     * from RampOut to Duration; 0 while stopped, and 0 where a fade would divide by zero.
     */
    float GetCurrentValue() const;
    /** Disturbs Location and Rotation by the shake (each kind its own way), then advances the shake. */
    virtual void UpdateShake(float DeltaTime, const FVector& Pivot, FVector& Location, FRotator& Rotation);

    /** (Re)starts the shake from its beginning with the given strength. */
    void Start(float Strength);
    /** Stops the shake and rewinds it. */
    void Stop();

protected:
    /** Time moves on while running; the shake stops once it reaches its length. */
    void AdvanceTime(float DeltaTime);
};

/** Orbits the camera sideways about a pivot and turns it by the same angle. */
class UKVRHitShaker : public UKVRCameraArmShaker
{
    UCLASS_BODY(UKVRHitShaker, UKVRCameraArmShaker)

    /** Strength of a hit's shake by its attack button: light, medium, heavy, special, then anything else. */
    static float StrengthOf(EKVRInputAttack Attack);

    /** Swings Location about Pivot by the shake's degrees around world up and adds them to the yaw. */
    void UpdateShake(float DeltaTime, const FVector& Pivot, FVector& Location, FRotator& Rotation) override;
};

/** Moves the camera up and down. */
class UKVRBounceShaker : public UKVRCameraArmShaker
{
    UCLASS_BODY(UKVRBounceShaker, UKVRCameraArmShaker)

    /** Raises Location by the shake's units. */
    void UpdateShake(float DeltaTime, const FVector& Pivot, FVector& Location, FRotator& Rotation) override;
};
