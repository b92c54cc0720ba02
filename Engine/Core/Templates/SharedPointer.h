// Reference-counted and unique pointers with the engine's names.
#pragma once

#include "Core/Misc/AssertionMacros.h"

#include <functional>
#include <memory>
#include <utility>

// Wraps the standard smart pointers in two shared kinds that differ in how they treat null.
// TSharedPtr may be empty and checks at each dereference; TSharedRef checks once, when built from
// a std::shared_ptr, and then dereferences unchecked. Both hold a std::shared_ptr, so converting
// between them, or to a base type, shares one reference count.
template <typename T>
class TSharedRef;

/** A nullable shared pointer. */
template <typename T>
class TSharedPtr
{
public:
    TSharedPtr() = default;
    TSharedPtr(std::nullptr_t) {}
    explicit TSharedPtr(std::shared_ptr<T> InPtr) : Ptr(std::move(InPtr)) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> TSharedPtr(const TSharedPtr<U>& Other) : Ptr(Other.ToStd()) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> TSharedPtr(const TSharedRef<U>& Other) : Ptr(Other.ToStd()) {}

    bool IsValid() const { return Ptr != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* Get() const { return Ptr.get(); }
    T* operator->() const
    {
        check(Ptr);
        return Ptr.get();
    }
    T& operator*() const
    {
        check(Ptr);
        return *Ptr;
    }
    void Reset() { Ptr.reset(); }
    TSharedRef<T> ToSharedRef() const;
    const std::shared_ptr<T>& ToStd() const { return Ptr; }
    bool operator==(const TSharedPtr& Other) const { return Ptr == Other.Ptr; }

private:
    std::shared_ptr<T> Ptr;
};

/** A shared pointer that is never null. */
template <typename T>
class TSharedRef
{
public:
    // The check reads the member, not the parameter, which has been moved from by then.
    explicit TSharedRef(std::shared_ptr<T> InPtr) : Ptr(std::move(InPtr)) { check(Ptr); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> TSharedRef(const TSharedRef<U>& Other) : Ptr(Other.ToStd()) {}

    T* operator->() const { return Ptr.get(); }
    T& operator*() const { return *Ptr; }
    T& Get() const { return *Ptr; }
    const std::shared_ptr<T>& ToStd() const { return Ptr; }

private:
    std::shared_ptr<T> Ptr;
};

template <typename T>
TSharedRef<T> TSharedPtr<T>::ToSharedRef() const
{
    // An empty pointer ends here in the fatal check of TSharedRef's constructor, so test IsValid
    // first.
    return TSharedRef<T>(Ptr);
}

template <typename T, typename... ArgsT>
TSharedRef<T> MakeShared(ArgsT&&... Args)
{
    return TSharedRef<T>(std::make_shared<T>(std::forward<ArgsT>(Args)...));
}

template <typename T>
TSharedPtr<T> MakeShareable(T* Object)
{
    // Takes ownership of Object and starts a new count. Passing the same raw pointer twice would
    // make two counts and delete it twice.
    return TSharedPtr<T>(std::shared_ptr<T>(Object));
}

template <typename T>
using TUniquePtr = std::unique_ptr<T>;

template <typename T, typename... ArgsT>
TUniquePtr<T> MakeUnique(ArgsT&&... Args)
{
    return std::make_unique<T>(std::forward<ArgsT>(Args)...);
}

template <typename SignatureT>
using TFunction = std::function<SignatureT>;
