// The reflected type objects and object lookup by path.
#include "CoreUObject/UObject/Class.h"

#include "Core/Logging/LogMacros.h"
#include "CoreUObject/UObject/ObjectHash.h"
#include "CoreUObject/UObject/ObjectInitializer.h"
#include "CoreUObject/UObject/Reflection.h"

#include <unordered_map>

// Implements the reflected type objects, creates default objects and packages, and finds objects
// by path. A struct's super pointer links the hierarchy: property, function and native-class
// lookups walk it upwards, while IsChildOfSlow normally answers from an ancestor array rebuilt
// when HierarchySerial changes. Objects are found through FObjectHash by outer and name, with
// packages under a null outer, so a path is resolved from its package inwards, one name at a time.
IMPLEMENT_CLASS(UObject, "/Script/CoreUObject") {}
IMPLEMENT_CLASS(UField, "/Script/CoreUObject") {}
IMPLEMENT_CLASS(UStruct, "/Script/CoreUObject") {}
IMPLEMENT_CLASS(UScriptStruct, "/Script/CoreUObject") {}
IMPLEMENT_CLASS(UFunction, "/Script/CoreUObject") {}
IMPLEMENT_CLASS(UClass, "/Script/CoreUObject") {}
IMPLEMENT_CLASS(UEnum, "/Script/CoreUObject") {}
IMPLEMENT_CLASS(UPackage, "/Script/CoreUObject") {}

UStruct::~UStruct()
{
    // Outdates cached ancestor chains, which may still hold this address.
    ++HierarchySerial;
    for (FProperty* Property : OwnProperties)
    {
        delete Property;
    }
}

void UStruct::SetSuperStruct(UStruct* Super)
{
    SuperStruct = Super;
    ++HierarchySerial;
}

// Caches the ancestors root first, so a struct's index is its depth: for C below B below A, Length
// is 3 and Chain becomes {A, B, C}.
void UStruct::EnsureChain() const
{
    if (ChainSerial == HierarchySerial)
    {
        return;
    }
    ChainSerial = HierarchySerial;
    int32 Length = 0;
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        // A longer hierarchy is not cached: length 0 sends IsChildOfSlow to its walk. ChainSerial
        // is already set, so the length is not counted again until the serial changes.
        if (++Length > MaxChainLength)
        {
            ChainLength = 0;
            return;
        }
    }
    ChainLength = Length;
    int32 Index = Length;
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        Chain[--Index] = Struct;
    }
}

bool UStruct::IsChildOfSlow(const UStruct* Other) const
{
    if (Other)
    {
        EnsureChain();
        Other->EnsureChain();
        if (ChainLength > 0 && Other->ChainLength > 0)
        {
            const int32 OtherDepth = Other->ChainLength - 1;
            // An ancestor must sit at its own depth in this chain. With A, B, C from the root
            // down, C against B checks Chain[1] and succeeds; B against C fails, as depth 2 is not
            // below length 2.
            return OtherDepth < ChainLength && Chain[OtherDepth] == Other;
        }
    }
    // Reached for a null Other, which gives false, or when either hierarchy is too deep to cache.
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        if (Struct == Other)
        {
            return true;
        }
    }
    return false;
}

TArray<FProperty*> UStruct::GetAllProperties() const
{
    TArray<FProperty*> Result = SuperStruct ? SuperStruct->GetAllProperties() : TArray<FProperty*>();
    Result.Append(OwnProperties);
    return Result;
}

FProperty* UStruct::FindPropertyByName(FName Name) const
{
    // Starts at the most derived struct, so its property hides an inherited one of the same name.
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        for (FProperty* Property : Struct->OwnProperties)
        {
            if (Property->GetFName() == Name)
            {
                return Property;
            }
        }
    }
    return nullptr;
}

void UStruct::AddProperty(FProperty* Property)
{
    // The struct owns the property from here on and deletes it in its destructor. DeclarationIndex
    // counts within this struct, so it starts at 0 again in a subclass.
    Property->Owner = this;
    Property->DeclarationIndex = OwnProperties.Num();
    OwnProperties.Add(Property);
}

UClass* UFunction::GetOwnerClass() const
{
    return Cast<UClass>(GetOuter());
}

FProperty* UFunction::GetReturnProperty() const
{
    for (FProperty* Property : GetOwnProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            return Property;
        }
    }
    return nullptr;
}

UClass* UClass::GetNativeClass() const
{
    const UClass* Class = this;
    // A native class returns itself; otherwise the nearest native ancestor is returned, or null if
    // there is none.
    while (Class && !Class->HasAnyClassFlags(CLASS_Native))
    {
        Class = Class->GetSuperClass();
    }
    return const_cast<UClass*>(Class);
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
    if (!ClassDefaultObject && bCreateIfNeeded)
    {
        // Makes the super class's default object exist before this one is constructed.
        if (UClass* Super = GetSuperClass())
        {
            Super->GetDefaultObject();
        }
        const FName Name(FString("Default__") + GetName());
        // The default object shares the class's outer: class Foo gets a sibling named
        // Default__Foo.
        ClassDefaultObject = StaticConstructObject(const_cast<UClass*>(this), GetOuter(), Name,
                                                   RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
    }
    return ClassDefaultObject;
}

TArray<UObject*> UClass::GetDefaultSubobjects() const
{
    TArray<UObject*> Result;
    if (const UObject* Default = GetDefaultObject())
    {
        for (UObject* Inner : Default->GetInnerObjects())
        {
            if (Inner->HasAnyFlags(RF_DefaultSubObject))
            {
                Result.Add(Inner);
            }
        }
    }
    return Result;
}

UFunction* UClass::FindFunctionByName(FName Name) const
{
    for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
    {
        if (UFunction* const* Found = Class->Functions.Find(Name))
        {
            return *Found;
        }
    }
    return nullptr;
}

void UClass::AddFunction(UFunction* Function)
{
    Functions.Add(Function->GetFName(), Function);
}

void UClass::SetEventBody(FName FunctionName, FEventBody Body)
{
    EventBodies.Add(FunctionName, std::move(Body));
}

void UClass::RemoveEventBody(FName FunctionName)
{
    EventBodies.Remove(FunctionName);
}

const FEventBody* UClass::FindEventBody(FName FunctionName) const
{
    // Looks at this class alone, unlike FindFunctionByName. The pointer leads into the map, so do
    // not keep it across SetEventBody or RemoveEventBody.
    return EventBodies.Find(FunctionName);
}

void UClass::ApplyContentDefaults(UObject* Object) const
{
    // Base classes apply first, so a subclass's defaults overwrite theirs where both set the same
    // value.
    if (const UClass* Super = GetSuperClass())
    {
        Super->ApplyContentDefaults(Object);
    }
    for (const TSharedPtr<IClassDefaults>& Defaults : ContentDefaults)
    {
        Defaults->Apply(Object);
    }
}

void UClass::BeginDestroy()
{
    if (ClassDefaultObject)
    {
        ClassDefaultObject->MarkPendingKill();
    }
}

FName UEnum::GetNameByValue(int64 Value) const
{
    // Where two entries share a value, the first one listed is returned.
    for (const TPair<FName, int64>& Entry : Entries)
    {
        if (Entry.Value == Value)
        {
            return Entry.Key;
        }
    }
    return NAME_None;
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
    for (int32 Index = 0; Index < Entries.Num(); ++Index)
    {
        if (Entries[Index].Value == Value)
        {
            return ShortNames[Index].ToString();
        }
    }
    return FString();
}

int64 UEnum::GetValueByName(FName Name) const
{
    for (int32 Index = 0; Index < Entries.Num(); ++Index)
    {
        // Accepts both "EColor::Red" and "Red".
        if (Entries[Index].Key == Name || ShortNames[Index] == Name)
        {
            return Entries[Index].Value;
        }
    }
    // INDEX_NONE is -1, so an enumerator with that value looks the same to the caller as an
    // unknown name.
    return INDEX_NONE;
}

bool UEnum::IsValidEnumValue(int64 Value) const
{
    return Entries.ContainsByPredicate([Value](const TPair<FName, int64>& Entry)
                                       { return Entry.Value == Value; });
}

void UEnum::SetEntries(const FString& InCppType, TArray<TPair<FName, int64>> InEntries)
{
    CppType = InCppType;
    Entries = std::move(InEntries);
    ShortNames.Reset();
    for (const TPair<FName, int64>& Entry : Entries)
    {
        FString Short;
        const FString Full = Entry.Key.ToString();
        // "EColor::Red" is shortened to "Red"; a name without "::" is kept whole. Adding one per
        // entry keeps both arrays in step, which the lookups by index rely on.
        ShortNames.Add(Full.Split("::", nullptr, &Short) ? FName(Short) : Entry.Key);
    }
}

UPackage* GetTransientPackage()
{
    static UPackage* Transient = CreatePackage("/Engine/Transient");
    return Transient;
}

UPackage* FindPackage(FName PackageName)
{
    return Cast<UPackage>(FObjectHash::Find(nullptr, PackageName));
}

UPackage* CreatePackage(const FString& PackageName)
{
    const FName Name(PackageName);
    // Makes creation repeatable: a second call with the same name gives the same package.
    if (UPackage* Existing = FindPackage(Name))
    {
        return Existing;
    }
    // Packages are the only objects without an outer.
    FObjectInitializer Initializer(UPackage::StaticClass(), nullptr, Name, RF_Public);
    UPackage* Package = static_cast<UPackage*>(UPackage::StaticClass()->GetClassConstructor()(Initializer));
    return Package;
}

namespace
{
/** The object path's separators: "/Pkg/Path.Obj:Inner.Deeper". */
bool IsPathSeparator(char C)
{
    return C == '.' || C == ':';
}

/** Calls Visit(Piece) for each object name after the package name of Path, in order, until it says false.
 */
template <typename VisitorType>
void ForEachObjectNameOfPath(std::string_view Path, VisitorType&& Visit)
{
    SIZE_T Start = 0;
    while (Start < Path.size() && !IsPathSeparator(Path[Start]))
    {
        ++Start;
    }
    // Start rests on a separator at each pass. "/Pkg/Path.Obj:Inner" visits "Obj" then "Inner", a
    // trailing separator visits an empty piece, and a bare package name visits nothing.
    while (Start < Path.size())
    {
        SIZE_T End = Start + 1;
        while (End < Path.size() && !IsPathSeparator(Path[End]))
        {
            ++End;
        }
        if (!Visit(Path.substr(Start + 1, End - Start - 1)))
        {
            return;
        }
        Start = End;
    }
}
} // namespace

UObject* StaticFindObject(const UClass* Class, UObject* Outer, const FString& Name)
{
    UObject* Found = nullptr;
    if (Outer)
    {
        // With an outer, Name is one object name and is not split at separators.
        Found = FObjectHash::Find(Outer, FName(Name));
    }
    else
    {
        // Read in place: a path is looked up often, and only its names are made (as the lookup of each).
        const std::string_view Path = Name.View();
        bool bEmptyName = false;
        // A first pass rejects paths such as "/Pkg/Path..Obj" before any name is made or looked
        // up.
        ForEachObjectNameOfPath(Path,
                                [&bEmptyName](std::string_view Piece)
                                {
                                    bEmptyName = Piece.empty();
                                    return !bEmptyName;
                                });
        if (bEmptyName)
        {
            return nullptr;
        }
        SIZE_T PackageEnd = 0;
        while (PackageEnd < Path.size() && !IsPathSeparator(Path[PackageEnd]))
        {
            ++PackageEnd;
        }
        // Without a separator the whole path is the package name, and the package itself is the
        // result.
        Found = FindPackage(FName(Path.substr(0, PackageEnd)));
        ForEachObjectNameOfPath(Path,
                                [&Found](std::string_view Piece)
                                {
                                    if (!Found)
                                    {
                                        return false;
                                    }
                                    Found = FObjectHash::Find(Found, FName(Piece));
                                    return true;
                                });
    }
    // The pending-kill and class tests apply to the final object, not to the outers passed on the
    // way. A null Class accepts any type.
    if (!Found || Found->IsPendingKill() || (Class && !Found->IsA(Class)))
    {
        return nullptr;
    }
    return Found;
}

UClass* FindClassByName(const FString& NameOrPath)
{
    // A leading slash marks a full path; anything else is taken as a short class name and looked
    // up in the registry.
    if (NameOrPath.StartsWith("/"))
    {
        return FindObject<UClass>(nullptr, NameOrPath);
    }
    return FReflectionRegistry::Get().FindClassByShortName(FName(NameOrPath));
}
