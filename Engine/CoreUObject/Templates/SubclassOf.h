// TSubclassOf: a class reference limited to T and its subclasses.
#pragma once

#include "CoreUObject/UObject/Class.h"

// Stores the class pointer as given and applies the limit to T on each read. The conversions,
// operators and GetDefaultObject go through Get, so a stored class outside T behaves as null.
// Comparisons use the filtered values too: two references holding different classes outside T are
// equal.
template <typename T>
class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(std::nullptr_t) {}
    /** A class that is not T or below it reads null. */
    TSubclassOf(UClass* InClass) : Class(InClass) {}
    // Compiles only towards a base: a reference to a derived type converts to one of its base
    // type.
    template <typename U>
    requires std::is_convertible_v<U*, T*> TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get()) {}
    TSubclassOf& operator=(UClass* InClass)
    {
        Class = InClass;
        return *this;
    }

    UClass* Get() const { return (Class && Class->IsChildOf(T::StaticClass())) ? Class : nullptr; }
    operator UClass*() const { return Get(); }
    UClass* operator*() const { return Get(); }
    UClass* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    T* GetDefaultObject() const
    {
        UClass* Valid = Get();
        return Valid ? Valid->template GetDefaultObject<T>() : nullptr;
    }
    bool operator==(const TSubclassOf& Other) const { return Get() == Other.Get(); }
    bool operator==(const UClass* Other) const { return Get() == Other; }

private:
    UClass* Class = nullptr;
};
