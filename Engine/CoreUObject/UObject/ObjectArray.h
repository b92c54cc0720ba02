// The table of live objects: stable indices with serial numbers for weak references, and deferred freeing.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/CoreTypes.h"

#include <vector>

class UObject;

struct FUObjectItem
{
    UObject* Object = nullptr;
    int32 SerialNumber = 0;
};

class FUObjectArray
{
public:
    static FUObjectArray& Get();

    /** Gives a new object its slot; returns the slot index. */
    int32 Allocate(UObject* Object);
    /** Releases a slot; weak references to its object read null from now on. */
    void Free(int32 Index);
    /**
     * Gives a living object the identity of a new one, for an owner that recycles objects instead of
     * freeing them: a new serial number in its slot (weak references taken so far read null) and a new
     * unique id. Its memory, name and outer stay.
     */
    void RenewIdentity(UObject* Object);

    const FUObjectItem* GetItem(int32 Index) const
    {
        return (Index >= 0 && Index < static_cast<int32>(Items.size())) ? &Items[static_cast<SIZE_T>(Index)]
                                                                        : nullptr;
    }
    int32 GetSerialNumber(int32 Index) const
    {
        const FUObjectItem* Item = GetItem(Index);
        return Item ? Item->SerialNumber : 0;
    }
    UObject* GetObject(int32 Index) const
    {
        const FUObjectItem* Item = GetItem(Index);
        return Item ? Item->Object : nullptr;
    }
    /** Number of slots, used and free, for walking every object. */
    int32 GetSlotCount() const { return static_cast<int32>(Items.size()); }
    uint32 NextUniqueId() { return UniqueIdCounter++; }
    /** How many objects were ever made (renewed ones not counted again): the difference over a call tells
     * what it made. */
    uint32 GetObjectsMadeCount() const { return UniqueIdCounter - 1 - RenewedCount; }

    /** Queues an object that became pending kill for freeing. */
    void AddPendingKill(UObject* Object) { PendingKill.push_back(Object); }
    /** Frees every object marked pending kill since the last call (the end of a frame). Returns how many. */
    int32 PurgePendingKill();
    int32 NumPendingKill() const { return static_cast<int32>(PendingKill.size()); }
    /** How many ends of frame (purges, empty ones included) have passed. */
    uint32 GetPurgeCount() const { return PurgeCount; }

private:
    std::vector<FUObjectItem> Items;
    std::vector<int32> FreeIndices;
    std::vector<UObject*> PendingKill;
    std::vector<UObject*> PurgeScratch;
    uint32 UniqueIdCounter = 1;
    uint32 RenewedCount = 0;
    uint32 PurgeCount = 0;
};

/** Frees the objects destroyed since the last end of frame. */
inline int32 PurgePendingKillObjects()
{
    return FUObjectArray::Get().PurgePendingKill();
}
