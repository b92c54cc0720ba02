// FCustomPrimitiveData: the per-primitive float values a material reads (recorded for drawing).
#pragma once

#include "CoreUObject/CoreUObject.h"

struct FCustomPrimitiveData
{
    USTRUCT_BODY(FCustomPrimitiveData)

    TArray<float> Data;

    /** Sets Data[Index], growing the array with zeros; a negative index does nothing. */
    void SetFloat(int32 Index, float Value)
    {
        if (Index < 0)
        {
            return;
        }
        while (Data.Num() <= Index)
        {
            Data.Add(0.f);
        }
        Data[Index] = Value;
    }
    float GetFloat(int32 Index) const { return Data.IsValidIndex(Index) ? Data[Index] : 0.f; }
};
