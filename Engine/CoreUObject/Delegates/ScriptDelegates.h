// Dynamic delegates: bindings by object and function name, called through parameter blocks.
#pragma once

#include "CoreUObject/Delegates/BroadcastList.h"
#include "CoreUObject/UObject/Class.h"
#include "CoreUObject/UObject/ParmBlock.h"
#include "CoreUObject/UObject/PropertyMaker.h"
#include "CoreUObject/UObject/WeakObjectPtr.h"

#include <array>

/** "&AMyActor::OnHit" -> "OnHit": the name under which a member function pointer is bound. */
const TCHAR* KvrShortFunctionName(const TCHAR* QualifiedName);

/** One binding: the object (held weakly), the function's name, and how to call it. */
class FScriptDelegateBinding
{
public:
    using FInvoker = void (*)(void* Object, void* Parms);

    // Has neither an invoker nor a function, so IsBound is false and Invoke does nothing.
    FScriptDelegateBinding() = default;
    // The delegates below pass exactly one way of calling: the compile-time binds give an invoker
    // and a null function, the binds by name a null invoker and a function.
    FScriptDelegateBinding(UObject* InObject, FName InName, FInvoker InInvoker, UFunction* InFunction)
        : Object(InObject), FunctionName(InName), Invoker(InInvoker), Function(InFunction)
    {
    }

    bool IsBound() const { return (Invoker || Function) && Object.IsValid(); }
    // How the binding is called plays no part: one made by AddDynamic and one made by AddUFunction
    // are equal here when object and name agree.
    bool IsBoundTo(const UObject* InObject, FName InName) const
    {
        return Object.Get() == InObject && FunctionName == InName;
    }
    UObject* GetUObject() const { return Object.Get(); }
    FName GetFunctionName() const { return FunctionName; }
    /** Calls the bound function with a parameter block; nothing when its object is gone. */
    void Invoke(void* Parms) const;
    void Reset() { *this = FScriptDelegateBinding(); }

private:
    FWeakObjectPtr Object;
    // Identifies the binding when it is looked up or removed; Invoke does not use it.
    FName FunctionName;
    // A plain function pointer without captured state, so the object has to be handed in at each
    // call.
    FInvoker Invoker = nullptr;
    UFunction* Function = nullptr;
};

namespace ScriptDelegateDetail
{
/** The function named Name on Object when its parameters are a leading part of Signature (or all of it). */
UFunction* FindCompatibleFunction(UObject* Object, FName Name, const TArray<const void*>& SignatureTags,
                                  bool bExactParms, bool bReturns, const void* ReturnTag);

// Type tags of A in parameter order, the form in which FindCompatibleFunction compares a signature
// with a reflected function.
template <typename... A>
const TArray<const void*>& TagsOf()
{
    // Built on the first call and kept for the rest of the run, one array for each parameter list,
    // so the returned reference stays valid.
    static const TArray<const void*> Tags{GetTypeTag<A>()...};
    return Tags;
}

// Fn is a template argument, so each bound method gets a function of its own whose address fits
// FInvoker; the method pointer need not be stored in the binding.
template <auto Fn>
void InvokeMember(void* Object, void* Parms)
{
    InvokeWithParmBlock<Fn>(Object, Parms);
}
} // namespace ScriptDelegateDetail

// Only the R(A...) form below is defined.
template <typename SignatureT>
class TDynamicDelegate;

/** A single dynamic binding; the bound function takes exactly the delegate's parameters and result. */
template <typename R, typename... A>
class TDynamicDelegate<R(A...)> : public FScriptDelegateBase
{
public:
    using SignatureType = R(A...);
    // Lets templates tell single from multicast delegates at compile time.
    static constexpr bool bIsMulticast = false;

    /** Binds a reflected function by name; an unknown or mismatching function leaves it unbound. */
    void BindUFunction(UObject* Object, FName Name)
    {
        // The two flags ask for the same number of parameters and for a function that returns a
        // value exactly when R is not void.
        UFunction* Function = ScriptDelegateDetail::FindCompatibleFunction(
            Object, Name, ScriptDelegateDetail::TagsOf<A...>(), true, !std::is_void_v<R>, ReturnTag());
        // The old binding is replaced either way: a failed lookup leaves the delegate empty rather
        // than still bound to its former function.
        Binding =
            Function ? FScriptDelegateBinding(Object, Name, nullptr, Function) : FScriptDelegateBinding();
    }
    // Called through the BindDynamic macro. The method is known at compile time, so a wrong
    // signature stops the build, whereas BindUFunction can find it only at run time.
    template <auto Fn, typename C>
    void Internal_BindDynamic(C* Object, FName Name)
    {
        using Traits = TFunctionTraits<decltype(Fn)>;
        // A matching leading part is not enough here: for a delegate of (float, int32), a method
        // taking only (float) is a prefix, but its count of 1 is not 2.
        static_assert(TIsParmPrefix<typename Traits::Params, TTypeList<A...>>::Value &&
                          Traits::Params::Num == sizeof...(A),
                      "A dynamic delegate's function must take the delegate's parameters");
        static_assert(std::is_same_v<typename Traits::Result, R>,
                      "A dynamic delegate's function must return its type");
        // Name serves only for later identification; the call goes through the invoker, so no
        // reflected function is looked up.
        Binding = FScriptDelegateBinding(Object, Name, &ScriptDelegateDetail::InvokeMember<Fn>, nullptr);
    }

    /** Bound, and its object still alive. */
    bool IsBound() const { return Binding.IsBound(); }
    // IsBound comes first so that asking about null does not match an empty binding, whose object
    // is null too.
    bool IsBoundToObject(const UObject* Object) const { return IsBound() && Binding.GetUObject() == Object; }
    void Unbind() { Binding.Reset(); }
    UObject* GetUObject() const { return Binding.GetUObject(); }
    FName GetFunctionName() const { return Binding.GetFunctionName(); }

    /** Calls the binding; calling an unbound delegate is a fatal error. */
    R Execute(A... Args) const
    {
        // Needed before Invoke, which quietly does nothing when the object is gone; a result would
        // then be read from a slot that no function had filled.
        checkf(IsBound(), "Executing an unbound dynamic delegate");
        // The block holds the arguments and, for a non-void R, room for the result, and lives on
        // the stack for this one call.
        typename TBlockOf<R, A...>::Type Block(std::in_place, Args...);
        Binding.Invoke(Block.Data());
        if constexpr (!std::is_void_v<R>)
        {
            // The result's slot follows the parameters, so its index is their count: with two
            // parameters in slots 0 and 1, it is read from slot 2.
            return Block.template Get<sizeof...(A)>();
        }
    }
    // Void only, as an unbound delegate would have no result to give.
    bool ExecuteIfBound(A... Args) const requires std::is_void_v<R>
    {
        if (!IsBound())
        {
            return false;
        }
        Execute(Args...);
        return true;
    }

private:
    static const void* ReturnTag()
    {
        // The branch must be decided at compile time: for a void R the other one is discarded, so
        // GetTypeTag<void> is not instantiated.
        if constexpr (std::is_void_v<R>)
        {
            return nullptr;
        }
        else
        {
            return GetTypeTag<R>();
        }
    }

    // Held by value, so a copied delegate has its own binding, and unbinding one leaves the other
    // bound.
    FScriptDelegateBinding Binding;
};

// Only void signatures are defined below; Broadcast has no place for handlers' results.
template <typename SignatureT>
class TDynamicMulticastDelegate;

/**
 * Dynamic bindings called in the order added, by the broadcast rule of TMulticastDelegate. A bound function
 * may take a leading part of the parameters.
 */
template <typename... A>
class TDynamicMulticastDelegate<void(A...)> : public FMulticastScriptDelegateBase
{
public:
    using SignatureType = void(A...);
    static constexpr bool bIsMulticast = true;

    // Called through the AddDynamic macro. It does not look for an existing entry, so adding the
    // same method twice makes it run twice in each broadcast.
    template <auto Fn, typename C>
    void Internal_AddDynamic(C* Object, FName Name)
    {
        // For a delegate of (AActor*, float), handlers taking (), (AActor*) or (AActor*, float)
        // compile, while one taking (float) does not.
        static_assert(TIsParmPrefix<typename TFunctionTraits<decltype(Fn)>::Params, TTypeList<A...>>::Value,
                      "A handler must take a leading part of the delegate's parameters");
        Bindings.Add(FScriptDelegateBinding(Object, Name, &ScriptDelegateDetail::InvokeMember<Fn>, nullptr));
    }
    /** As AddDynamic, unless this object and name are bound already. */
    template <auto Fn, typename C>
    void Internal_AddUniqueDynamic(C* Object, FName Name)
    {
        // The match is on object and name, so a binding that AddUFunction made for the same pair
        // also prevents the addition.
        if (!Contains(Object, Name))
        {
            Internal_AddDynamic<Fn>(Object, Name);
        }
    }
    /** Binds a reflected function by name; an unknown or mismatching one is not added. */
    void AddUFunction(UObject* Object, FName Name)
    {
        // The first flag lets the function take fewer parameters than the delegate; the second
        // turns away functions that return a value.
        UFunction* Function = ScriptDelegateDetail::FindCompatibleFunction(
            Object, Name, ScriptDelegateDetail::TagsOf<A...>(), false, false, nullptr);
        if (Function)
        {
            Bindings.Add(FScriptDelegateBinding(Object, Name, nullptr, Function));
        }
    }
    void Internal_RemoveDynamic(const UObject* Object, FName Name)
    {
        // Takes out every entry for the pair, including duplicates from repeated adds, and does
        // nothing when there is none. During a broadcast the entries are only marked, so one still
        // waiting for its turn is skipped.
        Bindings.RemoveIf([Object, Name](const FScriptDelegateBinding& Binding)
                          { return Binding.IsBoundTo(Object, Name); });
    }
    bool Contains(const UObject* Object, FName Name) const
    {
        // Entries already marked as removed are passed over, so a handler that removes itself
        // during a broadcast can add itself again at once with AddUniqueDynamic.
        return Bindings.AnyOf([Object, Name](const FScriptDelegateBinding& Binding)
                              { return Binding.IsBoundTo(Object, Name); });
    }
    /** Removes every binding to Object. */
    void RemoveAll(const UObject* Object)
    {
        Bindings.RemoveIf([Object](const FScriptDelegateBinding& Binding)
                          { return Binding.GetUObject() == Object; });
    }
    void Clear() { Bindings.Clear(); }
    bool IsBound() const
    {
        // One live binding is enough. Entries whose objects have died stay in the list but do not
        // count.
        return Bindings.AnyOf([](const FScriptDelegateBinding& Binding) { return Binding.IsBound(); });
    }

    void Broadcast(A... Args) const
    {
        // Filled once and handed to each handler in turn, so the arguments are not packed again
        // for every binding. Decay makes the slots plain values: a const FString& parameter is
        // stored as an FString. There is no result slot.
        TParmBlock<std::decay_t<A>...> Block(std::in_place, Args...);
        Bindings.Broadcast(
            [&Block](const FScriptDelegateBinding& Binding)
            {
                // Asked at each binding's turn, since a handler that ran earlier may have
                // destroyed this one's object.
                if (Binding.IsBound())
                {
                    Binding.Invoke(Block.Data());
                }
            });
    }

private:
    TBroadcastList<FScriptDelegateBinding> Bindings;
};

// The macro uses FuncName twice, as a template argument and as text. Delegate.BindDynamic(this,
// &AMyActor::OnHit) becomes Delegate.Internal_BindDynamic<&AMyActor::OnHit>(this, FName("OnHit"))
// in effect. FuncName must therefore be written out as &Class::Method; a variable holding a method
// pointer would not compile, and its name would be the wrong text.
#define BindDynamic(UserObject, FuncName)                                                                    \
    Internal_BindDynamic<FuncName>(UserObject, FName(KvrShortFunctionName(#FuncName)))
#define AddDynamic(UserObject, FuncName)                                                                     \
    Internal_AddDynamic<FuncName>(UserObject, FName(KvrShortFunctionName(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName)                                                               \
    Internal_AddUniqueDynamic<FuncName>(UserObject, FName(KvrShortFunctionName(#FuncName)))
// Only the text of FuncName counts here. &ABase::OnHit and &ADerived::OnHit both shorten to
// "OnHit", so either spelling removes the binding.
#define RemoveDynamic(UserObject, FuncName)                                                                  \
    Internal_RemoveDynamic(UserObject, FName(KvrShortFunctionName(#FuncName)))
// Like RemoveDynamic, this looks at the object and the short name, not at the method pointer.
#define IsAlreadyBound(UserObject, FuncName) Contains(UserObject, FName(KvrShortFunctionName(#FuncName)))

// Declarations name each parameter; a registration (IMPLEMENT_DYNAMIC_DELEGATE) reflects the signature
// under these names.
#define DECLARE_DYNAMIC_DELEGATE(Name)                                                                       \
    struct Name : TDynamicDelegate<void()>                                                                   \
    {                                                                                                        \
        static constexpr std::array<const char*, 0> ParmNames{};                                             \
    };
// Each declaration is a struct of its own, so two delegates with equal parameters remain different
// types, each with its own ParmNames. With N1 written as Damage, the array holds "Damage".
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1)                                                      \
    struct Name : TDynamicDelegate<void(T1)>                                                                 \
    {                                                                                                        \
        static constexpr std::array<const char*, 1> ParmNames{#N1};                                          \
    };
// Names stand in parameter order: ParmNames[0] belongs to T1 and ParmNames[1] to T2. A type with a
// bare comma, such as TMap<FName, int32>, would be split into two macro arguments, so give it an
// alias first.
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2)                                             \
    struct Name : TDynamicDelegate<void(T1, T2)>                                                             \
    {                                                                                                        \
        static constexpr std::array<const char*, 2> ParmNames{#N1, #N2};                                     \
    };
// The result type comes before the delegate's name in the RetVal forms, and it gets no entry in
// ParmNames.
#define DECLARE_DYNAMIC_DELEGATE_RetVal(R, Name)                                                             \
    struct Name : TDynamicDelegate<R()>                                                                      \
    {                                                                                                        \
        static constexpr std::array<const char*, 0> ParmNames{};                                             \
    };
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(R, Name, T1, N1)                                            \
    struct Name : TDynamicDelegate<R(T1)>                                                                    \
    {                                                                                                        \
        static constexpr std::array<const char*, 1> ParmNames{#N1};                                          \
    };
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(R, Name, T1, N1, T2, N2)                                   \
    struct Name : TDynamicDelegate<R(T1, T2)>                                                                \
    {                                                                                                        \
        static constexpr std::array<const char*, 2> ParmNames{#N1, #N2};                                     \
    };
// Handlers of this form take no parameters, since the only leading part of an empty list is the
// empty list.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name)                                                             \
    struct Name : TDynamicMulticastDelegate<void()>                                                          \
    {                                                                                                        \
        static constexpr std::array<const char*, 0> ParmNames{};                                             \
    };
// A handler may leave the parameter out, unlike one bound to the single-cast form.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1)                                            \
    struct Name : TDynamicMulticastDelegate<void(T1)>                                                        \
    {                                                                                                        \
        static constexpr std::array<const char*, 1> ParmNames{#N1};                                          \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2)                                   \
    struct Name : TDynamicMulticastDelegate<void(T1, T2)>                                                    \
    {                                                                                                        \
        static constexpr std::array<const char*, 2> ParmNames{#N1, #N2};                                     \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3)                         \
    struct Name : TDynamicMulticastDelegate<void(T1, T2, T3)>                                                \
    {                                                                                                        \
        static constexpr std::array<const char*, 3> ParmNames{#N1, #N2, #N3};                                \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4)                  \
    struct Name : TDynamicMulticastDelegate<void(T1, T2, T3, T4)>                                            \
    {                                                                                                        \
        static constexpr std::array<const char*, 4> ParmNames{#N1, #N2, #N3, #N4};                           \
    };
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5)          \
    struct Name : TDynamicMulticastDelegate<void(T1, T2, T3, T4, T5)>                                        \
    {                                                                                                        \
        static constexpr std::array<const char*, 5> ParmNames{#N1, #N2, #N3, #N4, #N5};                      \
    };
// When adding a longer form, keep three things in step: the type list, the array size and the
// order of the names.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6)   \
    struct Name : TDynamicMulticastDelegate<void(T1, T2, T3, T4, T5, T6)>                                    \
    {                                                                                                        \
        static constexpr std::array<const char*, 6> ParmNames{#N1, #N2, #N3, #N4, #N5, #N6};                 \
    };
