// UAnimSingleNodeInstance: an instance that plays one asset: a sequence, a blend space or a montage.
#pragma once

#include "Animation/AnimInstance.h"

/**
 * A montage plays as the only montage on its slot (with its events); a sequence or blend space plays directly
 * (no montage events). A finished non-looping asset, or a stopped one, holds its pose until another starts.
 * Subclasses may make their own proxy (CreateAnimInstanceProxy) to work on the evaluated pose.
 */
class UAnimSingleNodeInstance : public UAnimInstance
{
    UCLASS_BODY(UAnimSingleNodeInstance, UAnimInstance)

    /** Starts NewAsset from its start as a new play (also when it is the asset already playing), keeping
     *  whether playback runs. Null clears the asset. */
    virtual void SetAnimationAsset(UAnimationAsset* NewAsset, bool bIsLooping = true, float InPlayRate = 1.f);
    UAnimationAsset* GetCurrentAsset() const { return Player.GetAsset(); }
    /** Runs or pauses playback; running a finished or stopped asset starts it again as a new play (from its
     *  start when it had finished). */
    void SetPlaying(bool bIsPlaying);
    bool IsPlaying() const { return Player.bPlaying && Player.IsLive(); }
    void SetLooping(bool bIsLooping) { Player.bLooping = bIsLooping; }
    bool IsLooping() const { return Player.bLooping; }
    void SetPlayRate(float InPlayRate) { Player.PlayRate = InPlayRate; }
    float GetPlayRate() const { return Player.PlayRate; }
    /** Seconds into the current asset. */
    float GetCurrentTime() const { return Player.GetPosition(); }
    /** The current asset's play length (a blend space's at the current input); 0 without an asset. */
    float GetLength() const { return Player.GetLength(); }
    /** Moves to InPosition; with bFireNotifies the notifies between are reached as by an advance. */
    void SetPosition(float InPosition, bool bFireNotifies = true);
    /** The input of a playing blend space (ignored for other assets). */
    void SetBlendSpaceInput(const FVector& InBlendInput);
    FVector GetBlendSpaceInput() const { return Player.BlendSpaceInput; }
    /** Ends the current play: montage events as for a stop, windows end at the next dispatch; the pose
     *  holds. */
    void StopAnim();

    FAnimInstanceProxy* CreateAnimInstanceProxy() override;
};
