// The demo match as the benchmarks start it: kvr-match's set-up on the Arena stage.
#pragma once

#include "Platform/Null/NullPlatform.h"

#include <benchmark/benchmark.h>

class AKVRPawn;
class UAnimSequenceBase;

/** Starts the modules and the demo with Player1 against Player2 (fighter names, or "Folder/Asset" for a
 *  variant such as "Vesko/VeskoBurst"), CPU against CPU or two humans. When the match cannot be set up, the
 *  benchmark is skipped with the reason, the driver is shut down, and the result is false. */
bool StartDemoMatch(benchmark::State& State, FNullPlatformDriver& Driver, const char* Player1 = "Kael",
                    const char* Player2 = "Vesko", bool bHumans = false);

/** The animation of the move node of that name in the fighter's move network, or null. */
UAnimSequenceBase* FindAttack(const AKVRPawn& Fighter, const char* NodeName);
