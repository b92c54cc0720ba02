// Object creation: FObjectInitializer, default subobjects and NewObject.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/Map.h"
#include "CoreUObject/UObject/Class.h"
#include "CoreUObject/UObject/Object.h"

/**
 * What an object under construction is: its class, outer, name and flags, and which of its default
 * subobjects subclasses asked to suppress or to make of another class. One is current while a constructor
 * runs.
 */
class FObjectInitializer
{
public:
    FObjectInitializer(UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags);
    ~FObjectInitializer();
    FObjectInitializer(const FObjectInitializer&) = delete;
    FObjectInitializer& operator=(const FObjectInitializer&) = delete;

    /** The initializer of the innermost object under construction, or null. */
    static FObjectInitializer* GetCurrent();
    static FObjectInitializer& Get();

    UClass* GetClass() const { return Class; }
    UObject* GetOuter() const { return Outer; }
    FName GetName() const { return Name; }
    EObjectFlags GetFlags() const { return Flags; }
    UObject* GetObj() const { return Object; }

    /** Creates a required default subobject of the object under construction. */
    template <typename T>
    T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false) const
    {
        return static_cast<T*>(CreateSubobject(T::StaticClass(), SubobjectName, bTransient, false));
    }
    /** Null when a subclass's initializer suppressed SubobjectName. */
    template <typename T>
    T* CreateOptionalDefaultSubobject(FName SubobjectName) const
    {
        return static_cast<T*>(CreateSubobject(T::StaticClass(), SubobjectName, false, true));
    }
    /** Asks that the optional default subobject of this name not be made. */
    const FObjectInitializer& DoNotCreateDefaultSubobject(FName SubobjectName) const;
    /** Asks that the default subobject of this name be made of class T (which must derive its declared
     * class). */
    template <typename T>
    const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName) const
    {
        return SetDefaultSubobjectClass(SubobjectName, T::StaticClass());
    }
    const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName, UClass* SubobjectClass) const;

private:
    friend class UObject;
    UObject* CreateSubobject(UClass* DeclaredClass, FName SubobjectName, bool bTransient,
                             bool bOptional) const;

    UClass* Class;
    UObject* Outer;
    FName Name;
    EObjectFlags Flags;
    UObject* Object = nullptr;
    FObjectInitializer* Previous;
    mutable TArray<FName> SuppressedSubobjects;
    mutable TMap<FName, UClass*> SubobjectClasses;
};

/**
 * Creates an object of Class (T's class by default) inside Outer (the transient package when null): the
 * native constructor, then the class's content defaults, then PostInitProperties. A class not derived from
 * T, an abstract class or a name already taken in Outer gives null and an error log. The default name is
 * "<Class>_<N>", unique in the outer.
 */
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);

/** Logs that Class is not a T and returns null. */
void LogNewObjectClassMismatch(const UClass* Requested, const UClass* Expected);
template <typename T>
T* ReportNewObjectClassMismatch(UClass* Requested)
{
    LogNewObjectClassMismatch(Requested, T::StaticClass());
    return nullptr;
}

template <typename T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = nullptr, FName Name = NAME_None,
             EObjectFlags Flags = RF_NoFlags)
{
    UClass* const Requested = Class ? Class : T::StaticClass();
    if (!Requested->IsChildOf(T::StaticClass()))
    {
        return ReportNewObjectClassMismatch<T>(Requested);
    }
    return static_cast<T*>(StaticConstructObject(Requested, Outer, Name, Flags));
}
template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
    return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}

/** "<Class>_<N>" not yet used in Outer. */
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class);

template <typename T>
T* UObject::CreateDefaultSubobject(FName SubobjectName, bool bTransient)
{
    FObjectInitializer* Current = FObjectInitializer::GetCurrent();
    checkf(Current && Current->GetObj() == this, "CreateDefaultSubobject called outside of a constructor");
    return Current->CreateDefaultSubobject<T>(SubobjectName, bTransient);
}

template <typename T>
T* UObject::CreateOptionalDefaultSubobject(FName SubobjectName)
{
    FObjectInitializer* Current = FObjectInitializer::GetCurrent();
    checkf(Current && Current->GetObj() == this,
           "CreateOptionalDefaultSubobject called outside of a constructor");
    return Current->CreateOptionalDefaultSubobject<T>(SubobjectName);
}
