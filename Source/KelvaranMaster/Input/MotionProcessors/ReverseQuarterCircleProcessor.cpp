// UReverseQuarterCircleProcessor: the quarter-circle pattern and reading.
#include "KelvaranMaster/Input/MotionProcessors/ReverseQuarterCircleProcessor.h"

#include "KelvaranMaster/Input/MotionProcessors/QuarterCircleProcessor.h"

// Reads and completes attempts with the pattern object owned by UQuarterCircleProcessor, so a
// change to that pattern also changes the motion and completion step here.
IMPLEMENT_CLASS(UReverseQuarterCircleProcessor, "/Script/KelvaranMaster") {}

void UReverseQuarterCircleProcessor::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    // The start comes first so one change can open an attempt and advance it.
    StartCircle(Old, UQuarterCircleProcessor::Pattern);
    AdvanceCircle(New, UQuarterCircleProcessor::Pattern);
}

void UReverseQuarterCircleProcessor::SetDirection(EKVRInputDir Dir)
{
    Super::SetDirection(CircleFacingOf(Dir));
}

int32 UReverseQuarterCircleProcessor::CompletedMotionIndex() const
{
    return UQuarterCircleProcessor::Pattern.CompletedMotionIndex();
}
