// UHalfCircleProcessor: the pattern and its reading.
#include "KelvaranMaster/Input/MotionProcessors/HalfCircleProcessor.h"

// Turns direction changes into attempts at one circle motion: each change may open an attempt and
// advance the open ones, mirrored by the facing set.
IMPLEMENT_CLASS(UHalfCircleProcessor, "/Script/KelvaranMaster") {}

namespace
{
constexpr EKVRMoveDir Steps[] = {EKVRMoveDir::KVRMD_DownBack, EKVRMoveDir::KVRMD_Down,
                                 EKVRMoveDir::KVRMD_DownForward, EKVRMoveDir::KVRMD_Forward};
} // namespace

constinit const FKVRCirclePattern UHalfCircleProcessor::Pattern{EKVRMoveDir::KVRMD_Back, Steps};

void UHalfCircleProcessor::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    // Starting first lets back to down-back open an attempt and reach step 2 at once.
    StartCircle(Old, Pattern);
    AdvanceCircle(New, Pattern);
}

void UHalfCircleProcessor::SetDirection(EKVRInputDir Dir)
{
    Super::SetDirection(CircleFacingOf(Dir));
}
