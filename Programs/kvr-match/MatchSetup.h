// Setting a match up as a menu would, on any platform driver: the project's start with the options' seed,
// the four fighter classes, the fighters and the mode written into the game instance, and the stage.
#pragma once

#include "kvr-match/MatchRunner.h"

#include <string>
#include <vector>

class FPlatformDriver;
class UClass;
class UKVRGameInstance;

namespace MatchSetup
{
/** "Kael" -> "/Game/Fighters/Kael/Kael.Kael_C"; a path is kept. */
std::string ResolveFighterClass(const std::string& NameOrPath);
/** The transformed form beside a fighter class: ".../Kael.Kael_C" -> ".../KaelTransformed.KaelTransformed_C".
 */
std::string ResolveTransformedClass(const std::string& FighterClassPath);

/** Appends the content loader's errors (file, key, reason), one a line. */
void CollectLoaderErrors(std::vector<std::string>& OutErrors);

/**
 * Starts the engine on Driver from the project configuration, with the options' seed (OutSeed: the seed
 * played). False with the reasons; the driver is to be shut down either way.
 */
bool StartEngine(FPlatformDriver& Driver, const FMatchOptions& Options, std::vector<std::string>& OutErrors,
                 int& OutSeed);
/** Loads the four fighter classes (player 1, its transformed form, player 2, its transformed form); false
 *  with the loader's reasons when one cannot be used. */
bool LoadFighterClasses(const FMatchOptions& Options, UClass* (&OutClasses)[4],
                        std::vector<std::string>& OutErrors);
/** Writes the choices a menu would make into the game instance. */
void ChooseMatch(UKVRGameInstance& GameInstance, const FMatchOptions& Options, UClass* const (&Classes)[4]);
/** Opens the fighting stage and runs the frame at whose end the switch happens; false with the reasons. */
bool OpenStage(FPlatformDriver& Driver, const FMatchOptions& Options, std::vector<std::string>& OutErrors);
} // namespace MatchSetup
