// The reflection registry: builds every registered class, structure and enumeration on first use.
#include "CoreUObject/UObject/Reflection.h"

#include "Core/Logging/LogMacros.h"
#include "CoreUObject/UObject/ObjectHash.h"

// Collects registrars as they are constructed and later turns them into type objects that can be
// looked up by name. EnsureBuilt does the work in passes: it creates an empty shell for each
// registrar, names and files the shells, links parents, and then fills in contents. The split lets
// types refer to each other whatever their order of registration. The short-name lookups only read
// the finished tables, so EnsureBuilt must have run before they can find a registered type.
FTypeRegistrar::FTypeRegistrar(const char* InPackage, const char* InPrefixedName)
    : PackageName(InPackage), PrefixedName(InPrefixedName)
{
    FReflectionRegistry::Get().AddRegistrar(this);
}

// The function-local static is created on the first call, so registrars that are global objects in
// different source files can register in whatever order they are initialised.
FReflectionRegistry& FReflectionRegistry::Get()
{
    static FReflectionRegistry* Registry = new FReflectionRegistry(); // never destroyed
    return *Registry;
}

UObject* ReflectionDetail::MakeTypeShell(UObject* (*Construct)(), const FTypeRegistrar& Registrar)
{
    (void)Registrar;
    // Nameless and outside any package until every type object exists; EnsureBuilt files them.
    FObjectInitializer Initializer(nullptr, nullptr, NAME_None, RF_Public | RF_MarkAsNative);
    // Initializer is a named local so that it is still alive while the constructor runs.
    return Construct();
}

namespace
{
// Derives the class of a shell from its C++ type. UEnum is the fallback, so a new kind of type
// object needs its own test above it.
UClass* TypeClassOf(UField* Shell)
{
    if (dynamic_cast<UClass*>(Shell))
    {
        return UClass::StaticClass();
    }
    if (dynamic_cast<UScriptStruct*>(Shell))
    {
        return UScriptStruct::StaticClass();
    }
    if (dynamic_cast<UFunction*>(Shell))
    {
        return UFunction::StaticClass();
    }
    return UEnum::StaticClass();
}
} // namespace

void FReflectionRegistry::EnsureBuilt()
{
    // bBuilding covers re-entry: a call made while the build is under way returns at once and may
    // see types that are only partly built.
    if (bBuilt || bBuilding)
    {
        return;
    }
    bBuilding = true;

    TArray<UField*> Shells;
    Shells.Reserve(Registrars.Num());
    for (FTypeRegistrar* Registrar : Registrars)
    {
        // Shells[i] belongs to Registrars[i]; the later passes rely on this pairing.
        Shells.Add(Registrar->CreateShell());
    }

    for (int32 Index = 0; Index < Registrars.Num(); ++Index)
    {
        const FTypeRegistrar& Registrar = *Registrars[Index];
        UField* Shell = Shells[Index];
        UPackage* Package = CreatePackage(Registrar.GetPackageName());
        Package->PackageFlags |= PKG_CompiledIn;
        const FName Name(Registrar.GetRegisteredName());
        // Must run before SetIdentity files the shell. The same name in two different packages is
        // allowed.
        checkf(!FObjectHash::Find(Package, Name), "Type %s is registered twice in %s",
               Registrar.GetPrefixedName(), Registrar.GetPackageName());
        Shell->SetIdentity(TypeClassOf(Shell), Package, Name, RF_Public | RF_MarkAsNative);
        if (UStruct* Struct = dynamic_cast<UStruct*>(Shell))
        {
            Struct->SetPrefixedName(Registrar.GetPrefixedName());
        }
    }

    for (int32 Index = 0; Index < Registrars.Num(); ++Index)
    {
        if (UStruct* Struct = dynamic_cast<UStruct*>(Shells[Index]))
        {
            // A separate pass, since a parent may be registered after its child; by now each shell
            // exists and has its name.
            Struct->SetSuperStruct(Registrars[Index]->FindSuper());
        }
    }

    for (int32 Index = 0; Index < Registrars.Num(); ++Index)
    {
        // Runs once all types are named and linked, so contents may refer to types that come later
        // in the list.
        Registrars[Index]->Fill();
        UField* Shell = Shells[Index];
        Types.Add(Shell);
        if (UClass* Class = dynamic_cast<UClass*>(Shell))
        {
            NativeClasses.Add(Class);
            RegisterClassName(Class);
        }
        else if (UScriptStruct* Struct = dynamic_cast<UScriptStruct*>(Shell))
        {
            // The first structure with a short name keeps it; a later one from another package is
            // still listed in Types. Enumerations below follow the same rule.
            if (!StructsByName.Contains(Struct->GetFName()))
            {
                StructsByName.Add(Struct->GetFName(), Struct);
            }
        }
        else if (UEnum* Enum = dynamic_cast<UEnum*>(Shell))
        {
            if (!EnumsByName.Contains(Enum->GetFName()))
            {
                EnumsByName.Add(Enum->GetFName(), Enum);
            }
        }
    }

    bBuilding = false;
    bBuilt = true;
}

// Claims the short name if it is free, if its holder has been destroyed, or if bReplace is set and
// the holder is not native. A live native class therefore keeps its name even against bReplace.
void FReflectionRegistry::RegisterClassName(UClass* Class, bool bReplace)
{
    const TWeakObjectPtr<UClass>* Existing = ClassesByName.Find(Class->GetFName());
    if (!Existing || !Existing->IsValid() || (bReplace && !(*Existing)->IsNative()))
    {
        ClassesByName.Add(Class->GetFName(), Class);
    }
}

UClass* FReflectionRegistry::FindClassByShortName(FName Name) const
{
    const TWeakObjectPtr<UClass>* Found = ClassesByName.Find(Name);
    // The table holds weak pointers, so a class that has since been destroyed gives null, just
    // like an unknown name.
    return Found ? Found->Get() : nullptr;
}

UScriptStruct* FReflectionRegistry::FindStructByShortName(FName Name) const
{
    UScriptStruct* const* Found = StructsByName.Find(Name);
    return Found ? *Found : nullptr;
}

UEnum* FReflectionRegistry::FindEnumByShortName(FName Name) const
{
    UEnum* const* Found = EnumsByName.Find(Name);
    return Found ? *Found : nullptr;
}

FEnumRegistrar::FEnumRegistrar(const char* InPackage, const char* InPrefixedName,
                               std::initializer_list<TPair<const char*, int64>> InEntries)
    : FTypeRegistrar(InPackage, InPrefixedName)
{
    // The list's backing array lasts only for the constructor call, so the entries are copied. The
    // name strings are kept as pointers and must live until Fill.
    for (const TPair<const char*, int64>& Entry : InEntries)
    {
        Entries.Add(Entry);
    }
}

UField* FEnumRegistrar::CreateShell()
{
    // The shell is remembered because Fill, called later, writes the entries into it.
    Enum =
        static_cast<UEnum*>(ReflectionDetail::MakeTypeShell([]() -> UObject* { return new UEnum(); }, *this));
    return Enum;
}

void FEnumRegistrar::Fill()
{
    TArray<TPair<FName, int64>> Named;
    for (const TPair<const char*, int64>& Entry : Entries)
    {
        // Entry names are qualified: prefixed name EColor with key Red gives EColor::Red. The
        // number is stored as registered.
        Named.Add(
            TPair<FName, int64>{FName(FString::Printf("%s::%s", PrefixedName, Entry.Key)), Entry.Value});
    }
    Enum->SetEntries(FString(PrefixedName), std::move(Named));
}

const char* FReflectionRegistry::GetTypeKindName(const UField& Type)
{
    if (dynamic_cast<const UClass*>(&Type))
    {
        return "class";
    }
    if (dynamic_cast<const UScriptStruct*>(&Type))
    {
        return "struct";
    }
    if (dynamic_cast<const UFunction*>(&Type))
    {
        // A function registered as a type of its own is a delegate signature.
        return "delegate";
    }
    return "enum";
}

FString FReflectionRegistry::GetDeclaredTypeName(const UField& Type)
{
    const auto* Struct = dynamic_cast<const UStruct*>(&Type);
    // Only structs carry a prefixed name, set during the build; an enumeration's object name is
    // returned as it is.
    return Struct ? Struct->GetPrefixedName() : Type.GetName();
}
