// Object creation.
#include "CoreUObject/UObject/ObjectInitializer.h"

#include "Core/Logging/LogMacros.h"
#include "CoreUObject/UObject/ObjectHash.h"

#include <cstdio>
#include <unordered_map>

// Builds objects and keeps track of which one is under construction. StaticConstructObject checks
// the class, settles outer and name, then runs the class constructor while an FObjectInitializer
// on the stack is current. Default subobjects requested by that constructor go through
// CreateSubobject back into StaticConstructObject, so initializers nest as deep as the subobjects
// do. The current pointer is one plain static shared by all construction, so objects must be built
// on one thread at a time.
DEFINE_LOG_CATEGORY_STATIC(LogUObject, Log, All)

namespace
{
FObjectInitializer*& CurrentInitializer()
{
    static FObjectInitializer* Current = nullptr;
    return Current;
}
} // namespace

// Previous is read before the body replaces the current pointer, which links nested initializers
// into a stack. They must be destroyed in reverse order, as scoped locals are, or the wrong one
// becomes current again.
FObjectInitializer::FObjectInitializer(UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags)
    : Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags), Previous(CurrentInitializer())
{
    CurrentInitializer() = this;
}

FObjectInitializer::~FObjectInitializer()
{
    CurrentInitializer() = Previous;
}

FObjectInitializer* FObjectInitializer::GetCurrent()
{
    return CurrentInitializer();
}

FObjectInitializer& FObjectInitializer::Get()
{
    FObjectInitializer* Current = CurrentInitializer();
    checkf(Current, "No object is under construction");
    return *Current;
}

// Requests are read when the subobject is made, so one recorded after that has no effect. They can
// be added through a const reference because the lists are mutable.
const FObjectInitializer& FObjectInitializer::DoNotCreateDefaultSubobject(FName SubobjectName) const
{
    SuppressedSubobjects.AddUnique(SubobjectName);
    return *this;
}

const FObjectInitializer& FObjectInitializer::SetDefaultSubobjectClass(FName SubobjectName,
                                                                       UClass* SubobjectClass) const
{
    SubobjectClasses.Add(SubobjectName, SubobjectClass);
    return *this;
}

UObject* FObjectInitializer::CreateSubobject(UClass* DeclaredClass, FName SubobjectName, bool bTransient,
                                             bool bOptional) const
{
    checkf(Object, "Default subobjects are made inside the constructor of their owner");
    // Suppression applies to optional subobjects only; a required one is made even if its name is
    // on the list.
    if (bOptional && SuppressedSubobjects.Contains(SubobjectName))
    {
        return nullptr;
    }
    UClass* SubobjectClass = DeclaredClass;
    if (UClass* const* Override = SubobjectClasses.Find(SubobjectName))
    {
        // An override that is null or not derived from the declared class is logged, and the
        // declared class is used instead, so the caller's static_cast to the declared type stays
        // valid.
        if (*Override && (*Override)->IsChildOf(DeclaredClass))
        {
            SubobjectClass = *Override;
        }
        else
        {
            UE_LOG(LogUObject, Error, "Default subobject %s of %s: class %s is not a %s",
                   *SubobjectName.ToString(), *Object->GetName(),
                   *Override ? *(*Override)->GetName() : "None", *DeclaredClass->GetName());
        }
    }
    // Only the template flags pass from owner to subobject; its other flags are not inherited.
    EObjectFlags SubobjectFlags =
        RF_DefaultSubObject | (Flags & (RF_ClassDefaultObject | RF_ArchetypeObject));
    if (SubobjectFlags & RF_ClassDefaultObject)
    {
        // The default object's subobjects are archetypes, not default objects of their own class.
        SubobjectFlags = (SubobjectFlags & ~RF_ClassDefaultObject) | RF_ArchetypeObject;
    }
    if (bTransient)
    {
        SubobjectFlags |= RF_Transient;
    }
    return StaticConstructObject(SubobjectClass, Object, SubobjectName, SubobjectFlags);
}

void LogNewObjectClassMismatch(const UClass* Requested, const UClass* Expected)
{
    UE_LOG(LogUObject, Error, "NewObject: class %s is not a %s", Requested ? *Requested->GetName() : "None",
           Expected ? *Expected->GetName() : "None");
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class)
{
    // One counter per class name, shared by all outers: if the first Foo becomes Foo_0 in one
    // outer, the next gets Foo_1 even in another. Names already taken are skipped by the loop.
    static std::unordered_map<uint32, int32> NextSuffix;
    // The class's own name rather than a copy of its text: objects are named often within a frame.
    const FName Base = Class ? Class->GetFName() : FName("Object");
    int32& Suffix = NextSuffix[Base.GetComparisonIndex()];
    while (true)
    {
        char Text[256];
        const int Length = std::snprintf(Text, sizeof(Text), "%s_%d", Base.GetPlainNameChars(), Suffix);
        // A length of 256 or more means the text was cut to fit the buffer, so the name is
        // formatted again as an FString.
        const FName Candidate = Length >= 0 && static_cast<SIZE_T>(Length) < sizeof(Text)
                                    ? FName(std::string_view(Text, static_cast<SIZE_T>(Length)))
                                    : FName(FString::Printf("%s_%d", Base.GetPlainNameChars(), Suffix));
        ++Suffix;
        if (!FObjectHash::Find(Outer, Candidate))
        {
            return Candidate;
        }
    }
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    if (!Class || !Class->GetClassConstructor())
    {
        UE_LOG(LogUObject, Error, "NewObject: no class given");
        return nullptr;
    }
    // Templates may be of an abstract class; ordinary instances may not.
    const bool bTemplate = (Flags & (RF_ClassDefaultObject | RF_ArchetypeObject)) != RF_NoFlags;
    if (Class->HasAnyClassFlags(CLASS_Abstract) && !bTemplate)
    {
        UE_LOG(LogUObject, Error, "NewObject: class %s is abstract", *Class->GetName());
        return nullptr;
    }
    // The outer must be settled before the name, since uniqueness is checked within that outer.
    if (!Outer)
    {
        Outer = GetTransientPackage();
    }
    if (Name.IsNone())
    {
        Name = MakeUniqueObjectName(Outer, Class);
    }
    else if (FObjectHash::Find(Outer, Name))
    {
        UE_LOG(LogUObject, Error, "NewObject: %s already holds an object named %s", *Outer->GetPathName(),
               *Name.ToString());
        return nullptr;
    }

    // The inner scope ends the initializer before content defaults and PostInitProperties run, so
    // neither can create default subobjects on this object.
    UObject* Object = nullptr;
    {
        FObjectInitializer Initializer(Class, Outer, Name, Flags);
        Object = Class->GetClassConstructor()(Initializer);
    }
    // An object made inside a destroyed outer is returned non-null but already pending kill, so
    // callers need IsValid rather than a null test.
    if (Outer->IsPendingKill())
    {
        Object->MarkPendingKill();
    }
    Class->ApplyContentDefaults(Object);
    Object->PostInitProperties();
    return Object;
}
