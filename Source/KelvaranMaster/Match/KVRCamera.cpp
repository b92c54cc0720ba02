// AKVRCamera: registration, construction and the viewport aspect.
#include "KelvaranMaster/Match/KVRCamera.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"

// Registers the fighting camera, builds it together with its two shakers, and measures the
// viewport's shape for callers.
IMPLEMENT_CLASS(AKVRCamera, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(HitShaker, CPF_Transient | CPF_NativeAccessSpecifierPrivate);
    REFLECT_PROPERTY(BounceShaker, CPF_Transient | CPF_NativeAccessSpecifierPrivate);
}

AKVRCamera::AKVRCamera(const FObjectInitializer& ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    if (CameraComponent)
    {
        // Unconstrained, the view fills the whole viewport without bars, so its shape varies with
        // the window.
        CameraComponent->bConstrainAspectRatio = false;
    }
    HitShaker = ObjectInitializer.CreateDefaultSubobject<UKVRHitShaker>("HitShaker");
    BounceShaker = ObjectInitializer.CreateDefaultSubobject<UKVRBounceShaker>("BounceShaker");
}

float AKVRCamera::GetInverseAspectRatio() const
{
    const UWorld* World = GetWorld();
    const APlayerController* Viewer = World ? World->GetFirstPlayerController() : nullptr;
    if (!Viewer)
    {
        return DefaultInverseAspectRatio;
    }
    int32 SizeX = 0;
    int32 SizeY = 0;
    Viewer->GetViewportSize(SizeX, SizeY);
    // Both sizes start at zero, so a viewport that reports nothing lands here too, and the
    // division below never sees a zero width. A 1920 by 1080 viewport passes and gives 0.5625.
    if (SizeX <= 0 || SizeY <= 0)
    {
        return DefaultInverseAspectRatio;
    }
    return static_cast<float>(SizeY) / static_cast<float>(SizeX);
}
