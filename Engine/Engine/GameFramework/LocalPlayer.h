// ULocalPlayer: a player at this machine, with its controller id and its player controller.
#pragma once

#include "CoreUObject/CoreUObject.h"

class APlayerController;
class UGameInstance;
class UWorld;

class ULocalPlayer : public UObject
{
    UCLASS_BODY(ULocalPlayer, UObject)

    /** The controller of this player in the current world (a new one per world). */
    TObjectPtr<APlayerController> PlayerController;

    /** The device id whose events reach this player (keyboard 0, gamepad k is k + 1). */
    int32 GetControllerId() const { return ControllerId; }
    /** Takes NewId; another local player holding it gets this player's old id. */
    void SetControllerId(int32 NewId);
    UGameInstance* GetGameInstance() const;
    UWorld* GetWorld() const override;

    /** Sets the id without the swap (the game instance uses it at creation). */
    void InitControllerId(int32 Id) { ControllerId = Id; }

private:
    int32 ControllerId = 0;
};
