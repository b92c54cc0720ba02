// TObjectIterator: the live objects of a class, in creation order, over a snapshot.
#pragma once

#include "Core/Containers/Array.h"
#include "CoreUObject/UObject/Class.h"
#include "CoreUObject/UObject/ObjectArray.h"

/** Live objects of Class or a subclass in creation order, without default objects and destroyed ones. */
void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& OutObjects);

/** Visits the objects GetObjectsOfClass lists, in table order (not creation order) and without a snapshot,
 *  for callers whose visits neither depend on the order nor make or destroy objects. */
template <typename FVisit>
void ForEachObjectOfClassUnordered(const UClass* Class, FVisit&& Visit)
{
    const FUObjectArray& Array = FUObjectArray::Get();
    for (int32 Index = 0; Index < Array.GetSlotCount(); ++Index)
    {
        UObject* Object = Array.GetObject(Index);
        if (Object && !Object->IsPendingKill() &&
            !Object->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject) && Object->IsA(Class))
        {
            Visit(Object);
        }
    }
}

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
