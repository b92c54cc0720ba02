// An animation stand-in for the frame-data tests: a sequence of any frame count.
#pragma once

#include "Animation/AnimSequenceBase.h"

/** A sequence base whose frame count is whatever the test sets, zero and negative included. */
class UFDTestSequence : public UAnimSequenceBase
{
    UCLASS_BODY(UFDTestSequence, UAnimSequenceBase)

    int32 Frames = 0;

    int32 GetNumberOfFrames() const override { return Frames; }
};
