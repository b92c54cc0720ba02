// Load-time renames.
#include "CoreUObject/UObject/CoreRedirects.h"

#include "Core/Containers/Map.h"
#include "CoreUObject/UObject/Class.h"

namespace
{
// Keeps the load-time renames in one process-wide set of tables and answers lookups against them.
// TableFor picks the map from the flags, for registering and looking up alike. Property renames
// are keyed by owner and old name together, so FindPropertyRedirect can search a type and then its
// parents.
struct FRedirectTables
{
    TMap<FString, FString> Properties; // "Owner.Old" -> "New"
    TMap<FString, FString> Classes;
    TMap<FString, FString> Structs;
    TMap<FString, FString> Enums;
    TMap<FString, FString> Objects;
    TMap<FString, FString> Packages;
    TArray<FString> ListNames;
};

FRedirectTables& Tables()
{
    static FRedirectTables* Instance = new FRedirectTables(); // never destroyed: lives until exit
    return *Instance;
}

// The first matching test decides, so a rename lands in one table; kinds without a test here, such
// as Type_Function, share Objects.
TMap<FString, FString>* TableFor(ECoreRedirectFlags::Type Type)
{
    FRedirectTables& All = Tables();
    if (Type & ECoreRedirectFlags::Type_Property)
    {
        return &All.Properties;
    }
    if (Type & ECoreRedirectFlags::Type_Class)
    {
        return &All.Classes;
    }
    if (Type & ECoreRedirectFlags::Type_Struct)
    {
        return &All.Structs;
    }
    if (Type & ECoreRedirectFlags::Type_Enum)
    {
        return &All.Enums;
    }
    if (Type & ECoreRedirectFlags::Type_Package)
    {
        return &All.Packages;
    }
    return &All.Objects;
}
} // namespace

bool FCoreRedirects::AddRedirectList(const TArray<FCoreRedirect>& Redirects, const FString& SourceString)
{
    // Checks the whole list before the second loop stores anything, so one empty name refuses the
    // list without leaving half of it registered.
    for (const FCoreRedirect& Redirect : Redirects)
    {
        if (Redirect.OldName.IsEmpty() || Redirect.NewName.IsEmpty())
        {
            return false;
        }
    }
    for (const FCoreRedirect& Redirect : Redirects)
    {
        TableFor(Redirect.RedirectFlags)->Add(Redirect.OldName, Redirect.NewName);
    }
    Tables().ListNames.Add(SourceString);
    return true;
}

FString FCoreRedirects::GetRedirectedName(ECoreRedirectFlags::Type Type, const FString& OldName)
{
    // A single lookup that follows no chains: with A to B and B to C registered, A gives B.
    const FString* New = TableFor(Type)->Find(OldName);
    return New ? *New : OldName;
}

FName FCoreRedirects::FindPropertyRedirect(const UStruct* Owner, FName OldName)
{
    const TMap<FString, FString>& Properties = Tables().Properties;
    if (Properties.Num() == 0)
    {
        return NAME_None;
    }
    // Owner is tried first, so its own rename wins over a parent's.
    for (const UStruct* Struct = Owner; Struct; Struct = Struct->GetSuperStruct())
    {
        if (const FString* New = Properties.Find(Struct->GetName() + "." + OldName.ToString()))
        {
            return FName(*New);
        }
    }
    return NAME_None;
}

TArray<FString> FCoreRedirects::GetRedirectListNames()
{
    return Tables().ListNames;
}

void FCoreRedirects::ResetForTests()
{
    Tables() = FRedirectTables();
}
