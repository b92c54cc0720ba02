// UGameEngine: program start (modules, configuration, game instance, first local player, start stage), frames
// and stage switches.
#pragma once

#include "Engine/Launch/Engine.h"
#include "Engine/Settings/ProjectSettings.h"

class UGameInstance;
class UStage;
class UWorld;

/** What a program starts with (the project configuration's values; see UProjectSettings). */
struct FGameStartParameters
{
    UClass* GameInstanceClass = nullptr;
    UClass* GameModeClass = nullptr;
    /** When set, the HUD class of every stage's game mode. */
    UClass* HUDClass = nullptr;
    UClass* WorldSettingsClass = nullptr;
    FName StartStage;
    /** Where stage names without a path are found. */
    FString StageDirectory = "/Game/Stages";
    int32 MaxLocalPlayers = 8;
    int32 ViewportSizeX = 1920;
    int32 ViewportSizeY = 1080;
    /** Seeds the random generator, so a run is the same every time. */
    int32 Seed = 0;
    /**
     * When set, builds stages in code instead of loading their assets: fills the new world (registering each
     * actor with AddStageActor in content order) before play begins, and may return the stage's game-mode
     * class (null: GameModeClass).
     */
    TFunction<UClass*(UWorld* World, FName StageName)> StageBuilder;
};

class UGameEngine : public UEngine
{
    UCLASS_BODY(UGameEngine, UEngine)

    /**
     * Starts the program: modules, the game instance (Init), local player 0, then the start stage as a world.
     * False when the start stage cannot be loaded (its problems are in the content loader's errors).
     */
    bool Start(const FGameStartParameters& Parameters);
    /**
     * Starts from the project configuration at ConfigPath: modules, the configuration (its axis mappings put
     * in force), then Start. False, with the content loader's errors, when the configuration or its start
     * stage cannot be used.
     */
    bool StartProject(const FString& ConfigPath = UProjectSettings::DefaultConfigPath);
    /** One frame: the world's tick, the render step, then a pending stage switch. */
    void TickFrame(float DeltaSeconds);
    /** Ends the world and frees its objects; the game instance remains until Shutdown. */
    void Shutdown();

    UWorld* GetGameWorld() const;
    UGameInstance* GetGameInstance() const { return GameInstance.Get(); }
    /** The last stage a switch could not load (none when all loaded); the world before it kept running. */
    FName GetFailedStage() const { return FailedStage; }

private:
    /** The checked stage asset for StageName (null with StageBuilder); false when it cannot be played. */
    bool PrepareStage(FName StageName, const UStage*& OutStage) const;
    /** The new world: world settings, stage actors, game mode, a controller and HUD per local player, play.
     */
    void StartStage(FName StageName, const UStage* Stage);
    void EndStage();

    FGameStartParameters StartParameters;
    TObjectPtr<UGameInstance> GameInstance;
    TObjectPtr<UWorld> World;
    FName FailedStage;
};
