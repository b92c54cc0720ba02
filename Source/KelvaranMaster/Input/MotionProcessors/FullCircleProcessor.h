// UFullCircleProcessor: the full circle, forward round through down and back to up.
#pragma once

#include "KelvaranMaster/Input/MotionProcessors/MotionProcessor.h"

/** Forward, down-forward, down, down-back, back, up-back, up, then an attack. */
class UFullCircleProcessor : public UMotionProcessor
{
    UCLASS_BODY(UFullCircleProcessor, UMotionProcessor)

    /** The motion, read for a fighter facing right and mirrored for one facing left. */
    static const FKVRCirclePattern Pattern;

    void CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New) override;
    void SetDirection(EKVRInputDir Dir) override;
    int32 CompletedMotionIndex() const override { return Pattern.CompletedMotionIndex(); }
    EKVRPatternType GetPatternType() const override { return EKVRPatternType::KVRPT_Single; }
    EKVRDirPattern GetPattern() const override { return EKVRDirPattern::KVRDP_FullCircle; }
};
