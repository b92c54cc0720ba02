// UGameEngine: the order of program start, a frame of the game, and stage switches at the end of a frame.
#include "Engine/Launch/GameEngine.h"

#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Settings/ProjectSettings.h"
#include "Engine/World/Stage.h"
#include "Engine/World/World.h"

// Runs the game from start to shutdown around one game instance and one world at a time. Start
// makes the instance and its first local player, then PrepareStage finds the stage and StartStage
// builds a world from it. TickFrame ticks and renders that world, and afterwards carries out a
// level change that was left pending on the instance. The instance and its local players outlive
// each stage, while the world is ended and replaced.
DEFINE_LOG_CATEGORY_STATIC(LogGameEngine, Log, All)

IMPLEMENT_CLASS(UGameEngine, "/Script/Engine") {}

bool UGameEngine::StartProject(const FString& ConfigPath)
{
    // Every module starts before the first content load.
    FModuleManager::Get().StartupModules();
    const UProjectSettings* Settings = UProjectSettings::Load(ConfigPath);
    if (!Settings)
    {
        return false;
    }
    Settings->ApplyInputSettings();
    return Start(Settings->MakeStartParameters());
}

bool UGameEngine::Start(const FGameStartParameters& Parameters)
{
    StartParameters = Parameters;
    FMath::RandInit(Parameters.Seed);
    FModuleManager::Get().StartupModules();
    // A null class, or one not derived from UGameInstance, falls back to UGameInstance itself.
    UClass* InstanceClass = (Parameters.GameInstanceClass &&
                             Parameters.GameInstanceClass->IsChildOf(UGameInstance::StaticClass()))
                                ? Parameters.GameInstanceClass
                                : UGameInstance::StaticClass();
    UGameInstance* Instance = NewObject<UGameInstance>(this, InstanceClass);
    if (!Instance)
    {
        return false;
    }
    // The limits are set before Init and before the first local player is made, so both already
    // find them in place.
    Instance->MaxLocalPlayers = Parameters.MaxLocalPlayers;
    Instance->ViewportSizeX = Parameters.ViewportSizeX;
    Instance->ViewportSizeY = Parameters.ViewportSizeY;
    GameInstance = Instance;
    Instance->Init();
    FString Error;
    Instance->CreateLocalPlayer(0, Error, false);
    const UStage* Stage = nullptr;
    // On failure the game instance and its player remain, but there is no world, so TickFrame does
    // nothing.
    if (!PrepareStage(Parameters.StartStage, Stage))
    {
        FailedStage = Parameters.StartStage;
        return false;
    }
    StartStage(Parameters.StartStage, Stage);
    return World.Get() != nullptr;
}

bool UGameEngine::PrepareStage(FName StageName, const UStage*& OutStage) const
{
    OutStage = nullptr;
    // With a builder, every name is accepted and OutStage stays null, which is what sends
    // StartStage down its builder branch.
    if (StartParameters.StageBuilder)
    {
        return true;
    }
    OutStage = UStage::Load(StageName, StartParameters.StageDirectory, StartParameters.WorldSettingsClass);
    return OutStage != nullptr;
}

void UGameEngine::StartStage(FName StageName, const UStage* Stage)
{
    UGameInstance* Instance = GameInstance.Get();
    const FName WorldName = Stage ? Stage->GetStageName() : StageName;
    UWorld* NewWorld = UWorld::CreateWorld(Instance, WorldName, StartParameters.WorldSettingsClass,
                                           Stage ? Stage->WorldSettings.Get() : nullptr);
    if (!NewWorld)
    {
        return;
    }
    // Set before the actors are made, so GetGameWorld already returns the new world while the
    // stage or the builder fills it.
    World = NewWorld;
    UClass* ModeClass = StartParameters.GameModeClass;
    if (Stage)
    {
        Stage->SpawnActors(NewWorld);
        // The stage's own mode wins over the one in the start parameters, which serves as the
        // default.
        if (UClass* StageMode = Stage->GameMode.Get())
        {
            ModeClass = StageMode;
        }
    }
    else if (StartParameters.StageBuilder)
    {
        if (UClass* StageMode = StartParameters.StageBuilder(NewWorld, StageName))
        {
            ModeClass = StageMode;
        }
    }
    AGameModeBase* Mode = NewWorld->SetGameMode(ModeClass);
    if (Mode && StartParameters.HUDClass)
    {
        // Must come before the loop below, which creates the controllers and their HUDs.
        Mode->HUDClass = StartParameters.HUDClass;
    }
    if (Mode && Instance)
    {
        // Every local player gets a controller and a HUD; pawns come from the game's own flow.
        for (ULocalPlayer* Player : Instance->GetLocalPlayers())
        {
            Mode->SpawnPlayerControllerFor(Player, false);
        }
    }
    // Comes last, so stage actors, game mode and controllers all exist when play begins.
    NewWorld->BeginPlay();
}

void UGameEngine::EndStage()
{
    if (UWorld* Old = World.Get())
    {
        Old->EndWorld(EEndPlayReason::LevelTransition);
    }
    // The pointer is cleared before the purge, so this engine no longer refers to the ended world.
    World = nullptr;
    PurgePendingKillObjects();
}

void UGameEngine::TickFrame(float DeltaSeconds)
{
    UWorld* Current = World.Get();
    if (!Current)
    {
        return;
    }
    Current->Tick(DeltaSeconds);
    RenderWorld(Current);
    // The switch waits until the tick and render are over, since it destroys the world they work
    // on.
    UGameInstance* Instance = GameInstance.Get();
    if (!Instance || Instance->GetPendingLevel().IsNone())
    {
        return;
    }
    const FName Next = Instance->GetPendingLevel();
    // Cleared before the stage is tried, so a stage that cannot load is reported once and not
    // tried again every frame.
    Instance->ClearPendingLevel();
    // The next stage loads before this one ends, so that a broken stage leaves the game running.
    const UStage* Stage = nullptr;
    if (!PrepareStage(Next, Stage))
    {
        FailedStage = Next;
        UE_LOG(LogGameEngine, Error, "OpenLevel: the stage '%s' cannot be played; staying on '%s'",
               *Next.ToString(), *Current->GetName());
        return;
    }
    EndStage();
    StartStage(Next, Stage);
}

void UGameEngine::Shutdown()
{
    // The world ends first, while the game instance it was created with is still running.
    EndStage();
    if (UGameInstance* Instance = GameInstance.Get())
    {
        Instance->Shutdown();
    }
}

UWorld* UGameEngine::GetGameWorld() const
{
    return World.Get();
}
