// UKVRAnimNotify_BlockSuper: registration and the fighter's super block.
#include "KelvaranMaster/Animation/KVRAnimNotify_BlockSuper.h"

#include "Animation/SkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRPawn.h"

// Raises the fighter's bBlockSuper when the window opens and lowers it when the window closes.
// Each end looks the fighter up from the mesh again, so the notify holds no state of its own, and
// a mesh without a fighter changes nothing.
IMPLEMENT_CLASS(UKVRAnimNotify_BlockSuper, "/Script/KelvaranMaster") {}

void UKVRAnimNotify_BlockSuper::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                            float TotalDuration)
{
    Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    if (AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp))
    {
        Fighter->bBlockSuper = true;
    }
}

void UKVRAnimNotify_BlockSuper::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::NotifyEnd(MeshComp, Animation);
    if (AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp))
    {
        // Writes false outright; the value from before the window is not restored.
        Fighter->bBlockSuper = false;
    }
}
