// UObject: identity, paths, outers, lifetime and function calls.
#include "CoreUObject/UObject/Object.h"

#include "CoreUObject/UObject/Class.h"
#include "CoreUObject/UObject/ObjectArray.h"
#include "CoreUObject/UObject/ObjectHash.h"
#include "CoreUObject/UObject/ObjectInitializer.h"

// Gives objects their identity, links them to their outers, retires them and routes their function
// calls. Construction takes class, outer, name and flags from the current initializer, and
// SetIdentity keeps the name hash and the outer's InnerObjects in step with them. MarkPendingKill
// frees the name and queues the object, while the link to its outer stays until the destructor.
// ProcessEvent lets bodies registered on classes run in place of a function's native one.
UObject::UObject()
{
    FObjectInitializer* Initializer = FObjectInitializer::GetCurrent();
    // An initializer serves one object: its Object must still be null here, and the next line
    // claims it.
    checkf(Initializer && !Initializer->Object,
           "Objects are made with NewObject, never constructed directly");
    Initializer->Object = this;
    InternalIndexPrivate = FUObjectArray::Get().Allocate(this);
    UniqueIdPrivate = FUObjectArray::Get().NextUniqueId();
    SetIdentity(Initializer->GetClass(), Initializer->GetOuter(), Initializer->GetName(),
                Initializer->GetFlags());
}

UObject::~UObject()
{
    // Remove must accept an object that is no longer hashed, since MarkPendingKill has already
    // taken out the ones it retired.
    FObjectHash::Remove(this);
    if (OuterPrivate)
    {
        OuterPrivate->InnerObjects.RemoveSingle(this);
    }
    // Without this, an inner that outlives its outer would follow a dangling OuterPrivate in its
    // own destructor.
    for (UObject* Inner : InnerObjects)
    {
        // Only reached when an outer is freed before its inners, which the purge order prevents.
        Inner->OuterPrivate = nullptr;
    }
    FUObjectArray::Get().Free(InternalIndexPrivate);
}

void UObject::SetIdentity(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    // The old entry has to go while NamePrivate and OuterPrivate still hold the values it was
    // filed under.
    if (NamePrivate != NAME_None || OuterPrivate)
    {
        FObjectHash::Remove(this);
    }
    if (OuterPrivate && OuterPrivate != Outer)
    {
        OuterPrivate->InnerObjects.RemoveSingle(this);
    }
    // Read before OuterPrivate is overwritten; it keeps an object whose outer stays the same from
    // being added to InnerObjects twice.
    const bool bNewOuter = OuterPrivate != Outer;
    ClassPrivate = Class;
    OuterPrivate = Outer;
    NamePrivate = Name;
    FlagsPrivate = Flags;
    if (Outer && bNewOuter)
    {
        Outer->InnerObjects.Add(this);
    }
    if (!Name.IsNone())
    {
        FObjectHash::Add(this);
    }
}

bool UObject::Rename(FName NewName)
{
    // Tested before the lookup below, which would find this very object and report its own name as
    // taken.
    if (NewName == NamePrivate)
    {
        return true;
    }
    if (NewName.IsNone() || FObjectHash::Find(OuterPrivate, NewName))
    {
        return false;
    }
    FObjectHash::Remove(this);
    NamePrivate = NewName;
    // A pending-kill object changes its name but stays out of the hash, so it cannot block or hide
    // a live object of that name.
    if (!IsPendingKill())
    {
        FObjectHash::Add(this);
    }
    return true;
}

// An object without an outer returns itself. The cast is unchecked, so callers rely on the outer
// chain ending in a package.
UPackage* UObject::GetOutermost() const
{
    const UObject* Top = this;
    while (Top->OuterPrivate)
    {
        Top = Top->OuterPrivate;
    }
    return static_cast<UPackage*>(const_cast<UObject*>(Top));
}

void UObject::AppendPathName(FString& Out, const UObject* StopOuter) const
{
    if (OuterPrivate && OuterPrivate != StopOuter)
    {
        // The outer writes its part first, so names come out from the outside in. StopOuter itself
        // is left out: with the package as StopOuter, Inner gives "Asset:Inner".
        OuterPrivate->AppendPathName(Out, StopOuter);
        // Objects directly in a package use '.', deeper ones ':' after the first level, then '.'.
        const UObject* OuterOuter = OuterPrivate->OuterPrivate;
        // For "/Game/Dir/Asset.Asset:Inner.Deep": Asset's outer is the package, which has no
        // outer, giving '.'; Inner's outer sits directly in the package, giving ':'; Deep's outer
        // lies one level further down, giving '.' again.
        const bool bOuterIsTopLevelObject = OuterOuter && !OuterOuter->OuterPrivate;
        Out += bOuterIsTopLevelObject ? ":" : ".";
    }
    Out += NamePrivate.ToString();
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
    FString Path;
    AppendPathName(Path, StopOuter);
    return Path;
}

FString UObject::GetFullName() const
{
    return (ClassPrivate ? ClassPrivate->GetName() : FString("None")) + " " + GetPathName();
}

UObject* UObject::GetTypedOuter(const UClass* Class) const
{
    // Starts at the outer, so an object never counts as its own typed outer.
    for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
    {
        if (Outer->IsA(Class))
        {
            return Outer;
        }
    }
    return nullptr;
}

bool UObject::IsA(const UClass* Class) const
{
    return ClassPrivate && Class && ClassPrivate->IsChildOf(Class);
}

UWorld* UObject::GetWorld() const
{
    return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

void UObject::MarkPendingKill()
{
    if (IsPendingKill())
    {
        return;
    }
    // A class sets its own flag before its BeginDestroy runs, so a default object marked from
    // there passes this check.
    checkf(!HasAnyFlags(RF_ClassDefaultObject) || (ClassPrivate && ClassPrivate->IsPendingKill()),
           "A class default object goes only with its class");
    // Set before BeginDestroy and the walk over the inners, so a call that comes back to this
    // object returns at once.
    SetFlags(RF_PendingKill);
    // The name is free at once, so that a replacement can take it before the end of the frame.
    FObjectHash::Remove(this);
    FUObjectArray::Get().AddPendingKill(this);
    BeginDestroy();
    // Index walk: BeginDestroy bodies may create or destroy inner objects.
    for (int32 Index = 0; Index < InnerObjects.Num(); ++Index)
    {
        InnerObjects[Index]->MarkPendingKill();
    }
}

UFunction* UObject::FindFunction(FName Name) const
{
    return ClassPrivate ? ClassPrivate->FindFunctionByName(Name) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName Name) const
{
    UFunction* Function = FindFunction(Name);
    checkf(Function, "Failed to find function %s in %s", *Name.ToString(), *GetFullName());
    return Function;
}

namespace
{
/** Runs the nearest registered body at or above Start (up to the declaring class), else the native one. */
void ProcessEventFrom(UObject* Object, const UClass* Start, UFunction* Function, void* Parms)
{
    const UClass* Declaring = Function->GetOwnerClass();
    for (const UClass* Class = Start; Class; Class = Class->GetSuperClass())
    {
        if (const FEventBody* Body = Class->FindEventBody(Function->GetFName()))
        {
            // Where CallParent resumes. With a function declared in A, B under A, C under B, and
            // bodies on C and A: C's CallParent starts at B, finds nothing there and runs A's
            // body, whose CallParent gets null and runs the native one. A body that never calls
            // CallParent keeps the rest from running.
            const UClass* Above = Class == Declaring ? nullptr : Class->GetSuperClass();
            (*Body)(Object, Parms,
                    [Object, Above, Function, Parms]()
                    {
                        if (Above)
                        {
                            ProcessEventFrom(Object, Above, Function, Parms);
                        }
                        else
                        {
                            Function->Invoke(Object, Parms);
                        }
                    });
            return;
        }
        // Classes above the declaring one are not searched, as a body of the same name there is
        // not for this function.
        if (Class == Declaring)
        {
            break;
        }
    }
    Function->Invoke(Object, Parms);
}
} // namespace

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    check(Function);
    // The call is dropped silently and Parms stays as the caller filled it, so a return value in
    // the block is not written. Static functions still run.
    if (IsPendingKill() && !Function->HasAnyFunctionFlags(FUNC_Static))
    {
        return;
    }
    ProcessEventFrom(this, ClassPrivate, Function, Parms);
}

UObject* UObject::GetDefaultSubobjectByName(FName SubobjectName) const
{
    // Finds direct inners only, and gives null once the subobject is pending kill, since its name
    // has left the hash.
    UObject* Found = FObjectHash::Find(this, SubobjectName);
    return (Found && Found->HasAnyFlags(RF_DefaultSubObject)) ? Found : nullptr;
}
