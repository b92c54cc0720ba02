// UChargeProcessor: the charge timer and zone.
#include "KelvaranMaster/Input/MotionProcessors/ChargeProcessor.h"

IMPLEMENT_CLASS(UChargeProcessor, "/Script/KelvaranMaster") {}

void UChargeProcessor::Tick(float DeltaTime)
{
    Super::Tick(DeltaTime);
    if (bCharging)
    {
        ChargeHeld += DeltaTime;
    }
}

void UChargeProcessor::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    (void)Old;
    if (IsInChargeZone(New))
    {
        if (!bCharging)
        {
            bCharging = true;
            ChargeHeld = 0.f;
        }
    }
    else
    {
        if (bCharging && ChargeHeld > ChargeSeconds)
        {
            AddProgress();
        }
        bCharging = false;
        ChargeHeld = 0.f;
    }
    // Leaving the zone straight for Direction starts and advances an attempt in one change.
    if (New == Direction)
    {
        AdvanceAttemptsAt(1);
    }
}

bool UChargeProcessor::IsInChargeZone(EKVRInputDir Dir) const
{
    const EKVRInputDir Opposite = GetNeighbor(Direction, EKVRInputNeighbor::KVRIN_Opposite);
    if (Opposite == EKVRInputDir::KVRID_None)
    {
        return false;
    }
    if (Dir == Opposite)
    {
        return true;
    }
    // A cardinal direction (odd on the ring) is charged from the whole side behind it.
    const bool bCardinal = static_cast<uint8>(Direction) % 2 == 1;
    return bCardinal && (Dir == GetNeighbor(Opposite, EKVRInputNeighbor::KVRIN_Clockwise) ||
                         Dir == GetNeighbor(Opposite, EKVRInputNeighbor::KVRIN_AntiClockwise));
}
