// AKVRPawn_CharacterSelection: registration and the immediate pose update.
#include "KelvaranMaster/KVRPawn_CharacterSelection.h"

#include "Animation/SkeletalMeshComponent.h"

IMPLEMENT_CLASS(AKVRPawn_CharacterSelection, "/Script/KelvaranMaster")
{
    REFLECT_FUNCTION(RefreshAnimation, FUNC_BlueprintCallable, "SkeletalMesh");
    Builder.SetConfig("Game");
}

void AKVRPawn_CharacterSelection::RefreshAnimation(USkeletalMeshComponent* SkeletalMesh)
{
    if (!SkeletalMesh)
    {
        return;
    }
    SkeletalMesh->TickAnimation(0.f, false);
    SkeletalMesh->RefreshBoneTransforms();
}
