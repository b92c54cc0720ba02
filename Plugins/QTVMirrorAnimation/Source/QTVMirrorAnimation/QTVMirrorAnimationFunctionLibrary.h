// Functions for content about the mirror animation plug-in. Only GetVersion answers anything: the others are
// editor services that a running game does not offer.
#pragma once

#include "Engine/Kismet/BlueprintFunctionLibrary.h"

class UQTVMirrorAnimationFunctionLibrary : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UQTVMirrorAnimationFunctionLibrary, UBlueprintFunctionLibrary)

    /** Always "None". */
    static FString GetPathNameForLoadedAsset(UObject* LoadedAsset);
    /** Always fails: Successful false, an empty string. */
    static FString GetUserPreference(FString Key, bool& Successful);
    /** The version name in the plug-in's descriptor; none when the plug-in is not found. */
    static FName GetVersion();
    /** Saves nothing; false. */
    static bool SaveLoadedAsset(UObject* AssetToSave);
    /** Stores nothing; false. */
    static bool SetUserPreference(FString Key, FString NewValue);
    /** Does nothing. */
    static void SyncBrowserToObjects(const TArray<FString>& AssetPaths);
};
