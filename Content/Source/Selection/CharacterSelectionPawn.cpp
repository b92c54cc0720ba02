// ACharacterSelectionPawn: registration, the mesh and its loop.
#include "Selection/CharacterSelectionPawn.h"

#include "Animation/AnimationAsset.h"
#include "Animation/SkeletalMeshComponent.h"

// Shows a fighter as one skeletal mesh, the actor's root, looping one animation. BeginPlay and
// Blueprint callers both go through ShowAnimation, so the stored animation and the one playing
// change together.
IMPLEMENT_CLASS(ACharacterSelectionPawn, "/Script/KelvaranContent")
{
    REFLECT_PROPERTY(Mesh, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(Animation, CPF_Edit | CPF_BlueprintVisible);
    REFLECT_FUNCTION(ShowAnimation, FUNC_BlueprintCallable, "NewAnimation");
}

ACharacterSelectionPawn::ACharacterSelectionPawn()
{
    Mesh = CreateDefaultSubobject<USkeletalMeshComponent>("Mesh");
    RootComponent = Mesh;
    Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
}

void ACharacterSelectionPawn::BeginPlay()
{
    Super::BeginPlay();
    ShowAnimation(Animation);
}

void ACharacterSelectionPawn::ShowAnimation(UAnimationAsset* NewAnimation)
{
    // Stored before the checks, so null clears the choice while the mesh is not told to stop.
    Animation = NewAnimation;
    if (!Mesh || !Animation)
    {
        return;
    }
    Mesh->PlayAnimation(Animation, true);
    RefreshAnimation(Mesh);
}
