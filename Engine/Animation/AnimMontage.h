// UAnimMontage: slot tracks of sequence segments played as one timeline, with blends and montage events.
#pragma once

#include "Animation/AnimSequenceBase.h"

class UAnimSequence;

/** A piece of a sequence placed on a montage's timeline: [AnimStartTime, AnimEndTime) of AnimReference at
 *  AnimPlayRate, LoopingCount times, starting at StartPos on the montage. */
struct FAnimSegment
{
    USTRUCT_BODY(FAnimSegment)

    UAnimSequenceBase* AnimReference = nullptr;
    /** Montage seconds at which the segment starts; segments play one after another, so loading recomputes
     *  it from the segments before. */
    float StartPos = 0.f;
    /** Seconds of AnimReference; an end of 0 (with a start of 0) takes the whole sequence. */
    float AnimStartTime = 0.f;
    float AnimEndTime = 0.f;
    float AnimPlayRate = 1.f;
    int32 LoopingCount = 1;

    /** Seconds of AnimReference at montage time Position (clamped to the segment). */
    float ConvertTrackPosToAnimPos(float Position) const;
    /** Montage seconds the segment lasts. */
    float GetLength() const;
    /** Seconds of AnimReference one loop covers. */
    float GetAnimLength() const { return AnimEndTime - AnimStartTime; }
    bool operator==(const FAnimSegment&) const = default;
};

struct FAnimTrack
{
    USTRUCT_BODY(FAnimTrack)

    TArray<FAnimSegment> AnimSegments;

    /** The end of the last segment. */
    float GetLength() const;
    /** The segment that plays at montage time Position (the last one at the very end); INDEX_NONE when none.
     */
    int32 GetSegmentIndexAtTime(float Position) const;
    bool operator==(const FAnimTrack&) const = default;
};

struct FSlotAnimationTrack
{
    USTRUCT_BODY(FSlotAnimationTrack)

    FName SlotName = FName("DefaultSlot");
    FAnimTrack AnimTrack;
    bool operator==(const FSlotAnimationTrack&) const = default;
};

/**
 * A montage plays its first slot track as the only montage on that slot. Its events: blending out (at
 * length − blend-out time, or length − BlendOutTriggerTime when that is 0 or more, or when it is stopped
 * before) and ended. Notifies come from its own Notifies and from its segments' sequences (each event is
 * dispatched with the asset that holds it). Root motion comes from the segments' sequences.
 */
class UAnimMontage : public UAnimSequenceBase
{
    UCLASS_BODY(UAnimMontage, UAnimSequenceBase)

    FAlphaBlend BlendIn = FAlphaBlend(0.25f);
    FAlphaBlend BlendOut = FAlphaBlend(0.25f);
    /** Negative: blending out starts BlendOut's time before the end; 0 or more: that many seconds before. */
    float BlendOutTriggerTime = -1.f;
    TArray<FSlotAnimationTrack> SlotAnimTracks;

    /**
     * A new transient montage with one track on SlotNodeName ("Default" when none) holding the whole of
     * Asset once (LoopCount and TimeToStartMontageAt are not used), its length, RateScale = InPlayRate, the
     * given blends and blend-out trigger; its notifies and root motion come from Asset. Null for a null asset
     * or one that is not a sequence. The instance that plays it releases it once its play is over; released
     * montages are recycled, so starting an animation in the steady state allocates nothing.
     */
    static UAnimMontage* CreateSlotAnimationAsDynamicMontage(UAnimSequenceBase* Asset, FName SlotNodeName,
                                                             float BlendInTime = 0.25f,
                                                             float BlendOutTime = 0.25f,
                                                             float InPlayRate = 1.f, int32 LoopCount = 1,
                                                             float InBlendOutTriggerTime = -1.f,
                                                             float InTimeToStartMontageAt = 0.f);

    /** round(length × 30) + 1. */
    int32 GetNumberOfFrames() const override;
    bool HasRootMotion() const override;
    void GetAnimationPose(FCompactPose& OutPose, float Time) const override;
    FVector ExtractRootMotion(float StartTime, float EndTime, const FBoneContainer& Bones) const override;

    /** The montage time at which the natural blend-out starts, within [0, length]. */
    float GetBlendOutTriggerPosition() const;
    /** The track that plays: the first slot track (null without one). */
    const FAnimTrack* GetPlayedTrack() const;
    /** Recomputes segment start positions and the length from the tracks (after editing them in code). */
    void RefreshSegments();
    bool IsDynamicMontage() const { return bIsDynamic; }

    /** Bookkeeping of the instances that hold this montage as their asset (dynamic montages are released
     *  when none does). */
    void AddHolder() { ++HolderCount; }
    void RemoveHolder() { HolderCount = FMath::Max(HolderCount - 1, 0); }
    bool IsHeld() const { return HolderCount > 0; }
    /**
     * Destroys a dynamic montage that no instance holds any more (nothing for any other montage). It reads as
     * destroyed at once: invalid, weak references null, found neither by name nor by iteration. Its object is
     * kept for a later CreateSlotAnimationAsDynamicMontage after the end of the frame, when a freed object's
     * memory would be gone, and comes back with a new identity, so nothing that knew it takes the new play
     * for the old one.
     */
    static void ReleaseDynamicMontage(UAnimMontage* Montage);
    /** How many released montages wait to be reused. */
    static int32 GetNumReleasedMontages();

    void PostLoad() override;

private:
    void ValidateSegments();
    /** Sets every field as a new dynamic montage of Sequence has them, keeping the tracks' storage. */
    void InitializeDynamic(UAnimSequence* Sequence, FName SlotNodeName, float BlendInTime, float BlendOutTime,
                           float InPlayRate, float InBlendOutTriggerTime);
    /** A released montage that may be reused now, with its new identity; null when none. */
    static UAnimMontage* TakeReleasedMontage();

    int32 HolderCount = 0;
    bool bIsDynamic = false;
};

/** One stretch of a montage time range that stays within one loop of one segment, in both timelines. */
struct FMontageSegmentPiece
{
    const FAnimSegment* Segment = nullptr;
    float MontageFrom = 0.f;
    float MontageTo = 0.f;
    float AnimFrom = 0.f;
    float AnimTo = 0.f;
    /** AnimTo is the end of the loop in the direction of travel (its last instant is reached). */
    bool bReachesLoopEnd = false;
};

/** Calls Func(const FMontageSegmentPiece&) for each piece of [From, To] (or [To, From] when To < From,
 *  travelled backwards), in the order of travel. Empty ranges give nothing. */
template <typename FuncT>
void ForEachSegmentPiece(const FAnimTrack& Track, float From, float To, FuncT&& Func)
{
    const bool bForward = To >= From;
    const int32 Num = Track.AnimSegments.Num();
    for (int32 Step = 0; Step < Num; ++Step)
    {
        const FAnimSegment& Segment = Track.AnimSegments[bForward ? Step : Num - 1 - Step];
        const float Length = Segment.GetLength();
        const float AnimLength = Segment.GetAnimLength();
        if (!Segment.AnimReference || Length <= 0.f || AnimLength <= 0.f)
        {
            continue;
        }
        const float SegmentStart = Segment.StartPos;
        const float Lo = FMath::Max(FMath::Min(From, To), SegmentStart);
        const float Hi = FMath::Min(FMath::Max(From, To), SegmentStart + Length);
        if (Hi <= Lo)
        {
            continue;
        }
        const float Rate = FMath::Abs(Segment.AnimPlayRate);
        const float LocalLo = (Lo - SegmentStart) * Rate;
        const float LocalHi = (Hi - SegmentStart) * Rate;
        const int32 LastLoop = FMath::Max(Segment.LoopingCount, 1) - 1;
        const int32 LoopLo = FMath::Clamp(FMath::FloorToInt(LocalLo / AnimLength), 0, LastLoop);
        const int32 LoopHi = FMath::Clamp(FMath::CeilToInt(LocalHi / AnimLength) - 1, LoopLo, LastLoop);
        for (int32 LoopStep = 0; LoopStep <= LoopHi - LoopLo; ++LoopStep)
        {
            const int32 Loop = bForward ? LoopLo + LoopStep : LoopHi - LoopStep;
            const float LoopStart = static_cast<float>(Loop) * AnimLength;
            const float PieceLo = FMath::Max(LocalLo, LoopStart);
            const float PieceHi = FMath::Min(LocalHi, LoopStart + AnimLength);
            if (PieceHi <= PieceLo)
            {
                continue;
            }
            FMontageSegmentPiece Piece;
            Piece.Segment = &Segment;
            const float AnimLo = Segment.AnimStartTime + (PieceLo - LoopStart);
            const float AnimHi = Segment.AnimStartTime + (PieceHi - LoopStart);
            const float MontageLo = SegmentStart + PieceLo / Rate;
            const float MontageHi = SegmentStart + PieceHi / Rate;
            Piece.AnimFrom = bForward ? AnimLo : AnimHi;
            Piece.AnimTo = bForward ? AnimHi : AnimLo;
            Piece.MontageFrom = bForward ? MontageLo : MontageHi;
            Piece.MontageTo = bForward ? MontageHi : MontageLo;
            Piece.bReachesLoopEnd = bForward ? PieceHi >= LoopStart + AnimLength : PieceLo <= LoopStart;
            Func(Piece);
        }
    }
}
