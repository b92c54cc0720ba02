// The binding list behind both kinds of multicast delegate, with the broadcast rule they share.
#pragma once

#include "Core/CoreTypes.h"

#include <deque>
#include <utility>

/**
 * Bindings in the order added. A broadcast walks the list as it stood when it began: a binding removed before
 * its turn is skipped, one added during it waits for the next broadcast. Removal during a broadcast only
 * marks the binding; the list is compacted once the outermost broadcast is over. A deque keeps every binding
 * in place while a handler adds more.
 */
template <typename EntryT>
class TBroadcastList
{
public:
    EntryT& Add(EntryT Entry)
    {
        Slots.push_back(FSlot{std::move(Entry), false});
        return Slots.back().Entry;
    }

    /** Removes every binding for which Pred holds; returns how many. */
    template <typename PredT>
    int32 RemoveIf(const PredT& Pred)
    {
        int32 Count = 0;
        for (FSlot& Slot : Slots)
        {
            if (!Slot.bRemoved && Pred(Slot.Entry))
            {
                Slot.bRemoved = true;
                ++Count;
            }
        }
        if (Count > 0)
        {
            bHasRemoved = true;
            CompactIfIdle();
        }
        return Count;
    }
    void Clear()
    {
        RemoveIf([](const EntryT&) { return true; });
    }

    template <typename PredT>
    bool AnyOf(const PredT& Pred) const
    {
        for (const FSlot& Slot : Slots)
        {
            if (!Slot.bRemoved && Pred(Slot.Entry))
            {
                return true;
            }
        }
        return false;
    }

    /** Calls Call(Entry) for every binding present when it began and not removed before its turn. */
    template <typename CallT>
    void Broadcast(const CallT& Call) const
    {
        auto* Self = const_cast<TBroadcastList*>(this);
        ++Self->BroadcastDepth;
        const SIZE_T Count = Slots.size();
        for (SIZE_T Index = 0; Index < Count; ++Index)
        {
            if (!Slots[Index].bRemoved)
            {
                Call(Slots[Index].Entry);
            }
        }
        --Self->BroadcastDepth;
        Self->CompactIfIdle();
    }

private:
    struct FSlot
    {
        EntryT Entry;
        bool bRemoved;
    };

    void CompactIfIdle()
    {
        if (BroadcastDepth == 0 && bHasRemoved)
        {
            std::erase_if(Slots, [](const FSlot& Slot) { return Slot.bRemoved; });
            bHasRemoved = false;
        }
    }

    std::deque<FSlot> Slots;
    int32 BroadcastDepth = 0;
    bool bHasRemoved = false;
};
