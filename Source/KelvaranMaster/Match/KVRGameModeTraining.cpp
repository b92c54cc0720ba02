// AKVRGameMode: the training services (hit shapes, refills) and the handing of local controller ids between
// players and idle controllers during a match.
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"

namespace
{
UKVRGameInstance* GameInstanceOf(const AKVRGameMode& Mode)
{
    const UWorld* World = Mode.GetWorld();
    return World ? Cast<UKVRGameInstance>(World->GetGameInstance()) : nullptr;
}

/** The form a fighter is not playing as: its transformed form, or the normal form of a transformed one. */
AKVRPawn* OtherFormOf(const AKVRPawn& Fighter)
{
    if (AKVRPawn* Twin = Fighter.Transformed.Get())
    {
        return Twin;
    }
    const AKVRPawn_Transformed* Transformed = Cast<AKVRPawn_Transformed>(&Fighter);
    return Transformed ? Transformed->Normal.Get() : nullptr;
}

int32 ControllerIdOf(const APlayerController& Controller)
{
    const ULocalPlayer* Player = Controller.GetLocalPlayer();
    return Player ? Player->GetControllerId() : -1;
}
} // namespace

void AKVRGameMode::ShowHitboxes(bool Visible)
{
    UKVRGameInstance* GameInstance = GameInstanceOf(*this);
    if (!GameInstance || !GameInstance->bTrainingMode)
    {
        return;
    }
    GameInstance->bHitboxesVisible = Visible;
    for (AKVRPawn* Fighter : {Player1.Get(), Player2.Get()})
    {
        if (!Fighter)
        {
            continue;
        }
        Fighter->HitboxVisibility(GameInstance->bHitboxesVisible);
        if (AKVRPawn* Other = OtherFormOf(*Fighter))
        {
            Other->HitboxVisibility(GameInstance->bHitboxesVisible);
        }
    }
}

void AKVRGameMode::TrainingRefill()
{
    // The fighter's own refill: a fighter without a game instance keeps its rings.
    for (AKVRPawn* Fighter : {Player1.Get(), Player2.Get()})
    {
        if (Fighter)
        {
            Fighter->TrainingRefill();
        }
    }
}

bool AKVRGameMode::SetControllerId(int32 PlayerIndex, int32 NewControllerId)
{
    AKVRPawn* Fighter = GetPlayer(PlayerIndex);
    AKVRPlayerController* Human = Fighter ? Fighter->GetPlayerController() : nullptr;
    if (!Human)
    {
        return false;
    }
    if (ULocalPlayer* Player = Human->GetLocalPlayer())
    {
        // The engine swaps ids with a local player that already uses the new one.
        Player->SetControllerId(NewControllerId);
    }
    if (UKVRGameInstance* GameInstance = GameInstanceOf(*this))
    {
        const bool bFirst = Fighter == Player1.Get();
        int32& OwnId = bFirst ? GameInstance->P1ControllerID : GameInstance->P2ControllerID;
        int32& OtherId = bFirst ? GameInstance->P2ControllerID : GameInstance->P1ControllerID;
        if (OtherId == NewControllerId)
        {
            OtherId = OwnId;
        }
        OwnId = NewControllerId;
    }
    return true;
}

void AKVRGameMode::UnassignController(AKVRPlayerController* Controller)
{
    if (!Controller || !Controller->GetLocalPlayer())
    {
        return;
    }
    const int32 ControllerId = ControllerIdOf(*Controller);
    UGameplayStatics::RemovePlayer(Controller, false);
    UnassignedControllers.Add(
        CreatePlayerWithoutPawn(ControllerId, AKVRUnassignedPlayerController::StaticClass()));
}

void AKVRGameMode::UnassignedControllerInput(AKVRUnassignedPlayerController* Controller)
{
    const UKVRGameInstance* GameInstance = GameInstanceOf(*this);
    if (!GameInstance || !GameInstance->bTrainingMode)
    {
        return;
    }
    AKVRPawn* Fighter = Player2.Get();
    AKVRAIController* CPU = Fighter ? Cast<AKVRAIController>(Fighter->GetController()) : nullptr;
    if (!CPU || CPU->Action != EKVRAIAction::KVRAIA_Human || CPU->PlayerController.Get())
    {
        return;
    }
    // Looked up by address before anything is read from it: a controller handed over earlier in the same
    // frame is no longer listed and is never touched again.
    APlayerController* Listed = Controller;
    if (!Controller || !UnassignedControllers.Contains(Listed))
    {
        return;
    }
    const int32 ControllerId = ControllerIdOf(*Controller);
    UnassignedControllers.Remove(Listed);
    UGameplayStatics::RemovePlayer(Controller, false);
    // Controller is destroyed from here on; only its id is used.
    AKVRPlayerController* Human =
        Cast<AKVRPlayerController>(CreatePlayerWithoutPawn(ControllerId, PlayerControllerClass.Get()));
    if (Human && !CPU->PlayerController.Get())
    {
        CPU->PlayerController = Human;
    }
}

APlayerController* AKVRGameMode::CreatePlayerWithoutPawn(int32 ControllerId, UClass* ControllerClass)
{
    const TSubclassOf<APawn> PawnClass = DefaultPawnClass;
    const TSubclassOf<APlayerController> HumanControllerClass = PlayerControllerClass;
    DefaultPawnClass = nullptr;
    PlayerControllerClass = ControllerClass;
    APlayerController* Created = UGameplayStatics::CreatePlayer(this, ControllerId, true);
    PlayerControllerClass = HumanControllerClass;
    DefaultPawnClass = PawnClass;
    return Created;
}
