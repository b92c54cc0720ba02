// Reporting of problems found in animation content (skeletons, meshes, sequences, montages, blend spaces).
#pragma once

#include "CoreUObject/CoreUObject.h"

namespace AnimationContent
{
/**
 * Reports one problem of Asset at Key ("Tracks[2].RotKeys"). For an asset loaded from content it is a load
 * error of its file: the content checker prints it and the asset fails to load. An asset built in code gets
 * a log line. Either way the caller repairs or skips what is wrong, so sampling never depends on it.
 */
void ReportError(const UObject* Asset, const FString& Key, const FString& Reason);

/** "Prefix[Index]". */
FString IndexKey(const char* Prefix, int32 Index);
} // namespace AnimationContent
