// UObject: the base of every reflected object, with its name, outer, class, flags and lifetime.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/NameTypes.h"
#include "Core/Containers/UnrealString.h"
#include "Core/CoreTypes.h"
#include "CoreUObject/UObject/ObjectMacros.h"

class UClass;
class UFunction;
class UPackage;
class UWorld;
class FObjectInitializer;
template <typename T>
class TClassBuilder;

/**
 * Declares the reflection members of a class derived from UObject. Put it first in the class body; the
 * matching IMPLEMENT_CLASS in the class's source file registers it.
 */
#define UCLASS_BODY(TClass, TSuperClass)                                                                     \
public:                                                                                                      \
    using ThisClass = TClass;                                                                                \
    using Super = TSuperClass;                                                                               \
    static UClass* StaticClass();                                                                            \
    static void StaticRegisterReflection(TClassBuilder<TClass>& Builder);                                    \
                                                                                                             \
public:

class UObject
{
public:
    using ThisClass = UObject;
    static UClass* StaticClass();
    static void StaticRegisterReflection(TClassBuilder<UObject>& Builder);

    /** Objects are made only through NewObject, CreateDefaultSubobject or the class registry. */
    UObject();
    virtual ~UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    UClass* GetClass() const { return ClassPrivate; }
    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    /** "/Script/Pkg.Name", "/Game/Dir/Asset.Asset:Inner.Deeper"; StopOuter ends the walk early. */
    FString GetPathName(const UObject* StopOuter = nullptr) const;
    /** Class name, a space, and the path name. */
    FString GetFullName() const;
    UObject* GetOuter() const { return OuterPrivate; }
    /** The package at the top of the outer chain. */
    UPackage* GetOutermost() const;
    UPackage* GetPackage() const { return GetOutermost(); }
    /** The nearest outer that is of Class (or a subclass). */
    UObject* GetTypedOuter(const UClass* Class) const;
    template <typename T>
    T* GetTypedOuter() const
    {
        return static_cast<T*>(GetTypedOuter(T::StaticClass()));
    }
    bool IsA(const UClass* Class) const;
    template <typename T>
    bool IsA() const
    {
        return IsA(T::StaticClass());
    }
    /** The world this object lives in, found through its outers; null when none. */
    virtual UWorld* GetWorld() const;

    EObjectFlags GetFlags() const { return FlagsPrivate; }
    bool HasAnyFlags(EObjectFlags Flags) const { return (FlagsPrivate & Flags) != RF_NoFlags; }
    bool HasAllFlags(EObjectFlags Flags) const { return (FlagsPrivate & Flags) == Flags; }
    void SetFlags(EObjectFlags Flags) { FlagsPrivate |= Flags; }
    void ClearFlags(EObjectFlags Flags) { FlagsPrivate &= ~Flags; }
    /** True for class default objects and archetypes. */
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

    bool IsPendingKill() const { return HasAnyFlags(RF_PendingKill); }
    /**
     * Destroys the object and every object inside it: from now on it reads as invalid and weak references to
     * it read null; its memory is freed at the end of the frame.
     */
    void MarkPendingKill();
    /** The creation index: unique, increasing, never reused. */
    uint32 GetUniqueID() const { return UniqueIdPrivate; }
    int32 GetInternalIndex() const { return InternalIndexPrivate; }
    /** The objects whose outer this is, in creation order. */
    const TArray<UObject*>& GetInnerObjects() const { return InnerObjects; }

    /** Gives the object a new name in its outer; false, and nothing changed, when the name is taken there. */
    bool Rename(FName NewName);

    /** Called after construction and content defaults. */
    virtual void PostInitProperties() {}
    /** Called after an asset's properties were loaded. */
    virtual void PostLoad() {}
    /** Called once when the object becomes pending kill. */
    virtual void BeginDestroy() {}

    UFunction* FindFunction(FName Name) const;
    /** As FindFunction; an unknown name is a fatal error. */
    UFunction* FindFunctionChecked(FName Name) const;
    /** Runs a function with its parameter block: the most-derived registered body, else the native one. */
    virtual void ProcessEvent(UFunction* Function, void* Parms);

    /** Creates a default subobject of the object under construction (only inside its constructor). */
    template <typename T>
    T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false);
    /** As CreateDefaultSubobject, but a subclass may have asked for it not to be made: then null. */
    template <typename T>
    T* CreateOptionalDefaultSubobject(FName SubobjectName);
    /** The default subobject of this name, or null. */
    UObject* GetDefaultSubobjectByName(FName SubobjectName) const;

private:
    friend class FObjectInitializer;
    friend class FReflectionRegistry;
    friend class FUObjectArray;

    void SetIdentity(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
    void AppendPathName(FString& Out, const UObject* StopOuter) const;

    UClass* ClassPrivate = nullptr;
    UObject* OuterPrivate = nullptr;
    FName NamePrivate;
    EObjectFlags FlagsPrivate = RF_NoFlags;
    int32 InternalIndexPrivate = INDEX_NONE;
    uint32 UniqueIdPrivate = 0;
    TArray<UObject*> InnerObjects;
};

/** Non-null and not pending kill. */
inline bool IsValid(const UObject* Object)
{
    return Object && !Object->IsPendingKill();
}

template <typename T>
T* Cast(UObject* Object)
{
    return (Object && Object->IsA(T::StaticClass())) ? static_cast<T*>(Object) : nullptr;
}
template <typename T>
const T* Cast(const UObject* Object)
{
    return (Object && Object->IsA(T::StaticClass())) ? static_cast<const T*>(Object) : nullptr;
}
/** As Cast, but only for an object whose class is exactly T's. */
template <typename T>
T* ExactCast(UObject* Object)
{
    return (Object && Object->GetClass() == T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
}
template <typename T>
T* CastChecked(UObject* Object)
{
    T* Result = Cast<T>(Object);
    check(Result != nullptr || Object == nullptr);
    return Result;
}
