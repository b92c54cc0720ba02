// The demo match as the benchmarks start it: kvr-match's set-up on the Arena stage.
#pragma once

#include "Platform/Null/NullPlatform.h"

class AKVRPawn;
class UAnimSequenceBase;

/** Starts the demo with Player1 against Player2 (fighter names, or "Folder/Asset" for a variant such as
 *  "Vesko/VeskoBurst"), CPU against CPU or two humans; false when the match cannot be set up. */
bool StartDemoMatch(FNullPlatformDriver& Driver, const char* Player1 = "Kael", const char* Player2 = "Vesko",
                    bool bHumans = false);

/** The animation of the move node of that name in the fighter's move network, or null. */
UAnimSequenceBase* FindAttack(const AKVRPawn& Fighter, const char* NodeName);
