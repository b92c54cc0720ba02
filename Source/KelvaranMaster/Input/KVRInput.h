// The records of the input path: a history entry (FKVRInput) and a move-buffer entry (FKVRInputMove).
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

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
