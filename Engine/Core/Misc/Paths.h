// Where the project lives: its root, content and plug-in directories.
#pragma once

#include "Core/Containers/UnrealString.h"

struct FPaths
{
    /** The project root (holding Content/ and Plugins/); defaults to the source tree this was built from. */
    static const FString& ProjectDir();
    static void SetProjectDir(const FString& Dir);
    static FString ProjectContentDir() { return Combine(ProjectDir(), "Content"); }
    static FString ProjectPluginsDir() { return Combine(ProjectDir(), "Plugins"); }
    /** Joins two path pieces with one slash. */
    static FString Combine(const FString& A, const FString& B);
};
