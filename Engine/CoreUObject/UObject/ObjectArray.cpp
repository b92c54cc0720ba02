// The table of live objects and the end-of-frame freeing of destroyed ones.
#include "CoreUObject/UObject/ObjectArray.h"

#include "CoreUObject/UObject/Object.h"

#include <algorithm>

FUObjectArray& FUObjectArray::Get()
{
    static FUObjectArray* Array = new FUObjectArray(); // never destroyed: objects live until exit
    return *Array;
}

int32 FUObjectArray::Allocate(UObject* Object)
{
    int32 Index;
    if (!FreeIndices.empty())
    {
        Index = FreeIndices.back();
        FreeIndices.pop_back();
    }
    else
    {
        Index = static_cast<int32>(Items.size());
        Items.emplace_back();
    }
    FUObjectItem& Item = Items[static_cast<SIZE_T>(Index)];
    Item.Object = Object;
    // Serial numbers start at 1 and grow with each reuse, so stale weak references never match.
    ++Item.SerialNumber;
    return Index;
}

void FUObjectArray::Free(int32 Index)
{
    FUObjectItem& Item = Items[static_cast<SIZE_T>(Index)];
    Item.Object = nullptr;
    ++Item.SerialNumber;
    FreeIndices.push_back(Index);
}

void FUObjectArray::RenewIdentity(UObject* Object)
{
    FUObjectItem& Item = Items[static_cast<SIZE_T>(Object->InternalIndexPrivate)];
    check(Item.Object == Object);
    ++Item.SerialNumber;
    Object->UniqueIdPrivate = NextUniqueId();
    ++RenewedCount;
}

int32 FUObjectArray::PurgePendingKill()
{
    ++PurgeCount;
    if (PendingKill.empty())
    {
        return 0;
    }
    PurgeScratch.swap(PendingKill);
    PendingKill.clear();
    // Newest first, so that inner objects go before the objects that hold them.
    std::sort(PurgeScratch.begin(), PurgeScratch.end(),
              [](const UObject* A, const UObject* B) { return A->GetUniqueID() > B->GetUniqueID(); });
    const int32 Count = static_cast<int32>(PurgeScratch.size());
    for (UObject* Object : PurgeScratch)
    {
        delete Object;
    }
    PurgeScratch.clear();
    return Count;
}
