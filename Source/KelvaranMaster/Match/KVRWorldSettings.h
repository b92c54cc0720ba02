// AKVRWorldSettings and FKVRCameraWorldSettings: the per-stage camera tuning.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/WorldSettings.h"

/** Every camera and shake value of a stage; all start at 0 and must be set in each stage. */
struct FKVRCameraWorldSettings
{
    USTRUCT_BODY(FKVRCameraWorldSettings)

    /** Horizontal field of view, degrees, strictly between 0 and 180. */
    float FoV = 0.f;
    /** Interpolation speed of the camera's location and rotation. */
    float Speed = 0.f;
    /** Smallest distance of the camera from the stage plane. */
    float MinDistance = 0.f;
    /** Pitch change per 100 units of distance beyond MinDistance. */
    float ZoomPitchBias = 0.f;
    /** Height added per 100 units of distance beyond MinDistance. */
    float ZoomLiftBias = 0.f;
    /** Lowest height of the bottom edge of the view at the stage plane. */
    float MinHeight = 0.f;
    /** Margin between each fighter's capsule and the side edges of the view. */
    float HScrollPadding = 0.f;
    /** Margin between the followed capsule's top and the top edge of the view. */
    float VScrollPadding = 0.f;
    /** 0..1: where between the framed point and the camera the hit shake pivots. */
    float ShakeOrbitOffset = 0.f;
    /** Degrees of orbit. */
    float MaxHitShake = 0.f;
    /** Radians per second. */
    float HitShakeSpeed = 0.f;
    /** Seconds. */
    float HitShakeTime = 0.f;
    /** Units of height. */
    float MaxBounceShake = 0.f;
    /** Radians per second. */
    float BounceShakeSpeed = 0.f;
    /** Seconds. */
    float BounceShakeTime = 0.f;
};

class AKVRWorldSettings : public AWorldSettings
{
    UCLASS_BODY(AKVRWorldSettings, AWorldSettings)

    ~AKVRWorldSettings() override;

    FKVRCameraWorldSettings CameraSettings;
};
