// The demo's super cinematic, arcade ladder and character-select stage, loaded from the bundled content: a
// super's start-up hands the camera to its fighter and gives it back, the ladder draws its hand and rises in
// difficulty, and the select stage shows both fighters posed without any fighter behind them.
#include "Animation/SkeletalMeshComponent.h"
#include "Assets/AssetLoader.h"
#include "Cinematics/SuperCinematicScript.h"
#include "Core/Math/MathUtility.h"
#include "Core/Misc/Paths.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/World/ActorIterator.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Hitbox.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "Modes/DemoArcadeLadder.h"
#include "Selection/CharacterSelectionPawn.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
UClass* LoadDemoClass(const char* Path, UClass* Base)
{
    return FContentLoader::Get().LoadClass(Base, FString(Path));
}

std::vector<ASuperCinematicScript*> LiveScripts(const UWorld* World)
{
    std::vector<ASuperCinematicScript*> Result;
    for (TActorIterator<ASuperCinematicScript> It(World); It; ++It)
    {
        if (IsValid(*It) && !It->IsActorBeingDestroyed())
        {
            Result.push_back(*It);
        }
    }
    return Result;
}
} // namespace

TEST(DemoSuperCinematic, ASuperStartUpFollowsItsFighterAndGivesTheCameraBack)
{
    FDemoMatch Match{FDemoMatch::FChoice{}};
    ASSERT_TRUE(Match.IsStarted() && Match.P1 && Match.P1->Camera);
    ASSERT_NE(UGameplayStatics::GetPlayerController(Match.World, 0), nullptr);
    UAnimationAsset* Super =
        LoadObject<UAnimationAsset>(nullptr, "/Game/Fighters/Common/Animations/Kael/Moves/"
                                             "PhoenixBarrage");
    ASSERT_NE(Super, nullptr);
    // The CPUs stand still, so nothing but the test moves the fighters.
    for (AKVRPawn* Fighter : {Match.P1, Match.P2})
    {
        if (AKVRAIController* CPU = Cast<AKVRAIController>(Fighter->GetController()))
        {
            CPU->Action = EKVRAIAction::KVRAIA_Stand;
        }
    }
    Match.RunFrames(1);
    AKVRCamera* Camera = Match.P1->Camera.Get();
    Camera->ActorToFollow = nullptr;
    // As the move performs it: the super's state, then its animation.
    Match.P1->SetPawnState(EKVRPawnState::KVRPS_HyperMove, true);
    ASSERT_TRUE(Match.P1->PlayAnim(Super, false, -1.f, 0.f, 0.f, false, false));
    Match.RunFrames(2);
    const std::vector<ASuperCinematicScript*> Running = LiveScripts(Match.World);
    ASSERT_EQ(Running.size(), 1u);
    EXPECT_EQ(Running[0]->Fighter.Get(), Match.P1);
    EXPECT_EQ(Match.P1->CinematicScript.Get(), Running[0]);
    EXPECT_EQ(Camera->ActorToFollow.Get(), Match.P1);
    // The start-up is about a third of a second; the script is gone well before the super ends.
    Match.RunFrames(30);
    EXPECT_TRUE(LiveScripts(Match.World).empty());
    EXPECT_EQ(Match.P1->CinematicScript.Get(), nullptr);
    EXPECT_EQ(Camera->ActorToFollow.Get(), nullptr);
}

TEST(DemoArcadeLadder, TheDemoLadderDrawsItsHandThenTheRivalBossAndFinalOpponent)
{
    UClass* LadderClass =
        LoadDemoClass("/Game/Modes/ArcadeLadder.ArcadeLadder_C", UDemoArcadeLadder::StaticClass());
    ASSERT_NE(LadderClass, nullptr);
    auto Fighter = [](const char* Name, UClass* Base)
    { return LoadDemoClass((std::string("/Game/Fighters/") + Name).c_str(), Base); };
    UClass* Kael = Fighter("Kael/Kael.Kael_C", AKVRPawn::StaticClass());
    UClass* Vesko = Fighter("Vesko/Vesko.Vesko_C", AKVRPawn::StaticClass());
    UClass* KaelTransformed =
        Fighter("Kael/KaelTransformed.KaelTransformed_C", AKVRPawn_Transformed::StaticClass());
    UClass* VeskoTransformed =
        Fighter("Vesko/VeskoTransformed.VeskoTransformed_C", AKVRPawn_Transformed::StaticClass());
    ASSERT_TRUE(Kael && Vesko && KaelTransformed && VeskoTransformed);

    UDemoArcadeLadder* Ladder = NewObject<UDemoArcadeLadder>(GetTransientPackage(), LadderClass);
    ASSERT_NE(Ladder, nullptr);
    // The rival leaves Kael alone in the deck, so the draw takes him without a random number.
    FMath::SetScriptedFRand({});
    Ladder->Initialize();
    EXPECT_EQ(FMath::GetFRandDrawCount(), 0);
    UKVRArcadeLadder::FOpponentList Expected;
    for (UClass* Class : {Kael, Vesko, KaelTransformed, VeskoTransformed})
    {
        Expected.Add(Class);
    }
    ASSERT_EQ(Ladder->Opponents.Num(), Expected.Num());
    for (int32 Index = 0; Index < Expected.Num(); ++Index)
    {
        EXPECT_EQ(Ladder->Opponents[Index].Get(), Expected[Index].Get())
            << Index << ": "
            << (Ladder->Opponents[Index].Get() ? *Ladder->Opponents[Index]->GetName() : "null");
    }
    // Four matches from 0.4 to 1.0 in steps of 0.2.
    const float Difficulties[] = {0.4f, 0.6f, 0.8f, 1.f};
    for (const float Difficulty : Difficulties)
    {
        EXPECT_NEAR(Ladder->CurrentDifficulty(), Difficulty, 1e-6f);
        Ladder->MoveToNextOpponent();
    }
    EXPECT_TRUE(Ladder->IsArcadeComplete());
    FMath::ClearScriptedFRand();
    Ladder->MarkPendingKill();
}

TEST(DemoCharacterSelect, TheSelectStageShowsBothFightersPosedWithoutFighters)
{
    FDemoMatch Match{FDemoMatch::FChoice{}};
    ASSERT_TRUE(Match.IsStarted());
    UGameplayStatics::OpenLevel(Match.World, FName("CharacterSelect"));
    Match.Driver.RunFrame();
    UWorld* World = Match.Driver.GetEngine()->GetGameWorld();
    ASSERT_NE(World, nullptr);
    std::vector<ACharacterSelectionPawn*> Shown;
    for (TActorIterator<ACharacterSelectionPawn> It(World); It; ++It)
    {
        Shown.push_back(*It);
    }
    ASSERT_EQ(Shown.size(), 2u);
    int32 Fighters = 0;
    for (TActorIterator<AKVRPawn> It(World); It; ++It)
    {
        ++Fighters;
    }
    EXPECT_EQ(Fighters, 0);
    for (ACharacterSelectionPawn* Pawn : Shown)
    {
        ASSERT_NE(Pawn->Mesh, nullptr);
        EXPECT_NE(Pawn->Mesh->SkeletalMesh, nullptr);
        EXPECT_NE(Pawn->Animation, nullptr);
        EXPECT_TRUE(Pawn->Mesh->IsPlaying());
        EXPECT_GT(Pawn->Mesh->GetComponentSpaceTransforms().Num(), 0);
    }
    // Facing each other across the stage's middle.
    EXPECT_LT(Shown[0]->GetActorLocation().X, 0.f);
    EXPECT_GT(Shown[1]->GetActorLocation().X, 0.f);
    EXPECT_NEAR(FMath::Abs(Shown[1]->GetActorRotation().Yaw), 180.f, 1e-3f);

    // A move's animation, attack windows and all, on a select-screen mesh makes no box.
    UAnimationAsset* Attack =
        LoadObject<UAnimationAsset>(nullptr, "/Game/Fighters/Common/Animations/Kael/Moves/StandLight");
    ASSERT_NE(Attack, nullptr);
    Shown[0]->ShowAnimation(Attack);
    for (int32 Frame = 0; Frame < 40; ++Frame)
    {
        Match.Driver.RunFrame();
        TArray<UActorComponent*> Components;
        Shown[0]->GetComponents(Components);
        for (UActorComponent* Component : Components)
        {
            EXPECT_EQ(Cast<UKVRHitbox>(Component), nullptr);
        }
    }
}
