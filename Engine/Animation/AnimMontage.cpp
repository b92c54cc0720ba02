// UAnimMontage: segments, their sampling and root motion, dynamic montages and validation.
#include "Animation/AnimMontage.h"

#include "Animation/AnimSequence.h"
#include "Animation/AnimationContent.h"
#include "Animation/BonePose.h"

// Maps montage time onto the sequences laid out on slot tracks and answers pose, root motion and
// length queries from that mapping. Only the first slot track is read for these; the others are
// still validated and laid out. Loading repairs segments first, then RefreshSegments derives
// StartPos and SequenceLength, which the lookups rely on. A pose finds the segment at a time and
// converts that time to sequence seconds, while root motion splits a time range into pieces.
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
} // namespace

// Loops multiply the range and the rate divides it: a 2 s range played 3 times at rate 2 lasts 3
// s. A zero rate, or an empty or reversed range, lasts 0 s, which also avoids dividing by zero.
float FAnimSegment::GetLength() const
{
    const float Rate = FMath::Abs(AnimPlayRate);
    if (Rate <= 0.f || GetAnimLength() <= 0.f)
    {
        return 0.f;
    }
    return GetAnimLength() * static_cast<float>(FMath::Max(LoopingCount, 1)) / Rate;
}

// With StartPos 1, range 0.5 to 2.5, rate 2 and 2 loops, position 2.5 gives 3 local seconds, which
// is 1 s into loop 1, so the result is 1.5.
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
    // At the very end the division gives the loop count itself, and clamping to the last loop
    // yields the end of the range instead of its start. In the example, position 3 gives 4 / 2 =
    // 2, clamped to 1, and the result is 2.5.
    const int32 Loop = FMath::Clamp(FMath::FloorToInt(Local / AnimLength), 0, Loops - 1);
    return AnimStartTime + FMath::Min(Local - static_cast<float>(Loop) * AnimLength, AnimLength);
}

float FAnimTrack::GetLength() const
{
    float Length = 0.f;
    for (const FAnimSegment& Segment : AnimSegments)
    {
        Length = FMath::Max(Length, Segment.StartPos + Segment.GetLength());
    }
    return Length;
}

// Segments are half-open: with segments over 0 to 1 and 1 to 3, position 1 picks the second. The
// scan stops at the first end beyond Position, so it expects segments in time order.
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
            // A position before the first playable segment picks that segment; one in a gap picks
            // the segment before the gap.
            return Position >= Segment.StartPos || Last == INDEX_NONE ? Index : Last;
        }
        Last = Index;
    }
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
    if (!Sequence)
    {
        return nullptr;
    }
    UAnimMontage* Montage =
        NewObject<UAnimMontage>(GetTransientPackage(), UAnimMontage::StaticClass(), NAME_None, RF_Transient);
    Montage->bIsDynamic = true;
    Montage->Skeleton = Sequence->GetSkeleton();
    Montage->bEnableRootMotion = Sequence->bEnableRootMotion;
    // The rate goes on the montage while the segment keeps rate 1, so positions and length stay in
    // the sequence's own seconds.
    Montage->RateScale = InPlayRate;
    Montage->BlendIn.SetBlendTime(BlendInTime);
    Montage->BlendOut.SetBlendTime(BlendOutTime);
    Montage->BlendOutTriggerTime = InBlendOutTriggerTime;
    FSlotAnimationTrack& Slot = Montage->SlotAnimTracks.Emplace_GetRef();
    Slot.SlotName = SlotNodeName.IsNone() ? FName("Default") : SlotNodeName;
    FAnimSegment& Segment = Slot.AnimTrack.AnimSegments.Emplace_GetRef();
    Segment.AnimReference = Sequence;
    Segment.AnimStartTime = 0.f;
    Segment.AnimEndTime = Sequence->GetPlayLength();
    Montage->RefreshSegments();
    // A zero-length sequence still gives a montage of its (zero) length.
    Montage->SequenceLength = Sequence->GetPlayLength();
    return Montage;
}

int32 UAnimMontage::GetNumberOfFrames() const
{
    // Both ends count as frames: 1 s gives 31, and a zero length gives 1.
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

float UAnimMontage::GetBlendOutTriggerPosition() const
{
    const float Length = GetPlayLength();
    // For a 2 s montage with a 0.25 s blend-out, a negative trigger gives 1.75, 0 gives 2, and 3
    // is clamped to 0.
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

FVector UAnimMontage::ExtractRootMotion(float StartTime, float EndTime, const FBoneContainer& Bones) const
{
    const FAnimTrack* Track = GetPlayedTrack();
    FVector Sum = FVector::ZeroVector;
    if (!Track)
    {
        return Sum;
    }
    // Going piece by piece keeps each extraction inside one loop: for a 1 s sequence looped twice
    // at rate 1, 0.8 to 1.3 becomes 0.8 to 1 plus 0 to 0.3. Backward ranges arrive with AnimFrom
    // above AnimTo. Segments without a sequence give no piece, so the reference can be used
    // directly.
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

// Lays segments end to end: lengths 1, 0 and 2 start at 0, 1 and 1, and the track lasts 3. Every
// slot is laid out, but only the played track sets SequenceLength.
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

// The order matters: segment lengths depend on the repaired ranges, rates and loop counts, and
// SequenceLength is set before notifies are validated.
void UAnimMontage::PostLoad()
{
    Super::PostLoad();
    ValidateSegments();
    RefreshSegments();
    ValidateNotifies();
}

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
                // GetAnimationPose calls into its segment's asset, so a montage that held itself
                // would recurse. Once cleared, the segment adds no root motion.
                Segment.AnimReference = nullptr;
                continue;
            }
            const float AnimLength = Segment.AnimReference->GetPlayLength();
            // Filled in before the range check, which would accept 0 to 0 and leave a segment of
            // no length.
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
                // The start is clamped first because it is the lower bound for the end: 3 to 1 in
                // a 2 s sequence becomes 2 to 2, which has no length and is never picked.
                Segment.AnimStartTime = FMath::Clamp(Segment.AnimStartTime, 0.f, AnimLength);
                Segment.AnimEndTime = FMath::Clamp(Segment.AnimEndTime, Segment.AnimStartTime, AnimLength);
            }
            // The finite test is needed because NaN passes the comparison unnoticed, and the rate
            // is a divisor in GetLength.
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
