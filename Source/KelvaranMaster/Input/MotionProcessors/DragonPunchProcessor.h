// UDragonPunchProcessor: the dragon punch, forward, down, down-forward.
#pragma once

#include "KelvaranMaster/Input/MotionProcessors/MotionProcessor.h"

/** Forward, down, down-forward, then an attack; going back cancels the attempts under way. */
class UDragonPunchProcessor : public UMotionProcessor
{
    UCLASS_BODY(UDragonPunchProcessor, UMotionProcessor)

    /** The motion, read for a fighter facing right and mirrored for one facing left. */
    static const FKVRCirclePattern Pattern;

    void CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New) override;
    void SetDirection(EKVRInputDir Dir) override;
    int32 CompletedMotionIndex() const override { return Pattern.CompletedMotionIndex(); }
    EKVRPatternType GetPatternType() const override { return EKVRPatternType::KVRPT_Single; }
    EKVRDirPattern GetPattern() const override { return EKVRDirPattern::KVRDP_DragonPunch; }
};
