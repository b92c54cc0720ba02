// UAnimSingleNodeInstance: the playback controls of a single asset.
#include "Animation/AnimSingleNodeInstance.h"

#include "Animation/AnimSingleNodeInstanceProxy.h"
#include "Animation/BlendSpace.h"

// Turns the play, pause, seek and stop requests for one asset into changes of the inherited
// Player. A new play goes through StartPlay, whether for a newly set asset or for running an ended
// one again, while pausing or resuming a live play only changes bPlaying. Evaluation reads the
// same Player through the proxy created here.
IMPLEMENT_CLASS(UAnimSingleNodeInstance, "/Script/Engine")
{
    REFLECT_FUNCTION(SetAnimationAsset, FUNC_BlueprintCallable, "NewAsset", "bIsLooping", "InPlayRate");
    REFLECT_FUNCTION(GetCurrentAsset, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(SetPlaying, FUNC_BlueprintCallable, "bIsPlaying");
    REFLECT_FUNCTION(IsPlaying, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(SetLooping, FUNC_BlueprintCallable, "bIsLooping");
    REFLECT_FUNCTION(SetPlayRate, FUNC_BlueprintCallable, "InPlayRate");
    REFLECT_FUNCTION(GetCurrentTime, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetLength, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(SetPosition, FUNC_BlueprintCallable, "InPosition", "bFireNotifies");
    REFLECT_FUNCTION(SetBlendSpaceInput, FUNC_BlueprintCallable, "InBlendInput");
}

void UAnimSingleNodeInstance::SetAnimationAsset(UAnimationAsset* NewAsset, bool bIsLooping, float InPlayRate)
{
    if (!IsValid(this))
    {
        return;
    }
    // An asset that fails IsValid is passed on as null, so it clears the player instead of being
    // played.
    StartPlay(IsValid(NewAsset) ? NewAsset : nullptr, bIsLooping, InPlayRate, 0.f);
}

void UAnimSingleNodeInstance::SetPlaying(bool bIsPlaying)
{
    if (bIsPlaying && Player.GetAsset() && (!Player.IsLive() || Player.IsFinished()))
    {
        // A finished play restarts from the end it moves away from: a 4 second asset starts at 4
        // with rate -1 and at 0 with rate 1. A stopped one goes on from its held position.
        const float Start =
            Player.IsFinished() ? (Player.PlayRate < 0.f ? Player.GetLength() : 0.f) : Player.GetPosition();
        StartPlay(Player.GetAsset(), Player.bLooping, Player.PlayRate, Start);
    }
    // Written last, so the request decides the flag whatever StartPlay did with it.
    Player.bPlaying = bIsPlaying;
}

void UAnimSingleNodeInstance::SetPosition(float InPosition, bool bFireNotifies)
{
    MovePlayer(InPosition, bFireNotifies);
}

void UAnimSingleNodeInstance::SetBlendSpaceInput(const FVector& InBlendInput)
{
    // Without a blend space the input is dropped, not kept for a later one.
    if (Player.GetBlendSpace())
    {
        Player.BlendSpaceInput = InBlendInput;
    }
}

void UAnimSingleNodeInstance::StopAnim()
{
    EndCurrentPlay();
    Player.bPlaying = false;
}

FAnimInstanceProxy* UAnimSingleNodeInstance::CreateAnimInstanceProxy()
{
    return new FAnimSingleNodeInstanceProxy(this);
}
