// TArray: the engine's dynamic array, a checked, order-keeping layer over std::vector.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Misc/AssertionMacros.h"
#include "Core/Templates/Sorting.h"

#include <algorithm>
#include <concepts>
#include <initializer_list>
#include <utility>
#include <vector>

// Keeps its elements in one std::vector and offers them through int32 sizes and indexes. Element
// access, Insert, RemoveAt and Pop check their bounds before they touch the vector. Searches run
// from one end with == or a predicate and answer with an index, INDEX_NONE or a null pointer, and
// the removal methods build on them. Whatever makes the vector reallocate invalidates the
// references, pointers and iterators handed out earlier, so take them again after growing the
// array.
template <typename T>
class TArray
{
public:
    using ElementType = T;
    using Iterator = typename std::vector<T>::iterator;
    using ConstIterator = typename std::vector<T>::const_iterator;

    TArray() = default;
    // Braces choose this constructor, so TArray<int32>{5, 1} holds the two elements 5 and 1, not
    // five copies of 1.
    TArray(std::initializer_list<T> Items) : Data(Items) {}
    // Copies Count elements, so Items may be released afterwards. A null Items is fine when Count
    // is 0.
    TArray(const T* Items, int32 Count) : Data(Items, Items + Count) {}
    TArray(const TArray&) = default;
    // noexcept lets a std::vector of arrays move them when it grows; if this could throw, it would
    // copy each one instead.
    TArray(TArray&& Other) noexcept : Data(std::move(Other.Data)) { Other.Data.clear(); }
    TArray& operator=(const TArray&) = default;
    TArray& operator=(TArray&& Other) noexcept
    {
        // Without this test, assigning an array to itself would reach the clear() below and lose
        // its elements.
        if (this != &Other)
        {
            Data = std::move(Other.Data);
            // Move assignment leaves a std::vector valid but with unspecified contents; clearing
            // makes the source reliably empty.
            Other.Data.clear();
        }
        return *this;
    }
    TArray& operator=(std::initializer_list<T> Items)
    {
        Data = Items;
        return *this;
    }

    int32 Num() const { return static_cast<int32>(Data.size()); }
    int32 Max() const { return static_cast<int32>(Data.capacity()); }
    bool IsEmpty() const { return Data.empty(); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
    T* GetData() { return Data.data(); }
    const T* GetData() const { return Data.data(); }

    T& operator[](int32 Index)
    {
        // The test runs on the signed index. After the cast below, -1 would be a huge unsigned
        // number.
        checkf(IsValidIndex(Index), "Array index out of bounds: %d from an array of size %d", Index, Num());
        return Data[static_cast<SIZE_T>(Index)];
    }
    const T& operator[](int32 Index) const
    {
        checkf(IsValidIndex(Index), "Array index out of bounds: %d from an array of size %d", Index, Num());
        return Data[static_cast<SIZE_T>(Index)];
    }
    // Counts back from the end: with 5 elements, Last() is index 4 and Last(1) is index 3. On an
    // empty array the index comes to -1, which the check in operator[] rejects.
    T& Last(int32 IndexFromEnd = 0) { return (*this)[Num() - 1 - IndexFromEnd]; }
    const T& Last(int32 IndexFromEnd = 0) const { return (*this)[Num() - 1 - IndexFromEnd]; }
    T& Top() { return Last(); }

    /** Appends an element and returns its index. */
    int32 Add(const T& Item)
    {
        Data.push_back(Item);
        return Num() - 1;
    }
    int32 Add(T&& Item)
    {
        Data.push_back(std::move(Item));
        return Num() - 1;
    }
    template <typename... ArgsT>
    int32 Emplace(ArgsT&&... Args)
    {
        Data.emplace_back(std::forward<ArgsT>(Args)...);
        return Num() - 1;
    }
    template <typename... ArgsT>
    T& Emplace_GetRef(ArgsT&&... Args)
    {
        // The reference holds only until the array next reallocates; keep the index from Emplace
        // when more elements will follow.
        return Data.emplace_back(std::forward<ArgsT>(Args)...);
    }
    T& Add_GetRef(const T& Item) { return Data.emplace_back(Item); }
    /** Appends the element unless an equal one is present; returns the index of the element either way. */
    int32 AddUnique(const T& Item)
    {
        // A linear search, so filling a large array this way takes quadratic time; TSet finds
        // duplicates by hash.
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Add(Item);
    }
    int32 AddDefaulted(int32 Count = 1)
    {
        const int32 First = Num();
        // resize() value-initializes the new elements, so numbers start at 0 and pointers at null,
        // which is why AddZeroed can forward here. Adding 3 to an array of 5 returns 5, and the
        // new elements are 5 to 7.
        Data.resize(Data.size() + static_cast<SIZE_T>(Count));
        return First;
    }
    int32 AddZeroed(int32 Count = 1) { return AddDefaulted(Count); }
    void Push(const T& Item) { Add(Item); }

    /** Inserts an element before Index (0 to Num()). */
    int32 Insert(const T& Item, int32 Index)
    {
        // Index may equal Num(), which appends. Inserting X at 1 into A, B, C gives A, X, B, C;
        // everything from Index on shifts by one place.
        checkf(Index >= 0 && Index <= Num(), "Array insert index out of bounds: %d into %d", Index, Num());
        Data.insert(Data.begin() + Index, Item);
        return Index;
    }
    int32 Insert(T&& Item, int32 Index)
    {
        checkf(Index >= 0 && Index <= Num(), "Array insert index out of bounds: %d into %d", Index, Num());
        Data.insert(Data.begin() + Index, std::move(Item));
        return Index;
    }

    /** Removes Count elements from Index, keeping the order of the rest. */
    void RemoveAt(int32 Index, int32 Count = 1)
    {
        checkf(Count >= 0 && Index >= 0 && Index + Count <= Num(), "Array remove out of bounds: %d+%d of %d",
               Index, Count, Num());
        // Erases the half-open range from Index to Index + Count: RemoveAt(1, 2) on A, B, C, D
        // leaves A, D. A Count of 0 removes nothing.
        Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
    }
    /** Removes every element equal to Item; returns how many went. */
    int32 Remove(const T& Item)
    {
        return RemoveAll([&Item](const T& Element) { return Element == Item; });
    }
    /** Removes the first element equal to Item; returns 1 or 0. */
    int32 RemoveSingle(const T& Item)
    {
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        // Only the first match goes; later equal elements stay and move down one place.
        RemoveAt(Index);
        return 1;
    }
    template <typename PredT>
    int32 RemoveAll(const PredT& Pred)
    {
        const SIZE_T Before = Data.size();
        // remove_if moves the kept elements to the front in their order, and erase cuts off the
        // leftover tail. Dropping the even numbers from 1, 2, 3, 4 leaves 1, 3 and returns 4 - 2 =
        // 2.
        Data.erase(std::remove_if(Data.begin(), Data.end(), Pred), Data.end());
        return static_cast<int32>(Before - Data.size());
    }
    T Pop()
    {
        check(Num() > 0);
        // The element is moved out before pop_back() destroys its slot, so T needs to be movable
        // but not copyable.
        T Item = std::move(Data.back());
        Data.pop_back();
        return Item;
    }

    int32 Find(const T& Item) const
    {
        for (int32 I = 0; I < Num(); ++I)
        {
            if (Data[static_cast<SIZE_T>(I)] == Item)
            {
                return I;
            }
        }
        return INDEX_NONE;
    }
    bool Find(const T& Item, int32& OutIndex) const
    {
        OutIndex = Find(Item);
        return OutIndex != INDEX_NONE;
    }
    int32 FindLast(const T& Item) const
    {
        // The signed counter lets the loop end at -1; on an empty array it starts there and the
        // body never runs.
        for (int32 I = Num() - 1; I >= 0; --I)
        {
            if (Data[static_cast<SIZE_T>(I)] == Item)
            {
                return I;
            }
        }
        return INDEX_NONE;
    }
    bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
    template <typename KeyT>
    int32 IndexOfByKey(const KeyT& Key) const
    {
        // Compares Element == Key directly, so Key can be of another type, such as an id that T
        // compares with, and no T has to be built for the search.
        return IndexOfByPredicate([&Key](const T& Element) { return Element == Key; });
    }
    template <typename PredT>
    int32 IndexOfByPredicate(const PredT& Pred) const
    {
        for (int32 I = 0; I < Num(); ++I)
        {
            if (Pred(Data[static_cast<SIZE_T>(I)]))
            {
                return I;
            }
        }
        return INDEX_NONE;
    }
    template <typename PredT>
    bool ContainsByPredicate(const PredT& Pred) const
    {
        return IndexOfByPredicate(Pred) != INDEX_NONE;
    }
    template <typename PredT>
    T* FindByPredicate(const PredT& Pred)
    {
        const int32 Index = IndexOfByPredicate(Pred);
        // Points into the array's own storage, so adding or removing elements can leave it
        // dangling or on another element.
        return Index == INDEX_NONE ? nullptr : &Data[static_cast<SIZE_T>(Index)];
    }
    template <typename PredT>
    const T* FindByPredicate(const PredT& Pred) const
    {
        const int32 Index = IndexOfByPredicate(Pred);
        return Index == INDEX_NONE ? nullptr : &Data[static_cast<SIZE_T>(Index)];
    }
    template <typename KeyT>
    T* FindByKey(const KeyT& Key)
    {
        return FindByPredicate([&Key](const T& Element) { return Element == Key; });
    }
    template <typename PredT>
    TArray FilterByPredicate(const PredT& Pred) const
    {
        TArray Result;
        for (const T& Element : Data)
        {
            if (Pred(Element))
            {
                Result.Add(Element);
            }
        }
        return Result;
    }

    // Negative counts become 0 first; cast straight to an unsigned size they would ask for an
    // enormous allocation. Reserving less than the current capacity changes nothing.
    void Reserve(int32 Count) { Data.reserve(static_cast<SIZE_T>(std::max(Count, 0))); }
    void SetNum(int32 Count)
    {
        check(Count >= 0);
        // Shrinking drops elements from the end and keeps the capacity; growing value-initializes
        // the new ones. SetNumUninitialized comes here too, so its elements are also initialized.
        Data.resize(static_cast<SIZE_T>(Count));
    }
    void SetNumZeroed(int32 Count) { SetNum(Count); }
    void SetNumUninitialized(int32 Count) { SetNum(Count); }
    void Init(const T& Value, int32 Count)
    {
        check(Count >= 0);
        // Replaces the whole contents: Init(7, 3) leaves 7, 7, 7 whatever was there before.
        Data.assign(static_cast<SIZE_T>(Count), Value);
    }
    /** Removes every element and releases the storage, keeping Slack elements of capacity. */
    void Empty(int32 Slack = 0)
    {
        // Swapping with an empty temporary frees the old storage when the temporary dies; clear()
        // alone would keep the capacity.
        std::vector<T>().swap(Data);
        Reserve(Slack);
    }
    /** Removes every element and keeps the storage for reuse. */
    void Reset(int32 NewSize = 0)
    {
        Data.clear();
        // NewSize is capacity only: Num() is 0 after Reset(10), with room for at least 10
        // elements.
        Reserve(NewSize);
    }
    void Append(const TArray& Other) { Data.insert(Data.end(), Other.Data.begin(), Other.Data.end()); }
    void Append(TArray&& Other)
    {
        Data.insert(Data.end(), std::make_move_iterator(Other.Data.begin()),
                    std::make_move_iterator(Other.Data.end()));
        // The source still has its old length, filled with moved-from elements, until this clears
        // it.
        Other.Data.clear();
    }
    void Append(const T* Items, int32 Count) { Data.insert(Data.end(), Items, Items + Count); }
    TArray& operator+=(const TArray& Other)
    {
        Append(Other);
        return *this;
    }
    void Swap(int32 A, int32 B) { std::swap((*this)[A], (*this)[B]); }

    /** Stable sort; Pred(A, B) answers "A before B" (arrays of pointers pass the pointees). Any predicate is
     * safe. */
    template <typename PredT>
    void Sort(const PredT& Pred)
    {
        StableSortRange(Data.data(), Num(), Pred);
    }
    void Sort()
    {
        Sort([](const T& A, const T& B) { return A < B; });
    }
    template <typename PredT>
    void StableSort(const PredT& Pred)
    {
        Sort(Pred);
    }
    void StableSort() { Sort(); }

    // Equal means the same length and equal elements in the same order. The constraint removes the
    // operator for a T without ==, while the rest of the array stays usable.
    bool operator==(const TArray& Other) const requires std::equality_comparable<T>
    {
        return Data == Other.Data;
    }

    Iterator begin() { return Data.begin(); }
    Iterator end() { return Data.end(); }
    ConstIterator begin() const { return Data.begin(); }
    ConstIterator end() const { return Data.end(); }

    // Gives direct access to the storage for code that needs a std::vector; indexing through it
    // skips the bounds checks above.
    std::vector<T>& GetStdVector() { return Data; }
    const std::vector<T>& GetStdVector() const { return Data; }

private:
    std::vector<T> Data;
};
