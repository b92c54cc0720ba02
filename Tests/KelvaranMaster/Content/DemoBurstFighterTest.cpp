// The demo's burst form of Vesko: a content class on the burst fighter that can be hit, scatters rings of
// the demo's ring class, bursts from a full meter and plays no built-in defeat.
#include "Animation/SkeletalMeshComponent.h"
#include "Assets/AssetLoader.h"
#include "Fighters/DemoFighter.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRCapsuleComponent.h"
#include "KelvaranMaster/Combat/KVRVeskoRing.h"
#include "KelvaranMaster/KVRPawn_Burst.h"
#include "Support/Content/TempContent.h"
#include "Support/Game/GameTestWorld.h"

// Spawns the burst form of Vesko from the project content, pairs it with the fixture's first
// fighter and drives it from a full meter through the transformation back to idle. The content
// root is a fixture member, so it exists before the test body loads the class. State is written
// straight to the pawn and the world only advances in Step, so the pawn must be linked and placed
// before the first step.
class FDemoBurstFighterTest : public FGameTestWorld
{
protected:
    FProjectContentRoot ContentRoot;
};

TEST_F(FDemoBurstFighterTest, VeskoBurstBurstsFromAFullMeterAndReturnsToIdle)
{
    UClass* Class = FContentLoader::Get().LoadClass(AKVRPawn::StaticClass(),
                                                    FString("/Game/Fighters/Vesko/VeskoBurst.VeskoBurst_C"));
    ASSERT_NE(Class, nullptr);
    ASSERT_TRUE(Class->IsChildOf(AKVRPawn_Burst::StaticClass()));
    SpawnFighters();
    AKVRPawn_Burst* Vesko = Cast<AKVRPawn_Burst>(World->SpawnActor(Class));
    ASSERT_NE(Vesko, nullptr);
    Vesko->Opponent = First;
    First->Opponent = Vesko;
    StandAt(*Vesko, 150.f);
    ASSERT_NE(Vesko->Transformation, nullptr);
    const ADemoFighterBurst* Demo = Cast<ADemoFighterBurst>(Vesko);
    ASSERT_NE(Demo, nullptr);
    int32 Hurtboxes = 0;
    for (const USceneComponent* Child : Vesko->SkeletalMesh->GetAttachChildren())
    {
        // Adds 0 or 1 per child. The class must match exactly, so a subclass of UKVRHurtbox is not
        // counted.
        Hurtboxes += Child && Child->GetClass() == UKVRHurtbox::StaticClass();
    }
    // Without this, the comparison below would also hold as 0 == 0.
    EXPECT_GT(Demo->Hurtboxes.Num(), 0);
    EXPECT_EQ(Hurtboxes, Demo->Hurtboxes.Num());
    ASSERT_NE(Vesko->RingClass.Get(), nullptr);
    EXPECT_TRUE(Vesko->RingClass.Get()->IsChildOf(AKVRVeskoRing::StaticClass()));
    EXPECT_TRUE(Vesko->HasCustomDefeat());
    Step(1);
    Vesko->WalkOnly = false;
    Vesko->Transform = AKVRPawn::MaxTransformPoints;
    Vesko->TransformPressed();
    EXPECT_EQ(Vesko->PawnState, EKVRPawnState::KVRPS_Transform);
    EXPECT_EQ(Vesko->CurrentAnimation, Vesko->Transformation);
    EXPECT_EQ(Vesko->Transform, 0);
    // Three seconds is an upper bound for the return to idle, not the measured length.
    Step(3 * FixedFramesPerSecond);
    EXPECT_EQ(Vesko->PawnState, EKVRPawnState::KVRPS_Idle);
}
