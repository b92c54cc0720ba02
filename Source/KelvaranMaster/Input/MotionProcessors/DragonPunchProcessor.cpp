// UDragonPunchProcessor: the pattern and its reading.
#include "KelvaranMaster/Input/MotionProcessors/DragonPunchProcessor.h"

// Reads the dragon punch on each direction change: the old direction may start an attempt, back
// drops unfinished ones, and the new direction advances the rest.
IMPLEMENT_CLASS(UDragonPunchProcessor, "/Script/KelvaranMaster") {}

namespace
{
constexpr EKVRMoveDir Steps[] = {EKVRMoveDir::KVRMD_Down, EKVRMoveDir::KVRMD_DownForward};
} // namespace

constinit const FKVRCirclePattern UDragonPunchProcessor::Pattern{EKVRMoveDir::KVRMD_Forward, Steps};

void UDragonPunchProcessor::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    StartCircle(Old, Pattern);
    if (New == CircleScreenDir(EKVRMoveDir::KVRMD_Back))
    {
        // Completed motions stay, so going back after the last step does not lose them.
        InputProgress.RemoveAll([this](const FMotionProgress& Progress)
                                { return !IsMotionComplete(Progress); });
    }
    AdvanceCircle(New, Pattern);
}

void UDragonPunchProcessor::SetDirection(EKVRInputDir Dir)
{
    Super::SetDirection(CircleFacingOf(Dir));
}
