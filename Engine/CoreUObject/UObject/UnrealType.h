// Reflected properties: one description per field (name, offset, flags, type) with type-erased access.
#pragma once

#include "Core/Containers/NameTypes.h"
#include "Core/Containers/UnrealString.h"
#include "Core/CoreTypes.h"
#include "CoreUObject/UObject/ObjectMacros.h"

#include <type_traits>

// Describes fields at run time so that generic code can read, write, copy and compare them knowing
// only a container's address. FProperty turns that address into a value address with its offset
// and passes it to a table of functions for the value's type. Subclasses add typed access and what
// their kind needs, such as a class, an enum or inner properties. Callers usually pick the
// subclass with CastField, then hand it the value address, not the container's. Container kinds
// own their inner properties, while the function tables are only borrowed.
class UClass;
class UEnum;
class UObject;
class UScriptStruct;
class UStruct;
class UFunction;

/** How to make, copy, compare and unmake one value of a property's type. */
struct FValueOps
{
    int32 Size = 0;
    int32 Alignment = 1;
    // Construct expects raw memory of Size bytes at Alignment, and Destruct ends what it made.
    // Copy is a separate entry for giving Dest the value of Src.
    void (*Construct)(void* Dest) = nullptr;
    void (*Destruct)(void* Value) = nullptr;
    void (*Copy)(void* Dest, const void* Src) = nullptr;
    /** Null when the type has no equality. */
    bool (*Identical)(const void* A, const void* B) = nullptr;
};

/** The values a numeric property accepts from content, declared with the field (REFLECT_PROPERTY). */
struct FValueRange
{
    int64 Min = 0;
    int64 Max = 0;

    bool Contains(double Value) const
    {
        return Value >= static_cast<double>(Min) && Value <= static_cast<double>(Max);
    }
};

/** A range Min to Max inclusive, e.g. REFLECT_PROPERTY(Count, ValueRange(0, 8)). */
constexpr FValueRange ValueRange(int64 Min, int64 Max)
{
    return FValueRange{Min, Max};
}
/** Zero or more, up to what the field's type holds. */
inline constexpr FValueRange NonNegative{0, INT64_MAX};

/** What a string property names, when it names a place in the content (checked as it loads). */
enum class EContentPath : uint8
{
    None,
    /** A "/Game/..." directory that exists below the content root. */
    Directory,
};

/**
 * Gives a property class a bit of its own, so that CastField is a test of bits rather than a dynamic_cast
 * (the loader casts every property it reads). Every class derived from FProperty declares it.
 */
#define DECLARE_PROPERTY_KIND(TSuper, Bit)                                                                   \
    static constexpr uint32 StaticOwnCastFlag = 1u << (Bit);                                                 \
    static constexpr uint32 StaticCastFlags = StaticOwnCastFlag | TSuper::StaticCastFlags;                   \
    uint32 GetCastFlags() const override                                                                     \
    {                                                                                                        \
        return StaticCastFlags;                                                                              \
    }

class FProperty
{
public:
    static constexpr uint32 StaticOwnCastFlag = 1u;
    static constexpr uint32 StaticCastFlags = 1u;
    /** The own bits of this property's class and of every class it derives from. */
    virtual uint32 GetCastFlags() const { return StaticCastFlags; }

    FProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps)
        : Name(InName), Offset(InOffset), PropertyFlags(InFlags), Ops(InOps)
    {
    }
    // Virtual because container properties delete their inner properties through FProperty
    // pointers; it also makes the dynamic_cast in CastField possible.
    virtual ~FProperty() = default;
    // Copying is barred because container properties hold owning raw pointers, and a copy would
    // delete the same inner property twice.
    FProperty(const FProperty&) = delete;
    FProperty& operator=(const FProperty&) = delete;

    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    int32 GetOffset() const { return Offset; }
    int32 GetSize() const { return Ops->Size; }
    int32 GetAlignment() const { return Ops->Alignment; }
    EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
    // True when at least one of the given bits is set, not necessarily all of them.
    bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != CPF_None; }
    // Only adds bits; flags already set stay set.
    void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
    /** The position among its owner's properties, in declaration order. */
    int32 GetDeclarationIndex() const { return DeclarationIndex; }
    UStruct* GetOwnerStruct() const { return Owner; }
    /** A short type name for messages ("int32", "TArray<FName>", "UMNNode*"). */
    virtual FString GetCPPType() const = 0;

    // Offset counts bytes, hence the uint8 cast: a container at 0x1000 with Offset 16 gives
    // 0x1010. Container must be the start of the object or struct the offset was measured from.
    void* ContainerPtrToValuePtr(void* Container) const { return static_cast<uint8*>(Container) + Offset; }
    const void* ContainerPtrToValuePtr(const void* Container) const
    {
        return static_cast<const uint8*>(Container) + Offset;
    }
    // T is taken on trust from the caller and not compared with the property's kind, so check the
    // kind first, for example with CastField.
    template <typename T>
    T* ContainerPtrToValuePtr(void* Container) const
    {
        return static_cast<T*>(ContainerPtrToValuePtr(Container));
    }

    // Runs a constructor on Value, so calling it on a live value would overwrite that value
    // without destroying it. Pair each call with one DestroyValue.
    void InitializeValue(void* Value) const { Ops->Construct(Value); }
    void DestroyValue(void* Value) const { Ops->Destruct(Value); }
    void CopyCompleteValue(void* Dest, const void* Src) const { Ops->Copy(Dest, Src); }
    /** Equal values; false when the type cannot be compared. */
    bool Identical(const void* A, const void* B) const { return Ops->Identical && Ops->Identical(A, B); }
    // For code that handles values without the property, such as temporary storage that needs the
    // size, alignment and lifetime functions together.
    const FValueOps& GetValueOps() const { return *Ops; }

    /** The range declared with the field, or null (the type's own range applies). */
    const FValueRange* GetValueRange() const { return bHasRange ? &Range : nullptr; }
    void SetValueRange(const FValueRange& InRange)
    {
        Range = InRange;
        bHasRange = true;
    }
    EContentPath GetContentPath() const { return ContentPath; }
    void SetContentPath(EContentPath InPath) { ContentPath = InPath; }

private:
    // These two can reach the private fields; DeclarationIndex and Owner have no public setter and
    // keep 0 and null until one of them fills them in.
    friend class UStruct;
    friend class UFunction;

    FName Name;
    int32 Offset;
    EPropertyFlags PropertyFlags;
    const FValueOps* Ops;
    int32 DeclarationIndex = 0;
    UStruct* Owner = nullptr;
    FValueRange Range;
    bool bHasRange = false;
    EContentPath ContentPath = EContentPath::None;
};

class FBoolProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 1)
    using FProperty::FProperty;
    FString GetCPPType() const override { return "bool"; }
    bool GetPropertyValue(const void* Value) const { return *static_cast<const bool*>(Value); }
    void SetPropertyValue(void* Value, bool bNew) const { *static_cast<bool*>(Value) = bNew; }
};

/** Integers and floating-point numbers. */
class FNumericProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 2)
    enum class ENumericKind : uint8
    {
        Int8,
        UInt8,
        Int16,
        UInt16,
        Int32,
        UInt32,
        Int64,
        UInt64,
        Float,
        Double,
    };

    FNumericProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                     ENumericKind InKind)
        : FProperty(InName, InOffset, InFlags, InOps), Kind(InKind)
    {
    }

    ENumericKind GetNumericKind() const { return Kind; }
    bool IsFloatingPoint() const { return Kind == ENumericKind::Float || Kind == ENumericKind::Double; }
    bool IsInteger() const { return !IsFloatingPoint(); }
    FString GetCPPType() const override;

    /** Whether an integer fits this property's range. */
    bool CanHoldValue(int64 Value) const;
    // Takes the values from 2^63 up that the int64 version cannot express.
    bool CanHoldUnsignedValue(uint64 Value) const;
    void SetIntPropertyValue(void* Data, int64 Value) const;
    void SetUIntPropertyValue(void* Data, uint64 Value) const;
    void SetFloatingPointPropertyValue(void* Data, double Value) const;
    // Converts from any kind, so a floating-point property can be read here too, without its
    // fraction.
    int64 GetSignedIntPropertyValue(const void* Data) const;
    // Integer kinds are converted by way of int64, and magnitudes beyond 2^53 may be rounded in
    // the double.
    double GetFloatingPointPropertyValue(const void* Data) const;

private:
    ENumericKind Kind;
};

/** A uint8 enumeration class value described by a UEnum. */
class FEnumProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 3)
    FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps, UEnum* InEnum)
        : FProperty(InName, InOffset, InFlags, InOps), Enum(InEnum)
    {
    }
    UEnum* GetEnum() const { return Enum; }
    FString GetCPPType() const override;
    int64 GetValue(const void* Data) const;
    void SetValue(void* Data, int64 Value) const;

private:
    // Null is tolerated by GetCPPType, which then answers "enum".
    UEnum* Enum;
};

class FNameProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 4)
    using FProperty::FProperty;
    FString GetCPPType() const override { return "FName"; }
};

class FStrProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 5)
    using FProperty::FProperty;
    FString GetCPPType() const override { return "FString"; }
};

class FTextProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 6)
    using FProperty::FProperty;
    FString GetCPPType() const override { return "FText"; }
};

class FStructProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 7)
    FStructProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                    UScriptStruct* InStruct)
        : FProperty(InName, InOffset, InFlags, InOps), Struct(InStruct)
    {
    }
    UScriptStruct* GetStruct() const { return Struct; }
    FString GetCPPType() const override;

private:
    UScriptStruct* Struct;
};

/** How an object reference is held in memory. */
enum class EObjectStorage : uint8
{
    RawPointer,  // T*
    ObjectPtr,   // TObjectPtr<T>
    WeakPointer, // TWeakObjectPtr<T>
    SubclassOf,  // TSubclassOf<T> (class references only)
};

/** A reference to an object of PropertyClass or a subclass. */
class FObjectPropertyBase : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 8)
    FObjectPropertyBase(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                        UClass* InClass, EObjectStorage InStorage)
        : FProperty(InName, InOffset, InFlags, InOps), PropertyClass(InClass), Storage(InStorage)
    {
    }
    UClass* GetPropertyClass() const { return PropertyClass; }
    EObjectStorage GetStorage() const { return Storage; }
    FString GetCPPType() const override;
    UObject* GetObjectPropertyValue(const void* Data) const;
    void SetObjectPropertyValue(void* Data, UObject* Value) const;

private:
    UClass* PropertyClass;
    EObjectStorage Storage;
};

class FObjectProperty : public FObjectPropertyBase
{
public:
    DECLARE_PROPERTY_KIND(FObjectPropertyBase, 9)
    using FObjectPropertyBase::FObjectPropertyBase;
};

class FWeakObjectProperty : public FObjectPropertyBase
{
public:
    DECLARE_PROPERTY_KIND(FObjectPropertyBase, 10)
    using FObjectPropertyBase::FObjectPropertyBase;
};

/** A reference to a class: UClass* or TSubclassOf<MetaClass>. The value must be MetaClass or below it. */
class FClassProperty : public FObjectPropertyBase
{
public:
    DECLARE_PROPERTY_KIND(FObjectPropertyBase, 11)
    FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                   UClass* InClassOfClass, UClass* InMetaClass, EObjectStorage InStorage)
        : FObjectPropertyBase(InName, InOffset, InFlags, InOps, InClassOfClass, InStorage),
          MetaClass(InMetaClass)
    {
    }
    UClass* GetMetaClass() const { return MetaClass; }
    FString GetCPPType() const override;

private:
    UClass* MetaClass;
};

/** An unresolved path to an object (FSoftObjectPath, TSoftObjectPtr, TSoftClassPtr). */
class FSoftObjectProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 12)
    FSoftObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                        UClass* InClass)
        : FProperty(InName, InOffset, InFlags, InOps), PropertyClass(InClass)
    {
    }
    UClass* GetPropertyClass() const { return PropertyClass; }
    FString GetCPPType() const override { return "FSoftObjectPath"; }

private:
    UClass* PropertyClass;
};

/** Type-erased access to a TArray. */
struct FArrayOps
{
    int32 (*Num)(const void* Array) = nullptr;
    // The pointer is valid only until the array reallocates, so fetch it again after Resize.
    void* (*GetElement)(void* Array, int32 Index) = nullptr;
    const void* (*GetConstElement)(const void* Array, int32 Index) = nullptr;
    /** Resizes, default-constructing new elements. */
    void (*Resize)(void* Array, int32 NewNum) = nullptr;
};

class FArrayProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 13)
    FArrayProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                   FProperty* InInner, const FArrayOps* InArrayOps)
        : FProperty(InName, InOffset, InFlags, InOps), Inner(InInner), ArrayOps(InArrayOps)
    {
    }
    ~FArrayProperty() override;
    FProperty* GetInner() const { return Inner; }
    const FArrayOps& GetArrayOps() const { return *ArrayOps; }
    FString GetCPPType() const override { return "TArray<" + Inner->GetCPPType() + ">"; }

private:
    FProperty* Inner;
    // Borrowed and not deleted by the destructor, unlike Inner.
    const FArrayOps* ArrayOps;
};

/** Type-erased access to a TMap, in its insertion order. */
struct FMapOps
{
    int32 (*Num)(const void* Map) = nullptr;
    // Keys are handed out as const because changing one in place would break lookup; to rename a
    // key, rebuild the map through Empty and Add.
    const void* (*GetKey)(const void* Map, int32 Index) = nullptr;
    void* (*GetValue)(void* Map, int32 Index) = nullptr;
    const void* (*GetConstValue)(const void* Map, int32 Index) = nullptr;
    /** Adds a copy of the pair; an existing key's value is replaced in place. */
    void (*Add)(void* Map, const void* Key, const void* Value) = nullptr;
    bool (*Contains)(const void* Map, const void* Key) = nullptr;
    void (*Empty)(void* Map) = nullptr;
};

class FMapProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 14)
    FMapProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                 FProperty* InKey, FProperty* InValue, const FMapOps* InMapOps)
        : FProperty(InName, InOffset, InFlags, InOps), KeyProp(InKey), ValueProp(InValue), MapOps(InMapOps)
    {
    }
    ~FMapProperty() override;
    FProperty* GetKeyProperty() const { return KeyProp; }
    FProperty* GetValueProperty() const { return ValueProp; }
    const FMapOps& GetMapOps() const { return *MapOps; }
    FString GetCPPType() const override
    {
        return "TMap<" + KeyProp->GetCPPType() + ", " + ValueProp->GetCPPType() + ">";
    }

private:
    FProperty* KeyProp;
    FProperty* ValueProp;
    const FMapOps* MapOps;
};

/** Type-erased access to a TSet, in its insertion order. */
struct FSetOps
{
    int32 (*Num)(const void* Set) = nullptr;
    // Elements are const for the same reason as map keys: the set finds them by value. Edits go
    // through Empty and Add.
    const void* (*GetElement)(const void* Set, int32 Index) = nullptr;
    void (*Add)(void* Set, const void* Element) = nullptr;
    void (*Empty)(void* Set) = nullptr;
};

class FSetProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 15)
    FSetProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                 FProperty* InElement, const FSetOps* InSetOps)
        : FProperty(InName, InOffset, InFlags, InOps), ElementProp(InElement), SetOps(InSetOps)
    {
    }
    ~FSetProperty() override;
    FProperty* GetElementProperty() const { return ElementProp; }
    const FSetOps& GetSetOps() const { return *SetOps; }
    FString GetCPPType() const override { return "TSet<" + ElementProp->GetCPPType() + ">"; }

private:
    FProperty* ElementProp;
    const FSetOps* SetOps;
};

/** A dynamic delegate field (single-cast or multicast); bound from code, never from content. */
class FDelegateProperty : public FProperty
{
public:
    DECLARE_PROPERTY_KIND(FProperty, 16)
    FDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const FValueOps* InOps,
                      bool bInMulticast)
        : FProperty(InName, InOffset, InFlags, InOps), bMulticast(bInMulticast)
    {
    }
    bool IsMulticast() const { return bMulticast; }
    FString GetCPPType() const override { return bMulticast ? "FMulticastDelegate" : "FDelegate"; }

private:
    // Tells apart two field types that need different casts; this class itself offers no way to
    // bind or call either.
    bool bMulticast;
};

/** Casts a property to a more specific kind, or null. */
template <typename T>
const T* CastField(const FProperty* Property)
{
    if constexpr (std::is_same_v<decltype(&T::GetCastFlags), uint32 (T::*)() const>)
    {
        return Property && (Property->GetCastFlags() & T::StaticOwnCastFlag) ? static_cast<const T*>(Property)
                                                                             : nullptr;
    }
    else
    {
        return dynamic_cast<const T*>(Property); // a class without a kind of its own
    }
}
template <typename T>
T* CastField(FProperty* Property)
{
    return const_cast<T*>(CastField<T>(static_cast<const FProperty*>(Property)));
}
