// A match set up as a menu would, shared by the headless runner and the windowed game.
#include "kvr-match/MatchSetup.h"

#include "Assets/AssetLoader.h"
#include "Core/Misc/Paths.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Launch/PlatformDriver.h"
#include "Engine/Settings/ProjectSettings.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"

namespace MatchSetup
{
namespace
{
// Turns command-line choices into a running match in four steps that depend on their order. The
// engine start sets the content root through which the fighter classes are then loaded; those
// classes and the mode go into the game instance, and the stage is opened last. The steps that can
// fail return false and append their reasons to a shared error list, with the content loader's own
// errors placed before a summary line.
constexpr const char* FighterDirectory = "/Game/Fighters/";
} // namespace

std::string ResolveFighterClass(const std::string& NameOrPath)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
    // name with a slash further in is still expanded as a name.
    if (NameOrPath.rfind("/", 0) == 0)
    {
        return NameOrPath;
    }
    return FighterDirectory + NameOrPath + "/" + NameOrPath + "." + NameOrPath + "_C";
}

std::string ResolveTransformedClass(const std::string& FighterClassPath)
{
    const size_t Slash = FighterClassPath.rfind('/');
    // The search for the dot starts at the last slash, so a dot in a directory name is not taken
    // for the one before the class name.
    const size_t Dot = FighterClassPath.find('.', Slash == std::string::npos ? 0 : Slash);
    const std::string Directory = FighterClassPath.substr(0, Slash + 1);
    // For "/Game/Fighters/Kael/Kael.Kael_C" the slash is at 19 and the dot at 24, so four
    // characters from 20 give "Kael". Without a slash, npos + 1 wraps to 0: the directory is empty
    // and the name starts at the first character.
    const std::string Name =
        FighterClassPath.substr(Slash + 1, Dot == std::string::npos ? std::string::npos : Dot - Slash - 1);
    return Directory + Name + "Transformed." + Name + "Transformed_C";
}

void CollectLoaderErrors(std::vector<std::string>& OutErrors)
{
    // The loader keeps its errors after this copy, so a caller that collects more than once has to
    // clear them in between or the same reasons are listed again.
    for (const FLoadError& Error : FContentLoader::Get().GetErrors())
    {
        OutErrors.push_back(Error.ToString().ToStdString());
    }
}

bool StartEngine(FPlatformDriver& Driver, const FMatchOptions& Options, std::vector<std::string>& OutErrors,
                 int& OutSeed)
{
    FModuleManager::Get().StartupModules();
    FContentLoader& Loader = FContentLoader::Get();
    Loader.SetContentRoot(Options.ContentDir.empty() ? FPaths::ProjectContentDir()
                                                     : FString(Options.ContentDir));
    Loader.ClearErrors();
    const UProjectSettings* Settings = UProjectSettings::Load(UProjectSettings::DefaultConfigPath);
    if (!Settings)
    {
        CollectLoaderErrors(OutErrors);
        return false;
    }
    Settings->ApplyInputSettings();
    FGameStartParameters Parameters = Settings->MakeStartParameters();
    // Zero is a seed like any other; only a negative value leaves the configured one in place.
    if (Options.Seed >= 0)
    {
        Parameters.Seed = Options.Seed;
    }
    // Set before the driver starts, so the caller has the seed even if the start stage fails, but
    // not if the settings could not be loaded.
    OutSeed = Parameters.Seed;
    if (!Driver.Start(Parameters))
    {
        CollectLoaderErrors(OutErrors);
        OutErrors.push_back("the start stage '" + Parameters.StartStage.ToString().ToStdString() +
                            "' cannot be played");
        return false;
    }
    return true;
}

bool LoadFighterClasses(const FMatchOptions& Options, UClass* (&OutClasses)[4],
                        std::vector<std::string>& OutErrors)
{
    const std::string Fighter1 = ResolveFighterClass(Options.Fighter1);
    const std::string Fighter2 = ResolveFighterClass(Options.Fighter2);
    // A transformed form given in the options goes to the loader as written, without the
    // short-name expansion the two fighters get, so it has to be a class path.
    const std::string Paths[4] = {
        Fighter1, Options.Transformed1.empty() ? ResolveTransformedClass(Fighter1) : Options.Transformed1,
        Fighter2, Options.Transformed2.empty() ? ResolveTransformedClass(Fighter2) : Options.Transformed2};
    bool bAllLoaded = true;
    FContentLoader::Get().ClearErrors();
    // A failure does not end the loop: one run reports every unusable class, and the failed
    // entries stay null in OutClasses.
    for (int Index = 0; Index < 4; ++Index)
    {
        // Even entries are normal forms and odd ones transformed forms, matching the order of
        // Paths; ChooseMatch relies on the same order.
        UClass* Base = Index % 2 == 0 ? AKVRPawn::StaticClass() : AKVRPawn_Transformed::StaticClass();
        OutClasses[Index] = FContentLoader::Get().LoadClass(Base, FString(Paths[Index]));
        if (!OutClasses[Index])
        {
            // The loader's own reasons (file, key, reason) come first, then which class could not be used.
            CollectLoaderErrors(OutErrors);
            FContentLoader::Get().ClearErrors();
            OutErrors.push_back(Paths[Index] + ": Class: not a loadable " + Base->GetName().ToStdString() +
                                " class");
            bAllLoaded = false;
        }
    }
    return bAllLoaded;
}

void ChooseMatch(UKVRGameInstance& GameInstance, const FMatchOptions& Options, UClass* const (&Classes)[4])
{
    GameInstance.P1Char = Classes[0];
    GameInstance.P1Transformed = Classes[1];
    GameInstance.P2Char = Classes[2];
    GameInstance.P2Transformed = Classes[3];
    // The reset comes before the mode flags and the CPU level are written, so it cannot undo them.
    // Versus is the mode that leaves all three flags false.
    GameInstance.ResetModeData();
    GameInstance.bVersusCPU = Options.Mode == EMatchMode::VersusCPU;
    GameInstance.bCPUVersusCPU = Options.Mode == EMatchMode::CPUVersusCPU;
    GameInstance.bTrainingMode = Options.Mode == EMatchMode::Training;
    GameInstance.AILevel = Options.CPULevel;
}

bool OpenStage(FPlatformDriver& Driver, const FMatchOptions& Options, std::vector<std::string>& OutErrors)
{
    UGameplayStatics::OpenLevel(Driver.GetEngine()->GetGameWorld(), FName(Options.Stage.c_str()));
    // OpenLevel only requests the stage; the switch happens at the end of this frame, so the
    // failed stage can be checked only after it.
    Driver.RunFrame();
    if (!Driver.GetEngine()->GetFailedStage().IsNone())
    {
        CollectLoaderErrors(OutErrors);
        OutErrors.push_back("the stage '" + Options.Stage + "' cannot be played");
        return false;
    }
    return true;
}
} // namespace MatchSetup
