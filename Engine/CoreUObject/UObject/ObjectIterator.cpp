// Walks the object table for TObjectIterator.
#include "CoreUObject/UObject/ObjectIterator.h"

#include "CoreUObject/UObject/ObjectArray.h"

void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& OutObjects)
{
    OutObjects.Reset();
    const FUObjectArray& Array = FUObjectArray::Get();
    for (int32 Index = 0; Index < Array.GetSlotCount(); ++Index)
    {
        UObject* Object = Array.GetObject(Index);
        if (Object && !Object->IsPendingKill() &&
            !Object->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject) && Object->IsA(Class))
        {
            OutObjects.Add(Object);
        }
    }
    // Slots are reused, so the table's order is not creation order.
    OutObjects.Sort([](const UObject& A, const UObject& B) { return A.GetUniqueID() < B.GetUniqueID(); });
}
