// Lookup of objects by outer and name.
#include "CoreUObject/UObject/ObjectHash.h"

#include "CoreUObject/UObject/Object.h"

#include <unordered_map>

namespace
{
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

std::unordered_map<FObjectKey, UObject*, FObjectKeyHash>& Table()
{
    static auto* Objects = []
    {
        auto* Made = new std::unordered_map<FObjectKey, UObject*, FObjectKeyHash>(); // never destroyed
        // Room for the types and the content of a match, so that start-up does not rehash as it grows.
        constexpr SIZE_T ExpectedObjects = 16384;
        Made->reserve(ExpectedObjects);
        return Made;
    }();
    return *Objects;
}
} // namespace

void FObjectHash::Add(UObject* Object)
{
    Table()[FObjectKey{Object->GetOuter(), Object->GetFName()}] = Object;
}

void FObjectHash::Remove(UObject* Object)
{
    const auto Found = Table().find(FObjectKey{Object->GetOuter(), Object->GetFName()});
    if (Found != Table().end() && Found->second == Object)
    {
        Table().erase(Found);
    }
}

UObject* FObjectHash::Find(const UObject* Outer, FName Name)
{
    const auto Found = Table().find(FObjectKey{Outer, Name});
    return Found == Table().end() ? nullptr : Found->second;
}
