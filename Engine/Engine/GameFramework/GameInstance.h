// UGameInstance: one per run; outlives worlds and keeps the local players and the viewport.
#pragma once

#include "CoreUObject/CoreUObject.h"

class APlayerController;
class ULocalPlayer;
class UWorld;

class UGameInstance : public UObject
{
    UCLASS_BODY(UGameInstance, UObject)

    /** Called once, after the game instance is made and before the first world. */
    virtual void Init();
    virtual void Shutdown();

    UWorld* GetWorld() const override;
    void SetWorld(UWorld* World);

    const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
    int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
    ULocalPlayer* GetLocalPlayerByIndex(int32 Index) const;
    ULocalPlayer* FindLocalPlayerFromControllerId(int32 ControllerId) const;
    APlayerController* GetFirstLocalPlayerController() const;

    /**
     * Creates a local player with ControllerId (-1: the lowest free id ≥ 0) and lists it; null when the id is
     * taken or the limit is reached. With bSpawnPlayerController and a world, it gets a controller at once.
     */
    ULocalPlayer* CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController);
    /** Unlists the player at once (its id is free again). */
    bool RemoveLocalPlayer(ULocalPlayer* Player);
    /** The lowest controller id no local player has. */
    int32 GetFreeControllerId() const;

    /** At most this many local players (decision of the input layer: 8). */
    int32 MaxLocalPlayers = 8;
    int32 ViewportSizeX = 1920;
    int32 ViewportSizeY = 1080;
    /** False: there is no viewport (GetViewportSize gives 0, 0). */
    bool bHasViewport = true;

    /** Asks for a switch to the named stage at the end of the frame (the last request wins). */
    void SetPendingLevel(FName LevelName) { PendingLevel = LevelName; }
    FName GetPendingLevel() const { return PendingLevel; }
    void ClearPendingLevel() { PendingLevel = NAME_None; }

private:
    TArray<ULocalPlayer*> LocalPlayers;
    FName PendingLevel;
    TWeakObjectPtr<UWorld> CurrentWorld;
};
