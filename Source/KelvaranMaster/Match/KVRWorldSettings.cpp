// AKVRWorldSettings: registration of the camera settings.
#include "KelvaranMaster/Match/KVRWorldSettings.h"

// Registers the stage's camera tuning and the world settings that carry it, making the values
// reachable through reflection. Match set-up copies them into the camera once, after both fighters
// exist, so a later change here does not reach that camera by itself.
IMPLEMENT_STRUCT(FKVRCameraWorldSettings, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(FoV);
    REFLECT_PROPERTY(Speed);
    REFLECT_PROPERTY(MinDistance);
    REFLECT_PROPERTY(ZoomPitchBias);
    REFLECT_PROPERTY(ZoomLiftBias);
    REFLECT_PROPERTY(MinHeight);
    REFLECT_PROPERTY(HScrollPadding);
    REFLECT_PROPERTY(VScrollPadding);
    REFLECT_PROPERTY(ShakeOrbitOffset);
    REFLECT_PROPERTY(MaxHitShake);
    REFLECT_PROPERTY(HitShakeSpeed);
    REFLECT_PROPERTY(HitShakeTime);
    REFLECT_PROPERTY(MaxBounceShake);
    REFLECT_PROPERTY(BounceShakeSpeed);
    REFLECT_PROPERTY(BounceShakeTime);
}

IMPLEMENT_CLASS(AKVRWorldSettings, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(CameraSettings);
}

AKVRWorldSettings::~AKVRWorldSettings() = default;
