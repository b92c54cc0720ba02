// Reporting of problems found in animation content (skeletons, meshes, sequences, montages, blend spaces).
#pragma once

#include "CoreUObject/CoreUObject.h"

namespace AnimationContent
{
/**
 * Reports one problem of Asset at Key ("Tracks[2].RotKeys"). Assets loaded from content go to the content
 * loader's error list under their file, so the content checker prints them; assets built in code are logged.
 * The asset stays usable: the caller repairs or skips what is wrong.
 */
void ReportError(const UObject* Asset, const FString& Key, const FString& Reason);

/** "Prefix[Index]". */
FString IndexKey(const char* Prefix, int32 Index);
} // namespace AnimationContent
