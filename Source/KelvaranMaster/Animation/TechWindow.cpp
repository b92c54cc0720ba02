// UTechWindow: registration and the thrower's tech window.
#include "KelvaranMaster/Animation/TechWindow.h"

#include "Animation/SkeletalMeshComponent.h"
#include "Core/HAL/PlatformTime.h"
#include "KelvaranMaster/KVRPawn.h"

IMPLEMENT_CLASS(UTechWindow, "/Script/KelvaranMaster") {}

namespace
{
AKVRPawn* OwningFighter(USkeletalMeshComponent* MeshComp)
{
    return MeshComp ? Cast<AKVRPawn>(MeshComp->GetOwner()) : nullptr;
}
} // namespace

void UTechWindow::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                              float TotalDuration)
{
    Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    if (AKVRPawn* Fighter = OwningFighter(MeshComp))
    {
        Fighter->bTechWindow = true;
        Fighter->TechWindowStart = FPlatformTime::Seconds();
    }
}

void UTechWindow::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::NotifyEnd(MeshComp, Animation);
    if (AKVRPawn* Fighter = OwningFighter(MeshComp))
    {
        Fighter->bTechWindow = false;
    }
}
