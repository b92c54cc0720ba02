// APlayerController: the controller of a local player, with its input, camera manager, HUD and view.
#pragma once

#include "Engine/GameFramework/Controller.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Input/PlayerInput.h"

class AHUD;
class APlayerCameraManager;
class ULocalPlayer;
class UInputComponent;

/** How SetViewTarget blends; the view changes at once here, so only the values are kept. */
struct FViewTargetTransitionParams
{
    float BlendTime = 0.f;
    float BlendExp = 2.f;
    bool bLockOutgoing = false;
};

class APlayerController : public AController
{
    UCLASS_BODY(APlayerController, AController)

    APlayerController();

    /** The input component the frame's key and axis events reach (made by SetupInputComponent). */
    TObjectPtr<UInputComponent> InputComponent;
    TObjectPtr<APlayerCameraManager> PlayerCameraManager;
    TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;
    TObjectPtr<AHUD> MyHUD;
    /** Possessing a pawn makes it the view target. */
    bool bAutoManageActiveCameraTarget = true;

    ULocalPlayer* GetLocalPlayer() const { return Player.Get(); }
    bool IsLocalPlayerController() const override { return GetLocalPlayer() != nullptr; }
    /** Attaches the local player, then runs SetupInputComponent once. */
    void SetPlayer(ULocalPlayer* InPlayer);

    /** Creates the input component; runs once, after the local player is attached. */
    virtual void SetupInputComponent();
    /** The controller's per-frame work in the first pre-physics phase; input has already run this frame. */
    virtual void PlayerTick(float DeltaTime);
    void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;

    /** This controller's key state (virtual stick keys included). */
    bool IsInputKeyDown(const FKey& Key) const;
    float GetInputAnalogKeyState(const FKey& Key) const;
    FPlayerKeyState& GetKeyState() { return KeyState; }
    const FPlayerKeyState& GetKeyState() const { return KeyState; }

    /** Makes NewViewTarget (the pawn when null) the view target at once. */
    void SetViewTarget(AActor* NewViewTarget,
                       FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams());
    AActor* GetViewTarget() const;
    /** The viewport's size in pixels, (0, 0) without a viewport. */
    void GetViewportSize(int32& SizeX, int32& SizeY) const;
    /**
     * Projects a world point through the current view onto the viewport, pixels from the top left; false
     * when the point is not in front of the view.
     */
    bool ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation,
                                      bool bPlayerViewportRelative = false) const;

    /** Spawns the HUD of HUDClass for this controller (destroying a previous one). */
    void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);
    AHUD* GetHUD() const { return MyHUD.Get(); }

    void PostInitializeComponents() override;

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;
    void PreDestroyFromGame() override;
    void SpawnPlayerCameraManager();

private:
    TWeakObjectPtr<ULocalPlayer> Player;
    FPlayerKeyState KeyState;
    bool bInputComponentSetUp = false;
};
