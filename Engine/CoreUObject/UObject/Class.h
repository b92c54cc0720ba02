// The reflected types: structures, classes, enumerations, functions and packages.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/Map.h"
#include "Core/Templates/SharedPointer.h"
#include "CoreUObject/UObject/Object.h"
#include "CoreUObject/UObject/UnrealType.h"

class FObjectInitializer;

/** Base of the reflected type objects. */
class UField : public UObject
{
    UCLASS_BODY(UField, UObject)
};

/** A type with properties, and possibly a parent type whose properties come first. */
class UStruct : public UField
{
    UCLASS_BODY(UStruct, UField)

    ~UStruct() override;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    bool IsChildOf(const UStruct* Other) const
    {
        // Inline, as every Cast asks: a type is a child of another exactly when the other sits in its chain
        // at the other's own depth.
        if (Other && ChainSerial == HierarchySerial && Other->ChainSerial == HierarchySerial &&
            ChainLength > 0 && Other->ChainLength > 0)
        {
            const int32 OtherDepth = Other->ChainLength - 1;
            return OtherDepth < ChainLength && Chain[OtherDepth] == Other;
        }
        return IsChildOfSlow(Other);
    }
    /** The properties declared by this type itself, in declaration order. */
    const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
    /** Every property, the parents' first, each in declaration order. */
    TArray<FProperty*> GetAllProperties() const;
    /** Looks the name up in this type and then its parents. */
    FProperty* FindPropertyByName(FName Name) const;
    /** The name without its type letter ("KVRPawn"), as registered; GetName() gives the same. */
    FName GetStructFName() const { return GetFName(); }
    /** The C++ name with its type letter ("AKVRPawn"). */
    const FString& GetPrefixedName() const { return PrefixedName; }

    void SetSuperStruct(UStruct* Super);
    void SetPrefixedName(const FString& Name) { PrefixedName = Name; }
    /** Takes ownership of a property and appends it in declaration order. */
    void AddProperty(FProperty* Property);

private:
    /** Fills the chains when the hierarchy changed since they were filled, then answers IsChildOf. */
    bool IsChildOfSlow(const UStruct* Other) const;
    void EnsureChain() const;

    UStruct* SuperStruct = nullptr;
    TArray<FProperty*> OwnProperties;
    FString PrefixedName;

    /** Changes whenever any type's parent does, so that every Chain is refilled at its next use. */
    static inline uint32 HierarchySerial = 1;
    static constexpr int32 MaxChainLength = 16;
    /** The root type first and this one last, as the hierarchy stood at ChainSerial; left empty for a deeper
     *  hierarchy, which is walked. */
    mutable const UStruct* Chain[MaxChainLength] = {};
    mutable int32 ChainLength = 0;
    mutable uint32 ChainSerial = 0;
};

/** A reflected structure with its native operations. */
class UScriptStruct : public UStruct
{
    UCLASS_BODY(UScriptStruct, UStruct)

    const FValueOps& GetOps() const { return Ops; }
    int32 GetStructureSize() const { return Ops.Size; }
    int32 GetMinAlignment() const { return Ops.Alignment; }
    void InitializeStruct(void* Dest) const { Ops.Construct(Dest); }
    void DestroyStruct(void* Value) const { Ops.Destruct(Value); }
    void CopyScriptStruct(void* Dest, const void* Src) const { Ops.Copy(Dest, Src); }
    bool CompareScriptStruct(const void* A, const void* B) const
    {
        return Ops.Identical && Ops.Identical(A, B);
    }

    /** Structures with a text form (a key is its key name) read and write it here. */
    using FImportTextFunc = bool (*)(void* Data, const FString& Text);
    using FExportTextFunc = FString (*)(const void* Data);
    bool HasTextForm() const { return ImportTextFunc != nullptr; }
    bool ImportText(void* Data, const FString& Text) const
    {
        return ImportTextFunc && ImportTextFunc(Data, Text);
    }
    FString ExportText(const void* Data) const { return ExportTextFunc ? ExportTextFunc(Data) : FString(); }

    void SetOps(const FValueOps& InOps) { Ops = InOps; }
    void SetTextForm(FImportTextFunc Import, FExportTextFunc Export)
    {
        ImportTextFunc = Import;
        ExportTextFunc = Export;
    }

private:
    FValueOps Ops;
    FImportTextFunc ImportTextFunc = nullptr;
    FExportTextFunc ExportTextFunc = nullptr;
};

/** A reflected function: parameters as properties of a parameter block, and a native body. */
class UFunction : public UStruct
{
    UCLASS_BODY(UFunction, UStruct)

    using FNativeFuncPtr = void (*)(UObject* Context, void* Parms);

    EFunctionFlags FunctionFlags = FUNC_None;
    bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != FUNC_None; }
    /** The class that declares the function. */
    UClass* GetOwnerClass() const;
    int32 GetParmsSize() const { return ParmsSize; }
    int32 GetParmsAlignment() const { return ParmsAlignment; }
    int32 NumParms() const { return GetOwnProperties().Num(); }
    /** The return value's property, or null for a function that returns nothing. */
    FProperty* GetReturnProperty() const;
    /** Runs the native body on Context with a parameter block laid out for this function. */
    void Invoke(UObject* Context, void* Parms) const { NativeFunc(Context, Parms); }

    void SetNative(FNativeFuncPtr Func, int32 InParmsSize, int32 InParmsAlignment)
    {
        NativeFunc = Func;
        ParmsSize = InParmsSize;
        ParmsAlignment = InParmsAlignment;
    }
    /** The layout of the C++ parameter types this function was registered with, for checking binders. */
    const void* GetSignatureTag() const { return SignatureTag; }
    void SetSignatureTag(const void* Tag) { SignatureTag = Tag; }

private:
    FNativeFuncPtr NativeFunc = nullptr;
    int32 ParmsSize = 0;
    int32 ParmsAlignment = 1;
    const void* SignatureTag = nullptr;
};

/** Content-supplied default values, applied to every new instance of a class (see the asset loader). */
class IClassDefaults
{
public:
    virtual ~IClassDefaults() = default;
    /** Applies the values to an object of the class (or a subclass) right after its construction. */
    virtual void Apply(UObject* Object) const = 0;
};

/** A body that replaces a function for one class and its subclasses; CallParent runs the next one up. */
using FEventBody = TFunction<void(UObject* Self, void* Parms, const TFunction<void()>& CallParent)>;

class UClass : public UStruct
{
    UCLASS_BODY(UClass, UStruct)

    using FClassConstructor = UObject* (*)(const FObjectInitializer& Initializer);

    UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
    bool IsChildOf(const UClass* Other) const { return UStruct::IsChildOf(Other); }
    template <typename T>
    bool IsChildOf() const
    {
        return IsChildOf(T::StaticClass());
    }
    EClassFlags GetClassFlags() const { return ClassFlags; }
    bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != CLASS_None; }
    void AddClassFlags(EClassFlags Flags) { ClassFlags |= Flags; }
    /** True for classes defined by code. */
    bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
    /** True for classes defined by content files rather than by code. */
    bool IsContentClass() const { return HasAnyClassFlags(CLASS_CompiledFromContent); }
    /** The nearest class, this one included, whose objects are built by its own C++ constructor. */
    UClass* GetNativeClass() const;

    /** The class default object, made on first use. */
    UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
    template <typename T>
    T* GetDefaultObject() const
    {
        return static_cast<T*>(GetDefaultObject());
    }
    /** The default subobjects its objects get from their constructors (those of its default object). */
    TArray<UObject*> GetDefaultSubobjects() const;

    /** Functions declared by this class. */
    const TMap<FName, UFunction*>& GetOwnFunctions() const { return Functions; }
    /** Looks a function up in this class and then its parents. */
    UFunction* FindFunctionByName(FName Name) const;
    void AddFunction(UFunction* Function);

    FName GetConfigName() const { return ConfigName; }
    void SetConfigName(FName Name) { ConfigName = Name; }

    FClassConstructor GetClassConstructor() const { return ClassConstructor; }
    void SetClassConstructor(FClassConstructor Constructor) { ClassConstructor = Constructor; }

    /** Registers a body for the named function on this class (content and tests use this). */
    void SetEventBody(FName FunctionName, FEventBody Body);
    void RemoveEventBody(FName FunctionName);
    const FEventBody* FindEventBody(FName FunctionName) const;

    void AddContentDefaults(TSharedPtr<IClassDefaults> Defaults) { ContentDefaults.Add(Defaults); }
    /** Applies the content defaults of this class and its parents, the parents' first. */
    void ApplyContentDefaults(UObject* Object) const;

    /** A destroyed class takes its default object with it. */
    void BeginDestroy() override;

private:
    EClassFlags ClassFlags = CLASS_None;
    FClassConstructor ClassConstructor = nullptr;
    mutable UObject* ClassDefaultObject = nullptr;
    TMap<FName, UFunction*> Functions;
    TMap<FName, FEventBody> EventBodies;
    TArray<TSharedPtr<IClassDefaults>> ContentDefaults;
    FName ConfigName;
};

/** A reflected enumeration (uint8 enumeration classes), with full names such as "EKVRInputAttack::KVRIA_A".
 */
class UEnum : public UField
{
    UCLASS_BODY(UEnum, UField)

    /** The full name of the enumerator with this value, or the none name. */
    FName GetNameByValue(int64 Value) const;
    /** The short name (after "::") of the enumerator with this value, or an empty string. */
    FString GetNameStringByValue(int64 Value) const;
    /** The value of an enumerator named in full or short, or INDEX_NONE. */
    int64 GetValueByName(FName Name) const;
    int64 GetValueByNameString(const FString& Name) const { return GetValueByName(FName(Name)); }
    int32 NumEnums() const { return Entries.Num(); }
    FName GetNameByIndex(int32 Index) const
    {
        return Entries.IsValidIndex(Index) ? Entries[Index].Key : NAME_None;
    }
    int64 GetValueByIndex(int32 Index) const
    {
        return Entries.IsValidIndex(Index) ? Entries[Index].Value : INDEX_NONE;
    }
    bool IsValidEnumValue(int64 Value) const;
    /** "EKVRInputAttack". */
    const FString& GetCppType() const { return CppType; }

    void SetEntries(const FString& InCppType, TArray<TPair<FName, int64>> InEntries);

private:
    FString CppType;
    TArray<TPair<FName, int64>> Entries;
    TArray<FName> ShortNames;
};

enum EPackageFlags : uint32
{
    PKG_None = 0,
    PKG_CompiledIn = 1u << 0,
    PKG_ContentAsset = 1u << 1,
};

class UPackage : public UObject
{
    UCLASS_BODY(UPackage, UObject)

    uint32 PackageFlags = PKG_None;
};

/** The package that holds objects made at run time without another outer. */
UPackage* GetTransientPackage();
/** The package with this exact name, or null. */
UPackage* FindPackage(FName PackageName);
/** Finds or makes a package. */
UPackage* CreatePackage(const FString& PackageName);

/** Looks an object up by path ("/Script/Pkg.Name", "/Game/Dir/Asset.Asset:Inner") or by name in Outer. */
UObject* StaticFindObject(const UClass* Class, UObject* Outer, const FString& Name);
template <typename T>
T* FindObject(UObject* Outer, const FString& Name)
{
    return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name));
}
/** A class by path or by its name without the type letter (native classes, then content classes). */
UClass* FindClassByName(const FString& NameOrPath);

template <typename T>
const T* GetDefault()
{
    return T::StaticClass()->template GetDefaultObject<T>();
}
template <typename T>
const T* GetDefault(const UClass* Class)
{
    return (Class && Class->IsChildOf(T::StaticClass())) ? Class->template GetDefaultObject<T>() : nullptr;
}
template <typename T>
T* GetMutableDefault()
{
    return T::StaticClass()->template GetDefaultObject<T>();
}
