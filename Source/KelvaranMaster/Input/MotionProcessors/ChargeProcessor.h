// UChargeProcessor: the charge motion, a direction held for a while and then the opposite one.
#pragma once

#include "KelvaranMaster/Input/MotionProcessors/MotionProcessor.h"

/**
 * Held in the charge zone (the side opposite Direction; for a cardinal Direction also the two directions
 * next to it) for more than ChargeSeconds, then Direction, then an attack. Direction is any of the eight
 * and is never mirrored.
 */
class UChargeProcessor : public UMotionProcessor
{
    UCLASS_BODY(UChargeProcessor, UMotionProcessor)

    /** Seconds the zone must be held, strictly more. */
    static constexpr float ChargeSeconds = 0.4f;

    /** The held direction is in the charge zone. */
    bool bCharging = false;
    /** Seconds the direction has been in the zone. */
    float ChargeHeld = 0.f;

    void Tick(float DeltaTime) override;
    void CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New) override;
    int32 CompletedMotionIndex() const override { return 3; }
    EKVRPatternType GetPatternType() const override { return EKVRPatternType::KVRPT_Single; }
    EKVRDirPattern GetPattern() const override { return EKVRDirPattern::KVRDP_Charge; }

    /** Whether Dir lies in the charge zone of Direction. */
    bool IsInChargeZone(EKVRInputDir Dir) const;
};
