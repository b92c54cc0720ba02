// UProjectSettings: the project configuration a program starts from ("/Game/Config/Project" in content).
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Input/InputSettings.h"

class AGameModeBase;
class AHUD;
class AWorldSettings;
class UGameInstance;
struct FGameStartParameters;
struct FLoadError;

/**
 * The classes the engine makes, the stage it starts with, the input axes, the local-player limit, the
 * viewport and the headless seed. Absent values keep the engine's defaults.
 */
class UProjectSettings : public UObject
{
    UCLASS_BODY(UProjectSettings, UObject)

    UProjectSettings();

    /** Where programs look for the configuration. */
    static constexpr const TCHAR* DefaultConfigPath = "/Game/Config/Project";
    /** The local-player limit never exceeds this (keyboard and seven gamepads). */
    static constexpr int32 MaxLocalPlayerLimit = 8;

    TSubclassOf<UGameInstance> GameInstanceClass;
    TSubclassOf<AGameModeBase> GameModeClass;
    /** When set, every stage's game mode uses this HUD class; when empty, each keeps its own. */
    TSubclassOf<AHUD> HUDClass;
    TSubclassOf<AWorldSettings> WorldSettingsClass;
    /** A stage asset path ("/Game/Stages/Arena") or a name looked up in StageDirectory. */
    FName StartStage;
    /** Where stage names without a path are found. */
    FString StageDirectory = "/Game/Stages";
    TArray<FInputAxisKeyMapping> AxisMappings;
    int32 MaxLocalPlayers = MaxLocalPlayerLimit;
    int32 ViewportSizeX = 1920;
    int32 ViewportSizeY = 1080;
    /** Seeds the random generator of headless runs, so that a run repeats exactly. */
    int32 HeadlessSeed = 0;

    /**
     * Loads the configuration at Path; null when it cannot be used, with every problem reported by the
     * content loader as file, key and reason (its values are checked as it loads).
     */
    static UProjectSettings* Load(const FString& Path = DefaultConfigPath);
    /** Appends a problem per value the engine cannot start with (File names the configuration's file). */
    void Validate(const FString& File, TArray<FLoadError>& OutErrors) const;
    /** Replaces the input settings' axis mappings with this configuration's. */
    void ApplyInputSettings() const;
    /** What UGameEngine::Start needs from this configuration. */
    FGameStartParameters MakeStartParameters() const;

    /** Fails the load of a configuration with values the engine cannot start with. */
    void PostLoad() override;
};
