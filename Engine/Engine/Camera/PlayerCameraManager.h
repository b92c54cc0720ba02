// APlayerCameraManager: a player controller's view, taken from its view target at each render.
#pragma once

#include "Engine/Camera/CameraTypes.h"
#include "Engine/GameFramework/Actor.h"

class APlayerController;

class APlayerCameraManager : public AActor
{
    UCLASS_BODY(APlayerCameraManager, AActor)

    APlayerCameraManager();

    TObjectPtr<APlayerController> PCOwner;

    void InitializeFor(APlayerController* PC);
    void SetViewTarget(AActor* NewTarget);
    AActor* GetViewTarget() const { return ViewTarget.Get(); }
    /**
     * Takes the view from the view target: its first camera component's view, else its actor transform with
     * the default field of view (no target: the owner's pawn, then the owner).
     */
    virtual void UpdateCamera(float DeltaTime);
    /** The view of the last update (made now when there was none). */
    const FMinimalViewInfo& GetCameraCacheView() const;
    FVector GetCameraLocation() const { return GetCameraCacheView().Location; }
    FRotator GetCameraRotation() const { return GetCameraCacheView().Rotation; }
    float GetFOVAngle() const { return GetCameraCacheView().FOV; }

private:
    void ComputeView(FMinimalViewInfo& OutView) const;

    TWeakObjectPtr<AActor> ViewTarget;
    mutable FMinimalViewInfo CameraCache;
    mutable bool bCameraCacheValid = false;
};
