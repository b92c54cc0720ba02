// A scratch content root for tests that write their own content files.
#pragma once

#include "Assets/AssetLoader.h"

#include <string>

/** Makes an empty directory, points the content loader at it, and removes it again. */
class FTempContent
{
public:
    FTempContent();
    ~FTempContent();
    FTempContent(const FTempContent&) = delete;
    FTempContent& operator=(const FTempContent&) = delete;

    /** Writes a file below the root ("Dir/Name.json"), creating directories. */
    void Write(const std::string& RelativePath, const std::string& Text) const;
    const FString& GetRoot() const { return Root; }

private:
    FString Root;
    FString PreviousRoot;
};
