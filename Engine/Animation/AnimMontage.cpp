// UAnimMontage: segments, their sampling and root motion, dynamic montages and validation.
#include "Animation/AnimMontage.h"

#include "Animation/AnimSequence.h"
#include "Animation/AnimationContent.h"
#include "Animation/BonePose.h"

// Implements a montage: segments of sequences laid end to end on slot tracks, sampled by turning a
// montage time into a segment and then into a time in that segment's sequence. The first slot's
// track alone drives pose, root motion and length. RefreshSegments derives segment starts and
// SequenceLength, so it has to run after segments change; PostLoad repairs loaded data before
// calling it. Dynamic montages wrap a single sequence and are recycled: a released one waits in a
// pool and can be taken again once the object array's purge count has moved on.
IMPLEMENT_STRUCT(FAnimSegment, "/Script/Engine")
{
    REFLECT_PROPERTY(AnimReference);
    REFLECT_PROPERTY(StartPos);
    REFLECT_PROPERTY(AnimStartTime);
    REFLECT_PROPERTY(AnimEndTime);
    REFLECT_PROPERTY(AnimPlayRate);
    REFLECT_PROPERTY(LoopingCount);
}

IMPLEMENT_STRUCT(FAnimTrack, "/Script/Engine")
{
    REFLECT_PROPERTY(AnimSegments);
}

IMPLEMENT_STRUCT(FSlotAnimationTrack, "/Script/Engine")
{
    REFLECT_PROPERTY(SlotName);
    REFLECT_PROPERTY(AnimTrack);
}

IMPLEMENT_CLASS(UAnimMontage, "/Script/Engine")
{
    REFLECT_PROPERTY(BlendIn);
    REFLECT_PROPERTY(BlendOut);
    REFLECT_PROPERTY(BlendOutTriggerTime);
    REFLECT_PROPERTY(SlotAnimTracks);
    REFLECT_FUNCTION(CreateSlotAnimationAsDynamicMontage, FUNC_BlueprintCallable, "Asset", "SlotNodeName",
                     "BlendInTime", "BlendOutTime", "InPlayRate", "LoopCount", "InBlendOutTriggerTime",
                     "InTimeToStartMontageAt");
}

namespace
{
/** Frames per second of a montage's frame count. */
constexpr float MontageFramesPerSecond = 30.f;
/** The flags of a dynamic montage; one that has others was changed by its user and is not recycled. */
constexpr EObjectFlags DynamicMontageFlags = RF_Transient;
/** More released montages than two fighters ever let go of in one frame; beyond it they are freed. */
constexpr int32 MaxReleasedMontages = 64;

// One entry of the pool of dynamic montages. The pointer is raw; the montage stays allocated
// because it is flagged pending kill without being queued for freeing.
struct FReleasedMontage
{
    UAnimMontage* Montage = nullptr;
    /** The purges seen when it was released: it is reused only after the next one. */
    uint32 PurgeCount = 0;
};

TArray<FReleasedMontage>& ReleasedMontages()
{
    static auto* Released = new TArray<FReleasedMontage>(); // never destroyed, like the objects it holds
    return *Released;
}
} // namespace

// Time the segment takes on the montage's track, all passes included. A 1.5 s range played twice
// at rate 2 takes 1.5 * 2 / 2 = 1.5 s. A zero rate or empty range gives 0, which avoids the
// division and makes GetSegmentIndexAtTime pass over the segment.
float FAnimSegment::GetLength() const
{
    const float Rate = FMath::Abs(AnimPlayRate);
    if (Rate <= 0.f || GetAnimLength() <= 0.f)
    {
        return 0.f;
    }
    return GetAnimLength() * static_cast<float>(FMath::Max(LoopingCount, 1)) / Rate;
}

// Maps a track time to a time in the sequence, folding repeated passes back into the range. With
// StartPos 1, rate 2, a 1.5 s range and 2 loops, position 2 gives Local 2, pass 1, and so
// AnimStartTime + 0.5.
float FAnimSegment::ConvertTrackPosToAnimPos(float Position) const
{
    const float AnimLength = GetAnimLength();
    if (AnimLength <= 0.f)
    {
        return AnimStartTime;
    }
    const int32 Loops = FMath::Max(LoopingCount, 1);
    const float Local = FMath::Clamp((Position - StartPos) * FMath::Abs(AnimPlayRate), 0.f,
                                     AnimLength * static_cast<float>(Loops));
    // Clamped to the last pass so that the very end stays at the end of the range instead of
    // wrapping. In the example above, position 2.5 gives Local 3 and a floor of 2; held to 1, it
    // yields AnimStartTime + 1.5.
    const int32 Loop = FMath::Clamp(FMath::FloorToInt(Local / AnimLength), 0, Loops - 1);
    return AnimStartTime + FMath::Min(Local - static_cast<float>(Loop) * AnimLength, AnimLength);
}

// The latest segment end, not a sum of lengths, so it relies on StartPos being up to date. An
// empty track gives 0.
float FAnimTrack::GetLength() const
{
    float Length = 0.f;
    for (const FAnimSegment& Segment : AnimSegments)
    {
        Length = FMath::Max(Length, Segment.StartPos + Segment.GetLength());
    }
    return Length;
}

// Expects segments in order of StartPos. Segment ends are exclusive: with segments over 0 to 1 and
// 1 to 3, position 1 picks the second. INDEX_NONE comes back only when no segment has a length.
int32 FAnimTrack::GetSegmentIndexAtTime(float Position) const
{
    int32 Last = INDEX_NONE;
    for (int32 Index = 0; Index < AnimSegments.Num(); ++Index)
    {
        const FAnimSegment& Segment = AnimSegments[Index];
        if (Segment.GetLength() <= 0.f)
        {
            continue;
        }
        if (Position < Segment.StartPos + Segment.GetLength())
        {
            // A position before the first usable segment takes that segment, and one in a gap
            // stays with the segment before the gap.
            return Position >= Segment.StartPos || Last == INDEX_NONE ? Index : Last;
        }
        Last = Index;
    }
    // At or past the end of the track the last usable segment is kept, so a finished montage still
    // has a pose to hold.
    return Last;
}

UAnimMontage* UAnimMontage::CreateSlotAnimationAsDynamicMontage(UAnimSequenceBase* Asset, FName SlotNodeName,
                                                                float BlendInTime, float BlendOutTime,
                                                                float InPlayRate, int32 LoopCount,
                                                                float InBlendOutTriggerTime,
                                                                float InTimeToStartMontageAt)
{
    (void)LoopCount;
    (void)InTimeToStartMontageAt;
    UAnimSequence* Sequence = Cast<UAnimSequence>(Asset);
    // The cast also fails for a null Asset, so null and assets that are not sequences both return
    // null here.
    if (!Sequence)
    {
        return nullptr;
    }
    UAnimMontage* Montage = TakeReleasedMontage();
    if (!Montage)
    {
        Montage = NewObject<UAnimMontage>(GetTransientPackage(), UAnimMontage::StaticClass(), NAME_None,
                                          DynamicMontageFlags);
    }
    Montage->InitializeDynamic(Sequence, SlotNodeName, BlendInTime, BlendOutTime, InPlayRate,
                               InBlendOutTriggerTime);
    return Montage;
}

// Serves new and recycled montages alike, so it has to overwrite what an earlier use left behind:
// holders, notifies, blends and the segment itself.
void UAnimMontage::InitializeDynamic(UAnimSequence* Sequence, FName SlotNodeName, float BlendInTime,
                                     float BlendOutTime, float InPlayRate, float InBlendOutTriggerTime)
{
    const UAnimMontage* Defaults = GetDefault<UAnimMontage>();
    bIsDynamic = true;
    HolderCount = 0;
    Skeleton = Sequence->GetSkeleton();
    Notifies.Reset();
    bEnableRootMotion = Sequence->bEnableRootMotion;
    // The play rate goes to the montage, not to the segment, so it does not change the segment's
    // length on the track.
    RateScale = InPlayRate;
    // Copied from the class defaults first, so that blend settings other than the time do not
    // carry over from an earlier use.
    BlendIn = Defaults->BlendIn;
    BlendIn.SetBlendTime(BlendInTime);
    BlendOut = Defaults->BlendOut;
    BlendOut.SetBlendTime(BlendOutTime);
    BlendOutTriggerTime = InBlendOutTriggerTime;
    // Resized rather than rebuilt, so a recycled montage keeps the storage of its track and segment.
    SlotAnimTracks.SetNum(1);
    FSlotAnimationTrack& Slot = SlotAnimTracks[0];
    Slot.SlotName = SlotNodeName.IsNone() ? FName("Default") : SlotNodeName;
    Slot.AnimTrack.AnimSegments.SetNum(1);
    FAnimSegment& Segment = Slot.AnimTrack.AnimSegments[0];
    Segment = FAnimSegment();
    Segment.AnimReference = Sequence;
    Segment.AnimStartTime = 0.f;
    Segment.AnimEndTime = Sequence->GetPlayLength();
    RefreshSegments();
    // A zero-length sequence still gives a montage of its (zero) length.
    SequenceLength = Sequence->GetPlayLength();
}

// Puts a montage nobody holds into the pool, or destroys it when it was altered or the pool is
// full. Calling it twice is harmless: the first call leaves the montage pending kill, which
// IsValid rejects.
void UAnimMontage::ReleaseDynamicMontage(UAnimMontage* Montage)
{
    if (!IsValid(Montage) || !Montage->bIsDynamic || Montage->IsHeld())
    {
        return;
    }
    TArray<FReleasedMontage>& Released = ReleasedMontages();
    // A montage given notifies or objects of its own after it was made, or moved elsewhere, is no longer a
    // plain wrapper of a sequence: it is destroyed as any object is.
    const bool bPlain = Montage->Notifies.IsEmpty() && Montage->GetInnerObjects().IsEmpty() &&
                        Montage->GetOuter() == GetTransientPackage() &&
                        Montage->GetFlags() == DynamicMontageFlags;
    if (!bPlain || Released.Num() >= MaxReleasedMontages)
    {
        Montage->MarkPendingKill();
        return;
    }
    // Nothing it points at is kept alive or dangled from while it waits.
    Montage->Skeleton = nullptr;
    for (FSlotAnimationTrack& Slot : Montage->SlotAnimTracks)
    {
        Slot.AnimTrack.AnimSegments.Reset();
    }
    // Flagged directly rather than through MarkPendingKill: it keeps its name (so no new montage can take it
    // and none needs making when it comes back) and is never queued for freeing.
    Montage->SetFlags(RF_PendingKill);
    Released.Add(FReleasedMontage{Montage, FUObjectArray::Get().GetPurgeCount()});
}

// Returns a montage ready for InitializeDynamic, which must follow since its segments and skeleton
// were cleared on release. Null means that none is reusable yet and the caller has to make one.
UAnimMontage* UAnimMontage::TakeReleasedMontage()
{
    TArray<FReleasedMontage>& Released = ReleasedMontages();
    const uint32 PurgeCount = FUObjectArray::Get().GetPurgeCount();
    // Walks backwards so that RemoveAt shifts only entries already visited.
    for (int32 Index = Released.Num() - 1; Index >= 0; --Index)
    {
        // No purge has happened since this release. A montage released at count 7 is passed over
        // while the count is 7 and can be taken from 8 on.
        if (Released[Index].PurgeCount == PurgeCount)
        {
            continue;
        }
        UAnimMontage* Montage = Released[Index].Montage;
        Released.RemoveAt(Index);
        if (!IsValid(Montage->GetOuter()))
        {
            // Its package went while it waited: it is freed at the end of this frame instead.
            FUObjectArray::Get().AddPendingKill(Montage);
            continue;
        }
        Montage->ClearFlags(RF_PendingKill);
        FUObjectArray::Get().RenewIdentity(Montage);
        return Montage;
    }
    return nullptr;
}

// Includes montages still waiting for a purge, so a non-zero count does not mean that one can be
// taken now.
int32 UAnimMontage::GetNumReleasedMontages()
{
    return ReleasedMontages().Num();
}

// Counts both end frames: 1 s gives 31 frames and a zero length gives 1.
int32 UAnimMontage::GetNumberOfFrames() const
{
    return FMath::RoundToInt(GetPlayLength() * MontageFramesPerSecond) + 1;
}

bool UAnimMontage::HasRootMotion() const
{
    const FAnimTrack* Track = GetPlayedTrack();
    if (!Track)
    {
        return false;
    }
    for (const FAnimSegment& Segment : Track->AnimSegments)
    {
        if (Segment.AnimReference && Segment.AnimReference->HasRootMotion())
        {
            return true;
        }
    }
    return false;
}

const FAnimTrack* UAnimMontage::GetPlayedTrack() const
{
    return SlotAnimTracks.IsEmpty() ? nullptr : &SlotAnimTracks[0].AnimTrack;
}

// A negative BlendOutTriggerTime means that the blend-out time is used instead. For a 2 s montage
// with a 0.25 s blend-out, -1 gives 1.75, while 0 gives 2, the very end. A time longer than the
// montage gives 0.
float UAnimMontage::GetBlendOutTriggerPosition() const
{
    const float Length = GetPlayLength();
    const float BeforeEnd = BlendOutTriggerTime < 0.f ? BlendOut.GetBlendTime() : BlendOutTriggerTime;
    return FMath::Clamp(Length - BeforeEnd, 0.f, Length);
}

void UAnimMontage::GetAnimationPose(FCompactPose& OutPose, float Time) const
{
    const FAnimTrack* Track = GetPlayedTrack();
    const int32 SegmentIndex = Track ? Track->GetSegmentIndexAtTime(Time) : INDEX_NONE;
    if (SegmentIndex == INDEX_NONE)
    {
        OutPose.ResetToRefPose();
        return;
    }
    const FAnimSegment& Segment = Track->AnimSegments[SegmentIndex];
    Segment.AnimReference->GetAnimationPose(OutPose, Segment.ConvertTrackPosToAnimPos(Time));
}

// Sums translation piece by piece, because a time range can span several segments and each has its
// own sequence and time mapping. Sequences without root motion add nothing.
FVector UAnimMontage::ExtractRootMotion(float StartTime, float EndTime, const FBoneContainer& Bones) const
{
    const FAnimTrack* Track = GetPlayedTrack();
    FVector Sum = FVector::ZeroVector;
    if (!Track)
    {
        return Sum;
    }
    ForEachSegmentPiece(*Track, StartTime, EndTime,
                        [&Sum, &Bones](const FMontageSegmentPiece& Piece)
                        {
                            if (Piece.Segment->AnimReference->HasRootMotion())
                            {
                                Sum += Piece.Segment->AnimReference->ExtractRootMotion(Piece.AnimFrom,
                                                                                       Piece.AnimTo, Bones);
                            }
                        });
    return Sum;
}

// Packs each slot's segments end to end, overwriting any StartPos they had: lengths 1 and 2 start
// at 0 and 1 and give a length of 3. Slots after the first do not affect SequenceLength.
void UAnimMontage::RefreshSegments()
{
    for (FSlotAnimationTrack& Slot : SlotAnimTracks)
    {
        float Position = 0.f;
        for (FAnimSegment& Segment : Slot.AnimTrack.AnimSegments)
        {
            Segment.StartPos = Position;
            Position += Segment.GetLength();
        }
    }
    const FAnimTrack* Track = GetPlayedTrack();
    SequenceLength = Track ? Track->GetLength() : 0.f;
}

// The order matters: segment lengths depend on the ranges, rates and loop counts that
// ValidateSegments repairs, and the notifies are validated once SequenceLength is settled.
void UAnimMontage::PostLoad()
{
    Super::PostLoad();
    ValidateSegments();
    RefreshSegments();
    ValidateNotifies();
}

// Reports bad content and repairs it in place where it can. Segments are never removed, so indices
// in the reported keys match the content.
void UAnimMontage::ValidateSegments()
{
    using AnimationContent::IndexKey;
    using AnimationContent::ReportError;
    if (SlotAnimTracks.IsEmpty())
    {
        ReportError(this, "SlotAnimTracks", "a montage needs a slot track");
    }
    for (int32 SlotIndex = 0; SlotIndex < SlotAnimTracks.Num(); ++SlotIndex)
    {
        TArray<FAnimSegment>& Segments = SlotAnimTracks[SlotIndex].AnimTrack.AnimSegments;
        const FString SlotKey = IndexKey("SlotAnimTracks", SlotIndex) + ".AnimTrack";
        for (int32 Index = 0; Index < Segments.Num(); ++Index)
        {
            FAnimSegment& Segment = Segments[Index];
            const FString Key = SlotKey + "." + IndexKey("AnimSegments", Index);
            if (!Segment.AnimReference)
            {
                ReportError(this, Key + ".AnimReference", "a segment needs a sequence");
                continue;
            }
            if (Segment.AnimReference == this || Cast<UAnimMontage>(Segment.AnimReference))
            {
                ReportError(this, Key + ".AnimReference", "a segment plays a sequence, not a montage");
                // Cleared so that a montage cannot end up sampling itself through its own
                // segments.
                Segment.AnimReference = nullptr;
                continue;
            }
            const float AnimLength = Segment.AnimReference->GetPlayLength();
            // Both times at 0 stand for the whole sequence. This is filled in before the range
            // check and is not an error.
            if (Segment.AnimStartTime == 0.f && Segment.AnimEndTime == 0.f)
            {
                Segment.AnimEndTime = AnimLength;
            }
            if (Segment.AnimStartTime < 0.f || Segment.AnimEndTime > AnimLength ||
                Segment.AnimEndTime < Segment.AnimStartTime)
            {
                ReportError(this, Key,
                            FString::Printf("the range %g to %g is not within the sequence (0 to %g s)",
                                            Segment.AnimStartTime, Segment.AnimEndTime, AnimLength));
                Segment.AnimStartTime = FMath::Clamp(Segment.AnimStartTime, 0.f, AnimLength);
                // Uses the start just clamped as its lower bound, so the range cannot be reversed.
                // In a 2 s sequence, -0.5 to 3 becomes 0 to 2, and 1.5 to 1 becomes the empty
                // range 1.5 to 1.5.
                Segment.AnimEndTime = FMath::Clamp(Segment.AnimEndTime, Segment.AnimStartTime, AnimLength);
            }
            // The finite test is needed as well, since NaN and positive infinity both pass a plain
            // comparison with 0.
            if (!FMath::IsFinite(Segment.AnimPlayRate) || Segment.AnimPlayRate <= 0.f)
            {
                ReportError(this, Key + ".AnimPlayRate", "the rate must be above 0; 1 is used");
                Segment.AnimPlayRate = 1.f;
            }
            if (Segment.LoopingCount < 1)
            {
                ReportError(this, Key + ".LoopingCount", "a segment plays at least once; 1 is used");
                Segment.LoopingCount = 1;
            }
        }
    }
}
