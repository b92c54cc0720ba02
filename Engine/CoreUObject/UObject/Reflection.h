// Registration of reflected types: one declaration per type, in its source file, read by every consumer.
//
//   IMPLEMENT_CLASS(UMyAsset, "/Script/MyModule")
//   {
//       REFLECT_PROPERTY(Speed);                       // editable, Blueprint read-write by default
//       REFLECT_PROPERTY(Nodes, CPF_Edit | CPF_EditConst);
//       REFLECT_FUNCTION(GetLevel, FUNC_BlueprintCallable, "Level");
//       REFLECT_EVENT(OnLanded, "Hit");                // native event: OnLanded() raises
//       OnLanded_Implementation
//   }
#pragma once

#include "Core/Containers/Array.h"
#include "CoreUObject/UObject/Class.h"
#include "CoreUObject/UObject/EnumRegistration.h"
#include "CoreUObject/UObject/ObjectInitializer.h"
#include "CoreUObject/UObject/ParmBlock.h"
#include "CoreUObject/UObject/PropertyMaker.h"

#include <cstddef>
#include <initializer_list>

/** Default flags of a reflected field: editable and Blueprint read-write. */
inline constexpr EPropertyFlags CPF_DefaultFieldFlags = CPF_Edit | CPF_BlueprintVisible;

namespace ReflectionDetail
{
/** What REFLECT_PROPERTY's optional arguments say about a field. */
struct FPropertyOptions
{
    EPropertyFlags Flags = CPF_DefaultFieldFlags;
    FValueRange Range;
    bool bHasRange = false;
    EContentPath ContentPath = EContentPath::None;

    void Take(EPropertyFlags InFlags) { Flags = InFlags; }
    void Take(const FValueRange& InRange)
    {
        Range = InRange;
        bHasRange = true;
    }
    void Take(EContentPath InPath) { ContentPath = InPath; }
};

/** Adds the parameter properties of a function with parameters A... and result R. */
template <typename R, typename... A, SIZE_T... I>
void AddParms(UFunction* Function, const char* const* Names, SIZE_T NumNames, TTypeList<A...>,
              std::index_sequence<I...>)
{
    using Layout = typename TBlockOf<R, A...>::LayoutType;
    [[maybe_unused]] const TArray<const char*> NameList(Names, static_cast<int32>(NumNames));
    [[maybe_unused]] auto ParmName = [&NameList](SIZE_T Index) -> FName
    {
        return static_cast<int32>(Index) < NameList.Num()
                   ? FName(NameList[static_cast<int32>(Index)])
                   : FName(FString::Printf("Param%d", static_cast<int>(Index)));
    };
    [[maybe_unused]] auto ParmFlags = []<typename P>() -> EPropertyFlags
    {
        EPropertyFlags Flags = CPF_Parm;
        if constexpr (std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>)
        {
            Flags |= CPF_OutParm | CPF_ReferenceParm;
        }
        else if constexpr (std::is_reference_v<P>)
        {
            Flags |= CPF_ConstParm | CPF_ReferenceParm;
        }
        return Flags;
    };
    (Function->AddProperty(MakePropertyFor<std::decay_t<A>>(ParmName(I), Layout::Offsets[I],
                                                            ParmFlags.template operator()<A>())),
     ...);
    if constexpr (!std::is_void_v<R>)
    {
        Function->AddProperty(MakePropertyFor<R>(FName("ReturnValue"), Layout::Offsets[sizeof...(A)],
                                                 CPF_Parm | CPF_OutParm | CPF_ReturnParm));
    }
    Function->SetNative(nullptr, Layout::Size, Layout::Alignment);
}

/** Registers the function object for Fn. */
template <auto Fn>
UFunction* MakeFunction(UClass* Owner, const char* Name, EFunctionFlags Flags,
                        std::initializer_list<const char*> ParmNames);

template <typename... A>
const TArray<const void*>& SignatureTags(TTypeList<A...>)
{
    static const TArray<const void*> Tags{GetTypeTag<A>()...};
    return Tags;
}
} // namespace ReflectionDetail

/** What a registration body writes into a structure or class. */
template <typename T>
class TStructBuilder
{
public:
    explicit TStructBuilder(UStruct* InTarget) : Target(InTarget) {}

    /** Options, in any order: flags (else CPF_DefaultFieldFlags), a value range, a content path kind. */
    template <typename M, typename... O>
    TStructBuilder& AddProperty(const char* Name, int32 Offset, O... Options)
    {
        static_assert(std::is_arithmetic_v<M> || !(std::is_same_v<O, FValueRange> || ...),
                      "a value range belongs on a numeric field");
        ReflectionDetail::FPropertyOptions Collected;
        (Collected.Take(Options), ...);
        FProperty* Property = MakePropertyFor<M>(FName(Name), Offset, Collected.Flags);
        if (Collected.bHasRange)
        {
            Property->SetValueRange(Collected.Range);
        }
        Property->SetContentPath(Collected.ContentPath);
        Target->AddProperty(Property);
        return *this;
    }

protected:
    UStruct* Target;
};

template <typename T>
class TClassBuilder : public TStructBuilder<T>
{
public:
    explicit TClassBuilder(UClass* InClass) : TStructBuilder<T>(InClass), Class(InClass) {}

    TClassBuilder& SetClassFlags(EClassFlags Flags)
    {
        Class->AddClassFlags(Flags);
        return *this;
    }
    TClassBuilder& SetConfig(const char* ConfigName)
    {
        Class->SetConfigName(FName(ConfigName));
        return *this;
    }
    /** A reflected member or static function. */
    template <auto Fn>
    TClassBuilder& AddFunction(const char* Name, EFunctionFlags Flags,
                               std::initializer_list<const char*> ParmNames = {})
    {
        ReflectionDetail::MakeFunction<Fn>(Class, Name, Flags | FUNC_Native, ParmNames);
        return *this;
    }
    /** A native event whose default body is Impl (the _Implementation function). */
    template <auto Impl>
    TClassBuilder& AddEvent(const char* Name, std::initializer_list<const char*> ParmNames = {})
    {
        ReflectionDetail::MakeFunction<Impl>(Class, Name, FUNC_NativeEvent | FUNC_BlueprintCallable,
                                             ParmNames);
        return *this;
    }
    UClass* GetClass() const { return Class; }

private:
    UClass* Class;
};

namespace ReflectionDetail
{
template <auto Fn>
void NativeThunk(UObject* Context, void* Parms)
{
    InvokeWithParmBlock<Fn>(Context, Parms);
}
} // namespace ReflectionDetail

template <auto Fn>
UFunction* ReflectionDetail::MakeFunction(UClass* Owner, const char* Name, EFunctionFlags Flags,
                                          std::initializer_list<const char*> ParmNames)
{
    using Traits = TFunctionTraits<decltype(Fn)>;
    UFunction* Function = NewObject<UFunction>(Owner, FName(Name), RF_Public | RF_MarkAsNative);
    Function->FunctionFlags =
        Flags | (Traits::bStatic ? FUNC_Static : FUNC_None) | (Traits::bConst ? FUNC_Const : FUNC_None);
    ReflectionDetail::AddParms<typename Traits::Result>(Function, ParmNames.begin(), ParmNames.size(),
                                                        typename Traits::Params(),
                                                        std::make_index_sequence<Traits::Params::Num>());
    Function->SetNative(&ReflectionDetail::NativeThunk<Fn>, Function->GetParmsSize(),
                        Function->GetParmsAlignment());
    Function->SetSignatureTag(&ReflectionDetail::SignatureTags(typename Traits::Params()));
    Owner->AddFunction(Function);
    return Function;
}

/** One registered type; the registry builds them all at once on first use. */
class FTypeRegistrar
{
public:
    FTypeRegistrar(const char* InPackage, const char* InPrefixedName);
    virtual ~FTypeRegistrar() = default;

    const char* GetPackageName() const { return PackageName; }
    const char* GetPrefixedName() const { return PrefixedName; }
    /** The registered name: without the type letter for classes and structures, whole for enumerations. */
    virtual const char* GetRegisteredName() const { return PrefixedName + 1; }

    virtual UField* CreateShell() = 0;
    virtual UStruct* FindSuper() const { return nullptr; }
    virtual void Fill() = 0;

protected:
    const char* PackageName;
    const char* PrefixedName;
};

/** Builds every registered type on first use (any StaticClass, StaticStruct or StaticEnum). */
class FReflectionRegistry
{
public:
    static FReflectionRegistry& Get();

    void AddRegistrar(FTypeRegistrar* Registrar) { Registrars.Add(Registrar); }
    /** Builds the registry unless it is built or being built. */
    void EnsureBuilt();
    bool IsBuilt() const { return bBuilt; }

    /**
     * Registers a class under its short name, for lookup by name (content classes use this too). The first
     * native class of a name keeps it; with bReplace (a reloaded content class) the new class takes it.
     */
    void RegisterClassName(UClass* Class, bool bReplace = false);
    UClass* FindClassByShortName(FName Name) const;
    UScriptStruct* FindStructByShortName(FName Name) const;
    UEnum* FindEnumByShortName(FName Name) const;
    /** Every registered native class, in registration order. */
    const TArray<UClass*>& GetNativeClasses() const { return NativeClasses; }
    /** Every registered type (classes, structures, enumerations, delegate signatures), in registration
     *  order; each type's outer is its script package. */
    const TArray<UField*>& GetRegisteredTypes() const { return Types; }
    /** What a registered type is, as listings name it: "class", "struct", "delegate" or "enum". */
    static const char* GetTypeKindName(const UField& Type);
    /** The name a type is declared with: the prefixed name of a class, structure or delegate signature,
     *  an enumeration's own name. */
    static FString GetDeclaredTypeName(const UField& Type);

private:
    FReflectionRegistry() = default;

    TArray<FTypeRegistrar*> Registrars;
    TArray<UClass*> NativeClasses;
    TArray<UField*> Types;
    /** Weak: content classes can be destroyed (a failed or unloaded asset) while their name stays listed. */
    TMap<FName, TWeakObjectPtr<UClass>> ClassesByName;
    TMap<FName, UScriptStruct*> StructsByName;
    TMap<FName, UEnum*> EnumsByName;
    bool bBuilding = false;
    bool bBuilt = false;
};

namespace ReflectionDetail
{
template <typename T>
UObject* ConstructNative(const FObjectInitializer& Initializer)
{
    if constexpr (std::is_constructible_v<T, const FObjectInitializer&>)
    {
        return new T(Initializer);
    }
    else
    {
        (void)Initializer;
        return new T();
    }
}

/** Makes a bare type object (a UClass, UScriptStruct or UEnum) while the registry is not yet built. */
UObject* MakeTypeShell(UObject* (*Construct)(), const FTypeRegistrar& Registrar);
} // namespace ReflectionDetail

template <typename T>
class TClassRegistrar final : public FTypeRegistrar
{
public:
    using FRegisterFunc = void (*)(TClassBuilder<T>&);

    TClassRegistrar(const char* InPackage, const char* InPrefixedName, FRegisterFunc InRegister)
        : FTypeRegistrar(InPackage, InPrefixedName), Register(InRegister)
    {
    }

    UClass* Get()
    {
        if (!Class)
        {
            FReflectionRegistry::Get().EnsureBuilt();
        }
        return Class;
    }
    UField* CreateShell() override
    {
        Class = static_cast<UClass*>(
            ReflectionDetail::MakeTypeShell([]() -> UObject* { return new UClass(); }, *this));
        Class->SetClassConstructor(&ReflectionDetail::ConstructNative<T>);
        Class->AddClassFlags(CLASS_Native);
        return Class;
    }
    UStruct* FindSuper() const override
    {
        if constexpr (requires { typename T::Super; })
        {
            return T::Super::StaticClass();
        }
        return nullptr;
    }
    void Fill() override
    {
        TClassBuilder<T> Builder(Class);
        Register(Builder);
    }

private:
    FRegisterFunc Register;
    UClass* Class = nullptr;
};

template <typename T>
class TStructRegistrar final : public FTypeRegistrar
{
public:
    using FRegisterFunc = void (*)(TStructBuilder<T>&);
    using FSuperFunc = UScriptStruct* (*)();

    TStructRegistrar(const char* InPackage, const char* InPrefixedName, FRegisterFunc InRegister,
                     FSuperFunc InSuper = nullptr)
        : FTypeRegistrar(InPackage, InPrefixedName), Register(InRegister), SuperFunc(InSuper)
    {
    }

    UScriptStruct* Get()
    {
        if (!Struct)
        {
            FReflectionRegistry::Get().EnsureBuilt();
        }
        return Struct;
    }
    UField* CreateShell() override
    {
        Struct = static_cast<UScriptStruct*>(
            ReflectionDetail::MakeTypeShell([]() -> UObject* { return new UScriptStruct(); }, *this));
        Struct->SetOps(*TValueOpsFor<T>::Get());
        Struct->SetTextForm(ImportFunc, ExportFunc);
        return Struct;
    }
    UStruct* FindSuper() const override { return SuperFunc ? SuperFunc() : nullptr; }
    void Fill() override
    {
        TStructBuilder<T> Builder(Struct);
        Register(Builder);
    }
    void SetTextForm(UScriptStruct::FImportTextFunc Import, UScriptStruct::FExportTextFunc Export)
    {
        ImportFunc = Import;
        ExportFunc = Export;
    }

private:
    FRegisterFunc Register;
    FSuperFunc SuperFunc;
    UScriptStruct* Struct = nullptr;
    UScriptStruct::FImportTextFunc ImportFunc = nullptr;
    UScriptStruct::FExportTextFunc ExportFunc = nullptr;
};

class FEnumRegistrar final : public FTypeRegistrar
{
public:
    FEnumRegistrar(const char* InPackage, const char* InPrefixedName,
                   std::initializer_list<TPair<const char*, int64>> InEntries);

    UEnum* Get()
    {
        if (!Enum)
        {
            FReflectionRegistry::Get().EnsureBuilt();
        }
        return Enum;
    }
    UField* CreateShell() override;
    void Fill() override;
    const char* GetRegisteredName() const override { return PrefixedName; }

private:
    TArray<TPair<const char*, int64>> Entries;
    UEnum* Enum = nullptr;
};

/**
 * A dynamic delegate type (DECLARE_DYNAMIC_*DELEGATE*): its signature function, named after the type without
 * its letter and with "__DelegateSignature", with the declared parameter names and the result.
 */
template <typename TDelegate>
class TDelegateRegistrar final : public FTypeRegistrar
{
public:
    TDelegateRegistrar(const char* InPackage, const char* InPrefixedName)
        : FTypeRegistrar(InPackage, InPrefixedName),
          RegisteredName(FString(InPrefixedName + 1) + "__DelegateSignature")
    {
    }

    UFunction* Get()
    {
        if (!Signature)
        {
            FReflectionRegistry::Get().EnsureBuilt();
        }
        return Signature;
    }
    const char* GetRegisteredName() const override { return *RegisteredName; }
    UField* CreateShell() override
    {
        Signature = static_cast<UFunction*>(
            ReflectionDetail::MakeTypeShell([]() -> UObject* { return new UFunction(); }, *this));
        return Signature;
    }
    void Fill() override
    {
        using Traits = TFunctionTraits<std::add_pointer_t<typename TDelegate::SignatureType>>;
        Signature->FunctionFlags =
            FUNC_Public | FUNC_Delegate | (TDelegate::bIsMulticast ? FUNC_MulticastDelegate : FUNC_None);
        ReflectionDetail::AddParms<typename Traits::Result>(
            Signature, TDelegate::ParmNames.data(), TDelegate::ParmNames.size(), typename Traits::Params(),
            std::make_index_sequence<Traits::Params::Num>());
    }

private:
    FString RegisteredName;
    UFunction* Signature = nullptr;
};

/** Declares the reflection members of a structure; put it first in the structure's body. */
#define USTRUCT_BODY(TStruct)                                                                                \
    using ThisClass = TStruct;                                                                               \
    static UScriptStruct* StaticStruct();                                                                    \
    static void StaticRegisterReflection(TStructBuilder<TStruct>& Builder);

#define KVR_CONCAT_INNER(A, B) A##B
#define KVR_CONCAT(A, B) KVR_CONCAT_INNER(A, B)

/** Registers a class declared with UCLASS_BODY; the braces that follow list its properties and functions. */
#define IMPLEMENT_CLASS(TClass, PackageName)                                                                 \
    static TClassRegistrar<TClass> KVR_CONCAT(GClassRegistrar_, TClass)(PackageName, #TClass,                \
                                                                        &TClass::StaticRegisterReflection);  \
    UClass* TClass::StaticClass()                                                                            \
    {                                                                                                        \
        static UClass* Cached = nullptr;                                                                     \
        return Cached ? Cached : (Cached = KVR_CONCAT(GClassRegistrar_, TClass).Get());                      \
    }                                                                                                        \
    void TClass::StaticRegisterReflection([[maybe_unused]] TClassBuilder<TClass>& Builder)

/** Registers a structure declared with USTRUCT_BODY. */
#define IMPLEMENT_STRUCT(TStruct, PackageName) IMPLEMENT_STRUCT_WITH_SUPER(TStruct, PackageName, nullptr)

/** As IMPLEMENT_STRUCT, for a structure derived from another reflected one. */
#define IMPLEMENT_DERIVED_STRUCT(TStruct, TSuper, PackageName)                                               \
    IMPLEMENT_STRUCT_WITH_SUPER(TStruct, PackageName,                                                        \
                                []() -> UScriptStruct* { return StaticStructOf<TSuper>(); })

#define IMPLEMENT_STRUCT_WITH_SUPER(TStruct, PackageName, SuperFunc)                                         \
    static TStructRegistrar<TStruct> KVR_CONCAT(GStructRegistrar_, TStruct)(                                 \
        PackageName, #TStruct, &TStruct::StaticRegisterReflection, SuperFunc);                               \
    UScriptStruct* TStruct::StaticStruct()                                                                   \
    {                                                                                                        \
        static UScriptStruct* Cached = nullptr;                                                              \
        return Cached ? Cached : (Cached = KVR_CONCAT(GStructRegistrar_, TStruct).Get());                    \
    }                                                                                                        \
    void TStruct::StaticRegisterReflection([[maybe_unused]] TStructBuilder<TStruct>& Builder)

/**
 * Registers a structure that cannot declare members of its own (core math types); it must be declared with
 * DECLARE_BASE_STRUCTURE in a header.
 */
#define DECLARE_BASE_STRUCTURE(TStruct)                                                                      \
    template <>                                                                                              \
    struct TBaseStructure<TStruct>                                                                           \
    {                                                                                                        \
        static UScriptStruct* Get();                                                                         \
    };

#define IMPLEMENT_BASE_STRUCTURE(TStruct, PackageName)                                                       \
    namespace                                                                                                \
    {                                                                                                        \
    struct KVR_CONCAT(FBaseStructReg_, TStruct)                                                              \
    {                                                                                                        \
        using ThisClass = TStruct;                                                                           \
        static void Register(TStructBuilder<TStruct>& Builder);                                              \
    };                                                                                                       \
    TStructRegistrar<TStruct> KVR_CONCAT(GStructRegistrar_,                                                  \
                                         TStruct)(PackageName, #TStruct,                                     \
                                                  &KVR_CONCAT(FBaseStructReg_, TStruct)::Register);          \
    }                                                                                                        \
    UScriptStruct* TBaseStructure<TStruct>::Get()                                                            \
    {                                                                                                        \
        static UScriptStruct* Cached = nullptr;                                                              \
        return Cached ? Cached : (Cached = KVR_CONCAT(GStructRegistrar_, TStruct).Get());                    \
    }                                                                                                        \
    void KVR_CONCAT(FBaseStructReg_, TStruct)::Register([[maybe_unused]] TStructBuilder<TStruct>& Builder)

/** Registers a dynamic delegate type's signature in a script package (see TDelegateRegistrar). */
#define IMPLEMENT_DYNAMIC_DELEGATE(TDelegate, PackageName)                                                   \
    static TDelegateRegistrar<TDelegate> KVR_CONCAT(GDelegateRegistrar_, TDelegate)(PackageName, #TDelegate);

/** Gives a registered structure a text form (import and export functions), e.g. a key by its name. */
#define REFLECT_TEXT_FORM(TStruct, ImportFunc, ExportFunc)                                                   \
    static const bool KVR_CONCAT(GTextForm_, TStruct) =                                                      \
        (KVR_CONCAT(GStructRegistrar_, TStruct).SetTextForm(ImportFunc, ExportFunc), true);

/**
 * Registers an enumeration declared with DECLARE_UENUM: every enumerator's identifier, once (see
 * EnumRegistration.h for how a new enumeration is declared).
 */
#define IMPLEMENT_UENUM(TEnum, PackageName, ...) IMPLEMENT_UENUM_NAMED(TEnum, TEnum, PackageName, __VA_ARGS__)

/** As IMPLEMENT_UENUM, registered as RegisteredName (an identifier): for enumerations inside a namespace. */
#define IMPLEMENT_UENUM_NAMED(TEnum, RegisteredName, PackageName, ...)                                       \
    static_assert(ReflectionDetail::ListsEveryEnumeratorOnce<TEnum>(                                         \
                      {KVR_FOR_EACH(KVR_ENUM_VALUE, TEnum, __VA_ARGS__)}),                                   \
                  "IMPLEMENT_UENUM(" #RegisteredName                                                         \
                  ") must list every enumerator once (MAX counts excepted)");                                \
    static FEnumRegistrar KVR_CONCAT(GEnumRegistrar_, RegisteredName)(                                       \
        PackageName, #RegisteredName, {KVR_FOR_EACH(KVR_ENUM_ENTRY, TEnum, __VA_ARGS__)});                   \
    template <>                                                                                              \
    UEnum* StaticEnum<TEnum>()                                                                               \
    {                                                                                                        \
        static UEnum* Cached = nullptr;                                                                      \
        return Cached ? Cached : (Cached = KVR_CONCAT(GEnumRegistrar_, RegisteredName).Get());               \
    }

/**
 * Inside a registration body: a field of the type, with optional flags, a valid range for content
 * (ValueRange(0, 8), NonNegative) and, for a string, the kind of content path it holds (EContentPath).
 */
#define REFLECT_PROPERTY(Member, ...)                                                                        \
    Builder.template AddProperty<decltype(ThisClass::Member)>(                                               \
        #Member, static_cast<int32>(offsetof(ThisClass, Member)), ##__VA_ARGS__)

/** Inside a registration body: a member or static function, its flags, then its parameter names. */
#define REFLECT_FUNCTION(Func, Flags, ...)                                                                   \
    Builder.template AddFunction<&ThisClass::Func>(#Func, Flags, {__VA_ARGS__})

/** Inside a registration body: a native event named Func with the default body Func##_Implementation. */
#define REFLECT_EVENT(Func, ...)                                                                             \
    Builder.template AddEvent<&ThisClass::Func##_Implementation>(#Func, {__VA_ARGS__})

namespace ReflectionDetail
{
template <typename... P, typename... ArgsT, SIZE_T... I>
void CopyBackOutParms(TTypeList<P...>, std::index_sequence<I...>, void* Parms, ArgsT&&... Args)
{
    using Layout [[maybe_unused]] = TParmLayout<std::decay_t<P>...>;
    [[maybe_unused]] auto ArgsTuple = std::forward_as_tuple(std::forward<ArgsT>(Args)...);
    [[maybe_unused]] auto CopyOne = [&]<SIZE_T Index, typename ParmT>()
    {
        if constexpr (std::is_lvalue_reference_v<ParmT> && !std::is_const_v<std::remove_reference_t<ParmT>>)
        {
            std::get<Index>(ArgsTuple) = *std::launder(
                reinterpret_cast<std::decay_t<ParmT>*>(static_cast<uint8*>(Parms) + Layout::Offsets[Index]));
        }
    };
    (CopyOne.template operator()<I, P>(), ...);
}
} // namespace ReflectionDetail

/**
 * Raises a native event: lays the arguments out in a parameter block, runs ProcessEvent (the most-derived
 * registered body, else Impl), copies out-parameters back and returns the result.
 */
template <auto Impl, typename... ArgsT>
typename TFunctionTraits<decltype(Impl)>::Result InvokeNativeEvent(const UObject* Self, UFunction* Function,
                                                                   ArgsT&&... Args)
{
    using Traits = TFunctionTraits<decltype(Impl)>;
    using R = typename Traits::Result;
    checkf(Function != nullptr, "Native event is not registered");
    return [&]<typename... P>(TTypeList<P...>) -> R
    {
        typename TBlockOf<R, P...>::Type Block(std::in_place, Args...);
        const_cast<UObject*>(Self)->ProcessEvent(Function, Block.Data());
        ReflectionDetail::CopyBackOutParms(TTypeList<P...>(), std::index_sequence_for<P...>(), Block.Data(),
                                           std::forward<ArgsT>(Args)...);
        if constexpr (!std::is_void_v<R>)
        {
            return Block.template Get<sizeof...(P)>();
        }
    }(typename Traits::Params());
}

/** The body of a native event's wrapper: EVENT_BODY(OnLanded, Hit); */
#define EVENT_BODY(Func, ...)                                                                                \
    static UFunction* const KvrEventFunction = ThisClass::StaticClass()->FindFunctionByName(FName(#Func));   \
    return InvokeNativeEvent<&ThisClass::Func##_Implementation>(this, KvrEventFunction, ##__VA_ARGS__)
