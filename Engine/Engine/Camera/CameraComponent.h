// UCameraComponent and ACameraActor: a view point with a horizontal field of view.
#pragma once

#include "Engine/Camera/CameraTypes.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/GameFramework/Actor.h"

class UCameraComponent : public USceneComponent
{
    UCLASS_BODY(UCameraComponent, USceneComponent)

    /** Horizontal, in degrees. */
    float FieldOfView = 90.f;
    float AspectRatio = 16.f / 9.f;
    bool bConstrainAspectRatio = false;

    void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
    void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
    void SetConstraintAspectRatio(bool bInConstrainAspectRatio)
    {
        bConstrainAspectRatio = bInConstrainAspectRatio;
    }
    /** The component's world location and rotation with its field of view. */
    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};

class ACameraActor : public AActor
{
    UCLASS_BODY(ACameraActor, AActor)

    ACameraActor();

    UCameraComponent* GetCameraComponent() const { return CameraComponent; }

protected:
    UCameraComponent* CameraComponent = nullptr;
};
