// APlayerController: local player, input component, view target, camera manager, HUD and projection.
#include "Engine/GameFramework/PlayerController.h"

#include "Engine/Camera/PlayerCameraManager.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/HUD/HUD.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/World/World.h"

// Ties a local player to what serves it in a world: camera manager, input component, HUD and
// possessed pawn. The camera manager is spawned in PostInitializeComponents, before SetPlayer
// links the player and sets up input and before possession points the camera at the pawn. View
// target and projection calls go through that manager and fall back or return false without one.
// PreDestroyFromGame destroys the manager and clears the player's link.
IMPLEMENT_CLASS(APlayerController, "/Script/Engine")
{
    REFLECT_PROPERTY(bAutoManageActiveCameraTarget);
    REFLECT_PROPERTY(PlayerCameraManagerClass);
    REFLECT_PROPERTY(InputComponent, CPF_Transient);
    REFLECT_PROPERTY(PlayerCameraManager, CPF_Transient);
    REFLECT_PROPERTY(MyHUD, CPF_Transient);
}

APlayerController::APlayerController()
{
    PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
}

void APlayerController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    SpawnPlayerCameraManager();
}

void APlayerController::SpawnPlayerCameraManager()
{
    UWorld* World = GetWorld();
    UClass* ManagerClass = PlayerCameraManagerClass.Get();
    // An existing manager is kept, so a repeated call changes nothing.
    if (!World || !ManagerClass || PlayerCameraManager.Get())
    {
        return;
    }
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    if (APlayerCameraManager* Manager =
            Cast<APlayerCameraManager>(World->SpawnActor(ManagerClass, nullptr, nullptr, Parameters)))
    {
        // PlayerCameraManager is still null while InitializeFor runs; it is set only afterwards.
        Manager->InitializeFor(this);
        PlayerCameraManager = Manager;
    }
}

void APlayerController::SetPlayer(ULocalPlayer* InPlayer)
{
    Player = InPlayer;
    if (InPlayer)
    {
        InPlayer->PlayerController = this;
    }
    // Input is set up once, for the first non-null player; a later player reuses the same
    // component. The flag is raised before the call so that a nested SetPlayer cannot start the
    // setup again.
    if (!bInputComponentSetUp && InPlayer)
    {
        bInputComponentSetUp = true;
        SetupInputComponent();
    }
}

void APlayerController::SetupInputComponent()
{
    // A component that is already there, for instance one made by a subclass, is kept.
    if (!InputComponent.Get())
    {
        UInputComponent* Input = NewObject<UInputComponent>(this, FName("PC_InputComponent0"));
        Input->RegisterComponent();
        InputComponent = Input;
    }
}

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    // Without a local player only PlayerTick is skipped; the actor's own tick still runs.
    if (GetLocalPlayer())
    {
        PlayerTick(DeltaTime);
    }
    // PlayerTick may have destroyed this controller, in which case the base tick must not follow.
    if (IsValid(this))
    {
        Super::TickActor(DeltaTime, TickType, ThisTickFunction);
    }
}

void APlayerController::PlayerTick(float DeltaTime)
{
    (void)DeltaTime;
}

bool APlayerController::IsInputKeyDown(const FKey& Key) const
{
    return KeyState.IsDown(Key);
}

float APlayerController::GetInputAnalogKeyState(const FKey& Key) const
{
    return KeyState.GetValue(Key);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
    (void)TransitionParams;
    if (APlayerCameraManager* Manager = PlayerCameraManager.Get())
    {
        // A null target means the possessed pawn; with no pawn either, null is passed on to the
        // manager.
        Manager->SetViewTarget(NewViewTarget ? NewViewTarget : GetPawn());
    }
}

AActor* APlayerController::GetViewTarget() const
{
    const APlayerCameraManager* Manager = PlayerCameraManager.Get();
    AActor* Target = Manager ? Manager->GetViewTarget() : nullptr;
    // The controller itself is the last resort, so callers never get null. The cast is needed
    // because the method is const but returns a mutable actor.
    return Target ? Target : const_cast<APlayerController*>(this);
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
    // Zeroed first, so that a missing player, game instance or viewport reads as 0 by 0, which
    // makes the projection below return false.
    SizeX = 0;
    SizeY = 0;
    const ULocalPlayer* LocalPlayer = GetLocalPlayer();
    const UGameInstance* GameInstance = LocalPlayer ? LocalPlayer->GetGameInstance() : nullptr;
    if (GameInstance && GameInstance->bHasViewport)
    {
        SizeX = GameInstance->ViewportSizeX;
        SizeY = GameInstance->ViewportSizeY;
    }
}

bool APlayerController::ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation,
                                                     bool bPlayerViewportRelative) const
{
    // One viewport covers the screen, so viewport-relative and absolute positions are the same.
    (void)bPlayerViewportRelative;
    int32 SizeX = 0;
    int32 SizeY = 0;
    GetViewportSize(SizeX, SizeY);
    const APlayerCameraManager* Manager = PlayerCameraManager.Get();
    if (!Manager || SizeX <= 0 || SizeY <= 0)
    {
        return false;
    }
    const FMinimalViewInfo& View = Manager->GetCameraCacheView();
    const FVector Forward = View.Rotation.RotateVector(FVector::ForwardVector);
    const FVector Right = View.Rotation.RotateVector(FVector::RightVector);
    const FVector Up = View.Rotation.RotateVector(FVector::UpVector);
    const FVector D = WorldLocation - View.Location;
    const float DepthDot = D | Forward;
    // A point level with the camera would divide by zero and one behind it would appear mirrored,
    // so both fail and ScreenLocation stays untouched.
    if (DepthDot <= 0.f)
    {
        return false;
    }
    // The FOV is horizontal: X uses this tangent directly, while Y is corrected by the aspect
    // ratio.
    const float TanHalfFOV = FMath::Tan(FMath::DegreesToRadians(View.FOV * 0.5f));
    const float Sx = static_cast<float>(SizeX);
    const float Sy = static_cast<float>(SizeY);
    // At FOV 90 the tangent is 1, so on a 1920 by 1080 viewport a point 100 ahead and 50 to the
    // right lands at (1 + 0.5) / 2 * 1920 = 1440.
    ScreenLocation.X = (1.f + (D | Right) / (DepthDot * TanHalfFOV)) / 2.f * Sx;
    // Screen Y grows downwards, hence the minus. In the same view, 28.125 up at depth 100 gives
    // 0.5 after the aspect ratio, so Y is 270.
    ScreenLocation.Y = (1.f - (D | Up) * (Sx / Sy) / (DepthDot * TanHalfFOV)) / 2.f * Sy;
    // True means only that the point is in front of the camera; 200 to the right at depth 100
    // gives X 2880, beyond the viewport.
    return true;
}

void APlayerController::ClientSetHUD(TSubclassOf<AHUD> NewHUDClass)
{
    if (AHUD* Old = MyHUD.Get())
    {
        // Happens before the new class is checked, so passing a null class simply removes the HUD.
        Old->Destroy();
    }
    MyHUD = nullptr;
    UWorld* World = GetWorld();
    UClass* HUDClass = NewHUDClass.Get();
    if (!World || !HUDClass)
    {
        return;
    }
    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    Parameters.bDeferConstruction = true;
    if (AHUD* HUD = Cast<AHUD>(World->SpawnActor(HUDClass, nullptr, nullptr, Parameters)))
    {
        // The owner is known to the HUD before its BeginPlay.
        HUD->PlayerOwner = this;
        // Set before FinishSpawning, so code run while the HUD starts can already reach it through
        // the controller.
        MyHUD = HUD;
        HUD->FinishSpawning(FTransform::Identity);
    }
}

void APlayerController::OnPossess(APawn* InPawn)
{
    // The base links the pawn first, so GetPawn already returns it when the view target changes.
    Super::OnPossess(InPawn);
    if (bAutoManageActiveCameraTarget)
    {
        SetViewTarget(InPawn);
    }
}

void APlayerController::OnUnPossess()
{
    // Read before the base call, which clears the link.
    APawn* Old = GetPawn();
    Super::OnUnPossess();
    if (bAutoManageActiveCameraTarget)
    {
        // The view returns to the controller only if it was still on the old pawn; a target chosen
        // elsewhere is left alone.
        if (APlayerCameraManager* Manager = PlayerCameraManager.Get();
            Manager && Manager->GetViewTarget() == Old)
        {
            Manager->SetViewTarget(this);
        }
    }
}

void APlayerController::PreDestroyFromGame()
{
    Super::PreDestroyFromGame();
    if (APlayerCameraManager* Manager = PlayerCameraManager.Get())
    {
        Manager->Destroy();
    }
    // The link is cleared only while it still points here, because SetPlayer on another controller
    // may already have replaced it.
    if (ULocalPlayer* LocalPlayer = GetLocalPlayer();
        LocalPlayer && LocalPlayer->PlayerController.Get() == this)
    {
        LocalPlayer->PlayerController = nullptr;
    }
}
