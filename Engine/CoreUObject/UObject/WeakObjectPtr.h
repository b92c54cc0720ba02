// References that read null once their object is destroyed: TWeakObjectPtr and TObjectPtr.
#pragma once

#include "CoreUObject/UObject/Object.h"
#include "CoreUObject/UObject/ObjectArray.h"

/** Type-erased weak reference: a slot index and the serial number the slot had. */
class FWeakObjectPtr
{
public:
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* Object) { Set(Object); }

    void Set(const UObject* Object)
    {
        if (Object)
        {
            ObjectIndex = Object->GetInternalIndex();
            SerialNumber = FUObjectArray::Get().GetSerialNumber(ObjectIndex);
        }
        else
        {
            Reset();
        }
    }
    /** The object, or null when it was destroyed (even before its memory is freed). */
    UObject* Get() const
    {
        UObject* Object = GetEvenIfPendingKill();
        return (Object && !Object->IsPendingKill()) ? Object : nullptr;
    }
    /** The object until its memory is freed at the end of the frame. */
    UObject* GetEvenIfPendingKill() const
    {
        if (SerialNumber == 0)
        {
            return nullptr;
        }
        const FUObjectItem* Item = FUObjectArray::Get().GetItem(ObjectIndex);
        return (Item && Item->SerialNumber == SerialNumber) ? Item->Object : nullptr;
    }
    bool IsValid() const { return Get() != nullptr; }
    /** True when it was set to an object that has since been destroyed. */
    bool IsStale() const { return SerialNumber != 0 && !IsValid(); }
    void Reset()
    {
        ObjectIndex = INDEX_NONE;
        SerialNumber = 0;
    }
    bool operator==(const FWeakObjectPtr& Other) const
    {
        return ObjectIndex == Other.ObjectIndex && SerialNumber == Other.SerialNumber;
    }
    uint32 GetHash() const
    {
        return static_cast<uint32>(ObjectIndex) * 31u + static_cast<uint32>(SerialNumber);
    }

private:
    int32 ObjectIndex = INDEX_NONE;
    int32 SerialNumber = 0;
};

template <typename T>
class TWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    TWeakObjectPtr(const T* Object) : Weak(Object) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.Get())
    {
    }
    TWeakObjectPtr& operator=(const T* Object)
    {
        Weak.Set(Object);
        return *this;
    }

    T* Get() const { return static_cast<T*>(Weak.Get()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool IsValid() const { return Weak.IsValid(); }
    bool IsStale() const { return Weak.IsStale(); }
    explicit operator bool() const { return IsValid(); }
    void Reset() { Weak.Reset(); }
    bool operator==(const TWeakObjectPtr& Other) const { return Weak == Other.Weak; }
    bool operator==(const T* Object) const { return Get() == Object; }
    uint32 GetHash() const { return Weak.GetHash(); }

private:
    FWeakObjectPtr Weak;
};

template <typename T>
uint32 GetTypeHash(const TWeakObjectPtr<T>& Ptr)
{
    return Ptr.GetHash();
}

/**
 * The pointer type of object fields that may outlive a frame: a plain pointer that reads null as soon as its
 * object is destroyed.
 */
template <typename T>
class TObjectPtr
{
public:
    TObjectPtr() = default;
    TObjectPtr(std::nullptr_t) {}
    TObjectPtr(T* Object) : Ptr(Object), Weak(Object) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> TObjectPtr(const TObjectPtr<U>& Other) : TObjectPtr(Other.Get()) {}
    TObjectPtr& operator=(T* Object)
    {
        Ptr = Object;
        Weak.Set(Object);
        return *this;
    }
    TObjectPtr& operator=(std::nullptr_t)
    {
        Ptr = nullptr;
        Weak.Reset();
        return *this;
    }

    T* Get() const { return (Ptr && Weak.Get()) ? Ptr : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const TObjectPtr& Other) const { return Get() == Other.Get(); }
    bool operator==(const T* Object) const { return Get() == Object; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* Ptr = nullptr;
    FWeakObjectPtr Weak;
};

template <typename T>
uint32 GetTypeHash(const TObjectPtr<T>& Ptr)
{
    return GetTypeHash(Ptr.Get());
}
