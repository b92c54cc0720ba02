// Reporting of animation content problems through the content loader, or the log for assets built in code.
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
        FContentLoader::Get().ReportAssetError(Asset, Key, Reason);
        return;
    }
    UE_LOG(LogAnimation, Warning, "%s: %s: %s", Asset ? *Asset->GetPathName() : "None", *Key, *Reason);
}

FString IndexKey(const char* Prefix, int32 Index)
{
    return FString::Printf("%s[%d]", Prefix, Index);
}
} // namespace AnimationContent
