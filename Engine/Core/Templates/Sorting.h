// A stable merge sort that stays in bounds and ends for any predicate, consistent or not.
#pragma once

#include "Core/CoreTypes.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace SortingDetail
{
// Arrays of pointers are sorted by their pointees when the predicate takes references, as the engine does.
template <typename T, typename PredT>
FORCEINLINE bool Less(const PredT& Pred, const T& A, const T& B)
{
    if constexpr (std::is_pointer_v<T> &&
                  std::is_invocable_r_v<bool, const PredT&, const std::remove_pointer_t<T>&,
                                        const std::remove_pointer_t<T>&> &&
                  !std::is_invocable_r_v<bool, const PredT&, const T&, const T&>)
    {
        return Pred(*A, *B);
    }
    else
    {
        return Pred(A, B);
    }
}

inline constexpr int32 InsertionSortLimit = 16;

template <typename T, typename PredT>
void InsertionSort(T* First, int32 Count, const PredT& Pred)
{
    for (int32 I = 1; I < Count; ++I)
    {
        for (int32 J = I; J > 0 && Less(Pred, First[J], First[J - 1]); --J)
        {
            std::swap(First[J], First[J - 1]);
        }
    }
}

template <typename T, typename PredT>
void MergeSort(T* First, int32 Count, T* Scratch, const PredT& Pred)
{
    if (Count <= InsertionSortLimit)
    {
        InsertionSort(First, Count, Pred);
        return;
    }
    const int32 Half = Count / 2;
    MergeSort(First, Half, Scratch, Pred);
    MergeSort(First + Half, Count - Half, Scratch, Pred);
    int32 Left = 0;
    int32 Right = Half;
    int32 Out = 0;
    while (Left < Half && Right < Count)
    {
        // Taking the right element only when it is strictly less keeps equal elements in order.
        if (Less(Pred, First[Right], First[Left]))
        {
            Scratch[Out++] = std::move(First[Right++]);
        }
        else
        {
            Scratch[Out++] = std::move(First[Left++]);
        }
    }
    while (Left < Half)
    {
        Scratch[Out++] = std::move(First[Left++]);
    }
    while (Right < Count)
    {
        Scratch[Out++] = std::move(First[Right++]);
    }
    for (int32 I = 0; I < Out; ++I)
    {
        First[I] = std::move(Scratch[I]);
    }
}
} // namespace SortingDetail

/** Sorts Count elements at First, stably; Pred(A, B) answers "A before B". */
template <typename T, typename PredT>
void StableSortRange(T* First, int32 Count, const PredT& Pred)
{
    if (Count < 2)
    {
        return;
    }
    if (Count <= SortingDetail::InsertionSortLimit)
    {
        SortingDetail::InsertionSort(First, Count, Pred);
        return;
    }
    std::vector<T> Scratch(static_cast<SIZE_T>(Count));
    SortingDetail::MergeSort(First, Count, Scratch.data(), Pred);
}
