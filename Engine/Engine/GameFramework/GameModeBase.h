// AGameModeBase: the classes of players' controllers, HUDs and pawns, and the spawning of players.
#pragma once

#include "Engine/GameFramework/Info.h"

class AHUD;
class APawn;
class APlayerController;
class ULocalPlayer;

class AGameModeBase : public AInfo
{
    UCLASS_BODY(AGameModeBase, AInfo)

    AGameModeBase();

    /** Read by each CreatePlayer; writable at run time. */
    TSubclassOf<APawn> DefaultPawnClass;
    TSubclassOf<APlayerController> PlayerControllerClass;
    TSubclassOf<AHUD> HUDClass;

    /**
     * Gives Player a controller of PlayerControllerClass (BeginPlay inside), attaches it (SetupInputComponent
     * runs) and spawns its HUD; with bSpawnPawn and a DefaultPawnClass, also a pawn at the origin that the
     * controller possesses.
     */
    virtual APlayerController* SpawnPlayerControllerFor(ULocalPlayer* Player, bool bSpawnPawn);
    /** Spawns DefaultPawnClass at the origin for Controller and possesses it. */
    virtual APawn* SpawnDefaultPawnFor(APlayerController* Controller);
};
