// Camera component, camera actor and player camera manager.
#include "Engine/Camera/CameraComponent.h"
#include "Engine/Camera/PlayerCameraManager.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"

// Fills a player's view and caches it. UpdateCamera and the first read of the cache both go
// through ComputeView, which settles on an actor to look from, lets that actor's camera component
// fill the view, and otherwise uses the actor's own transform. Once filled, the cache is served as
// it is, so a new view target shows only after the next UpdateCamera.
IMPLEMENT_STRUCT(FMinimalViewInfo, "/Script/Engine")
{
    REFLECT_PROPERTY(Location);
    REFLECT_PROPERTY(Rotation);
    REFLECT_PROPERTY(FOV);
    REFLECT_PROPERTY(AspectRatio);
    REFLECT_PROPERTY(bConstrainAspectRatio);
}

IMPLEMENT_CLASS(UCameraComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(FieldOfView);
    REFLECT_PROPERTY(AspectRatio);
    REFLECT_PROPERTY(bConstrainAspectRatio);
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
    (void)DeltaTime;
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
    DesiredView.AspectRatio = AspectRatio;
    DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
}

IMPLEMENT_CLASS(ACameraActor, "/Script/Engine")
{
    REFLECT_PROPERTY(CameraComponent, CPF_Edit | CPF_InstancedReference);
}

ACameraActor::ACameraActor()
{
    CameraComponent = CreateDefaultSubobject<UCameraComponent>("CameraComponent");
    // As the root, the camera carries the actor's transform, so moving the actor moves the view.
    RootComponent = CameraComponent;
}

IMPLEMENT_CLASS(APlayerCameraManager, "/Script/Engine") {}

APlayerCameraManager::APlayerCameraManager()
{
    PrimaryActorTick.bCanEverTick = false;
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
    PCOwner = PC;
    SetOwner(PC);
}

void APlayerCameraManager::SetViewTarget(AActor* NewTarget)
{
    ViewTarget = NewTarget;
}

void APlayerCameraManager::ComputeView(FMinimalViewInfo& OutView) const
{
    // Defaults go in first: with no target at all the result is a view from the origin at 90
    // degrees, and a target without a camera keeps the default field of view and aspect ratio.
    OutView = FMinimalViewInfo();
    AActor* Target = ViewTarget.Get();
    if (!Target)
    {
        APlayerController* PC = PCOwner.Get();
        // The cast gives both branches of the conditional a common pointer type.
        Target = PC ? (PC->GetPawn() ? static_cast<AActor*>(PC->GetPawn()) : PC) : nullptr;
    }
    if (!Target)
    {
        return;
    }
    if (UCameraComponent* Camera = Target->FindComponentByClass<UCameraComponent>())
    {
        Camera->GetCameraView(0.f, OutView);
        return;
    }
    OutView.Location = Target->GetActorLocation();
    OutView.Rotation = Target->GetActorRotation();
}

void APlayerCameraManager::UpdateCamera(float DeltaTime)
{
    (void)DeltaTime;
    ComputeView(CameraCache);
    bCameraCacheValid = true;
}

const FMinimalViewInfo& APlayerCameraManager::GetCameraCacheView() const
{
    if (!bCameraCacheValid)
    {
        ComputeView(CameraCache);
        bCameraCacheValid = true;
    }
    return CameraCache;
}
