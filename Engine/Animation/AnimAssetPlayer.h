// FAnimAssetPlayer: the playback of one asset by an instance: position, rate, looping, and its advances.
#pragma once

#include "Animation/AnimNotifyQueue.h"

class FBoneContainer;
class UAnimationAsset;
class UAnimMontage;
class UBlendSpaceBase;

/** What one advance did besides reaching notifies. */
struct FAnimAdvanceResult
{
    /** The position moved, so the notify windows were found anew. */
    bool bMoved = false;
    /** A non-looping montage reached its natural blend-out position in this advance. */
    bool bBlendOutStarted = false;
    /** A non-looping asset reached its end in this advance. */
    bool bReachedEnd = false;
    /** The root bone's translation change over the advance, when root motion was asked for. */
    FVector RootMotion = FVector::ZeroVector;
    bool bHasRootMotion = false;
};

/**
 * Positions are in the asset's seconds and advance by Dt × PlayRate × the asset's RateScale (blend spaces
 * have no rate scale and advance a normalised time by Dt × PlayRate / their current length). A looping asset
 * wraps; another stops at its end (or its start when playing backwards) and holds its pose there. A play is
 * one start of an asset: a restart of the same asset is a new play.
 */
class FAnimAssetPlayer
{
public:
    /** Starts a play of Asset at Position (clamped into it); PlayId identifies the play. */
    void Start(UAnimationAsset* Asset, bool bInLooping, float InPlayRate, float Position, uint32 InPlayId);
    /** Ends the play; the asset stays (its pose holds) until another starts. */
    void EndPlay() { PlayId = 0; }
    /** Forgets the asset. */
    void Clear();

    /**
     * Advances by DeltaSeconds of the instance: the points reached are appended to OutPoints and, when the
     * position moved, OutStates becomes the windows the advance met. A zero-length advance changes nothing.
     */
    void Advance(float DeltaSeconds, bool bExtractRootMotion, const FBoneContainer& Bones,
                 TArray<FAnimNotifyEventReference>& OutPoints, TArray<FAnimNotifyEventReference>& OutStates,
                 FAnimAdvanceResult& OutResult);
    /** Moves to Position (clamped); with bFireNotifies, as an advance straight there (no wrap). */
    void SetPosition(float NewPosition, bool bFireNotifies, TArray<FAnimNotifyEventReference>& OutPoints,
                     TArray<FAnimNotifyEventReference>& OutStates);

    UAnimationAsset* GetAsset() const { return Asset.Get(); }
    UAnimMontage* GetMontage() const;
    UBlendSpaceBase* GetBlendSpace() const;
    /** The position in asset seconds (for a blend space, its normalised time × its current length). */
    float GetPosition() const;
    /** A blend space's normalised time in [0, 1] (the position over the length for other assets). */
    float GetNormalizedTime() const;
    /** The asset's play length (a blend space's at the current input). */
    float GetLength() const;
    uint32 GetPlayId() const { return PlayId; }
    bool IsLive() const { return PlayId != 0 && GetAsset() != nullptr; }
    bool IsFinished() const { return bFinished; }
    bool IsBlendingOut() const { return bBlendingOut; }
    bool HasEnded() const { return bEnded; }
    void MarkEnded() { bEnded = true; }

    bool bPlaying = true;
    bool bLooping = false;
    float PlayRate = 1.f;
    FVector BlendSpaceInput = FVector::ZeroVector;

private:
    /** One stretch of an advance in the asset's own time. */
    struct FPiece
    {
        float From = 0.f;
        float To = 0.f;
        bool bIncludeTo = false;
    };

    /** Splits the travel of Delta from Position into pieces; false when it covers nothing. */
    bool PlanPieces(float Delta, float Length, FPiece (&OutPieces)[2], int32& OutNum, float& OutNewPosition,
                    bool& bOutReachedEnd) const;
    void CollectNotifies(const FPiece& Piece, float KeyBase, FAnimNotifyCollector& Collector) const;
    FVector ExtractRootMotion(const FPiece& Piece, const FBoneContainer& Bones) const;
    void CheckMontageBlendOut(float NewPosition, FAnimAdvanceResult& OutResult);
    float GetDelta(float DeltaSeconds, float Length) const;

    TObjectPtr<UAnimationAsset> Asset;
    /** Asset seconds, or for a blend space its normalised time in [0, 1]. */
    float Position = 0.f;
    uint32 PlayId = 0;
    bool bFinished = false;
    bool bBlendingOut = false;
    bool bEnded = false;
};
