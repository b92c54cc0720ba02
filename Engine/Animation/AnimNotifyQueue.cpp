// FAnimNotifyCollector: which points and windows of a holder one stretch of an advance reaches.
#include "Animation/AnimNotifyQueue.h"

#include "Animation/AnimNotify.h"
#include "Animation/AnimNotifyState.h"
#include "Animation/AnimSequenceBase.h"

namespace
{
/** The covered interval of a range, lowest first, with which ends belong to it. */
struct FCoveredInterval
{
    float Lo = 0.f;
    float Hi = 0.f;
    bool bLoIncluded = true;
    bool bHiIncluded = true;

    explicit FCoveredInterval(const FAnimSweepRange& Range)
    {
        const bool bForward = Range.To >= Range.From;
        Lo = bForward ? Range.From : Range.To;
        Hi = bForward ? Range.To : Range.From;
        bLoIncluded = bForward || Range.bIncludeTo;
        bHiIncluded = !bForward || Range.bIncludeTo;
    }
    bool Contains(float Time) const
    {
        return (Time > Lo || (bLoIncluded && Time == Lo)) && (Time < Hi || (bHiIncluded && Time == Hi));
    }
    /** Whether [Begin, End) shares a time with the interval. */
    bool Meets(float Begin, float End) const
    {
        return End > Lo && (Begin < Hi || (bHiIncluded && Begin == Hi));
    }
};

/** The sweep key of holder time Time: how far along the travel it lies. */
float KeyOf(const FAnimSweepRange& Range, float Time)
{
    return Range.KeyBase + FMath::Abs(Time - Range.From) * Range.KeyScale;
}
} // namespace

void FAnimNotifyCollector::Collect(const UAnimSequenceBase& Holder, const FAnimSweepRange& Range)
{
    const FCoveredInterval Covered(Range);
    const int32 RangeOrdinal = NextRangeOrdinal++;
    const bool bForward = Range.To >= Range.From;
    const TArray<FAnimNotifyEvent>& Events = Holder.Notifies;
    for (int32 Index = 0; Index < Events.Num(); ++Index)
    {
        const FAnimNotifyEvent& Event = Events[Index];
        if (!Event.Notify && !Event.NotifyStateClass)
        {
            continue;
        }
        const float Begin = Event.TriggerTime;
        const float Duration = Event.NotifyStateClass ? FMath::Max(Event.Duration, 0.f) : 0.f;
        const float End = Begin + Duration;
        const bool bReached = Duration > 0.f ? Covered.Meets(Begin, End) : Covered.Contains(Begin);
        if (!bReached)
        {
            continue;
        }
        FAnimNotifyEventReference Reference;
        Reference.Holder = &Holder;
        Reference.HolderKey = &Holder;
        Reference.EventIndex = Index;
        Reference.PlayId = PlayId;
        Reference.Duration = Duration;
        // A window is reached where the travel first enters it.
        const float Entry =
            Duration > 0.f ? (bForward ? FMath::Max(Begin, Range.From) : FMath::Min(End, Range.From)) : Begin;
        Reference.SweepKey = KeyOf(Range, Entry);
        Reference.RangeOrdinal = RangeOrdinal;
        if (Event.NotifyStateClass)
        {
            Reference.NotifyState = Event.NotifyStateClass;
            const bool bListed =
                States.ContainsByPredicate([&Reference](const FAnimNotifyEventReference& Other)
                                           { return Other.IsSameEvent(Reference); });
            if (!bListed)
            {
                States.Add(Reference);
            }
        }
        else
        {
            Reference.Notify = Event.Notify;
            Points.Add(Reference);
        }
    }
}

namespace
{
/** Earlier along the advance; at the same place, the one of the earlier range, then the one authored first.
 */
bool ComesBefore(const FAnimNotifyEventReference& A, const FAnimNotifyEventReference& B)
{
    if (A.SweepKey != B.SweepKey)
    {
        return A.SweepKey < B.SweepKey;
    }
    return A.RangeOrdinal != B.RangeOrdinal ? A.RangeOrdinal < B.RangeOrdinal : A.EventIndex < B.EventIndex;
}
} // namespace

void StableSortBySweepKey(TArray<FAnimNotifyEventReference>& References)
{
    for (int32 Index = 1; Index < References.Num(); ++Index)
    {
        int32 Slot = Index;
        while (Slot > 0 && ComesBefore(References[Slot], References[Slot - 1]))
        {
            std::swap(References[Slot - 1], References[Slot]);
            --Slot;
        }
    }
}
