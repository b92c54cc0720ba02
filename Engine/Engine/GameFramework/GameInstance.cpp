// UGameInstance, ULocalPlayer and AGameModeBase: local players, their ids, and the spawning of players.
#include "Engine/GameFramework/GameInstance.h"

#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/HUD/HUD.h"
#include "Engine/World/World.h"

// Keeps the list of local players with their controller ids, and gives each one a controller, HUD
// and pawn in the current world. CreateLocalPlayer checks the limit and the id, lists the player,
// then hands it to the world's game mode, which spawns the controller, attaches the player, adds
// the HUD and lastly has a pawn possessed. Players have the game instance as their outer, and
// reach it and the world through that. Ids stay distinct because creation refuses a taken one and
// SetControllerId swaps.
IMPLEMENT_CLASS(ULocalPlayer, "/Script/Engine")
{
    REFLECT_PROPERTY(PlayerController, CPF_Transient);
}

void ULocalPlayer::SetControllerId(int32 NewId)
{
    if (NewId == ControllerId)
    {
        return;
    }
    if (UGameInstance* GameInstance = GetGameInstance())
    {
        // The holder must get the old id before ControllerId is overwritten: with players on 0 and
        // 1, moving the first to 1 leaves the second on 0.
        if (ULocalPlayer* Holder = GameInstance->FindLocalPlayerFromControllerId(NewId))
        {
            Holder->ControllerId = ControllerId;
        }
    }
    ControllerId = NewId;
}

UGameInstance* ULocalPlayer::GetGameInstance() const
{
    return GetTypedOuter<UGameInstance>();
}

UWorld* ULocalPlayer::GetWorld() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    return GameInstance ? GameInstance->GetWorld() : nullptr;
}

IMPLEMENT_CLASS(UGameInstance, "/Script/Engine")
{
    REFLECT_PROPERTY(MaxLocalPlayers);
    REFLECT_PROPERTY(ViewportSizeX);
    REFLECT_PROPERTY(ViewportSizeY);
}

void UGameInstance::Init() {}

void UGameInstance::Shutdown() {}

ULocalPlayer* UGameInstance::GetLocalPlayerByIndex(int32 Index) const
{
    return LocalPlayers.IsValidIndex(Index) ? LocalPlayers[Index] : nullptr;
}

ULocalPlayer* UGameInstance::FindLocalPlayerFromControllerId(int32 ControllerId) const
{
    for (ULocalPlayer* Player : LocalPlayers)
    {
        if (Player->GetControllerId() == ControllerId)
        {
            return Player;
        }
    }
    return nullptr;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController() const
{
    for (ULocalPlayer* Player : LocalPlayers)
    {
        // Players without a controller are passed over, so the result may belong to a later player
        // than index 0.
        if (APlayerController* Controller = Player->PlayerController.Get())
        {
            return Controller;
        }
    }
    return nullptr;
}

int32 UGameInstance::GetFreeControllerId() const
{
    int32 Id = 0;
    // Ids freed by removal are reused: with 0, 1 and 3 taken this stops at 2.
    while (FindLocalPlayerFromControllerId(Id))
    {
        ++Id;
    }
    return Id;
}

ULocalPlayer* UGameInstance::CreateLocalPlayer(int32 ControllerId, FString& OutError,
                                               bool bSpawnPlayerController)
{
    if (LocalPlayers.Num() >= MaxLocalPlayers)
    {
        OutError = FString::Printf("Maximum number of local players (%d) reached", MaxLocalPlayers);
        return nullptr;
    }
    // Any negative id skips this check and means "pick one".
    if (ControllerId >= 0 && FindLocalPlayerFromControllerId(ControllerId))
    {
        OutError = FString::Printf("A local player already has controller id %d", ControllerId);
        return nullptr;
    }
    const int32 Id = ControllerId < 0 ? GetFreeControllerId() : ControllerId;
    ULocalPlayer* Player = NewObject<ULocalPlayer>(this);
    Player->InitControllerId(Id);
    // Listed before the controller spawns, so code run by the spawn already finds the player by
    // id. The player stays listed and is returned even if no controller results.
    LocalPlayers.Add(Player);
    UWorld* World = GetWorld();
    if (bSpawnPlayerController && World)
    {
        if (AGameModeBase* GameMode = World->GetAuthGameMode())
        {
            GameMode->SpawnPlayerControllerFor(Player, true);
        }
    }
    return Player;
}

bool UGameInstance::RemoveLocalPlayer(ULocalPlayer* Player)
{
    // Zero removed means the player was not listed, so a second call for the same player changes
    // nothing and returns false.
    if (LocalPlayers.RemoveSingle(Player) == 0)
    {
        return false;
    }
    Player->PlayerController = nullptr;
    Player->MarkPendingKill();
    return true;
}

IMPLEMENT_CLASS(AGameModeBase, "/Script/Engine")
{
    REFLECT_PROPERTY(DefaultPawnClass);
    REFLECT_PROPERTY(PlayerControllerClass);
    REFLECT_PROPERTY(HUDClass);
}

AGameModeBase::AGameModeBase()
{
    PlayerControllerClass = APlayerController::StaticClass();
    HUDClass = AHUD::StaticClass();
}

APlayerController* AGameModeBase::SpawnPlayerControllerFor(ULocalPlayer* Player, bool bSpawnPawn)
{
    UWorld* World = GetWorld();
    // A cleared PlayerControllerClass falls back to the base player controller.
    UClass* ControllerClass =
        PlayerControllerClass.Get() ? PlayerControllerClass.Get() : APlayerController::StaticClass();
    if (!World || !Player)
    {
        return nullptr;
    }
    APlayerController* Controller = Cast<APlayerController>(World->SpawnActor(ControllerClass));
    if (!Controller)
    {
        return nullptr;
    }
    Controller->SetPlayer(Player);
    // SetPlayer runs the overridable SetupInputComponent, which may destroy the controller, so
    // validity is tested again here and after the later steps.
    if (!IsValid(Controller))
    {
        return nullptr;
    }
    Controller->ClientSetHUD(HUDClass);
    if (bSpawnPawn && IsValid(Controller))
    {
        SpawnDefaultPawnFor(Controller);
    }
    return IsValid(Controller) ? Controller : nullptr;
}

APawn* AGameModeBase::SpawnDefaultPawnFor(APlayerController* Controller)
{
    UWorld* World = GetWorld();
    UClass* PawnClass = DefaultPawnClass.Get();
    // Without a DefaultPawnClass the controller simply stays without a pawn.
    if (!World || !PawnClass || !IsValid(Controller))
    {
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    Parameters.Instigator = nullptr;
    const FVector Origin = FVector::ZeroVector;
    const FRotator NoRotation = FRotator::ZeroRotator;
    APawn* Pawn = Cast<APawn>(World->SpawnActor(PawnClass, &Origin, &NoRotation, Parameters));
    if (Pawn)
    {
        Controller->Possess(Pawn);
    }
    return Pawn;
}

UWorld* UGameInstance::GetWorld() const
{
    // The link is weak, so this gives null once the world is gone.
    return CurrentWorld.Get();
}

void UGameInstance::SetWorld(UWorld* World)
{
    CurrentWorld = World;
}
