// Reporting of animation content problems through the content loader's error list or the log.
#include "Animation/AnimationContent.h"

#include "Animation/AnimTypes.h"
#include "Assets/AssetLoader.h"

namespace AnimationContent
{
void ReportError(const UObject* Asset, const FString& Key, const FString& Reason)
{
    const UPackage* Package = Asset ? Asset->GetOutermost() : nullptr;
    if (Package && (Package->PackageFlags & PKG_ContentAsset) != 0)
    {
        FContentLoader& Loader = FContentLoader::Get();
        FString File = Loader.AssetPathToFile(Package->GetName());
        if (File.IsEmpty())
        {
            File = Package->GetName();
        }
        Loader.AddError(FLoadError{File, Key, Reason});
        return;
    }
    UE_LOG(LogAnimation, Warning, "%s: %s: %s", Asset ? *Asset->GetPathName() : "None", *Key, *Reason);
}

FString IndexKey(const char* Prefix, int32 Index) { return FString::Printf("%s[%d]", Prefix, Index); }
} // namespace AnimationContent
