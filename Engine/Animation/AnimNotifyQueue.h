// What an advance of an animation reaches: notify event references and the collector that finds them.
#pragma once

#include "Animation/AnimTypes.h"

class UAnimSequenceBase;

/** One notify event reached by one play of an asset. */
struct FAnimNotifyEventReference
{
    /** The asset that holds the event (the one passed to the notify as its Animation). */
    TWeakObjectPtr<UAnimSequenceBase> Holder;
    TWeakObjectPtr<UAnimNotify> Notify;
    TWeakObjectPtr<UAnimNotifyState> NotifyState;
    /** Identity of the holder while the reference lives (compared, never dereferenced). */
    const UAnimSequenceBase* HolderKey = nullptr;
    int32 EventIndex = INDEX_NONE;
    /** The play that reached it; every play of an asset (a restart included) has a new one. */
    uint32 PlayId = 0;
    /** The window's length in the holder's seconds. */
    float Duration = 0.f;
    /** Where along the advance it was reached, for ordering points and begins. */
    float SweepKey = 0.f;
    /** Which range of the advance reached it: at the same key, an earlier range's event (the end of a loop or
     *  segment) comes before a later one's (the start of the next). */
    int32 RangeOrdinal = 0;

    bool IsState() const { return NotifyState.IsValid(); }
    /** The same authored event in the same play. */
    bool IsSameEvent(const FAnimNotifyEventReference& Other) const
    {
        return HolderKey == Other.HolderKey && EventIndex == Other.EventIndex && PlayId == Other.PlayId;
    }
};

/**
 * A stretch of an advance in one holder's seconds, travelled from From to To (backwards when To < From).
 * From is always reached; To only with bIncludeTo (the advance reaches the end of what plays).
 */
struct FAnimSweepRange
{
    float From = 0.f;
    float To = 0.f;
    bool bIncludeTo = false;
    /** SweepKey of From, and sweep-key units per holder second. */
    float KeyBase = 0.f;
    float KeyScale = 1.f;
};

/**
 * Finds the events of holders over ranges of one advance: a point fires when its time lies in the range; a
 * window [b, b + d) is active when it meets the range (a window of no length counts as a point). A window
 * met by several ranges of one advance is listed once.
 */
class FAnimNotifyCollector
{
public:
    FAnimNotifyCollector(TArray<FAnimNotifyEventReference>& InPoints,
                         TArray<FAnimNotifyEventReference>& InStates, uint32 InPlayId)
        : Points(InPoints), States(InStates), PlayId(InPlayId)
    {
    }

    void Collect(const UAnimSequenceBase& Holder, const FAnimSweepRange& Range);

private:
    TArray<FAnimNotifyEventReference>& Points;
    TArray<FAnimNotifyEventReference>& States;
    uint32 PlayId;
    int32 NextRangeOrdinal = 0;
};

/** Sorts by SweepKey (equal keys by range, then in authored order, then as listed), without allocating (the
 *  lists are short). */
void StableSortBySweepKey(TArray<FAnimNotifyEventReference>& References);
