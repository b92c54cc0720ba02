// UFrameData: an attack animation described frame by frame, each frame with the triggers that start on it.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UAnimationAsset;
class UFDTrigger;

/** One frame of an attack animation. */
struct FFDFrame
{
    USTRUCT_BODY(FFDFrame)

    /** The triggers that start on this frame (shared trigger objects, not copies). */
    TArray<UFDTrigger*> Triggers;

    bool operator==(const FFDFrame&) const = default;
};

class UFrameData : public UObject
{
    UCLASS_BODY(UFrameData, UObject)

    UFrameData();
    ~UFrameData() override;

    /** The animation described. */
    UAnimationAsset* Animation = nullptr;
    /** One entry per frame of the animation. */
    TArray<FFDFrame> FrameData;
    /** Seconds: the play length of Animation, as of the last RefreshFrames. */
    float PlayLength = 0.f;
    /** Seconds: half the time between two frames, as of the last RefreshFrames; 0 below two frames. */
    float HalfFrameTime = 0.f;

    /**
     * Fits FrameData to the animation's frame count, keeping the triggers of the frames both share, and
     * updates PlayLength and HalfFrameTime. Does nothing unless Animation is a sequence base.
     */
    void RefreshFrames();
};
