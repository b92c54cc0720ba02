// UKVRAnimNotify_CanAct: registration and the opening of the move list.
#include "KelvaranMaster/Animation/KVRAnimNotify_CanAct.h"

#include "Animation/SkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRPawn.h"

// Sets bCanAct on the fighter that owns the mesh, after the base class has run. A mesh without a
// fighter is ignored, and nothing here clears the flag.
IMPLEMENT_CLASS(UKVRAnimNotify_CanAct, "/Script/KelvaranMaster") {}

void UKVRAnimNotify_CanAct::Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::Notify(MeshComp, Animation);
    if (AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp))
    {
        Fighter->bCanAct = true;
    }
}
