// UHalfCircleProcessor: the half circle, back through down to forward.
#pragma once

#include "KelvaranMaster/Input/MotionProcessors/MotionProcessor.h"

/** Back, down-back, down, down-forward, forward, then an attack. */
class UHalfCircleProcessor : public UMotionProcessor
{
    UCLASS_BODY(UHalfCircleProcessor, UMotionProcessor)

    /** The motion, read for a fighter facing right and mirrored for one facing left. */
    static const FKVRCirclePattern Pattern;

    void CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New) override;
    void SetDirection(EKVRInputDir Dir) override;
    int32 CompletedMotionIndex() const override { return Pattern.CompletedMotionIndex(); }
    EKVRPatternType GetPatternType() const override { return EKVRPatternType::KVRPT_Single; }
    EKVRDirPattern GetPattern() const override { return EKVRDirPattern::KVRDP_HalfCircle; }
};
