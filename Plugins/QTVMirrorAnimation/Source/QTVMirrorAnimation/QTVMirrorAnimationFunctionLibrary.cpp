// The mirror animation function library.
#include "QTVMirrorAnimation/QTVMirrorAnimationFunctionLibrary.h"

#include "CoreUObject/Interfaces/IPluginManager.h"

// Exposes six static functions to Blueprint, of which only GetVersion looks anything up; the rest
// ignore their arguments and return at once. They share no state and do not call each other, so
// they may be called in any order.
IMPLEMENT_CLASS(UQTVMirrorAnimationFunctionLibrary, "/Script/QTVMirrorAnimation")
{
    REFLECT_FUNCTION(GetPathNameForLoadedAsset, FUNC_BlueprintCallable | FUNC_Final, "LoadedAsset");
    REFLECT_FUNCTION(GetUserPreference, FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Final, "Key",
                     "Successful");
    REFLECT_FUNCTION(GetVersion, FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Final);
    REFLECT_FUNCTION(SaveLoadedAsset, FUNC_BlueprintCallable | FUNC_Final, "AssetToSave");
    REFLECT_FUNCTION(SetUserPreference, FUNC_BlueprintCallable | FUNC_Final, "Key", "NewValue");
    REFLECT_FUNCTION(SyncBrowserToObjects, FUNC_BlueprintCallable | FUNC_Final, "AssetPaths");
}

FString UQTVMirrorAnimationFunctionLibrary::GetPathNameForLoadedAsset(UObject* LoadedAsset)
{
    (void)LoadedAsset;
    // This is the literal text "None", so a caller that only tests for an empty string will take
    // it for a path.
    return "None";
}

FString UQTVMirrorAnimationFunctionLibrary::GetUserPreference(FString Key, bool& Successful)
{
    (void)Key;
    // Written on every call, so the caller's variable never keeps an old value.
    Successful = false;
    return FString();
}

FName UQTVMirrorAnimationFunctionLibrary::GetVersion()
{
    // The lookup is by plug-in name and is repeated on each call; the result may be null, which
    // the next line turns into NAME_None.
    const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin("QTVMirrorAnimation");
    return Plugin ? FName(Plugin->GetDescriptor().VersionName) : NAME_None;
}

bool UQTVMirrorAnimationFunctionLibrary::SaveLoadedAsset(UObject* AssetToSave)
{
    (void)AssetToSave;
    return false;
}

bool UQTVMirrorAnimationFunctionLibrary::SetUserPreference(FString Key, FString NewValue)
{
    (void)Key;
    (void)NewValue;
    return false;
}

void UQTVMirrorAnimationFunctionLibrary::SyncBrowserToObjects(const TArray<FString>& AssetPaths)
{
    (void)AssetPaths;
}
