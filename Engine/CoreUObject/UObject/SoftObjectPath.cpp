// Soft object paths.
#include "CoreUObject/UObject/SoftObjectPath.h"

void FSoftObjectPath::SetPath(const FString& Path)
{
    FString Clean = Path.TrimStartAndEnd();
    // The typed form: Class'/Game/Dir/Name.Name'.
    const int32 Quote = Clean.Find("'", ESearchCase::CaseSensitive);
    if (Quote != INDEX_NONE && Clean.EndsWith("'") && Clean.Len() > Quote + 1)
    {
        Clean = Clean.Mid(Quote + 1, Clean.Len() - Quote - 2);
    }
    AssetPath = Clean.Equals("None") ? FString() : Clean;
}

UObject* FSoftObjectPath::ResolveObject() const
{
    if (AssetPath.IsEmpty())
    {
        return nullptr;
    }
    // "/Game/Dir/Name" names the asset Name of the package /Game/Dir/Name, not the package.
    int32 Slash = INDEX_NONE;
    if (AssetPath.FindLastChar('/', Slash) && !AssetPath.Contains(".", ESearchCase::CaseSensitive) &&
        !AssetPath.Contains(":", ESearchCase::CaseSensitive))
    {
        return StaticFindObject(nullptr, nullptr, AssetPath + "." + AssetPath.Mid(Slash + 1));
    }
    return StaticFindObject(nullptr, nullptr, AssetPath);
}
