// How the fighter's frame tick reads the move buffer: removals and the push-block press.
#include "KelvaranMaster/KVRMoveBuffer.h"

namespace KVRMoveBuffer
{
// The stamps are compared for exact equality: a copied entry keeps its stamp, while a repeat of
// the same button at another time counts as a different entry.
bool IsSameEntry(const FKVRInputMove& A, const FKVRInputMove& B)
{
    return A.PatternType == B.PatternType && A.DirPattern == B.DirPattern && A.Direction == B.Direction &&
           A.Attack == B.Attack && A.Time == B.Time;
}

// Compares whole values, not single bits, so one button alone does not count.
bool IsPushBlockPress(EKVRInputAttack Attack)
{
    return Attack == EKVRInputAttack::KVRIA_LightMedium || Attack == EKVRInputAttack::KVRIA_LightHeavy ||
           Attack == EKVRInputAttack::KVRIA_MediumHeavy || Attack == EKVRInputAttack::KVRIA_LightMediumHeavy;
}

void DropStaleEntries(TArray<FKVRInputMove>& Buffer, double Now)
{
    const int32 FirstStale =
        Buffer.IndexOfByPredicate([Now](const FKVRInputMove& Entry) { return IsStale(Entry, Now); });
    if (FirstStale != INDEX_NONE)
    {
        // The newest entry comes first, so all after the first stale one are older. At Now 10.0,
        // stamps 9.9, 9.7 and 9.6 leave just 9.9.
        Buffer.RemoveAt(FirstStale, Buffer.Num() - FirstStale);
    }
}

void RemoveUsedEntry(TArray<FKVRInputMove>& Buffer, int32& Index, const FKVRInputMove& Used)
{
    if (Buffer.IsValidIndex(Index) && IsSameEntry(Buffer[Index], Used))
    {
        Buffer.RemoveAt(Index);
        return;
    }
    const int32 Moved =
        Buffer.IndexOfByPredicate([&Used](const FKVRInputMove& Entry) { return IsSameEntry(Entry, Used); });
    if (Moved != INDEX_NONE)
    {
        Buffer.RemoveAt(Moved);
        // The next entry has slid into this slot, so the walk resumes here. If the entry was
        // already gone, Index stays unchanged.
        Index = Moved;
    }
}

bool TakePushBlockPress(TArray<FKVRInputMove>& Buffer, double Now)
{
    for (int32 Index = 0; Index < Buffer.Num(); ++Index)
    {
        const FKVRInputMove& Entry = Buffer[Index];
        // Later entries are older still, so the search can end here.
        if (IsStale(Entry, Now))
        {
            return false;
        }
        if (IsPushBlockPress(Entry.Attack))
        {
            Buffer.RemoveAt(Index);
            return true;
        }
    }
    return false;
}
} // namespace KVRMoveBuffer
