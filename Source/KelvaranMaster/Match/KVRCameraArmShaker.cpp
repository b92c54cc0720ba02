// The camera shakers: the damped sine with its fades, the time step, the hit orbit and the bounce lift.
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"

IMPLEMENT_CLASS(UKVRCameraArmShaker, "/Script/KelvaranMaster") {}
IMPLEMENT_CLASS(UKVRHitShaker, "/Script/KelvaranMaster") {}
IMPLEMENT_CLASS(UKVRBounceShaker, "/Script/KelvaranMaster") {}

namespace
{
// The hit shake turns about world up, so the camera's pitch and roll stay as they are.
const FVector ShakeAxis(0.f, 0.f, 1.f);

// Strength of the hit shake for an attack nobody named: harder than any single button.
constexpr float OtherAttackStrength = 1.25f;
} // namespace

float UKVRCameraArmShaker::GetCurrentValue() const
{
    if (!bActive)
    {
        return 0.f;
    }
    const float Value = FMath::Sin(Time * Speed) * Amplitude * Scale;
    // Content can give a fade no length (a fade-out that starts at the shake's end, a time written before
    // the start); a fade that divides by nothing has no meaningful value, so it shakes nothing.
    if (Time < RampIn)
    {
        return RampIn != 0.f ? Value * Time / RampIn : 0.f;
    }
    if (Time > RampOut)
    {
        const float FadeLength = Duration - RampOut;
        return FadeLength != 0.f ? Value * (Duration - Time) / FadeLength : 0.f;
    }
    return Value;
}

void UKVRCameraArmShaker::UpdateShake(const float DeltaTime, const FVector& Pivot, FVector& Location,
                                      FRotator& Rotation)
{
    (void)Pivot;
    (void)Location;
    (void)Rotation;
    AdvanceTime(DeltaTime);
}

void UKVRCameraArmShaker::Start(const float Strength)
{
    Scale = Strength;
    bActive = true;
    Time = 0.f;
}

void UKVRCameraArmShaker::Stop()
{
    bActive = false;
    Time = 0.f;
}

void UKVRCameraArmShaker::AdvanceTime(const float DeltaTime)
{
    if (!bActive)
    {
        return;
    }
    Time += DeltaTime;
    if (Time >= Duration)
    {
        Stop();
    }
}

float UKVRHitShaker::StrengthOf(const EKVRInputAttack Attack)
{
    switch (Attack)
    {
    case EKVRInputAttack::KVRIA_Light:
        return 0.25f;
    case EKVRInputAttack::KVRIA_Medium:
        return 0.5f;
    case EKVRInputAttack::KVRIA_Heavy:
        return 0.75f;
    case EKVRInputAttack::KVRIA_Special:
        return 1.f;
    default:
        return OtherAttackStrength;
    }
}

void UKVRHitShaker::UpdateShake(const float DeltaTime, const FVector& Pivot, FVector& Location,
                                FRotator& Rotation)
{
    if (!bActive)
    {
        return;
    }
    const float Degrees = GetCurrentValue();
    Location = Pivot + (Location - Pivot).RotateAngleAxis(Degrees, ShakeAxis);
    const FRotator Turn = FVector(1.f, 0.f, 0.f).RotateAngleAxis(Degrees, ShakeAxis).ToOrientationRotator();
    Rotation += Turn;
    Rotation.Yaw = FRotator::NormalizeAxis(Rotation.Yaw);
    AdvanceTime(DeltaTime);
}

void UKVRBounceShaker::UpdateShake(const float DeltaTime, const FVector& Pivot, FVector& Location,
                                   FRotator& Rotation)
{
    if (!bActive)
    {
        return;
    }
    (void)Pivot;
    (void)Rotation;
    Location.Z += GetCurrentValue();
    AdvanceTime(DeltaTime);
}
