// UFullCircleProcessor: the pattern and its reading.
#include "KelvaranMaster/Input/MotionProcessors/FullCircleProcessor.h"

// Reads a circle from forward through down and back to up, starting attempts from the old
// direction and advancing them with the new one.
IMPLEMENT_CLASS(UFullCircleProcessor, "/Script/KelvaranMaster") {}

namespace
{
constexpr EKVRMoveDir Steps[] = {EKVRMoveDir::KVRMD_DownForward, EKVRMoveDir::KVRMD_Down,
                                 EKVRMoveDir::KVRMD_DownBack,    EKVRMoveDir::KVRMD_Back,
                                 EKVRMoveDir::KVRMD_UpBack,      EKVRMoveDir::KVRMD_Up};
} // namespace

constinit const FKVRCirclePattern UFullCircleProcessor::Pattern{EKVRMoveDir::KVRMD_Forward, Steps};

void UFullCircleProcessor::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    // Nothing is cancelled on back here, since back is itself one of the steps.
    StartCircle(Old, Pattern);
    AdvanceCircle(New, Pattern);
}

void UFullCircleProcessor::SetDirection(EKVRInputDir Dir)
{
    Super::SetDirection(CircleFacingOf(Dir));
}
