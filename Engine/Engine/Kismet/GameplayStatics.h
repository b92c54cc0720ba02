// UGameplayStatics: players, game mode and instance lookup, sounds, emitters, levels, dilation, actor
// queries.
#pragma once

#include "Engine/Kismet/BlueprintFunctionLibrary.h"

class AActor;
class AGameModeBase;
class APlayerController;
class UGameInstance;
class UParticleSystem;
class UParticleSystemComponent;
class USoundBase;

enum class EPSCPoolMethod : uint8
{
    None,
    AutoRelease,
    ManualRelease,
};

class UGameplayStatics : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UGameplayStatics, UBlueprintFunctionLibrary)

    /**
     * A new local player with ControllerId (-1: the lowest free id) and its controller; null when a local
     * player has that id or the local-player limit is reached (or without bSpawnPlayerController).
     */
    static APlayerController* CreatePlayer(const UObject* WorldContextObject, int32 ControllerId = -1,
                                           bool bSpawnPlayerController = true);
    /** Unpossesses (and with bDestroyPawn destroys) the pawn, destroys the controller and its HUD, and
     * removes the local player at once. Safe inside the controller's own input handler. */
    static void RemovePlayer(APlayerController* Player, bool bDestroyPawn);
    /** The PlayerIndex-th live player controller in creation order, or null. */
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
    static AGameModeBase* GetGameMode(const UObject* WorldContextObject);

    /** Records a 2D sound (nothing for a null sound). */
    static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound,
                            float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f, float StartTime = 0.f);
    /** A registered emitter outered to the world (no owner); null for a null template. */
    static UParticleSystemComponent*
    SpawnEmitterAtLocation(const UObject* WorldContextObject, UParticleSystem* EmitterTemplate,
                           FVector Location, FRotator Rotation = FRotator::ZeroRotator,
                           FVector Scale = FVector::OneVector, bool bAutoDestroy = true,
                           EPSCPoolMethod PoolingMethod = EPSCPoolMethod::None,
                           bool bAutoActivateSystem = true);

    /** Switches to the named stage at the end of the frame. */
    static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true,
                          FString Options = FString());

    /** Sets the world settings' time dilation, clamped to [0.0001, 20]. */
    static void SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation);
    static float GetGlobalTimeDilation(const UObject* WorldContextObject);

    /** Snapshots of live actors in spawn order. */
    static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                    TArray<AActor*>& OutActors);
    static void GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors);
    static AActor* GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass);
};
