// The camera's shakers: a damped sine on the final view, an orbit for hits and a lift for bounces.
#pragma once

#include "CoreUObject/CoreUObject.h"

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
};

/** Orbits the camera sideways about a pivot and turns it by the same angle. */
class UKVRHitShaker : public UKVRCameraArmShaker
{
    UCLASS_BODY(UKVRHitShaker, UKVRCameraArmShaker)
};

/** Moves the camera up and down. */
class UKVRBounceShaker : public UKVRCameraArmShaker
{
    UCLASS_BODY(UKVRBounceShaker, UKVRCameraArmShaker)
};
