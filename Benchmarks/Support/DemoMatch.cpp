// The demo match as the benchmarks start it.
#include "Support/DemoMatch.h"

#include "Animation/AnimSequenceBase.h"
#include "Assets/AssetLoader.h"
#include "Core/Misc/Paths.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Settings/ProjectSettings.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"

#include <string>

namespace
{
/** The demo fighter class of that name, or its transformed form; "Folder/Asset" names a variant in a
 *  fighter's folder (its transformed form is the folder's). */
UClass* LoadDemoFighter(const char* Name, bool bTransformed)
{
    // "Vesko/VeskoBurst" splits into Folder "Vesko" and Base "VeskoBurst", giving
    // "/Game/Fighters/Vesko/VeskoBurst.VeskoBurst_C". With bTransformed the part after the slash
    // is dropped, giving "/Game/Fighters/Vesko/VeskoTransformed.VeskoTransformed_C". A plain
    // "Kael" serves as both folder and base.
    const std::string Full(Name);
    const std::size_t Slash = Full.find('/');
    const std::string Folder = Slash == std::string::npos ? Full : Full.substr(0, Slash);
    const std::string Base = Slash == std::string::npos || bTransformed ? Folder : Full.substr(Slash + 1);
    const std::string Asset = Base + (bTransformed ? "Transformed" : "");
    const std::string Path = std::string("/Game/Fighters/") + Folder + "/" + Asset + "." + Asset + "_C";
    return FContentLoader::Get().LoadClass(
        bTransformed ? AKVRPawn_Transformed::StaticClass() : AKVRPawn::StaticClass(), FString(Path));
}

// Stops at the first step that fails and returns false without cleaning up; StartDemoMatch shuts
// the driver down for every such exit.
bool SetUpDemoMatch(FNullPlatformDriver& Driver, const char* Player1, const char* Player2, bool bHumans)
{
    FContentLoader::Get().SetContentRoot(FPaths::ProjectContentDir());
    const UProjectSettings* Settings = UProjectSettings::Load(UProjectSettings::DefaultConfigPath);
    if (!Settings)
    {
        return false;
    }
    Settings->ApplyInputSettings();
    if (!Driver.Start(Settings->MakeStartParameters()))
    {
        return false;
    }
    UKVRGameInstance* GameInstance = Cast<UKVRGameInstance>(Driver.GetEngine()->GetGameInstance());
    if (!GameInstance)
    {
        return false;
    }
    // The game instance carries the choice of fighters and of CPU or human players into the level,
    // so it is filled before OpenLevel.
    GameInstance->P1Char = LoadDemoFighter(Player1, false);
    GameInstance->P1Transformed = LoadDemoFighter(Player1, true);
    GameInstance->P2Char = LoadDemoFighter(Player2, false);
    GameInstance->P2Transformed = LoadDemoFighter(Player2, true);
    GameInstance->bCPUVersusCPU = !bHumans;
    UGameplayStatics::OpenLevel(Driver.GetEngine()->GetGameWorld(), FName("Arena"));
    // A frame runs between asking for the level and looking for its players. The world is then
    // fetched again from the engine, because opening a level can replace the one used above.
    Driver.RunFrame();
    const AKVRGameMode* Mode = Cast<AKVRGameMode>(Driver.GetEngine()->GetGameWorld()->GetAuthGameMode());
    // A game mode of another class makes the cast null, which counts as a failed set-up, as does a
    // missing player. Callers can therefore use the mode and both players without testing them
    // again.
    return Mode && Mode->GetPlayer(0) && Mode->GetPlayer(1);
}
} // namespace

bool StartDemoMatch(benchmark::State& State, FNullPlatformDriver& Driver, const char* Player1,
                    const char* Player2, bool bHumans)
{
    FModuleManager::Get().StartupModules();
    if (SetUpDemoMatch(Driver, Player1, Player2, bHumans))
    {
        // From here the caller owns the running match and has to call Shutdown itself when done.
        return true;
    }
    State.SkipWithError("the demo match cannot be set up");
    Driver.Shutdown();
    return false;
}

UAnimSequenceBase* FindAttack(const AKVRPawn& Fighter, const char* NodeName)
{
    if (!Fighter.MoveNetwork)
    {
        return nullptr;
    }
    // The search covers all nodes, not just the roots, and the first move node with the name
    // decides the result: if its animation is missing or of another type, the answer is null and
    // no later node is tried.
    for (UMNNode* Node : Fighter.MoveNetwork->AllNodes)
    {
        const UMNNode_Move* Move = Cast<UMNNode_Move>(Node);
        if (Move && Node->GetFName() == FName(NodeName))
        {
            return Cast<UAnimSequenceBase>(Move->Move.Animation);
        }
    }
    return nullptr;
}
