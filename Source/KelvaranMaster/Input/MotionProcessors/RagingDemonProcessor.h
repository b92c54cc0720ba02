// URagingDemonProcessor: the button sequence Light, Light, forward, Medium, then any attack.
#pragma once

#include "KelvaranMaster/Input/MotionProcessors/MotionProcessor.h"

/**
 * Light, Light, Direction, Medium, then any attack press, within SequenceWindowSeconds of the first Light.
 * Direction is any of the eight and is never mirrored; releases are not part of the sequence.
 */
class URagingDemonProcessor : public UMotionProcessor
{
    UCLASS_BODY(URagingDemonProcessor, UMotionProcessor)

    URagingDemonProcessor();

    static constexpr float SequenceWindowSeconds = 1.f;

    void CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New) override;
    void AttackInput(EKVRInputAttack Attack) override;
    int32 CompletedMotionIndex() const override { return 5; }
    EKVRPatternType GetPatternType() const override { return EKVRPatternType::KVRPT_None; }
    EKVRDirPattern GetPattern() const override { return EKVRDirPattern::KVRDP_RagingDemon; }
    float MotionWindow() const override { return SequenceWindowSeconds; }
};
