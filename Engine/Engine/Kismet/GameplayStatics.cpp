// UGameplayStatics: the static gameplay services.
#include "Engine/Kismet/GameplayStatics.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/WorldSettings.h"
#include "Engine/HUD/HUD.h"
#include "Engine/World/World.h"

// Offers gameplay services as static calls that find their world through a context object. Nearly
// all of them go through WorldOf and then pass the work to the world, its settings or its game
// instance; without a world they do nothing or return a neutral result. Sounds and particle
// effects are also written as records to lists on the world, stamped with its time.
IMPLEMENT_CLASS(UBlueprintFunctionLibrary, "/Script/Engine")
{
    Builder.SetClassFlags(CLASS_Abstract);
}

IMPLEMENT_CLASS(UGameplayStatics, "/Script/Engine") {}

namespace
{
UWorld* WorldOf(const UObject* WorldContextObject)
{
    // The result may be null even for a valid object, so callers check the world before using it.
    return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}
} // namespace

APlayerController* UGameplayStatics::CreatePlayer(const UObject* WorldContextObject, int32 ControllerId,
                                                  bool bSpawnPlayerController)
{
    UWorld* World = WorldOf(WorldContextObject);
    UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
    if (!GameInstance)
    {
        return nullptr;
    }
    FString Error;
    ULocalPlayer* Player = GameInstance->CreateLocalPlayer(ControllerId, Error, bSpawnPlayerController);
    // Null covers both a player that was not created and one that has no controller. The text in
    // Error is not passed on to the caller.
    return Player ? Player->PlayerController.Get() : nullptr;
}

void UGameplayStatics::RemovePlayer(APlayerController* Player, bool bDestroyPawn)
{
    if (!IsValid(Player))
    {
        return;
    }
    // Fetched while the controller is still intact, because the last step needs it after Player
    // has been destroyed.
    ULocalPlayer* LocalPlayer = Player->GetLocalPlayer();
    if (APawn* Pawn = Player->GetPawn())
    {
        // The pawn is released before anything is destroyed, so with bDestroyPawn false it stays
        // in the world without this controller.
        Player->UnPossess();
        if (bDestroyPawn)
        {
            Pawn->Destroy();
        }
    }
    if (AHUD* HUD = Player->GetHUD())
    {
        HUD->Destroy();
    }
    Player->Destroy();
    // A controller without a local player is finished at this point; otherwise the game instance
    // drops the player last, once its pawn, HUD and controller have been dealt with.
    if (LocalPlayer)
    {
        if (UGameInstance* GameInstance = LocalPlayer->GetGameInstance())
        {
            GameInstance->RemoveLocalPlayer(LocalPlayer);
        }
    }
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetPlayerControllerByIndex(PlayerIndex) : nullptr;
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
    UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetGameInstance() : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetAuthGameMode() : nullptr;
}

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound,
                                   float VolumeMultiplier, float PitchMultiplier, float StartTime)
{
    UWorld* World = WorldOf(WorldContextObject);
    // Without a sound or a world nothing is recorded.
    if (!Sound || !World)
    {
        return;
    }
    // The effect of this call is one entry in the world's audio list. The multipliers and start
    // time are stored as given, with no clamping.
    FAudioRecord Record;
    Record.Kind = FAudioRecord::EKind::Play2D;
    Record.Sound = Sound;
    Record.Volume = VolumeMultiplier;
    Record.Pitch = PitchMultiplier;
    Record.StartTime = StartTime;
    Record.WorldTime = World->GetTimeSeconds();
    World->GetRecordedAudio().Add(Record);
}

UParticleSystemComponent* UGameplayStatics::SpawnEmitterAtLocation(
    const UObject* WorldContextObject, UParticleSystem* EmitterTemplate, FVector Location, FRotator Rotation,
    FVector Scale, bool bAutoDestroy, EPSCPoolMethod PoolingMethod, bool bAutoActivateSystem)
{
    (void)PoolingMethod;
    UWorld* World = WorldOf(WorldContextObject);
    if (!EmitterTemplate || !World)
    {
        return nullptr;
    }
    // The world is the outer, so the effect does not depend on any actor.
    UParticleSystemComponent* Component = NewObject<UParticleSystemComponent>(World);
    Component->SetTemplate(EmitterTemplate);
    Component->bAutoDestroy = bAutoDestroy;
    Component->bAutoActivate = bAutoActivateSystem;
    // Template, flags and transform are set before registration, so the component enters the world
    // complete and at its final place.
    Component->SetWorldTransform(FTransform(Rotation, Location, Scale));
    Component->RegisterComponentWithWorld(World);
    // The record is added whether or not the system activates itself, so Spawned means created,
    // not necessarily running.
    FEffectRecord Record;
    Record.Kind = FEffectRecord::EKind::Spawned;
    Record.System = EmitterTemplate;
    Record.Component = Component;
    Record.Location = Location;
    Record.Rotation = Rotation;
    Record.Scale = Scale;
    Record.WorldTime = World->GetTimeSeconds();
    World->GetRecordedEffects().Add(Record);
    return Component;
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute,
                                 FString Options)
{
    (void)bAbsolute;
    (void)Options;
    if (UGameInstance* GameInstance = GetGameInstance(WorldContextObject))
    {
        // The name is only left with the game instance as the pending level, and it is not checked
        // here.
        GameInstance->SetPendingLevel(LevelName);
    }
}

void UGameplayStatics::SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation)
{
    UWorld* World = WorldOf(WorldContextObject);
    // One test covers both a missing world and missing settings; in either case the call has no
    // effect.
    if (AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr)
    {
        Settings->SetTimeDilation(TimeDilation);
    }
}

float UGameplayStatics::GetGlobalTimeDilation(const UObject* WorldContextObject)
{
    UWorld* World = WorldOf(WorldContextObject);
    const AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr;
    // Without settings time runs at normal speed, hence 1. This reads the effective dilation,
    // which need not equal the number last passed to SetGlobalTimeDilation.
    return Settings ? Settings->GetEffectiveTimeDilation() : 1.f;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                           TArray<AActor*>& OutActors)
{
    // Cleared before the checks, so a caller that reuses its array never sees old results when the
    // world or class is missing.
    OutActors.Reset();
    UWorld* World = WorldOf(WorldContextObject);
    // A null class gives an empty list, not every actor.
    if (World && ActorClass.Get())
    {
        World->GetActorsOfClass(ActorClass.Get(), OutActors);
    }
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag,
                                           TArray<AActor*>& OutActors)
{
    OutActors.Reset();
    UWorld* World = WorldOf(WorldContextObject);
    // None counts as no tag at all, so it finds nothing instead of matching untagged actors.
    if (!World || Tag.IsNone())
    {
        return;
    }
    for (AActor* Actor : World->GetActors())
    {
        // IsValid passes over null entries and actors already marked for destruction that are
        // still in the list.
        if (IsValid(Actor) && Actor->ActorHasTag(Tag))
        {
            OutActors.Add(Actor);
        }
    }
}

// Scans the world's actors in list order and stops at the first match, so with several candidates
// that order decides. Subclasses match too, and null means that none was found.
AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World || !ActorClass.Get())
    {
        return nullptr;
    }
    for (AActor* Actor : World->GetActors())
    {
        if (IsValid(Actor) && Actor->IsA(ActorClass.Get()))
        {
            return Actor;
        }
    }
    return nullptr;
}
