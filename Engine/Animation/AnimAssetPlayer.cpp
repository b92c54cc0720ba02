// FAnimAssetPlayer: advancing a play, splitting it at wraps and ends, and what it reaches.
#include "Animation/AnimAssetPlayer.h"

#include "Animation/AnimMontage.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace.h"

// Plays one animation asset: keeps a position in it, moves that by time, and gathers the notifies
// and root motion passed on the way. After Start, each Advance turns the time step into a delta,
// PlanPieces splits it into one or two stretches at a wrap or end, and each stretch is swept
// before the new position is stored. The position is in seconds, except for a blend space, where
// it is a fraction from 0 to 1 because the length depends on the blend input. Start leaves
// bPlaying as it is, and Advance does nothing while that is false.
void FAnimAssetPlayer::Start(UAnimationAsset* InAsset, bool bInLooping, float InPlayRate, float InPosition,
                             uint32 InPlayId)
{
    Asset = InAsset;
    bLooping = bInLooping;
    PlayRate = InPlayRate;
    PlayId = InAsset ? InPlayId : 0;
    bFinished = false;
    bBlendingOut = false;
    bEnded = false;
    Position = 0.f;
    if (GetBlendSpace())
    {
        const float Length = GetLength();
        Position = Length > 0.f ? FMath::Clamp(InPosition / Length, 0.f, 1.f) : 0.f;
    }
    else if (FMath::IsFinite(InPosition))
    {
        Position = FMath::Clamp(InPosition, 0.f, GetLength());
    }
}

// Leaves bPlaying, bLooping and PlayRate alone; Start overwrites the last two.
void FAnimAssetPlayer::Clear()
{
    Asset = nullptr;
    PlayId = 0;
    Position = 0.f;
    bFinished = false;
    bBlendingOut = false;
    bEnded = false;
}

UAnimMontage* FAnimAssetPlayer::GetMontage() const
{
    return Cast<UAnimMontage>(GetAsset());
}

UBlendSpaceBase* FAnimAssetPlayer::GetBlendSpace() const
{
    return Cast<UBlendSpaceBase>(GetAsset());
}

// In seconds, and never negative for a plain asset; 0 without one. A blend space's length follows
// BlendSpaceInput, so it can differ between two calls during the same play.
float FAnimAssetPlayer::GetLength() const
{
    if (const UBlendSpaceBase* BlendSpace = GetBlendSpace())
    {
        return BlendSpace->GetPlayLength(BlendSpaceInput);
    }
    const UAnimationAsset* Current = GetAsset();
    return Current ? FMath::Max(Current->GetPlayLength(), 0.f) : 0.f;
}

// Converts to seconds: a blend space at 0.5 with a length of 2 s gives 1 s.
float FAnimAssetPlayer::GetPosition() const
{
    return GetBlendSpace() ? Position * GetLength() : Position;
}

float FAnimAssetPlayer::GetNormalizedTime() const
{
    if (GetBlendSpace())
    {
        return Position;
    }
    const float Length = GetLength();
    return Length > 0.f ? Position / Length : 0.f;
}

// Returns the step in the units of Position. For a blend space, 0.1 s at rate 2 over a length of
// 0.8 s gives 0.25. Other assets get seconds, scaled by the sequence's RateScale as well. A
// negative rate gives a negative delta, which plays backwards.
float FAnimAssetPlayer::GetDelta(float DeltaSeconds, float Length) const
{
    if (GetBlendSpace())
    {
        return Length > 0.f ? DeltaSeconds * PlayRate / Length : 0.f;
    }
    const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(GetAsset());
    return DeltaSeconds * PlayRate * (Sequence ? Sequence->RateScale : 1.f);
}

// Returns false when nothing moves and then leaves OutNewPosition unset, so the caller must
// initialise it. A piece that stops short of an end excludes its To, because the next advance
// starts there and would otherwise reach the same notify twice.
bool FAnimAssetPlayer::PlanPieces(float Delta, float Length, FPiece (&OutPieces)[2], int32& OutNum,
                                  float& OutNewPosition, bool& bOutReachedEnd) const
{
    OutNum = 0;
    bOutReachedEnd = false;
    // NaN arises when an infinite rate meets a zero time step; it counts as no movement.
    if (Delta == 0.f || FMath::IsNaN(Delta))
    {
        return false;
    }
    // An unbounded rate (a stretch to no time at all) reaches the end at once, or covers one loop.
    const bool bUnbounded = !FMath::IsFinite(Delta);
    const float Start = FMath::Clamp(Position, 0.f, Length);
    const float Target = Start + Delta;
    if (!bLooping)
    {
        // A finished play stays at its end until Start, Clear or SetPosition resets bFinished.
        if (bFinished)
        {
            return false;
        }
        const float End = Delta > 0.f ? Length : 0.f;
        bOutReachedEnd = Delta > 0.f ? Target >= Length : Target <= 0.f;
        OutNewPosition = bOutReachedEnd ? End : Target;
        OutPieces[OutNum++] = FPiece{Start, OutNewPosition, bOutReachedEnd};
        return true;
    }
    // An empty loop has nowhere to go, and Fmod below needs a non-zero length.
    if (Length <= 0.f)
    {
        return false;
    }
    const float Near = Delta > 0.f ? Length : 0.f; // the end travelled towards
    const float Far = Delta > 0.f ? 0.f : Length;  // where a wrap comes back in
    if (FMath::Abs(Delta) >= Length)
    {
        // More than a whole loop in one advance: every time is reached once.
        OutPieces[OutNum++] = FPiece{Start, Near, true};
        // With Length 1, Start 0.25 and Delta 2.5, the pieces are 0.25 to 1 and 0 to 0.25, and the
        // new position is Fmod(2.75, 1) = 0.75.
        OutPieces[OutNum++] = FPiece{Far, Start, false};
        // Fmod of an infinite target would be NaN, so an unbounded advance ends where it began.
        OutNewPosition = bUnbounded ? Start : FMath::Fmod(Target, Length);
        // Fmod keeps the sign of its input: playing backwards to -1.25 with Length 1 gives -0.25,
        // which becomes 0.75.
        OutNewPosition = OutNewPosition < 0.f ? OutNewPosition + Length : OutNewPosition;
        return true;
    }
    const bool bWraps = Delta > 0.f ? Target >= Length : Target <= 0.f;
    if (!bWraps)
    {
        OutPieces[OutNum++] = FPiece{Start, Target, false};
        OutNewPosition = Target;
        return true;
    }
    // With Length 1, Start 0.9 and Delta 0.3, the pieces are 0.9 to 1 and 0 to 0.2.
    OutPieces[OutNum++] = FPiece{Start, Near, true};
    OutNewPosition = Delta > 0.f ? Target - Length : Target + Length;
    // Landing exactly on the wrap point leaves an empty second piece; the next advance starts
    // there and covers it.
    if (OutNewPosition != Far)
    {
        OutPieces[OutNum++] = FPiece{Far, OutNewPosition, false};
    }
    return true;
}

// KeyBase is the distance covered by earlier pieces of the same advance, so keys keep rising
// across a wrap although the positions jump back.
void FAnimAssetPlayer::CollectNotifies(const FPiece& Piece, float KeyBase,
                                       FAnimNotifyCollector& Collector) const
{
    const FAnimSweepRange Range{Piece.From, Piece.To, Piece.bIncludeTo, KeyBase, 1.f};
    if (const UBlendSpaceBase* BlendSpace = GetBlendSpace())
    {
        const int32 SampleIndex = BlendSpace->GetNotifySampleIndex(BlendSpaceInput);
        if (SampleIndex == INDEX_NONE)
        {
            return;
        }
        const UAnimSequence* Sample = BlendSpace->SampleData[SampleIndex].Animation;
        const float SampleLength = Sample->GetPlayLength();
        // The piece is a fraction and the sample needs seconds: 0.25 to 0.5 of a 2 s sample
        // becomes 0.5 to 1 s. The last value, 1 / 2 here, turns distances back into fractions to
        // match KeyBase; its floor avoids a division by zero.
        Collector.Collect(*Sample,
                          FAnimSweepRange{Piece.From * SampleLength, Piece.To * SampleLength,
                                          Piece.bIncludeTo, KeyBase, 1.f / FMath::Max(SampleLength, 1e-6f)});
        return;
    }
    const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(GetAsset());
    if (!Sequence)
    {
        return;
    }
    Collector.Collect(*Sequence, Range);
    const UAnimMontage* Montage = GetMontage();
    const FAnimTrack* Track = Montage ? Montage->GetPlayedTrack() : nullptr;
    if (!Track)
    {
        return;
    }
    ForEachSegmentPiece(*Track, Piece.From, Piece.To,
                        [&](const FMontageSegmentPiece& Segment)
                        {
                            // Keys are measured in montage time, so animation time is divided by
                            // the segment's rate: at rate 2, 0.5 s of animation takes 0.25 s of
                            // montage.
                            const FAnimSweepRange SegmentRange{
                                Segment.AnimFrom, Segment.AnimTo, Segment.bReachesLoopEnd,
                                KeyBase + FMath::Abs(Segment.MontageFrom - Piece.From),
                                1.f / FMath::Abs(Segment.Segment->AnimPlayRate)};
                            Collector.Collect(*Segment.Segment->AnimReference, SegmentRange);
                        });
}

FVector FAnimAssetPlayer::ExtractRootMotion(const FPiece& Piece, const FBoneContainer& Bones) const
{
    const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(GetAsset());
    return Sequence ? Sequence->ExtractRootMotion(Piece.From, Piece.To, Bones) : FVector::ZeroVector;
}

// Reports the start of the blend-out once per play, with bBlendingOut as the latch. Looping
// montages are left out.
void FAnimAssetPlayer::CheckMontageBlendOut(float NewPosition, FAnimAdvanceResult& OutResult)
{
    const UAnimMontage* Montage = GetMontage();
    if (!Montage || bLooping || bBlendingOut)
    {
        return;
    }
    const float Trigger = Montage->GetBlendOutTriggerPosition();
    // Only the sign matters here; it includes RateScale as well as PlayRate.
    const bool bForward = GetDelta(1.f, 1.f) >= 0.f;
    const bool bReached =
        bForward ? NewPosition >= Trigger : NewPosition <= Montage->GetPlayLength() - Trigger;
    if (bReached || OutResult.bReachedEnd)
    {
        bBlendingOut = true;
        OutResult.bBlendOutStarted = true;
    }
}

// OutPoints is never reset here, and OutStates only once a move is certain. When bMoved is false,
// both still hold what the caller passed in.
void FAnimAssetPlayer::Advance(float DeltaSeconds, bool bExtractRootMotion, const FBoneContainer& Bones,
                               TArray<FAnimNotifyEventReference>& OutPoints,
                               TArray<FAnimNotifyEventReference>& OutStates, FAnimAdvanceResult& OutResult)
{
    OutResult = FAnimAdvanceResult();
    if (!IsLive() || !bPlaying)
    {
        return;
    }
    const bool bBlendSpace = GetBlendSpace() != nullptr;
    const float AssetLength = GetLength();
    const float PlanLength = bBlendSpace ? 1.f : AssetLength;
    FPiece Pieces[2];
    int32 NumPieces = 0;
    float NewPosition = Position;
    bool bReachedEnd = false;
    if (!PlanPieces(GetDelta(DeltaSeconds, AssetLength), PlanLength, Pieces, NumPieces, NewPosition,
                    bReachedEnd))
    {
        return;
    }
    OutResult.bMoved = true;
    OutResult.bReachedEnd = bReachedEnd;
    OutStates.Reset();
    FAnimNotifyCollector Collector(OutPoints, OutStates, PlayId);
    float KeyBase = 0.f;
    for (int32 Index = 0; Index < NumPieces; ++Index)
    {
        CollectNotifies(Pieces[Index], KeyBase, Collector);
        // Extracting per piece keeps a wrap from counting as travel back from the end to the
        // start. Blend spaces give no root motion here, and bHasRootMotion tells that apart from a
        // motion of zero.
        if (bExtractRootMotion && !bBlendSpace)
        {
            OutResult.RootMotion += ExtractRootMotion(Pieces[Index], Bones);
            OutResult.bHasRootMotion = true;
        }
        KeyBase += FMath::Abs(Pieces[Index].To - Pieces[Index].From);
    }
    Position = NewPosition;
    CheckMontageBlendOut(NewPosition, OutResult);
    if (bReachedEnd)
    {
        // Only a play that does not loop gets here, since PlanPieces reports no end for a loop.
        bFinished = true;
        bPlaying = false;
    }
}

// Takes seconds for blend spaces too. It clears bFinished but not bPlaying, bBlendingOut or
// bEnded, so a play stopped at its end moves again only once bPlaying is set.
void FAnimAssetPlayer::SetPosition(float NewPosition, bool bFireNotifies,
                                   TArray<FAnimNotifyEventReference>& OutPoints,
                                   TArray<FAnimNotifyEventReference>& OutStates)
{
    if (!GetAsset() || !FMath::IsFinite(NewPosition))
    {
        return;
    }
    const bool bBlendSpace = GetBlendSpace() != nullptr;
    const float Length = GetLength();
    const float Target = bBlendSpace ? (Length > 0.f ? FMath::Clamp(NewPosition / Length, 0.f, 1.f) : 0.f)
                                     : FMath::Clamp(NewPosition, 0.f, Length);
    // The jump is swept as one stretch from the old position, backwards if need be and without
    // wrapping. The target itself is excluded, as the next advance starts from it.
    if (bFireNotifies && IsLive() && Target != Position)
    {
        OutStates.Reset();
        FAnimNotifyCollector Collector(OutPoints, OutStates, PlayId);
        CollectNotifies(FPiece{Position, Target, false}, 0.f, Collector);
    }
    Position = Target;
    bFinished = false;
}
