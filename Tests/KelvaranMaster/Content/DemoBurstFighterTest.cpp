// The demo's burst form of Vesko: a content class on the burst fighter that bursts from a full meter and
// plays no built-in defeat.
#include "Assets/AssetLoader.h"
#include "KelvaranMaster/KVRPawn_Burst.h"
#include "Support/Content/TempContent.h"
#include "Support/Game/GameTestWorld.h"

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
    EXPECT_TRUE(Vesko->HasCustomDefeat());
    Step(1);
    Vesko->WalkOnly = false;
    Vesko->Transform = AKVRPawn::MaxTransformPoints;
    Vesko->TransformPressed();
    EXPECT_EQ(Vesko->PawnState, EKVRPawnState::KVRPS_Transform);
    EXPECT_EQ(Vesko->CurrentAnimation, Vesko->Transformation);
    EXPECT_EQ(Vesko->Transform, 0);
    Step(3 * FixedFramesPerSecond);
    EXPECT_EQ(Vesko->PawnState, EKVRPawnState::KVRPS_Idle);
}
