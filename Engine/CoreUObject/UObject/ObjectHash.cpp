// Lookup of objects by outer and name.
#include "CoreUObject/UObject/ObjectHash.h"

#include "CoreUObject/UObject/Object.h"

#include <unordered_map>
#include <vector>

namespace
{
// Maps an outer and name pair to the one object holding that name there. Entries are keyed by the
// object's current outer and name, so callers must remove an object before changing either and add
// it again afterwards.
struct FObjectKey
{
    const UObject* Outer;
    FName Name;
    bool operator==(const FObjectKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
};

struct FObjectKeyHash
{
    SIZE_T operator()(const FObjectKey& Key) const
    {
        return HashCombine(GetTypeHash(Key.Outer), GetTypeHash(Key.Name));
    }
};

using FObjectTable = std::unordered_map<FObjectKey, UObject*, FObjectKeyHash>;

FObjectTable& Table()
{
    static auto* Objects = []
    {
        auto* Made = new FObjectTable(); // never destroyed
        // Room for the types and the content of a match, so that start-up does not rehash as it grows.
        constexpr SIZE_T ExpectedObjects = 16384;
        Made->reserve(ExpectedObjects);
        return Made;
    }();
    return *Objects;
}

/**
 * Entries of removed objects, kept for the next objects named: a match names and frees objects every few
 * frames (actors it spawns, their components), and a kept entry spares the table an allocation each time.
 */
class FSpareEntries
{
public:
    FSpareEntries() { Entries.reserve(MaxEntries); }

    void Keep(FObjectTable::node_type&& Entry)
    {
        if (Entries.size() < MaxEntries)
        {
            Entries.push_back(std::move(Entry));
        }
    }

    /** A kept entry, or an empty one when none is left. */
    FObjectTable::node_type Take()
    {
        if (Entries.empty())
        {
            return {};
        }
        FObjectTable::node_type Entry = std::move(Entries.back());
        Entries.pop_back();
        return Entry;
    }

private:
    static constexpr SIZE_T MaxEntries = 256;
    std::vector<FObjectTable::node_type> Entries;
};

FSpareEntries& SpareEntries()
{
    static auto* Spares = new FSpareEntries(); // never destroyed, as the table
    return *Spares;
}
} // namespace

void FObjectHash::Add(UObject* Object)
{
    const FObjectKey Key{Object->GetOuter(), Object->GetFName()};
    FObjectTable& Objects = Table();
    if (const auto Found = Objects.find(Key); Found != Objects.end())
    {
        Found->second = Object;
        return;
    }
    if (FObjectTable::node_type Entry = SpareEntries().Take())
    {
        Entry.key() = Key;
        Entry.mapped() = Object;
        Objects.insert(std::move(Entry));
        return;
    }
    Objects.emplace(Key, Object);
}

void FObjectHash::Remove(UObject* Object)
{
    FObjectTable& Objects = Table();
    const auto Found = Objects.find(FObjectKey{Object->GetOuter(), Object->GetFName()});
    if (Found != Objects.end() && Found->second == Object)
    {
        SpareEntries().Keep(Objects.extract(Found));
    }
}

UObject* FObjectHash::Find(const UObject* Outer, FName Name)
{
    const auto Found = Table().find(FObjectKey{Outer, Name});
    return Found == Table().end() ? nullptr : Found->second;
}
