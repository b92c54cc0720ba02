// How the fighter's frame tick reads the move buffer: fresh entries offered newest first, stale ones dropped.
#pragma once

#include "KelvaranMaster/Input/KVRInput.h"

namespace KVRMoveBuffer
{
/** Seconds of platform time from which a buffered input is too old to be used (the single-precision 0.2). */
inline constexpr float MaxInputAgeSeconds = 0.2f;

/** At least MaxInputAgeSeconds old at Now (platform seconds), compared in double precision. */
inline bool IsStale(const FKVRInputMove& Entry, double Now)
{
    return Now - Entry.Time >= static_cast<double>(MaxInputAgeSeconds);
}

/** The same input with the same stamp. */
bool IsSameEntry(const FKVRInputMove& A, const FKVRInputMove& B);

/** Two or three of Light, Medium and Heavy: the press that push-blocks. */
bool IsPushBlockPress(EKVRInputAttack Attack);

/** Removes the first stale entry and every entry after it; nothing when no entry is stale. */
void DropStaleEntries(TArray<FKVRInputMove>& Buffer, double Now);

/**
 * Removes the entry the move search used. It normally still sits at Index; when the search changed the
 * buffer it is looked for elsewhere, and Index becomes where the walk goes on (the entry now in its place).
 */
void RemoveUsedEntry(TArray<FKVRInputMove>& Buffer, int32& Index, const FKVRInputMove& Used);

/**
 * Offers every fresh entry from the newest to Offer(const FKVRInputMove&) -> bool until the first stale
 * one; a used entry is removed and the walk goes on with the entry that takes its place, a refused one stays.
 * Then the stale entries are dropped. Offer may change the buffer: the walk copies each entry before the
 * call, re-checks its bounds after it, and offers no more entries than the buffer held when it began.
 */
template <typename FOffer>
void OfferFreshEntries(TArray<FKVRInputMove>& Buffer, double Now, FOffer&& Offer)
{
    int32 OffersLeft = Buffer.Num();
    int32 Index = 0;
    while (OffersLeft > 0 && Buffer.IsValidIndex(Index))
    {
        --OffersLeft;
        const FKVRInputMove Entry = Buffer[Index];
        if (IsStale(Entry, Now))
        {
            break;
        }
        if (Offer(Entry))
        {
            RemoveUsedEntry(Buffer, Index, Entry);
        }
        else
        {
            ++Index;
        }
    }
    DropStaleEntries(Buffer, Now);
}

/** While blocking: removes the first fresh push-block press (looking no further than the first stale entry);
 *  true when there was one. Nothing else is removed. */
bool TakePushBlockPress(TArray<FKVRInputMove>& Buffer, double Now);
} // namespace KVRMoveBuffer
