// Turns a C++ field type into its property description: the mapping from types to property kinds.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/Map.h"
#include "Core/Containers/Text.h"
#include "CoreUObject/Templates/SubclassOf.h"
#include "CoreUObject/UObject/Class.h"
#include "CoreUObject/UObject/SoftObjectPath.h"
#include "CoreUObject/UObject/UnrealType.h"
#include "CoreUObject/UObject/WeakObjectPtr.h"

#include <concepts>
#include <type_traits>

/** The reflected enumeration of E; declared for each enumeration by DECLARE_UENUM. */
template <typename E>
UEnum* StaticEnum();
// False unless DECLARE_UENUM specialises it. MakePropertyFor asserts on it, so the macro has to
// appear before the first property of that enumeration is made.
template <typename E>
struct TIsReflectedEnum : std::false_type
{
};

/** Declares, after an enumeration, that IMPLEMENT_UENUM registers it. */
#define DECLARE_UENUM(TEnum)                                                                                 \
    template <>                                                                                              \
    UEnum* StaticEnum<TEnum>();                                                                              \
    template <>                                                                                              \
    struct TIsReflectedEnum<TEnum> : std::true_type                                                          \
    {                                                                                                        \
    };

/** Reflected structures of the core library (vectors, rotators, colours) that cannot name themselves. */
template <typename T>
struct TBaseStructure;

// Holds when T has a static StaticStruct() returning exactly UScriptStruct*; a type without one
// gives false instead of a compile error. A structure that merely inherits the function also
// satisfies this, and then reports its parent's description.
template <typename T>
concept CHasStaticStruct = requires
{
    {
        T::StaticStruct()
        } -> std::same_as<UScriptStruct*>;
};
// The general TBaseStructure is declared but not defined, so this is false for a type with no
// specialisation.
template <typename T>
concept CBaseStructure = requires
{
    {
        TBaseStructure<T>::Get()
        } -> std::same_as<UScriptStruct*>;
};
// MakePropertyFor tests this before it calls StaticStructOf, which has no constraint of its own.
template <typename T>
concept CReflectedStruct = CHasStaticStruct<T> || CBaseStructure<T>;

template <typename T>
UScriptStruct* StaticStructOf()
{
    // The type's own description wins when both sources exist.
    if constexpr (CHasStaticStruct<T>)
    {
        return T::StaticStruct();
    }
    else
    {
        return TBaseStructure<T>::Get();
    }
}

/** Dynamic delegate fields derive from one of these, so that they can be reflected. */
struct FScriptDelegateBase
{
};
// Empty marker: MakePropertyFor recognises a multicast delegate by this base class alone and
// records it as multicast in the property.
struct FMulticastScriptDelegateBase
{
};

// Wraps the basic operations of T in functions on untyped pointers, so that a property can handle
// a value whose C++ type is no longer known. The caller must pass addresses of real, suitably
// aligned T storage.
template <typename T>
struct TValueOpsFor
{
    // Dest is raw memory. Building over a live value would skip its destructor and lose what it
    // owns.
    static void Construct(void* Dest)
    {
        // Decided at compile time, so a type without a default constructor can still be reflected;
        // the check fails only if such a value is actually asked for.
        if constexpr (std::is_default_constructible_v<T>)
        {
            ::new (Dest) T();
        }
        else
        {
            checkf(false, "Type cannot be default-constructed");
        }
    }
    // Ends the value's lifetime but leaves the memory to its owner.
    static void Destruct(void* Value) { static_cast<T*>(Value)->~T(); }
    // Assigns rather than constructs, so Dest must already hold a live T. Raw memory has to go
    // through Construct first.
    static void Copy(void* Dest, const void* Src)
    {
        if constexpr (std::is_copy_assignable_v<T>)
        {
            *static_cast<T*>(Dest) = *static_cast<const T*>(Src);
        }
        else
        {
            checkf(false, "Type cannot be copied");
        }
    }
    // Follows the type's own ==, so a float NaN differs from itself while 0.0 and -0.0 are equal.
    static bool Identical(const void* A, const void* B)
    {
        return *static_cast<const T*>(A) == *static_cast<const T*>(B);
    }
    static const FValueOps* Get()
    {
        // One table for each T, built on the first call. It has static storage, so properties of
        // the same type can share the pointer without owning it.
        static const FValueOps Ops = []
        {
            FValueOps Result;
            Result.Size = static_cast<int32>(sizeof(T));
            Result.Alignment = static_cast<int32>(alignof(T));
            Result.Construct = &Construct;
            Result.Destruct = &Destruct;
            Result.Copy = &Copy;
            // Taking the address of Identical instantiates its body, which would not compile for a
            // type without ==. Such types keep the initial value that FValueOps gives the member.
            if constexpr (std::equality_comparable<T>)
            {
                Result.Identical = &Identical;
            }
            return Result;
        }();
        return &Ops;
    }
};

// The container traits below match by partial specialisation on the exact type. A const
// TArray<int32>, for instance, falls back to the false case.
template <typename T>
struct TIsTArray : std::false_type
{
};
template <typename T>
struct TIsTArray<TArray<T>> : std::true_type
{
    using Element = T;
};
template <typename T>
struct TIsTMap : std::false_type
{
};
// Key and Value exist only on a match, so they may be named only after value has been tested.
template <typename K, typename V>
struct TIsTMap<TMap<K, V>> : std::true_type
{
    using Key = K;
    using Value = V;
};
template <typename T>
struct TIsTSet : std::false_type
{
};
template <typename T>
struct TIsTSet<TSet<T>> : std::true_type
{
    using Element = T;
};
// Tells which field types refer to an object, to what class, and how the reference is stored.
// MakePropertyFor reads Pointee and Storage only when bIsObjectRef is true, since this general
// case lacks both.
template <typename T>
struct TObjectRefTraits
{
    static constexpr bool bIsObjectRef = false;
};
// The constraint keeps pointers such as int32* in the general case. T must be a complete class
// here, because a forward declaration does not reveal its bases.
template <typename T>
requires std::is_base_of_v<UObject, T>
struct TObjectRefTraits<T*>
{
    static constexpr bool bIsObjectRef = true;
    using Pointee = T;
    static constexpr EObjectStorage Storage = EObjectStorage::RawPointer;
};
template <typename T>
struct TObjectRefTraits<TObjectPtr<T>>
{
    static constexpr bool bIsObjectRef = true;
    using Pointee = T;
    static constexpr EObjectStorage Storage = EObjectStorage::ObjectPtr;
};
template <typename T>
struct TObjectRefTraits<TWeakObjectPtr<T>>
{
    // Weak references share this trait but become a different property class, which
    // MakePropertyFor picks by Storage.
    static constexpr bool bIsObjectRef = true;
    using Pointee = T;
    static constexpr EObjectStorage Storage = EObjectStorage::WeakPointer;
};
template <typename T>
struct TIsSubclassOf : std::false_type
{
};
// Meta is the class that bounds the values; it becomes the meta class of the property.
template <typename T>
struct TIsSubclassOf<TSubclassOf<T>> : std::true_type
{
    using Meta = T;
};
template <typename T>
struct TIsSoftObjectPtr : std::false_type
{
};
template <typename T>
struct TIsSoftObjectPtr<TSoftObjectPtr<T>> : std::true_type
{
    using Pointee = T;
};

namespace PropertyMakerDetail
{
// Maps an arithmetic type to its run-time kind by exact type. The last branch takes whatever is
// left over, so a further kind needs its own branch ahead of it.
template <typename T>
FNumericProperty::ENumericKind NumericKindOf()
{
    using K = FNumericProperty::ENumericKind;
    if constexpr (std::is_same_v<T, int8>)
        return K::Int8;
    else if constexpr (std::is_same_v<T, uint8>)
        return K::UInt8;
    else if constexpr (std::is_same_v<T, int16>)
        return K::Int16;
    else if constexpr (std::is_same_v<T, uint16>)
        return K::UInt16;
    else if constexpr (std::is_same_v<T, int32>)
        return K::Int32;
    else if constexpr (std::is_same_v<T, uint32>)
        return K::UInt32;
    else if constexpr (std::is_same_v<T, int64>)
        return K::Int64;
    else if constexpr (std::is_same_v<T, uint64>)
        return K::UInt64;
    else if constexpr (std::is_same_v<T, float>)
        return K::Float;
    else
        return K::Double;
}

// Builds the table through which FArrayProperty works on an array without knowing its type. The
// lambdas capture nothing and cast the untyped pointer back to A, so a table must only be used on
// arrays of the type it was made for.
template <typename A>
const FArrayOps* ArrayOpsOf()
{
    static const FArrayOps Ops = []
    {
        FArrayOps Result;
        Result.Num = [](const void* Array) { return static_cast<const A*>(Array)->Num(); };
        // The address points into the array's storage, so it must not be kept across a Resize.
        Result.GetElement = [](void* Array, int32 Index) -> void*
        { return &(*static_cast<A*>(Array))[Index]; };
        Result.GetConstElement = [](const void* Array, int32 Index) -> const void*
        { return &(*static_cast<const A*>(Array))[Index]; };
        Result.Resize = [](void* Array, int32 NewNum) { static_cast<A*>(Array)->SetNum(NewNum); };
        return Result;
    }();
    return &Ops;
}

// As for arrays, but Index is a position counted from begin(), from 0 to Num - 1, and has nothing
// to do with the key.
template <typename M>
const FMapOps* MapOpsOf()
{
    using K = typename TIsTMap<M>::Key;
    using V = typename TIsTMap<M>::Value;
    static const FMapOps Ops = []
    {
        FMapOps Result;
        Result.Num = [](const void* Map) { return static_cast<const M*>(Map)->Num(); };
        // Keys are handed out as const: a key changed in place would no longer sit where a lookup
        // expects it.
        Result.GetKey = [](const void* Map, int32 Index) -> const void*
        { return &(static_cast<const M*>(Map)->begin() + Index)->Key; };
        Result.GetValue = [](void* Map, int32 Index) -> void*
        { return &(static_cast<M*>(Map)->begin() + Index)->Value; };
        Result.GetConstValue = [](const void* Map, int32 Index) -> const void*
        { return &(static_cast<const M*>(Map)->begin() + Index)->Value; };
        Result.Add = [](void* Map, const void* Key, const void* Value)
        { static_cast<M*>(Map)->Add(*static_cast<const K*>(Key), *static_cast<const V*>(Value)); };
        Result.Contains = [](const void* Map, const void* Key)
        { return static_cast<const M*>(Map)->Contains(*static_cast<const K*>(Key)); };
        Result.Empty = [](void* Map) { static_cast<M*>(Map)->Empty(); };
        return Result;
    }();
    return &Ops;
}

// Offers no writable access to elements, for the same reason as map keys. To change a set through
// this table, empty it and add the elements again.
template <typename S>
const FSetOps* SetOpsOf()
{
    using E = typename TIsTSet<S>::Element;
    static const FSetOps Ops = []
    {
        FSetOps Result;
        Result.Num = [](const void* Set) { return static_cast<const S*>(Set)->Num(); };
        // The iterator is dereferenced and the address of the result taken, which yields a plain
        // pointer whatever the iterator's type.
        Result.GetElement = [](const void* Set, int32 Index) -> const void*
        { return &*(static_cast<const S*>(Set)->begin() + Index); };
        Result.Add = [](void* Set, const void* Element)
        { static_cast<S*>(Set)->Add(*static_cast<const E*>(Element)); };
        Result.Empty = [](void* Set) { static_cast<S*>(Set)->Empty(); };
        return Result;
    }();
    return &Ops;
}
} // namespace PropertyMakerDetail

// Depends on T so that the assertion using it is evaluated only when its branch is instantiated. A
// literal false there could be rejected even when no field takes that branch.
template <typename T>
inline constexpr bool TAlwaysFalse = false;

/** Makes the property that describes a field of type T at Offset. */
template <typename T>
FProperty* MakePropertyFor(FName Name, int32 Offset, EPropertyFlags Flags)
{
    const FValueOps* Ops = TValueOpsFor<T>::Get();
    // Must precede the arithmetic test, because bool counts as arithmetic and would otherwise
    // become a number.
    if constexpr (std::is_same_v<T, bool>)
    {
        return new FBoolProperty(Name, Offset, Flags, Ops);
    }
    else if constexpr (std::is_arithmetic_v<T>)
    {
        return new FNumericProperty(Name, Offset, Flags, Ops, PropertyMakerDetail::NumericKindOf<T>());
    }
    else if constexpr (std::is_enum_v<T>)
    {
        static_assert(TIsReflectedEnum<T>::value, "Enumeration fields must be reflected (DECLARE_UENUM)");
        // The enumeration's values are handled as single bytes, so an enumeration with the default
        // int base, 4 bytes wide, is refused at compile time.
        static_assert(sizeof(T) == 1, "Reflected enumerations are uint8 enumeration classes");
        return new FEnumProperty(Name, Offset, Flags, Ops, StaticEnum<T>());
    }
    else if constexpr (std::is_same_v<T, FName>)
    {
        return new FNameProperty(Name, Offset, Flags, Ops);
    }
    else if constexpr (std::is_same_v<T, FString>)
    {
        return new FStrProperty(Name, Offset, Flags, Ops);
    }
    else if constexpr (std::is_same_v<T, FText>)
    {
        return new FTextProperty(Name, Offset, Flags, Ops);
    }
    else if constexpr (std::is_same_v<T, UClass*>)
    {
        // Tested before the general object references, which UClass* would match as well. With
        // UObject as meta class, no narrower bound is set on the class held.
        return new FClassProperty(Name, Offset, Flags, Ops, UClass::StaticClass(), UObject::StaticClass(),
                                  EObjectStorage::RawPointer);
    }
    else if constexpr (TIsSubclassOf<T>::value)
    {
        // The property class is still UClass; only the meta class narrows, to the argument of
        // TSubclassOf.
        return new FClassProperty(Name, Offset, Flags, Ops, UClass::StaticClass(),
                                  TIsSubclassOf<T>::Meta::StaticClass(), EObjectStorage::SubclassOf);
    }
    else if constexpr (TObjectRefTraits<T>::bIsObjectRef)
    {
        using Pointee = typename TObjectRefTraits<T>::Pointee;
        constexpr EObjectStorage Storage = TObjectRefTraits<T>::Storage;
        if constexpr (Storage == EObjectStorage::WeakPointer)
        {
            return new FWeakObjectProperty(Name, Offset, Flags, Ops, Pointee::StaticClass(), Storage);
        }
        else
        {
            return new FObjectProperty(Name, Offset, Flags, Ops, Pointee::StaticClass(), Storage);
        }
    }
    else if constexpr (std::is_same_v<T, FSoftObjectPath>)
    {
        // A bare path carries no pointee type, so UObject stands as the widest class.
        return new FSoftObjectProperty(Name, Offset, Flags, Ops, UObject::StaticClass());
    }
    else if constexpr (TIsSoftObjectPtr<T>::value)
    {
        return new FSoftObjectProperty(Name, Offset, Flags, Ops, TIsSoftObjectPtr<T>::Pointee::StaticClass());
    }
    else if constexpr (TIsTArray<T>::value)
    {
        using E = typename TIsTArray<T>::Element;
        static_assert(!std::is_same_v<E, bool>, "TArray<bool> fields cannot be reflected; use uint8");
        // The element is described by a recursive call, which also applies the compile-time checks
        // to nested types. Its offset is 0 because the array table already yields the element's
        // own address. Name and Flags pass down unchanged.
        return new FArrayProperty(Name, Offset, Flags, Ops, MakePropertyFor<E>(Name, 0, Flags),
                                  PropertyMakerDetail::ArrayOpsOf<T>());
    }
    else if constexpr (TIsTMap<T>::value)
    {
        // Key and value each get a property at offset 0. For TMap<FName, TArray<int32>> at offset
        // 16, the map property has offset 16, while the name, the array and the array's int32 all
        // have offset 0.
        return new FMapProperty(
            Name, Offset, Flags, Ops, MakePropertyFor<typename TIsTMap<T>::Key>(Name, 0, Flags),
            MakePropertyFor<typename TIsTMap<T>::Value>(Name, 0, Flags), PropertyMakerDetail::MapOpsOf<T>());
    }
    else if constexpr (TIsTSet<T>::value)
    {
        return new FSetProperty(Name, Offset, Flags, Ops,
                                MakePropertyFor<typename TIsTSet<T>::Element>(Name, 0, Flags),
                                PropertyMakerDetail::SetOpsOf<T>());
    }
    else if constexpr (std::is_base_of_v<FMulticastScriptDelegateBase, T>)
    {
        // The last argument is what separates multicast from single delegates, as both use the
        // same property class.
        return new FDelegateProperty(Name, Offset, Flags, Ops, true);
    }
    else if constexpr (std::is_base_of_v<FScriptDelegateBase, T>)
    {
        return new FDelegateProperty(Name, Offset, Flags, Ops, false);
    }
    else if constexpr (CReflectedStruct<T>)
    {
        // Comes after the specific tests, so that a type with a property kind of its own is not
        // treated as a general structure.
        return new FStructProperty(Name, Offset, Flags, Ops, StaticStructOf<T>());
    }
    else
    {
        // Stops the build at the offending field type, so an unsupported field cannot go unnoticed
        // until run time.
        static_assert(TAlwaysFalse<T>, "This field type cannot be reflected");
        return nullptr;
    }
}
