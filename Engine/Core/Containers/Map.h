// TMap and TSet: hash containers that iterate in insertion order.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/OrderedIndex.h"
#include "Core/CoreTypes.h"

#include <concepts>
#include <utility>
#include <vector>

// Stores entries in a vector in the order they were added, with an FOrderedIndex beside it that
// finds an entry's position from its hash. Each lookup hashes the key and lets the index test
// candidate positions against the stored entries. The vector and the index must describe the same
// positions at all times, so every change to one is paired with a change to the other. Key types
// need a GetTypeHash that agrees with ==, since equal keys with different hashes would not find
// each other.
template <typename KeyT, typename ValueT>
struct TPair
{
    KeyT Key;
    ValueT Value;

    bool operator==(
        const TPair& Other) const requires std::equality_comparable<KeyT> && std::equality_comparable<ValueT>
    {
        return Key == Other.Key && Value == Other.Value;
    }
};

// Another name for TPair, so it takes exactly two types.
template <typename KeyT, typename ValueT>
using TTuple = TPair<KeyT, ValueT>;

/**
 * Key-value map. Iteration follows insertion order; adding an existing key replaces its value in place;
 * removing keeps the order of the rest. Copies are deep; a moved-from map is empty.
 */
template <typename KeyT, typename ValueT>
class TMap
{
public:
    using PairType = TPair<KeyT, ValueT>;
    using KeyType = KeyT;
    using ValueType = ValueT;

    TMap() = default;
    TMap(std::initializer_list<PairType> Items)
    {
        // Going through Add settles repeated keys: A=1, B=2, A=3 becomes A=3, B=2.
        for (const PairType& Item : Items)
        {
            Add(Item.Key, Item.Value);
        }
    }
    // Copying member by member is enough because the index deals in positions, not addresses, and
    // the positions are the same in the copy.
    TMap(const TMap&) = default;
    TMap& operator=(const TMap&) = default;
    TMap(TMap&& Other) noexcept { MoveFrom(Other); }
    TMap& operator=(TMap&& Other) noexcept
    {
        if (this != &Other)
        {
            MoveFrom(Other);
        }
        return *this;
    }

    int32 Num() const { return static_cast<int32>(Pairs.size()); }
    bool IsEmpty() const { return Pairs.empty(); }

    /** Sets Key's value, replacing an existing one in place; returns the stored value. */
    ValueT& Add(const KeyT& Key, const ValueT& Value)
    {
        const int32 Index = IndexOf(Key);
        if (Index != INDEX_NONE)
        {
            return Pairs[static_cast<SIZE_T>(Index)].Value = Value;
        }
        // ValueT(Value) copies the value before the vector can grow, so Value may refer to a value
        // already in this map.
        return Append(Key, ValueT(Value));
    }
    ValueT& Add(const KeyT& Key, ValueT&& Value)
    {
        const int32 Index = IndexOf(Key);
        if (Index != INDEX_NONE)
        {
            return Pairs[static_cast<SIZE_T>(Index)].Value = std::move(Value);
        }
        return Append(Key, std::move(Value));
    }
    // Resets the value of a key that is already present to a default one. Use FindOrAdd to keep
    // it.
    ValueT& Add(const KeyT& Key) { return Add(Key, ValueT()); }
    // Takes a finished value, not constructor arguments, and replaces an existing one just as Add
    // does.
    ValueT& Emplace(const KeyT& Key, ValueT Value) { return Add(Key, std::move(Value)); }
    ValueT& FindOrAdd(const KeyT& Key)
    {
        const int32 Index = IndexOf(Key);
        // ValueT() makes a new number 0 and a new pointer null, so counting with ++FindOrAdd(Key)
        // works from the first use. The reference lasts until the map next grows or loses an
        // entry.
        return Index != INDEX_NONE ? Pairs[static_cast<SIZE_T>(Index)].Value : Append(Key, ValueT());
    }

    /** Removes Key; returns how many entries went (0 or 1). */
    int32 Remove(const KeyT& Key)
    {
        const int32 Index = IndexOf(Key);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        Pairs.erase(Pairs.begin() + Index);
        // Erasing moves each later pair down one place: without B, the C of A, B, C goes from
        // position 2 to 1. The index has to drop the same position, or its answers would no longer
        // match Pairs.
        HashIndex.RemoveAt(Index);
        return 1;
    }

    ValueT* Find(const KeyT& Key)
    {
        const int32 Index = IndexOf(Key);
        return Index == INDEX_NONE ? nullptr : &Pairs[static_cast<SIZE_T>(Index)].Value;
    }
    const ValueT* Find(const KeyT& Key) const
    {
        const int32 Index = IndexOf(Key);
        return Index == INDEX_NONE ? nullptr : &Pairs[static_cast<SIZE_T>(Index)].Value;
    }
    /** Key's value, or a default-constructed value when absent. */
    ValueT FindRef(const KeyT& Key) const
    {
        // Returns a copy, so changing the result leaves the map alone. An absent key and a stored
        // default value look the same here; use Find to tell them apart.
        const ValueT* Value = Find(Key);
        return Value ? *Value : ValueT();
    }
    ValueT& FindChecked(const KeyT& Key)
    {
        ValueT* Value = Find(Key);
        check(Value != nullptr);
        return *Value;
    }
    const ValueT& FindChecked(const KeyT& Key) const
    {
        const ValueT* Value = Find(Key);
        check(Value != nullptr);
        return *Value;
    }
    /** The first key whose value equals Value, or null. */
    const KeyT* FindKey(const ValueT& Value) const
    {
        // Values are not hashed, so this scans every pair; with several matches the earliest in
        // insertion order wins.
        for (const PairType& Pair : Pairs)
        {
            if (Pair.Value == Value)
            {
                return &Pair.Key;
            }
        }
        return nullptr;
    }
    bool Contains(const KeyT& Key) const { return IndexOf(Key) != INDEX_NONE; }
    // Unlike std::map, indexing does not add a missing key: the key must be present.
    ValueT& operator[](const KeyT& Key) { return FindChecked(Key); }
    const ValueT& operator[](const KeyT& Key) const { return FindChecked(Key); }

    void Empty()
    {
        // Swapping with a temporary releases the pairs' storage, while Reset below keeps it for
        // refilling. Both must clear the index too, or it would still point at pairs that are
        // gone.
        std::vector<PairType>().swap(Pairs);
        HashIndex.Empty();
    }
    void Reset()
    {
        Pairs.clear();
        HashIndex.Reset();
    }
    // Makes room for the pairs only; HashIndex is left as it is.
    void Reserve(int32 Count) { Pairs.reserve(static_cast<SIZE_T>(Count)); }

    int32 GenerateKeyArray(TArray<KeyT>& OutKeys) const
    {
        OutKeys.Reset(Num());
        for (const PairType& Pair : Pairs)
        {
            OutKeys.Add(Pair.Key);
        }
        return OutKeys.Num();
    }
    int32 GenerateValueArray(TArray<ValueT>& OutValues) const
    {
        OutValues.Reset(Num());
        for (const PairType& Pair : Pairs)
        {
            OutValues.Add(Pair.Value);
        }
        return OutValues.Num();
    }

    // Compares the pairs in order, so A=1, B=2 differs from B=2, A=1. HashIndex takes no part.
    bool operator==(
        const TMap& Other) const requires std::equality_comparable<KeyT> && std::equality_comparable<ValueT>
    {
        return Pairs == Other.Pairs;
    }

    // The pairs come out mutable, but change only Value: the index filed the pair under its old
    // key's hash, so an altered Key could not be found.
    auto begin() { return Pairs.begin(); }
    auto end() { return Pairs.end(); }
    auto begin() const { return Pairs.begin(); }
    auto end() const { return Pairs.end(); }

private:
    int32 IndexOf(const KeyT& Key) const
    {
        // The hash only narrows the search; the == on the stored key decides, so different keys
        // that share a hash stay apart.
        return HashIndex.Find(GetTypeHash(Key), [this, &Key](int32 Position)
                              { return Pairs[static_cast<SIZE_T>(Position)].Key == Key; });
    }
    // Key must be absent, which callers establish with IndexOf; a second pair with the same key
    // would break uniqueness.
    ValueT& Append(const KeyT& Key, ValueT&& Value)
    {
        Pairs.push_back(PairType{Key, std::move(Value)});
        // Runs after push_back, so Num() already counts the new pair: the third pair is entered at
        // position 2 with a count of 3.
        HashIndex.Insert(GetTypeHash(Key), Num() - 1, Num());
        return Pairs.back().Value;
    }
    // Callers rule out self-assignment first, because the clearing at the end would empty the map
    // itself.
    void MoveFrom(TMap& Other)
    {
        Pairs = std::move(Other.Pairs);
        HashIndex = std::move(Other.HashIndex);
        Other.Pairs.clear();
        // Cleared along with the pairs, so the source is a consistent empty map that can be filled
        // again.
        Other.HashIndex.Empty();
    }

    std::vector<PairType> Pairs;
    FOrderedIndex HashIndex;
};

/** Set of unique elements; iterates in insertion order. */
template <typename T>
class TSet
{
public:
    TSet() = default;
    TSet(std::initializer_list<T> Items)
    {
        // Repeated items are dropped by Add, and the first one keeps its place.
        for (const T& Item : Items)
        {
            Add(Item);
        }
    }
    TSet(const TSet&) = default;
    TSet& operator=(const TSet&) = default;
    TSet(TSet&& Other) noexcept { MoveFrom(Other); }
    TSet& operator=(TSet&& Other) noexcept
    {
        if (this != &Other)
        {
            MoveFrom(Other);
        }
        return *this;
    }

    int32 Num() const { return static_cast<int32>(Elements.size()); }
    bool IsEmpty() const { return Elements.empty(); }

    /** Adds Item unless present; reports through bIsAlreadyInSet. */
    void Add(const T& Item, bool* bIsAlreadyInSet = nullptr)
    {
        // Looked up before inserting, so the flag tells whether the item was there before this
        // call. An equal item already in the set is kept, not replaced.
        const bool bPresent = Contains(Item);
        if (bIsAlreadyInSet)
        {
            *bIsAlreadyInSet = bPresent;
        }
        if (!bPresent)
        {
            Elements.push_back(Item);
            HashIndex.Insert(GetTypeHash(Item), Num() - 1, Num());
        }
    }
    int32 Remove(const T& Item)
    {
        const int32 Index = IndexOf(Item);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        Elements.erase(Elements.begin() + Index);
        // Later elements have moved down by one, so the index must remove the same position to
        // stay in step.
        HashIndex.RemoveAt(Index);
        return 1;
    }
    bool Contains(const T& Item) const { return IndexOf(Item) != INDEX_NONE; }
    const T* Find(const T& Item) const
    {
        const int32 Index = IndexOf(Item);
        // Returns the stored element, which may differ from Item in parts that == ignores. It is
        // const because changing it could invalidate its hash.
        return Index == INDEX_NONE ? nullptr : &Elements[static_cast<SIZE_T>(Index)];
    }
    void Empty()
    {
        std::vector<T>().swap(Elements);
        HashIndex.Empty();
    }
    void Reset()
    {
        Elements.clear();
        HashIndex.Reset();
    }
    // Returns an independent copy in insertion order, which can be sorted or indexed without
    // touching the set.
    TArray<T> Array() const
    {
        TArray<T> Result;
        for (const T& Element : Elements)
        {
            Result.Add(Element);
        }
        return Result;
    }

    // Iteration is const even on a mutable set: an element edited in place would no longer match
    // the hash it was filed under.
    auto begin() const { return Elements.cbegin(); }
    auto end() const { return Elements.cend(); }

private:
    int32 IndexOf(const T& Item) const
    {
        return HashIndex.Find(GetTypeHash(Item), [this, &Item](int32 Position)
                              { return Elements[static_cast<SIZE_T>(Position)] == Item; });
    }
    void MoveFrom(TSet& Other)
    {
        Elements = std::move(Other.Elements);
        HashIndex = std::move(Other.HashIndex);
        Other.Elements.clear();
        Other.HashIndex.Empty();
    }

    // Holds the elements themselves; HashIndex below refers to them by position, so neither may
    // change alone.
    std::vector<T> Elements;
    FOrderedIndex HashIndex;
};
