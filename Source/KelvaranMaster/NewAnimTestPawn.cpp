// ANewAnimTestPawn: registration, the single-node mesh and the playback on request.
#include "KelvaranMaster/NewAnimTestPawn.h"

#include "Animation/AnimSingleNodeInstance.h"
#include "Animation/AnimationAsset.h"
#include "Animation/SkeletalMeshComponent.h"

// Puts the character's mesh into single-node mode at construction, so that PlayAnimation can later
// hand an asset straight to the mesh's single-node instance.
IMPLEMENT_CLASS(ANewAnimTestPawn, "/Script/KelvaranMaster")
{
    REFLECT_FUNCTION(PlayAnimation, FUNC_BlueprintCallable, "Anim", "bLoop");
}

ANewAnimTestPawn::ANewAnimTestPawn(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    if (USkeletalMeshComponent* Mesh = GetMesh())
    {
        Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
    }
}

void ANewAnimTestPawn::PlayAnimation(UAnimationAsset* Anim, bool bLoop)
{
    USkeletalMeshComponent* Mesh = GetMesh();
    UAnimSingleNodeInstance* Instance = Mesh ? Mesh->GetSingleNodeInstance() : nullptr;
    // Null without a mesh, or while the mesh has no single-node instance; the request is then
    // dropped, not kept for later.
    if (!Instance)
    {
        return;
    }
    Instance->SetAnimationAsset(Anim, bLoop, 1.f);
}
