// The hash index behind TMap and TSet: open addressing over positions in an insertion-ordered list.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Templates/TypeHash.h"

#include <algorithm>
#include <vector>

/** Maps hashes to positions of an external, insertion-ordered element list. */
class FOrderedIndex
{
public:
    /** Finds the position of the element for which Matches(Position) holds, or INDEX_NONE. */
    template <typename MatchT>
    int32 Find(uint32 Hash, const MatchT& Matches) const
    {
        if (Slots.empty())
        {
            return INDEX_NONE;
        }
        const SIZE_T Mask = Slots.size() - 1;
        for (SIZE_T Slot = Hash & Mask;; Slot = (Slot + 1) & Mask)
        {
            const int32 Position = Slots[Slot];
            if (Position == INDEX_NONE)
            {
                return INDEX_NONE;
            }
            if (Matches(Position))
            {
                return Position;
            }
        }
    }

    /** Records that the element at Position has Hash; NumElements counts it. */
    void Insert(uint32 Hash, int32 Position, int32 NumElements)
    {
        if (static_cast<SIZE_T>(NumElements) * 2 > Slots.size())
        {
            Slots.assign(std::max<SIZE_T>(16, Slots.size() * 2), INDEX_NONE);
            Hashes.resize(static_cast<SIZE_T>(NumElements));
            Hashes[static_cast<SIZE_T>(Position)] = Hash;
            for (int32 I = 0; I < NumElements; ++I)
            {
                Place(Hashes[static_cast<SIZE_T>(I)], I);
            }
            return;
        }
        Hashes.resize(static_cast<SIZE_T>(NumElements));
        Hashes[static_cast<SIZE_T>(Position)] = Hash;
        Place(Hash, Position);
    }

    /** Forgets the element at Position; later elements move down by one, as in the list. */
    void RemoveAt(int32 Position)
    {
        Hashes.erase(Hashes.begin() + Position);
        std::fill(Slots.begin(), Slots.end(), INDEX_NONE);
        for (int32 I = 0; I < static_cast<int32>(Hashes.size()); ++I)
        {
            Place(Hashes[static_cast<SIZE_T>(I)], I);
        }
    }

    void Reset()
    {
        std::fill(Slots.begin(), Slots.end(), INDEX_NONE);
        Hashes.clear();
    }
    void Empty()
    {
        std::vector<int32>().swap(Slots);
        std::vector<uint32>().swap(Hashes);
    }

private:
    void Place(uint32 Hash, int32 Position)
    {
        const SIZE_T Mask = Slots.size() - 1;
        SIZE_T Slot = Hash & Mask;
        while (Slots[Slot] != INDEX_NONE)
        {
            Slot = (Slot + 1) & Mask;
        }
        Slots[Slot] = Position;
    }

    std::vector<int32> Slots;
    std::vector<uint32> Hashes;
};
