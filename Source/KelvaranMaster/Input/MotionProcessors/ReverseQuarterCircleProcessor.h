// UReverseQuarterCircleProcessor: a processor class kept for content that names it; it reads the quarter
// circle exactly as UQuarterCircleProcessor does, and the fighter inputs never create one.
#pragma once

#include "KelvaranMaster/Input/MotionProcessors/MotionProcessor.h"

/** Down, down-forward, forward, then an attack, as the quarter-circle processor reads it. */
class UReverseQuarterCircleProcessor : public UMotionProcessor
{
    UCLASS_BODY(UReverseQuarterCircleProcessor, UMotionProcessor)

    void CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New) override;
    void SetDirection(EKVRInputDir Dir) override;
    int32 CompletedMotionIndex() const override;
    EKVRPatternType GetPatternType() const override { return EKVRPatternType::KVRPT_Single; }
    EKVRDirPattern GetPattern() const override { return EKVRDirPattern::KVRDP_QuarterCircle; }
};
