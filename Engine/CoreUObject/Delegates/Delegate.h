// Native delegates: single-cast TDelegate and multicast TMulticastDelegate, bound to lambdas or objects.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Templates/SharedPointer.h"
#include "CoreUObject/UObject/WeakObjectPtr.h"

#include <functional>
#include <deque>

/** Identifies one binding of a multicast delegate, for removal. */
class FDelegateHandle
{
public:
    FDelegateHandle() = default;
    explicit FDelegateHandle(uint64 InId) : Id(InId) {}
    bool IsValid() const { return Id != 0; }
    void Reset() { Id = 0; }
    bool operator==(const FDelegateHandle& Other) const { return Id == Other.Id; }
    bool operator!=(const FDelegateHandle& Other) const { return Id != Other.Id; }
    static FDelegateHandle Generate();

private:
    uint64 Id = 0;
};

template <typename SignatureT>
class TDelegate;

/** A single binding; calling an unbound delegate with Execute is a fatal error. */
template <typename R, typename... A>
class TDelegate<R(A...)>
{
public:
    TDelegate() = default;

    template <typename F>
    static TDelegate CreateLambda(F&& Functor)
    {
        TDelegate Delegate;
        Delegate.BindLambda(std::forward<F>(Functor));
        return Delegate;
    }
    template <typename C>
    static TDelegate CreateUObject(C* Object, R (C::*Method)(A...))
    {
        TDelegate Delegate;
        Delegate.BindUObject(Object, Method);
        return Delegate;
    }

    template <typename F>
    void BindLambda(F&& Functor)
    {
        Function = std::forward<F>(Functor);
        Object.Reset();
        bObjectBound = false;
    }
    template <typename C>
    void BindUObject(C* InObject, R (C::*Method)(A...))
    {
        Object = InObject;
        bObjectBound = true;
        Function = [InObject, Method](A... Args) -> R { return (InObject->*Method)(std::forward<A>(Args)...); };
    }
    template <typename C>
    void BindUObject(const C* InObject, R (C::*Method)(A...) const)
    {
        Object = InObject;
        bObjectBound = true;
        Function = [InObject, Method](A... Args) -> R { return (InObject->*Method)(std::forward<A>(Args)...); };
    }
    /** Bound and, for an object binding, its object still alive. */
    bool IsBound() const { return Function && (!bObjectBound || Object.IsValid()); }
    void Unbind()
    {
        Function = nullptr;
        Object.Reset();
        bObjectBound = false;
    }
    R Execute(A... Args) const
    {
        checkf(IsBound(), "Executing an unbound delegate");
        return Function(std::forward<A>(Args)...);
    }
    bool ExecuteIfBound(A... Args) const
        requires std::is_void_v<R>
    {
        if (!IsBound())
        {
            return false;
        }
        Function(std::forward<A>(Args)...);
        return true;
    }

private:
    std::function<R(A...)> Function;
    FWeakObjectPtr Object;
    bool bObjectBound = false;
};

template <typename SignatureT>
class TMulticastDelegate;

/**
 * Several bindings called in the order added. A broadcast walks the list as it stood when it began: a
 * binding removed before its turn, or whose object is destroyed, is skipped; one added during it waits for
 * the next broadcast. Handlers may clear the list, destroy their own object or broadcast again.
 */
template <typename... A>
class TMulticastDelegate<void(A...)>
{
public:
    TMulticastDelegate() = default;
    TMulticastDelegate(const TMulticastDelegate& Other) : Entries(Other.Entries) {}
    TMulticastDelegate& operator=(const TMulticastDelegate& Other)
    {
        if (this != &Other)
        {
            Entries = Other.Entries;
        }
        return *this;
    }

    template <typename F>
    FDelegateHandle AddLambda(F&& Functor)
    {
        return AddEntry(std::function<void(A...)>(std::forward<F>(Functor)), nullptr, nullptr);
    }
    template <typename C>
    FDelegateHandle AddUObject(C* Object, void (C::*Method)(A...))
    {
        return AddEntry([Object, Method](A... Args) { (Object->*Method)(std::forward<A>(Args)...); }, Object, Object);
    }
    template <typename C>
    FDelegateHandle AddUObject(const C* Object, void (C::*Method)(A...) const)
    {
        return AddEntry([Object, Method](A... Args) { (Object->*Method)(std::forward<A>(Args)...); }, Object, Object);
    }
    /** Binds a plain C++ object that must outlive its binding. */
    template <typename C>
    FDelegateHandle AddRaw(C* Object, void (C::*Method)(A...))
    {
        return AddEntry([Object, Method](A... Args) { (Object->*Method)(std::forward<A>(Args)...); }, nullptr, Object);
    }
    FDelegateHandle Add(const TDelegate<void(A...)>& Delegate)
    {
        return AddLambda([Delegate](A... Args) { Delegate.ExecuteIfBound(std::forward<A>(Args)...); });
    }

    /** Removes one binding; true when it was there. */
    bool Remove(FDelegateHandle Handle)
    {
        for (FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved && Entry.Handle == Handle)
            {
                MarkRemoved(Entry);
                return true;
            }
        }
        return false;
    }
    /** Removes every binding made for UserObject; returns how many. */
    int32 RemoveAll(const void* UserObject)
    {
        int32 Count = 0;
        for (FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved && UserObject && Entry.UserObject == UserObject)
            {
                MarkRemoved(Entry);
                ++Count;
            }
        }
        return Count;
    }
    void Clear()
    {
        for (FEntry& Entry : Entries)
        {
            MarkRemoved(Entry);
        }
    }
    bool IsBound() const
    {
        for (const FEntry& Entry : Entries)
        {
            if (IsLive(Entry))
            {
                return true;
            }
        }
        return false;
    }
    bool IsBoundToObject(const void* UserObject) const
    {
        for (const FEntry& Entry : Entries)
        {
            if (IsLive(Entry) && Entry.UserObject == UserObject)
            {
                return true;
            }
        }
        return false;
    }

    void Broadcast(A... Args) const
    {
        TMulticastDelegate* Self = const_cast<TMulticastDelegate*>(this);
        ++Self->BroadcastDepth;
        const SIZE_T Count = Entries.size();
        for (SIZE_T Index = 0; Index < Count; ++Index)
        {
            if (!IsLive(Entries[Index]))
            {
                continue;
            }
            // A deque keeps this entry in place while the handler adds bindings.
            Entries[Index].Function(Args...);
        }
        if (--Self->BroadcastDepth == 0 && Self->bHasRemoved)
        {
            Self->Compact();
        }
    }

private:
    struct FEntry
    {
        FDelegateHandle Handle;
        std::function<void(A...)> Function;
        FWeakObjectPtr Object;
        bool bHasObject = false;
        const void* UserObject = nullptr;
        bool bRemoved = false;
    };

    FDelegateHandle AddEntry(std::function<void(A...)> Function, const UObject* Object, const void* UserObject)
    {
        FEntry Entry;
        Entry.Handle = FDelegateHandle::Generate();
        Entry.Function = std::move(Function);
        Entry.Object = Object;
        Entry.bHasObject = Object != nullptr;
        Entry.UserObject = UserObject;
        Entries.push_back(std::move(Entry));
        return Entries.back().Handle;
    }
    static bool IsLive(const FEntry& Entry) { return !Entry.bRemoved && (!Entry.bHasObject || Entry.Object.IsValid()); }
    void MarkRemoved(FEntry& Entry)
    {
        Entry.bRemoved = true;
        bHasRemoved = true;
        if (BroadcastDepth == 0)
        {
            Compact();
        }
    }
    void Compact()
    {
        std::erase_if(Entries, [](const FEntry& Entry) { return Entry.bRemoved; });
        bHasRemoved = false;
    }

    std::deque<FEntry> Entries;
    int32 BroadcastDepth = 0;
    bool bHasRemoved = false;
};

#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>;
#define DECLARE_DELEGATE_OneParam(Name, T1) using Name = TDelegate<void(T1)>;
#define DECLARE_DELEGATE_TwoParams(Name, T1, T2) using Name = TDelegate<void(T1, T2)>;
#define DECLARE_DELEGATE_ThreeParams(Name, T1, T2, T3) using Name = TDelegate<void(T1, T2, T3)>;
#define DECLARE_DELEGATE_RetVal(R, Name) using Name = TDelegate<R()>;
#define DECLARE_DELEGATE_RetVal_OneParam(R, Name, T1) using Name = TDelegate<R(T1)>;
#define DECLARE_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>;
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, T1) using Name = TMulticastDelegate<void(T1)>;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, T1, T2) using Name = TMulticastDelegate<void(T1, T2)>;
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, T1, T2, T3) using Name = TMulticastDelegate<void(T1, T2, T3)>;
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, T1, T2, T3, T4)                                       \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4)>;
