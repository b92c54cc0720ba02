// Property access by kind.
#include "CoreUObject/UObject/UnrealType.h"

#include "CoreUObject/Templates/SubclassOf.h"
#include "CoreUObject/UObject/Class.h"
#include "CoreUObject/UObject/WeakObjectPtr.h"

#include <cstring>
#include <limits>

namespace
{
// Copies bytes instead of assigning through a cast pointer, so the store needs neither a T object
// at Data nor T's alignment. Data must have sizeof(T) writable bytes.
template <typename T>
void StoreAs(void* Data, T Value)
{
    std::memcpy(Data, &Value, sizeof(T));
}

// The reading half of StoreAs; T must be the type the field was stored as, since the size and the
// meaning of the bytes both come from T.
template <typename T>
T LoadAs(const void* Data)
{
    T Value;
    std::memcpy(&Value, Data, sizeof(T));
    return Value;
}

template <typename T>
bool InRange(int64 Value)
{
    // The maximum of uint64 cast to int64 is -1, so the general test below would turn down every
    // value. An int64 cannot exceed the uint64 range, which leaves only the sign to check.
    if constexpr (std::is_same_v<T, uint64>)
    {
        return Value >= 0;
    }
    else
    {
        return Value >= static_cast<int64>(std::numeric_limits<T>::min()) &&
               Value <= static_cast<int64>(std::numeric_limits<T>::max());
    }
}
} // namespace

FString FNumericProperty::GetCPPType() const
{
    switch (Kind)
    {
    case ENumericKind::Int8:
        return "int8";
    case ENumericKind::UInt8:
        return "uint8";
    case ENumericKind::Int16:
        return "int16";
    case ENumericKind::UInt16:
        return "uint16";
    case ENumericKind::Int32:
        return "int32";
    case ENumericKind::UInt32:
        return "uint32";
    case ENumericKind::Int64:
        return "int64";
    case ENumericKind::UInt64:
        return "uint64";
    case ENumericKind::Float:
        return "float";
    case ENumericKind::Double:
        return "double";
    }
    return "number";
}

bool FNumericProperty::CanHoldValue(int64 Value) const
{
    switch (Kind)
    {
    case ENumericKind::Int8:
        return InRange<int8>(Value);
    case ENumericKind::UInt8:
        return InRange<uint8>(Value);
    case ENumericKind::Int16:
        return InRange<int16>(Value);
    case ENumericKind::UInt16:
        return InRange<uint16>(Value);
    case ENumericKind::Int32:
        return InRange<int32>(Value);
    case ENumericKind::UInt32:
        return InRange<uint32>(Value);
    case ENumericKind::Int64:
        return true;
    case ENumericKind::UInt64:
        return Value >= 0;
    case ENumericKind::Float:
    case ENumericKind::Double:
        return true;
    }
    return false;
}

// Splits at the int64 maximum so the signed check can serve the lower half: 300 for a UInt8 goes
// to CanHoldValue, fails 300 <= 255 and gives false.
bool FNumericProperty::CanHoldUnsignedValue(uint64 Value) const
{
    if (Value <= static_cast<uint64>(std::numeric_limits<int64>::max()))
    {
        return CanHoldValue(static_cast<int64>(Value));
    }
    // Values from 2^63 up would turn negative as int64, so they are decided here by kind alone.
    return Kind == ENumericKind::UInt64 || IsFloatingPoint();
}

void FNumericProperty::SetIntPropertyValue(void* Data, int64 Value) const
{
    switch (Kind)
    {
    case ENumericKind::Int8:
        StoreAs<int8>(Data, static_cast<int8>(Value));
        break;
    case ENumericKind::UInt8:
        StoreAs<uint8>(Data, static_cast<uint8>(Value));
        break;
    case ENumericKind::Int16:
        StoreAs<int16>(Data, static_cast<int16>(Value));
        break;
    case ENumericKind::UInt16:
        StoreAs<uint16>(Data, static_cast<uint16>(Value));
        break;
    case ENumericKind::Int32:
        StoreAs<int32>(Data, static_cast<int32>(Value));
        break;
    case ENumericKind::UInt32:
        StoreAs<uint32>(Data, static_cast<uint32>(Value));
        break;
    case ENumericKind::Int64:
        StoreAs<int64>(Data, Value);
        break;
    case ENumericKind::UInt64:
        StoreAs<uint64>(Data, static_cast<uint64>(Value));
        break;
    case ENumericKind::Float:
        StoreAs<float>(Data, static_cast<float>(Value));
        break;
    case ENumericKind::Double:
        StoreAs<double>(Data, static_cast<double>(Value));
        break;
    }
}

// Floating-point kinds convert straight from uint64, because a detour through int64 would make
// 2^63 negative. Narrower integers can take that detour, since the cast keeps the low bits they
// store.
void FNumericProperty::SetUIntPropertyValue(void* Data, uint64 Value) const
{
    if (Kind == ENumericKind::UInt64)
    {
        StoreAs<uint64>(Data, Value);
    }
    else if (Kind == ENumericKind::Float)
    {
        StoreAs<float>(Data, static_cast<float>(Value));
    }
    else if (Kind == ENumericKind::Double)
    {
        StoreAs<double>(Data, static_cast<double>(Value));
    }
    else
    {
        SetIntPropertyValue(Data, static_cast<int64>(Value));
    }
}

// Integer kinds drop the fraction toward zero, so 3.9 becomes 3 and -3.9 becomes -3, and then
// follow the narrowing of SetIntPropertyValue.
void FNumericProperty::SetFloatingPointPropertyValue(void* Data, double Value) const
{
    if (Kind == ENumericKind::Float)
    {
        StoreAs<float>(Data, static_cast<float>(Value));
    }
    else if (Kind == ENumericKind::Double)
    {
        StoreAs<double>(Data, Value);
    }
    else
    {
        SetIntPropertyValue(Data, static_cast<int64>(Value));
    }
}

int64 FNumericProperty::GetSignedIntPropertyValue(const void* Data) const
{
    switch (Kind)
    {
    case ENumericKind::Int8:
        return LoadAs<int8>(Data);
    case ENumericKind::UInt8:
        return LoadAs<uint8>(Data);
    case ENumericKind::Int16:
        return LoadAs<int16>(Data);
    case ENumericKind::UInt16:
        return LoadAs<uint16>(Data);
    case ENumericKind::Int32:
        return LoadAs<int32>(Data);
    case ENumericKind::UInt32:
        return LoadAs<uint32>(Data);
    case ENumericKind::Int64:
        return LoadAs<int64>(Data);
    case ENumericKind::UInt64:
        return static_cast<int64>(LoadAs<uint64>(Data));
    case ENumericKind::Float:
        return static_cast<int64>(LoadAs<float>(Data));
    case ENumericKind::Double:
        return static_cast<int64>(LoadAs<double>(Data));
    }
    return 0;
}

double FNumericProperty::GetFloatingPointPropertyValue(const void* Data) const
{
    if (Kind == ENumericKind::Float)
    {
        return LoadAs<float>(Data);
    }
    if (Kind == ENumericKind::Double)
    {
        return LoadAs<double>(Data);
    }
    return static_cast<double>(GetSignedIntPropertyValue(Data));
}

FString FEnumProperty::GetCPPType() const
{
    return Enum ? Enum->GetCppType() : FString("enum");
}

int64 FEnumProperty::GetValue(const void* Data) const
{
    return LoadAs<uint8>(Data);
}

void FEnumProperty::SetValue(void* Data, int64 Value) const
{
    StoreAs<uint8>(Data, static_cast<uint8>(Value));
}

FString FStructProperty::GetCPPType() const
{
    return Struct ? Struct->GetPrefixedName() : FString("struct");
}

FString FObjectPropertyBase::GetCPPType() const
{
    const FString Name = PropertyClass ? PropertyClass->GetPrefixedName() : FString("UObject");
    switch (Storage)
    {
    case EObjectStorage::ObjectPtr:
        return "TObjectPtr<" + Name + ">";
    case EObjectStorage::WeakPointer:
        return "TWeakObjectPtr<" + Name + ">";
    default:
        return Name + "*";
    }
}

UObject* FObjectPropertyBase::GetObjectPropertyValue(const void* Data) const
{
    switch (Storage)
    {
    case EObjectStorage::RawPointer:
        return *static_cast<UObject* const*>(Data);
    case EObjectStorage::ObjectPtr:
        return static_cast<const TObjectPtr<UObject>*>(Data)->Get();
    case EObjectStorage::WeakPointer:
        return static_cast<const TWeakObjectPtr<UObject>*>(Data)->Get();
    case EObjectStorage::SubclassOf:
        return static_cast<const TSubclassOf<UObject>*>(Data)->Get();
    }
    return nullptr;
}

void FObjectPropertyBase::SetObjectPropertyValue(void* Data, UObject* Value) const
{
    switch (Storage)
    {
    case EObjectStorage::RawPointer:
        *static_cast<UObject**>(Data) = Value;
        break;
    case EObjectStorage::ObjectPtr:
        *static_cast<TObjectPtr<UObject>*>(Data) = Value;
        break;
    case EObjectStorage::WeakPointer:
        *static_cast<TWeakObjectPtr<UObject>*>(Data) = Value;
        break;
    case EObjectStorage::SubclassOf:
        *static_cast<TSubclassOf<UObject>*>(Data) = Cast<UClass>(Value);
        break;
    }
}

FString FClassProperty::GetCPPType() const
{
    const FString Meta = MetaClass ? MetaClass->GetPrefixedName() : FString("UObject");
    return GetStorage() == EObjectStorage::SubclassOf ? "TSubclassOf<" + Meta + ">" : FString("UClass*");
}

FArrayProperty::~FArrayProperty()
{
    delete Inner;
}

FMapProperty::~FMapProperty()
{
    delete KeyProp;
    delete ValueProp;
}

FSetProperty::~FSetProperty()
{
    delete ElementProp;
}
