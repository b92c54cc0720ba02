// The records of the input path: a history entry (FKVRInput), a move-buffer entry (FKVRInputMove) and one
// motion processor's attempt at its pattern (FMotionProgress).
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

/**
 * Seconds in which attack presses count as pressed together: the human controller merges presses within it,
 * and a completed motion keeps collecting presses for it before it enters the move buffer.
 */
inline constexpr float KVRAttackWindowSeconds = 1.f / 30.f;

/** One entry of a human controller's input history, or the CPU's input of one tick. */
struct FKVRInput
{
    USTRUCT_BODY(FKVRInput)

    EKVRInputDir Direction = EKVRInputDir::KVRID_None;
    EKVRInputAttack Attack = EKVRInputAttack::KVRIA_None;
    /** Platform-clock seconds of the event. */
    double Time = 0.0;
};

/** One entry of the move buffer: a recognised motion, or a plain button or direction entry. */
struct FKVRInputMove
{
    USTRUCT_BODY(FKVRInputMove)

    EKVRPatternType PatternType = EKVRPatternType::KVRPT_None;
    EKVRDirPattern DirPattern = EKVRDirPattern::KVRDP_None;
    /** The facing a motion was read in, or the held direction of a plain entry. */
    EKVRInputDir Direction = EKVRInputDir::KVRID_None;
    EKVRInputAttack Attack = EKVRInputAttack::KVRIA_None;
    /** Platform-clock seconds of the event; the fighter ignores entries 0.2 s old or older. */
    double Time = 0.0;
};

/** One attempt of a motion processor to read its pattern. */
struct FMotionProgress
{
    USTRUCT_BODY(FMotionProgress)

    /** Pattern steps reached; a new attempt starts at 1. */
    int32 Step = 0;
    /** Seconds since the attempt started; reaching a step does not reset it. */
    float StepTime = 0.f;
    /** An attack completed the attempt. */
    bool bComplete = false;
    /** Seconds since the attempt was completed. */
    float HeldTime = 0.f;
};
