// [Character] its capsule root and mesh subobjects, and a test pawn that asks for single-node playback.
#include "AnimationTestTypes.h"

#include "Animation/Character.h"
#include "Engine/Components/CapsuleComponent.h"

/** Plays single assets, as a content test pawn does: single-node mode from its constructor. */
class ASingleNodeCharacter : public ACharacter
{
    UCLASS_BODY(ASingleNodeCharacter, ACharacter)

    explicit ASingleNodeCharacter(const FObjectInitializer& Initializer) : Super(Initializer)
    {
        // A further subclass can leave the mesh out, as AMeshlessCharacter does, and GetMesh is
        // then null.
        if (GetMesh())
        {
            GetMesh()->SetAnimationMode(EAnimationMode::AnimationSingleNode);
        }
    }
};

/** A character whose mesh is not made. */
class AMeshlessCharacter : public ACharacter
{
    // The subobject has to be ruled out in the initializer handed to Super, because the ACharacter
    // constructor has already run by the time this class's own body starts.
    UCLASS_BODY(AMeshlessCharacter, ACharacter)

    explicit AMeshlessCharacter(const FObjectInitializer& Initializer)
        : Super(Initializer.DoNotCreateDefaultSubobject(ACharacter::MeshComponentName))
    {
    }
};

// The empty body registers no properties; these classes add none of their own.
IMPLEMENT_CLASS(ASingleNodeCharacter, "/Script/AnimationTests") {}
IMPLEMENT_CLASS(AMeshlessCharacter, "/Script/AnimationTests") {}

class FCharacterTest : public FAnimationFixture
{
protected:
    // The cast yields the requested type or null, so the tests assert the result before they use
    // it.
    template <typename T>
    T* SpawnCharacter()
    {
        return Cast<T>(World->SpawnActor(T::StaticClass()));
    }
};

TEST_F(FCharacterTest, CapsuleIsTheRootAndTheMeshRidesOnIt)
{
    ACharacter* Character = SpawnCharacter<ACharacter>();
    ASSERT_NE(Character, nullptr);
    UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
    ASSERT_NE(Capsule, nullptr);
    EXPECT_EQ(Capsule->GetFName(), FName("CollisionCylinder"));
    EXPECT_EQ(Character->GetRootComponent(), Capsule);
    // An assertion rather than an expectation, since the next lines dereference the mesh.
    ASSERT_NE(Character->GetMesh(), nullptr);
    EXPECT_EQ(Character->GetMesh()->GetFName(), FName("CharacterMesh0"));
    EXPECT_EQ(Character->GetMesh()->GetAttachParent(), Capsule);
    EXPECT_EQ(Capsule->GetCollisionProfileName(), FName("Pawn"));
}

TEST_F(FCharacterTest, SubclassMayLeaveTheMeshOut)
{
    AMeshlessCharacter* Character = SpawnCharacter<AMeshlessCharacter>();
    ASSERT_NE(Character, nullptr);
    // Leaving out the mesh must not disturb the capsule, which the base class still makes.
    EXPECT_EQ(Character->GetMesh(), nullptr);
    EXPECT_NE(Character->GetCapsuleComponent(), nullptr);
}

TEST_F(FCharacterTest, SingleNodeModeFromTheConstructorGivesAnInstanceOnceSpawned)
{
    ASingleNodeCharacter* Character = SpawnCharacter<ASingleNodeCharacter>();
    ASSERT_NE(Character, nullptr);
    USkeletalMeshComponent* Mesh = Character->GetMesh();
    // The mode was chosen in the constructor, before the component had a mesh asset. The instance
    // is looked up only after spawning and assigning the asset.
    Mesh->SetSkeletalMesh(MeshAsset);
    UAnimSingleNodeInstance* Instance = Mesh->GetSingleNodeInstance();
    ASSERT_NE(Instance, nullptr);
    // The default object is built by the same constructor, so its mesh is in single-node mode as
    // well; the mode alone must not create an instance there.
    EXPECT_EQ(
        GetDefault<ASingleNodeCharacter>(ASingleNodeCharacter::StaticClass())->GetMesh()->GetAnimInstance(),
        nullptr)
        << "the default object's mesh makes no instance";

    UAnimSequence* Sequence = MakeSequence("Idle", 0.5f);
    // The asset goes straight to the instance instead of through PlayAnimation, and the
    // component's position must still follow it.
    Instance->SetAnimationAsset(Sequence, true, 1.f);
    Step(2);
    EXPECT_EQ(Instance->GetCurrentAsset(), Sequence);
    EXPECT_FLOAT_EQ(Mesh->GetPosition(), 2.f * TestStep);
}
