// ACharacter: its capsule and mesh subobjects.
#include "Animation/Character.h"

#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Components/CapsuleComponent.h"

// Builds a character's two parts and exposes them to reflection. The constructor makes a capsule
// of fixed size with the Pawn collision profile and takes it as the root, then hangs the mesh from
// it, so moving the capsule moves the mesh.
IMPLEMENT_CLASS(ACharacter, "/Script/Engine")
{
    REFLECT_PROPERTY(CapsuleComponent, CPF_Edit | CPF_EditConst | CPF_InstancedReference);
    REFLECT_PROPERTY(Mesh, CPF_Edit | CPF_EditConst | CPF_InstancedReference);
    REFLECT_FUNCTION(GetCapsuleComponent, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetMesh, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

const FName ACharacter::CapsuleComponentName("CollisionCylinder");
const FName ACharacter::MeshComponentName("CharacterMesh0");

namespace
{
/** The engine's character capsule. */
constexpr float CharacterCapsuleRadius = 34.f;
constexpr float CharacterCapsuleHalfHeight = 88.f;
} // namespace

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer)
{
    CapsuleComponent = ObjectInitializer.CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
    CapsuleComponent->SetCapsuleSize(CharacterCapsuleRadius, CharacterCapsuleHalfHeight, false);
    CapsuleComponent->SetCollisionProfileName(FName("Pawn"), false);
    RootComponent = CapsuleComponent;
    // Optional because a subclass can decline this subobject by name; Mesh then stays null, so the
    // attachment below and callers of GetMesh have to allow for that.
    Mesh = ObjectInitializer.CreateOptionalDefaultSubobject<USkeletalMeshComponent>(MeshComponentName);
    if (Mesh)
    {
        Mesh->SetupAttachment(CapsuleComponent);
    }
}
