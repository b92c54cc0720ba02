// UAnimSequence: keyed bone tracks sampled over time.
#pragma once

#include "Animation/AnimSequenceBase.h"
#include "Animation/Skeleton.h"

/** The keys of one bone as content writes them. Each key list holds 0 keys (the bone keeps that part of
 *  its reference pose), 1 key (constant) or one key per frame. */
struct FRawAnimTrack
{
    USTRUCT_BODY(FRawAnimTrack)

    FName BoneName;
    TArray<FVector> PosKeys;
    TArray<FBoneRotation> RotKeys;
    TArray<FVector> ScaleKeys;

    bool operator==(const FRawAnimTrack&) const = default;
};

/**
 * Keys evenly spaced over the length: frame count = NumberOfKeys, so a 1 s sequence at 30 fps has 31. Time t
 * samples key position t / length × (frames − 1), clamped to the ends, interpolating translations and
 * scales linearly and rotations by normalised quaternion lerp. Bones without a track keep the reference pose.
 */
class UAnimSequence : public UAnimSequenceBase
{
    UCLASS_BODY(UAnimSequence, UAnimSequenceBase)

    /** Keys per track; 0 takes the longest key list. */
    int32 NumberOfKeys = 0;
    TArray<FRawAnimTrack> Tracks;

    int32 GetNumberOfFrames() const override;
    void GetAnimationPose(FCompactPose& OutPose, float Time) const override;
    FVector ExtractRootMotion(float StartTime, float EndTime, const FBoneContainer& Bones) const override;

    /** Adds a track from quaternion keys (code-built sequences). */
    void AddTrack(FName BoneName, const TArray<FVector>& PosKeys, const TArray<FQuat>& RotKeys,
                  const TArray<FVector>& ScaleKeys);
    /** Recompiles the tracks at the next sample, after Tracks or NumberOfKeys were edited directly. */
    void InvalidateCompiledTracks();

    void PostLoad() override;

private:
    struct FCompiledTrack
    {
        FName BoneName;
        TArray<FVector> PosKeys;
        TArray<FQuat> RotKeys;
        TArray<FVector> ScaleKeys;
    };
    /** Track index to pose bone index (INDEX_NONE: unknown bone or a repeated track), for one skeleton. */
    struct FBoneMap
    {
        uint64 SkeletonKey = 0;
        TArray<int32> TrackToBone;
        int32 RootTrack = INDEX_NONE;
    };

    void CompileTracks() const;
    void ValidateTracks();
    const FBoneMap& GetBoneMap(const FBoneContainer& Bones) const;
    /** The key position of Time: the keys on either side and the blend between them. */
    void GetKeyPosition(float Time, int32& OutKey0, int32& OutKey1, float& OutAlpha) const;
    FVector SampleRootTranslation(int32 TrackIndex, float Time, const FVector& RefTranslation) const;

    mutable TArray<FCompiledTrack> CompiledTracks;
    mutable TArray<FBoneMap> BoneMaps;
    mutable int32 CompiledNumberOfKeys = 1;
    mutable bool bTracksCompiled = false;
};
