// TObjectIterator: the live objects of a class, in creation order, over a snapshot.
#pragma once

#include "Core/Containers/Array.h"
#include "CoreUObject/UObject/Class.h"

/** Live objects of Class or a subclass in creation order, without default objects and destroyed ones. */
void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& OutObjects);

template <typename T>
class TObjectIterator
{
public:
    TObjectIterator() { GetObjectsOfClass(T::StaticClass(), Objects); }

    explicit operator bool() const { return Index < Objects.Num(); }
    TObjectIterator& operator++()
    {
        ++Index;
        return *this;
    }
    T* operator*() const { return static_cast<T*>(Objects[Index]); }
    T* operator->() const { return static_cast<T*>(Objects[Index]); }

private:
    TArray<UObject*> Objects;
    int32 Index = 0;
};
