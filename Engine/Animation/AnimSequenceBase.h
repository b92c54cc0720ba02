// UAnimSequenceBase: a timed animation asset with notifies, a rate and an optional root motion.
#pragma once

#include "Animation/AnimTypes.h"
#include "Animation/AnimationAsset.h"

class FBoneContainer;
class FCompactPose;

class UAnimSequenceBase : public UAnimationAsset
{
    UCLASS_BODY(UAnimSequenceBase, UAnimationAsset)

    /** The authored events; their notify objects belong to this asset. */
    TArray<FAnimNotifyEvent> Notifies;
    /** Seconds at rate 1. */
    float SequenceLength = 0.f;
    /** Multiplies every play rate of the asset. */
    float RateScale = 1.f;
    /** The root bone's translation goes to the owner's movement when the instance extracts root motion. */
    bool bEnableRootMotion = false;

    float GetPlayLength() const override { return SequenceLength; }
    /** Frames at 30 per second, both ends included: round(length × 30) + 1. */
    virtual int32 GetNumberOfFrames() const;
    /** Whether playing it can give root motion. */
    virtual bool HasRootMotion() const { return bEnableRootMotion; }
    /** Fills OutPose (already sized for its bone container) with the pose at Time; the base gives the
     *  reference pose. */
    virtual void GetAnimationPose(FCompactPose& OutPose, float Time) const;
    /** The root bone's translation at EndTime minus at StartTime (seconds of this asset, no wrap). */
    virtual FVector ExtractRootMotion(float StartTime, float EndTime, const FBoneContainer& Bones) const;

    void PostLoad() override;

protected:
    /** Reports and repairs notify times outside the asset and events without a notify object. */
    void ValidateNotifies();
};
