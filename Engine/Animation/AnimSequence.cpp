// UAnimSequence: track compilation, validation and sampling.
#include "Animation/AnimSequence.h"

#include "Animation/AnimationContent.h"
#include "Animation/BonePose.h"

// Turns authored per-bone key lists into compiled quaternion tracks and samples them at a given
// time, as a whole pose or as root translation. Compilation is lazy: adding a track or validating
// drops the compiled state, and the next read rebuilds it. Sampling goes through a bone map cached
// per skeleton, which pairs tracks with pose bones and remembers the root's track. Fetching that
// map also ensures that the tracks are compiled, so it has to come before any key lookup. Loading
// reports faults in the authored data, while sampling tolerates them by clamping, identity
// rotations or skipped tracks.
IMPLEMENT_STRUCT(FRawAnimTrack, "/Script/Engine")
{
    REFLECT_PROPERTY(BoneName);
    REFLECT_PROPERTY(PosKeys);
    REFLECT_PROPERTY(RotKeys);
    REFLECT_PROPERTY(ScaleKeys);
}

// The authored data is what gets registered here; compiled tracks and bone maps are derived from
// it and rebuilt on demand.
IMPLEMENT_CLASS(UAnimSequence, "/Script/Engine")
{
    REFLECT_PROPERTY(NumberOfKeys);
    REFLECT_PROPERTY(Tracks);
}

namespace
{
/** Bone maps kept for distinct skeletons before the cache starts over. */
constexpr int32 MaxCachedBoneMaps = 8;

/** Key Index of Keys, clamped to the keys there are (lists shorter than the frame count are malformed). */
template <typename T>
const T& ClampedKey(const TArray<T>& Keys, int32 Index)
{
    // Keys must not be empty, as the upper bound would be -1; callers test for that first. A list
    // of one key yields that key for every index, which is how a constant channel works.
    return Keys[FMath::Clamp(Index, 0, Keys.Num() - 1)];
}

FQuat InterpolateRotation(const FQuat& A, const FQuat& B, float Alpha)
{
    // A linear blend of two unit quaternions is generally shorter than one, so it is normalised
    // before use as a rotation.
    return FQuat::FastLerp(A, B, Alpha).GetNormalized();
}
} // namespace

int32 UAnimSequence::GetNumberOfFrames() const
{
    CompileTracks();
    return CompiledNumberOfKeys;
}

void UAnimSequence::AddTrack(FName BoneName, const TArray<FVector>& PosKeys, const TArray<FQuat>& RotKeys,
                             const TArray<FVector>& ScaleKeys)
{
    FRawAnimTrack Track;
    Track.BoneName = BoneName;
    Track.PosKeys = PosKeys;
    for (const FQuat& Key : RotKeys)
    {
        // Rotations are stored in the authored form, so that compilation and validation treat
        // tracks added in code and loaded ones alike.
        Track.RotKeys.Add(FBoneRotation::FromQuat(Key));
    }
    Track.ScaleKeys = ScaleKeys;
    Tracks.Add(Track);
    InvalidateCompiledTracks();
}

void UAnimSequence::InvalidateCompiledTracks()
{
    bTracksCompiled = false;
    // Bone maps are indexed by track, so they become stale together with the compiled tracks.
    BoneMaps.Empty();
}

void UAnimSequence::PostLoad()
{
    Super::PostLoad();
    if (NumberOfKeys < 0)
    {
        AnimationContent::ReportError(this, "NumberOfKeys", "the number of keys cannot be negative");
        // Zero means that the count is taken from the key lists. This has to happen before
        // ValidateTracks, which compiles with the value.
        NumberOfKeys = 0;
    }
    if (!Skeleton)
    {
        AnimationContent::ReportError(this, "Skeleton", "an animation needs the skeleton it was made for");
    }
    ValidateTracks();
    ValidateNotifies();
}

void UAnimSequence::CompileTracks() const
{
    if (bTracksCompiled)
    {
        return;
    }
    bTracksCompiled = true;
    CompiledTracks.SetNum(Tracks.Num());
    // Starting at 1 keeps the key count positive even without tracks, so the last key index is
    // never negative.
    int32 LongestKeys = 1;
    for (int32 Index = 0; Index < Tracks.Num(); ++Index)
    {
        const FRawAnimTrack& Raw = Tracks[Index];
        FCompiledTrack& Track = CompiledTracks[Index];
        Track.BoneName = Raw.BoneName;
        Track.PosKeys = Raw.PosKeys;
        Track.ScaleKeys = Raw.ScaleKeys;
        Track.RotKeys.SetNum(Raw.RotKeys.Num());
        // A malformed key becomes the identity; ValidateTracks reports it for content.
        FString Unused;
        for (int32 Key = 0; Key < Raw.RotKeys.Num(); ++Key)
        {
            Raw.RotKeys[Key].ToQuat(Track.RotKeys[Key], Unused);
        }
        LongestKeys =
            FMath::Max3(LongestKeys, Raw.PosKeys.Num(), FMath::Max(Raw.RotKeys.Num(), Raw.ScaleKeys.Num()));
    }
    // A declared count wins; otherwise the longest list decides. With NumberOfKeys 0 and lists of
    // 1 and 31 keys, the result is 31.
    CompiledNumberOfKeys = NumberOfKeys > 0 ? NumberOfKeys : LongestKeys;
}

void UAnimSequence::ValidateTracks()
{
    using AnimationContent::IndexKey;
    using AnimationContent::ReportError;
    // Forces a fresh compile, because the checks below compare against the compiled key count and
    // the compiled rotations.
    InvalidateCompiledTracks();
    CompileTracks();
    const FReferenceSkeleton* Reference = Skeleton ? &Skeleton->GetReferenceSkeleton() : nullptr;
    for (int32 Index = 0; Index < Tracks.Num(); ++Index)
    {
        const FRawAnimTrack& Track = Tracks[Index];
        // Error keys are spelled only when there is an error to report: a clean pack has none.
        const auto Key = [Index] { return IndexKey("Tracks", Index); };
        if (Track.BoneName.IsNone())
        {
            ReportError(this, Key() + ".BoneName", "a track needs a bone");
        }
        else if (Reference && Reference->FindBoneIndex(Track.BoneName) == INDEX_NONE)
        {
            ReportError(this, Key() + ".BoneName", "unknown bone '" + Track.BoneName.ToString() + "'");
        }
        // GetBoneMap gives a bone to its first track, so the later duplicate is the one reported,
        // once at most.
        for (int32 Earlier = 0; Earlier < Index; ++Earlier)
        {
            if (!Track.BoneName.IsNone() && Tracks[Earlier].BoneName == Track.BoneName)
            {
                ReportError(this, Key() + ".BoneName",
                            "bone '" + Track.BoneName.ToString() +
                                "' already has a track; this one is ignored");
                break;
            }
        }
        const auto CheckCount = [&](const char* Field, int32 Count)
        {
            // An empty list leaves the reference pose and a single key is constant, so neither has
            // to match the frame count.
            if (Count > 1 && Count != CompiledNumberOfKeys)
            {
                ReportError(this, Key() + "." + Field,
                            FString::Printf("%d keys for %d frames (give 0, 1 or one per frame)", Count,
                                            CompiledNumberOfKeys));
            }
        };
        CheckCount("PosKeys", Track.PosKeys.Num());
        CheckCount("RotKeys", Track.RotKeys.Num());
        CheckCount("ScaleKeys", Track.ScaleKeys.Num());
        // A malformed key was compiled to the identity, so only identity keys are converted again to
        // learn whether they were given so or stand for a fault.
        const TArray<FQuat>& Compiled = CompiledTracks[Index].RotKeys;
        for (int32 RotIndex = 0; RotIndex < Track.RotKeys.Num(); ++RotIndex)
        {
            if (!(Compiled[RotIndex] == FQuat::Identity))
            {
                continue;
            }
            FQuat Unused;
            FString Reason;
            if (!Track.RotKeys[RotIndex].ToQuat(Unused, Reason))
            {
                ReportError(this, Key() + "." + IndexKey("RotKeys", RotIndex), Reason);
            }
        }
    }
}

// The returned reference points into BoneMaps, so it holds only until another call adds or clears
// maps, or the tracks are invalidated.
const UAnimSequence::FBoneMap& UAnimSequence::GetBoneMap(const FBoneContainer& Bones) const
{
    CompileTracks();
    const uint64 SkeletonKey = Bones.GetSkeletonKey();
    for (const FBoneMap& Map : BoneMaps)
    {
        if (Map.SkeletonKey == SkeletonKey)
        {
            return Map;
        }
    }
    if (BoneMaps.Num() >= MaxCachedBoneMaps)
    {
        BoneMaps.Empty();
    }
    FBoneMap& Map = BoneMaps.Emplace_GetRef();
    Map.SkeletonKey = SkeletonKey;
    Map.TrackToBone.Init(INDEX_NONE, CompiledTracks.Num());
    for (int32 Track = 0; Track < CompiledTracks.Num(); ++Track)
    {
        const int32 Bone = Bones.GetPoseBoneIndexForBoneName(CompiledTracks[Track].BoneName);
        // The first track naming a bone claims it. Later duplicates and tracks whose bone is not
        // in the container stay at INDEX_NONE and are skipped when sampling.
        if (Bone != INDEX_NONE && !Map.TrackToBone.Contains(Bone))
        {
            Map.TrackToBone[Track] = Bone;
            if (Bone == 0)
            {
                Map.RootTrack = Track;
            }
        }
    }
    return Map;
}

// Expects compiled tracks. With 31 keys over 1 second, time 0.55 lands at key position 16.5: keys
// 16 and 17, alpha 0.5. At the end both keys are 30 and alpha is 0. A zero length or a non-finite
// time gives the first key.
void UAnimSequence::GetKeyPosition(float Time, int32& OutKey0, int32& OutKey1, float& OutAlpha) const
{
    const int32 LastKey = CompiledNumberOfKeys - 1;
    float KeyPosition = 0.f;
    if (SequenceLength > 0.f && FMath::IsFinite(Time))
    {
        KeyPosition =
            (FMath::Clamp(Time, 0.f, SequenceLength) / SequenceLength) * static_cast<float>(LastKey);
        KeyPosition = FMath::Clamp(KeyPosition, 0.f, static_cast<float>(LastKey));
    }
    OutKey0 = FMath::Min(FMath::FloorToInt(KeyPosition), LastKey);
    OutKey1 = FMath::Min(OutKey0 + 1, LastKey);
    OutAlpha = KeyPosition - static_cast<float>(OutKey0);
}

void UAnimSequence::GetAnimationPose(FCompactPose& OutPose, float Time) const
{
    // Bones without a track, and channels without keys, keep these reference values, since the
    // loop overwrites just what is animated.
    OutPose.ResetToRefPose();
    const FBoneMap& Map = GetBoneMap(OutPose.GetBoneContainer());
    int32 Key0 = 0;
    int32 Key1 = 0;
    float Alpha = 0.f;
    GetKeyPosition(Time, Key0, Key1, Alpha);
    TArray<FTransform>& Bones = OutPose.GetMutableBones();
    for (int32 TrackIndex = 0; TrackIndex < CompiledTracks.Num(); ++TrackIndex)
    {
        const int32 Bone =
            Map.TrackToBone.IsValidIndex(TrackIndex) ? Map.TrackToBone[TrackIndex] : INDEX_NONE;
        if (!Bones.IsValidIndex(Bone))
        {
            continue;
        }
        const FCompiledTrack& Track = CompiledTracks[TrackIndex];
        FTransform& Out = Bones[Bone];
        if (!Track.PosKeys.IsEmpty())
        {
            Out.Translation =
                FMath::Lerp(ClampedKey(Track.PosKeys, Key0), ClampedKey(Track.PosKeys, Key1), Alpha);
        }
        if (!Track.RotKeys.IsEmpty())
        {
            Out.Rotation =
                InterpolateRotation(ClampedKey(Track.RotKeys, Key0), ClampedKey(Track.RotKeys, Key1), Alpha);
        }
        if (!Track.ScaleKeys.IsEmpty())
        {
            Out.Scale3D =
                FMath::Lerp(ClampedKey(Track.ScaleKeys, Key0), ClampedKey(Track.ScaleKeys, Key1), Alpha);
        }
    }
}

FVector UAnimSequence::SampleRootTranslation(int32 TrackIndex, float Time,
                                             const FVector& RefTranslation) const
{
    const FCompiledTrack& Track = CompiledTracks[TrackIndex];
    if (Track.PosKeys.IsEmpty())
    {
        // Without position keys the root stays at its reference translation, so both ends of a
        // range match and the motion is zero.
        return RefTranslation;
    }
    int32 Key0 = 0;
    int32 Key1 = 0;
    float Alpha = 0.f;
    GetKeyPosition(Time, Key0, Key1, Alpha);
    return FMath::Lerp(ClampedKey(Track.PosKeys, Key0), ClampedKey(Track.PosKeys, Key1), Alpha);
}

// Gives the root's translation at EndTime minus that at StartTime; rotation is not included. Times
// are clamped and never wrapped, so from 0.9 to 0.1 yields the backward displacement, not a step
// across the loop. A looping caller has to split its range at the loop end and add up the parts.
FVector UAnimSequence::ExtractRootMotion(float StartTime, float EndTime, const FBoneContainer& Bones) const
{
    const FBoneMap& Map = GetBoneMap(Bones);
    if (Map.RootTrack == INDEX_NONE)
    {
        return FVector::ZeroVector;
    }
    const FVector Ref = Bones.GetRefPoseTransform(FCompactPoseBoneIndex(0)).Translation;
    return SampleRootTranslation(Map.RootTrack, EndTime, Ref) -
           SampleRootTranslation(Map.RootTrack, StartTime, Ref);
}
