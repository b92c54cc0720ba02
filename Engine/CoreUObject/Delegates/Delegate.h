// Native delegates: single-cast TDelegate and multicast TMulticastDelegate, bound to lambdas or objects.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Templates/SharedPointer.h"
#include "CoreUObject/Delegates/BroadcastList.h"
#include "CoreUObject/UObject/WeakObjectPtr.h"

#include <functional>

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
    // Zero means "no binding"; generated ids start at 1, so a default handle matches no entry.
    uint64 Id = 0;
};

// Only the R(A...) form below is defined, so naming a delegate with anything but a function type
// does not compile.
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
        // Dropping the old object and the flag matters when a delegate is rebound: with the flag
        // left set, IsBound would go on asking for a live object and refuse the lambda.
        Object.Reset();
        bObjectBound = false;
    }
    // C is deduced from both arguments, so the pointer and the method must name the same class;
    // cast the pointer when the method is declared in a base class.
    template <typename C>
    void BindUObject(C* InObject, R (C::*Method)(A...))
    {
        Object = InObject;
        bObjectBound = true;
        // The closure keeps a plain pointer that does not follow the object's life. The weak
        // Object beside it does, which is why callers go through IsBound before Function runs.
        Function = [InObject, Method](A... Args) -> R
        { return (InObject->*Method)(std::forward<A>(Args)...); };
    }
    // Counterpart for const methods, and the only overload that accepts a pointer to a const
    // object.
    template <typename C>
    void BindUObject(const C* InObject, R (C::*Method)(A...) const)
    {
        Object = InObject;
        bObjectBound = true;
        Function = [InObject, Method](A... Args) -> R
        { return (InObject->*Method)(std::forward<A>(Args)...); };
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
        // This also stops a call on a destroyed object, since IsBound is false for one.
        checkf(IsBound(), "Executing an unbound delegate");
        return Function(std::forward<A>(Args)...);
    }
    // Offered for void results only: when nothing is bound there would be no R to return, and the
    // bool already reports whether the call took place.
    bool ExecuteIfBound(A... Args) const requires std::is_void_v<R>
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
    // Tells a lambda, which has no object to watch, from an object binding whose object has died;
    // Object is not valid in either case.
    bool bObjectBound = false;
};

// Only void signatures are defined below, as several handlers could not give one result.
template <typename SignatureT>
class TMulticastDelegate;

/**
 * Several bindings called in the order added, by the broadcast rule of TBroadcastList; a binding whose object
 * is destroyed is skipped. Handlers may clear the list, destroy their own object or broadcast again.
 */
template <typename... A>
class TMulticastDelegate<void(A...)>
{
public:
    TMulticastDelegate() = default;

    template <typename F>
    FDelegateHandle AddLambda(F&& Functor)
    {
        // No object and no user object: the binding counts as live until removed, and only its
        // handle or Clear takes it out.
        return AddEntry(std::function<void(A...)>(std::forward<F>(Functor)), nullptr, nullptr);
    }
    template <typename C>
    FDelegateHandle AddUObject(C* Object, void (C::*Method)(A...))
    {
        // The object is passed twice: first as the weakly held life check, then as the address
        // RemoveAll looks for.
        return AddEntry([Object, Method](A... Args) { (Object->*Method)(std::forward<A>(Args)...); }, Object,
                        Object);
    }
    template <typename C>
    FDelegateHandle AddUObject(const C* Object, void (C::*Method)(A...) const)
    {
        return AddEntry([Object, Method](A... Args) { (Object->*Method)(std::forward<A>(Args)...); }, Object,
                        Object);
    }
    /** Binds a plain C++ object that must outlive its binding. */
    template <typename C>
    FDelegateHandle AddRaw(C* Object, void (C::*Method)(A...))
    {
        // The null first object means no life check is made; the address is still recorded, so
        // RemoveAll(Object) finds the binding.
        return AddEntry([Object, Method](A... Args) { (Object->*Method)(std::forward<A>(Args)...); }, nullptr,
                        Object);
    }
    FDelegateHandle Add(const TDelegate<void(A...)>& Delegate)
    {
        // The delegate is copied into the closure, so rebinding the caller's own one later changes
        // nothing here. ExecuteIfBound makes the call a no-op once the copy's object is gone.
        // RemoveAll cannot find this entry by that object; keep the handle.
        return AddLambda([Delegate](A... Args) { Delegate.ExecuteIfBound(std::forward<A>(Args)...); });
    }

    /** Removes one binding; true when it was there. */
    bool Remove(FDelegateHandle Handle)
    {
        return Bindings.RemoveIf([Handle](const FEntry& Entry) { return Entry.Handle == Handle; }) > 0;
    }
    /** Removes every binding made for UserObject; returns how many. */
    int32 RemoveAll(const void* UserObject)
    {
        // Lambda entries store a null UserObject, so without this guard RemoveAll(nullptr) would
        // remove all of them.
        return UserObject ? Bindings.RemoveIf([UserObject](const FEntry& Entry)
                                              { return Entry.UserObject == UserObject; })
                          : 0;
    }
    void Clear() { Bindings.Clear(); }
    bool IsBound() const
    {
        return Bindings.AnyOf([](const FEntry& Entry) { return IsLive(Entry); });
    }
    bool IsBoundToObject(const void* UserObject) const
    {
        // A binding whose object has died stays in the list until it is removed, so the address
        // alone is not enough to report it as bound.
        return Bindings.AnyOf([UserObject](const FEntry& Entry)
                              { return IsLive(Entry) && Entry.UserObject == UserObject; });
    }

    void Broadcast(A... Args) const
    {
        Bindings.Broadcast(
            [&](const FEntry& Entry)
            {
                // Tested at each entry's turn rather than up front, because an earlier handler may
                // have destroyed this one's object.
                if (IsLive(Entry))
                {
                    // Args are passed as they are, not forwarded: a handler that moved from them
                    // would leave later handlers with emptied values.
                    Entry.Function(Args...);
                }
            });
    }

private:
    struct FEntry
    {
        FDelegateHandle Handle;
        std::function<void(A...)> Function;
        FWeakObjectPtr Object;
        // Remembers that an object was given; once it dies, the weak pointer alone could not be
        // told from one never set.
        bool bHasObject = false;
        // Compared by address only and never dereferenced, so it may outlive what it points to.
        const void* UserObject = nullptr;
    };

    FDelegateHandle AddEntry(std::function<void(A...)> Function, const UObject* Object,
                             const void* UserObject)
    {
        FEntry Entry;
        Entry.Handle = FDelegateHandle::Generate();
        Entry.Function = std::move(Function);
        Entry.Object = Object;
        Entry.bHasObject = Object != nullptr;
        Entry.UserObject = UserObject;
        // The handle is read from the stored entry, since the local one has been moved from.
        return Bindings.Add(std::move(Entry)).Handle;
    }
    /** Bound, and its object (if it has one) not destroyed. */
    static bool IsLive(const FEntry& Entry) { return !Entry.bHasObject || Entry.Object.IsValid(); }

    TBroadcastList<FEntry> Bindings;
};

// These macros make aliases, not new types: two names declared with the same parameters are one
// type, so functions cannot be overloaded on them.
#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>;
#define DECLARE_DELEGATE_OneParam(Name, T1) using Name = TDelegate<void(T1)>;
#define DECLARE_DELEGATE_TwoParams(Name, T1, T2) using Name = TDelegate<void(T1, T2)>;
#define DECLARE_DELEGATE_ThreeParams(Name, T1, T2, T3) using Name = TDelegate<void(T1, T2, T3)>;
#define DECLARE_DELEGATE_RetVal(R, Name) using Name = TDelegate<R()>;
#define DECLARE_DELEGATE_RetVal_OneParam(R, Name, T1) using Name = TDelegate<R(T1)>;
#define DECLARE_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>;
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, T1) using Name = TMulticastDelegate<void(T1)>;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, T1, T2) using Name = TMulticastDelegate<void(T1, T2)>;
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, T1, T2, T3)                                             \
    using Name = TMulticastDelegate<void(T1, T2, T3)>;
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, T1, T2, T3, T4)                                          \
    using Name = TMulticastDelegate<void(T1, T2, T3, T4)>;
