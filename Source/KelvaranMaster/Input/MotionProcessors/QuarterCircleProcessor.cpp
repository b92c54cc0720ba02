// UQuarterCircleProcessor: the pattern and its reading.
#include "KelvaranMaster/Input/MotionProcessors/QuarterCircleProcessor.h"

// Feeds each direction change to the base class's circle reading, where two steps bring an attempt
// to step 3 and an attack completes it at 4.
IMPLEMENT_CLASS(UQuarterCircleProcessor, "/Script/KelvaranMaster") {}

namespace
{
constexpr EKVRMoveDir Steps[] = {EKVRMoveDir::KVRMD_DownForward, EKVRMoveDir::KVRMD_Forward};
} // namespace

constinit const FKVRCirclePattern UQuarterCircleProcessor::Pattern{EKVRMoveDir::KVRMD_Down, Steps};

void UQuarterCircleProcessor::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    // Starting first lets the new attempt use New too.
    StartCircle(Old, Pattern);
    AdvanceCircle(New, Pattern);
}

void UQuarterCircleProcessor::SetDirection(EKVRInputDir Dir)
{
    Super::SetDirection(CircleFacingOf(Dir));
}
