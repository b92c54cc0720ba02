// UStage: a stage asset (world-settings values, an optional game mode, placed actors) and how it fills a
// world.
//
//   {"Class": "/Script/Engine.Stage",
//    "GameMode": "/Game/Modes/Versus.Versus_C",
//    "WorldSettings": {"Class": "/Script/Engine.WorldSettings", "TimeDilation": 1.0},
//    "Actors": [{"Name": "Bounds", "Location": [0, 0, 0], "Rotation": [0, 0, 0], "Scale3D": [1, 1, 1],
//                "Template": {"Class": "/Script/Engine.PostProcessVolume", "Tags": ["Look"], "bUnbound":
//                true}}]}
#pragma once

#include "CoreUObject/CoreUObject.h"

class AActor;
class AGameModeBase;
class AWorldSettings;
class UWorld;
struct FLoadError;

/** One placed actor: where it stands and, in Template, its class and values (tags included). */
struct FStageActor
{
    USTRUCT_BODY(FStageActor)

    /** The actor's name in the world; none lets the world choose one. */
    FName Name;
    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    FVector Scale3D = FVector::OneVector;
    /** An object of the stage file whose class is spawned and whose values the spawned actor copies. */
    TObjectPtr<AActor> Template;

    FTransform GetTransform() const { return FTransform(Rotation, Location, Scale3D); }
};

class UStage : public UObject
{
    UCLASS_BODY(UStage, UObject)

    /** The world settings' values, of the configured world-settings class or one of its parents; null keeps
     *  the class's own. */
    TObjectPtr<AWorldSettings> WorldSettings;
    /** This stage's game mode in place of the configured one, when set. */
    TSubclassOf<AGameModeBase> GameMode;
    /** Spawned in this order, which is also the order they begin play in. */
    TArray<FStageActor> Actors;

    /** The asset path of a stage: "/Game/..." as given, else StageDirectory/StageName. */
    static FString GetStagePath(FName StageName, const FString& StageDirectory);
    /**
     * Loads the named stage and checks it against the configured world-settings class; null when it cannot
     * be played, with every problem reported by the content loader as file, key and reason.
     */
    static UStage* Load(FName StageName, const FString& StageDirectory, const UClass* WorldSettingsClass);
    /**
     * Appends a problem per value the stage cannot be played with; the world settings' values are checked
     * against WorldSettingsClass only when it is given (it comes from the configuration).
     */
    void Validate(const FString& File, const UClass* WorldSettingsClass, TArray<FLoadError>& OutErrors) const;
    /**
     * Spawns the placed actors into World (which has not begun play) in content order, each constructed with
     * its values and through PostInitializeComponents, and marks them as the stage's for the begin-play
     * order.
     */
    void SpawnActors(UWorld* World) const;

    /**
     * Marks the templates as archetypes (object iteration skips them and they never join a world) and fails
     * the load of a stage whose own values cannot be played.
     */
    void PostLoad() override;

    /** The name worlds of this stage take (the asset's name). */
    FName GetStageName() const { return GetFName(); }
};
