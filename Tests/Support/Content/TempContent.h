// Content roots for tests: a scratch one for tests that write their own files, and the project's own.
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

/** The load errors, one a line, for a failure message. */
FString DescribeLoadErrors(const TArray<FLoadError>& Errors);
/** The content loader's errors so far, one a line. */
FString DescribeLoadErrors();

/** The demo content's forms whose animations live under Fighters/Common/Animations/<form>: the two fighters
 *  and their transformed forms. */
extern const char* const DemoForms[4];
/** A demo form's move network: /Game/Fighters/Kael/MoveNetwork, or beside its fighter for a transformed form
 *  (/Game/Fighters/Kael/KaelTransformedMoveNetwork). */
std::string DemoMoveNetworkPath(const std::string& Form);

/** Points the content loader at the project's Content directory, and back at the previous root at the end. */
class FProjectContentRoot
{
public:
    FProjectContentRoot();
    ~FProjectContentRoot();
    FProjectContentRoot(const FProjectContentRoot&) = delete;
    FProjectContentRoot& operator=(const FProjectContentRoot&) = delete;

private:
    FString PreviousRoot;
};
