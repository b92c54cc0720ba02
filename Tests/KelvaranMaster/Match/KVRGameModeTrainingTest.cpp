// AKVRGameMode: the training services (hit shapes, refills) and the reassignment of controller ids.
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Support/Game/GameTestWorld.h"

namespace
{
// Starts a match in a test world, calls the game mode directly and checks what changed on the
// fighters, the game instance and the controllers. The base fixture supplies the world, the game
// instance and both fighters, which are used only after StartMatch. Flags set before StartMatch
// test what the match start does with them, while flags set afterwards test what a single call
// reads. The join tests add a fixture that puts an AI controller on the second fighter and then
// feed idle controllers to the mode.
int32 IdOf(const APlayerController* Controller)
{
    // A null controller and one without a local player both give -2, which differs from every id
    // the tests expect, so a missing player fails a comparison instead of crashing it.
    return Controller && Controller->GetLocalPlayer() ? Controller->GetLocalPlayer()->GetControllerId() : -2;
}

/** The listed idle controller of a controller id, or null. */
APlayerController* IdleControllerOf(const AKVRGameMode& Mode, int32 Id)
{
    for (APlayerController* Idle : Mode.GetUnassignedControllers())
    {
        if (IdOf(Idle) == Id)
        {
            return Idle;
        }
    }
    return nullptr;
}

bool ShowsHitShapes(const AKVRPawn& Fighter)
{
    // True needs both flags. False means that at least one is off, not necessarily both.
    return Fighter.bDebugHurtboxes && Fighter.bDebugHitboxes;
}
} // namespace

using FKVRGameModeTrainingTest = FGameTestWorld;

TEST_F(FKVRGameModeTrainingTest, HitShapesAreShownOnlyInTrainingOnBothFormsOfBothPlayers)
{
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && First && Second);
    Mode->ShowHitboxes(true);
    EXPECT_FALSE(GameInstance->bHitboxesVisible) << "outside training not even the flag changes";
    EXPECT_FALSE(ShowsHitShapes(*First));

    // The flag changes while the match is already running, so ShowHitboxes has to look at it on
    // each call, not only at the match start.
    GameInstance->bTrainingMode = true;
    Mode->ShowHitboxes(true);
    EXPECT_TRUE(GameInstance->bHitboxesVisible);
    for (AKVRPawn* Fighter : {static_cast<AKVRPawn*>(First), static_cast<AKVRPawn*>(Second)})
    {
        EXPECT_TRUE(ShowsHitShapes(*Fighter));
        ASSERT_NE(Fighter->Transformed.Get(), nullptr);
        EXPECT_TRUE(ShowsHitShapes(*Fighter->Transformed));
    }

    // Player 1 plays as its transformed form: the normal form is reached through it.
    AKVRPawn* Twin = First->Transformed.Get();
    Mode->Player1 = Twin;
    // The shapes are on for both fighters and their transformed forms at this point, so each false
    // below is the effect of this one call.
    Mode->ShowHitboxes(false);
    EXPECT_FALSE(ShowsHitShapes(*Twin));
    EXPECT_FALSE(ShowsHitShapes(*First));
    EXPECT_FALSE(ShowsHitShapes(*Second));
}

TEST_F(FKVRGameModeTrainingTest, ATrainingMatchStartsWithTheStoredHitboxDisplay)
{
    // Both fields must be set before StartMatch. ShowHitboxes is not called here, so the match
    // start itself has to apply the stored flag.
    GameInstance->bTrainingMode = true;
    GameInstance->bHitboxesVisible = true;
    ASSERT_TRUE(StartMatch() && First && Second);
    EXPECT_TRUE(ShowsHitShapes(*First));
    EXPECT_TRUE(ShowsHitShapes(*Second->Transformed));
}

TEST_F(FKVRGameModeTrainingTest, TheRefillFillsBothFightersInAnyModeAndKeepsRingsWithoutAGameInstance)
{
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && First && Second);
    for (AKVRTestFighter* Fighter : {First, Second})
    {
        // Each value starts away from its expected result, for example SuperPts at 0 against
        // 5000000, so a refill that skips a field is noticed.
        Fighter->Health = 10;
        Fighter->Regen = 20;
        Fighter->Rings = 3;
        Fighter->SuperPts = 0;
        Fighter->Transform = 0;
        Fighter->TransformLockout = 2.f;
    }
    // Only the second fighter loses its game instance. The same call must then raise the first
    // one's rings from 3 to 50, leave the second's at 3 and still fill everything else on both.
    Second->GameInstance = nullptr;
    Mode->TrainingRefill();
    for (AKVRTestFighter* Fighter : {First, Second})
    {
        EXPECT_EQ(Fighter->Health, Fighter->MaxHealth);
        EXPECT_EQ(Fighter->Regen, Fighter->MaxHealth);
        EXPECT_EQ(Fighter->SuperPts, 5000000);
        EXPECT_EQ(Fighter->Transform, 500000);
        EXPECT_FLOAT_EQ(Fighter->TransformLockout, 0.f);
        EXPECT_EQ(Fighter->TrainingRefillCount, 1);
    }
    EXPECT_EQ(First->Rings, 50) << "the game instance's training ring count, outside training too";
    EXPECT_EQ(Second->Rings, 3) << "without a game instance the rings stay";

    // An empty player slot must not stop the refill of the other: the first count goes from 1 to 2
    // and the second stays at 1.
    Mode->Player2 = nullptr;
    Mode->TrainingRefill();
    EXPECT_EQ(First->TrainingRefillCount, 2);
    EXPECT_EQ(Second->TrainingRefillCount, 1);
}

TEST_F(FKVRGameModeTrainingTest, TakingTheOtherPlayersIdSwapsTheStoredIds)
{
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && First && Second);
    // The controllers are kept because the ids move between them. If a cast gives null, IdOf
    // returns -2 and the asserts below end the test.
    APlayerController* Human1 = Cast<APlayerController>(First->GetController());
    APlayerController* Human2 = Cast<APlayerController>(Second->GetController());
    ASSERT_EQ(IdOf(Human1), 0);
    ASSERT_EQ(IdOf(Human2), 1);

    // The first argument is a zero-based player index, the second the wanted id. Starting from ids
    // 0 and 1, player 0 takes 1, so player 1 must be stored with 0, or both would claim id 1.
    EXPECT_TRUE(Mode->SetControllerId(0, 1));
    EXPECT_EQ(IdOf(Human1), 1);
    EXPECT_EQ(IdOf(Human2), 0) << "the engine swaps the ids of the two local players";
    EXPECT_EQ(GameInstance->P1ControllerID, 1);
    EXPECT_EQ(GameInstance->P2ControllerID, 0);

    // An id nobody else stores leaves the other player's stored id alone.
    EXPECT_TRUE(Mode->SetControllerId(1, 5));
    EXPECT_EQ(IdOf(Human2), 5);
    EXPECT_EQ(GameInstance->P1ControllerID, 1);
    EXPECT_EQ(GameInstance->P2ControllerID, 5);

    // Player indexes other than 0 and 1 are refused, and the stored ids stay at 1 and 5.
    EXPECT_FALSE(Mode->SetControllerId(2, 3));
    EXPECT_FALSE(Mode->SetControllerId(-1, 3));
    EXPECT_EQ(GameInstance->P1ControllerID, 1);
    EXPECT_EQ(GameInstance->P2ControllerID, 5);
}

TEST_F(FKVRGameModeTrainingTest, APlayerWithoutAHumanControllerKeepsItsId)
{
    GameInstance->bVersusCPU = true;
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && Second);
    const int32 Before = GameInstance->P2ControllerID;
    EXPECT_FALSE(Mode->SetControllerId(1, 0));
    EXPECT_EQ(GameInstance->P2ControllerID, Before);
}

TEST_F(FKVRGameModeTrainingTest, AnUnassignedPlayerLeavesItsFighterAndComesBackIdle)
{
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && Second);
    AKVRPlayerController* Human2 = Cast<AKVRPlayerController>(Second->GetController());
    ASSERT_NE(Human2, nullptr);
    const int32 IdleBefore = Mode->GetUnassignedControllers().Num();
    // Both classes are remembered because the mode must hold the same ones after the call.
    const UClass* PawnClass = Mode->DefaultPawnClass.Get();
    const UClass* ControllerClass = Mode->PlayerControllerClass.Get();

    Mode->UnassignController(Human2);
    EXPECT_EQ(Second->GetController(), nullptr);
    EXPECT_FALSE(Second->IsPendingKill()) << "the fighter stays";
    ASSERT_EQ(Mode->GetUnassignedControllers().Num(), IdleBefore + 1);
    // The new idle controller is expected at the end of the list. The count assert before this
    // keeps Last from running on an empty array.
    const APlayerController* Idle = Mode->GetUnassignedControllers().Last().Get();
    ASSERT_NE(Cast<AKVRUnassignedPlayerController>(Idle), nullptr);
    EXPECT_EQ(IdOf(Idle), 1);
    EXPECT_EQ(Idle->GetPawn(), nullptr);
    EXPECT_EQ(Mode->DefaultPawnClass.Get(), PawnClass);
    EXPECT_EQ(Mode->PlayerControllerClass.Get(), ControllerClass);

    Mode->UnassignController(nullptr);
    Mode->UnassignController(World->SpawnActor<AKVRPlayerController>());
    EXPECT_EQ(Mode->GetUnassignedControllers().Num(), IdleBefore + 1)
        << "no local player, no id to hand back";
}

/** Training with a CPU dummy on player 2 that waits for a human to take it over. */
class FKVRTrainingJoinTest : public FGameTestWorld
{
protected:
    // The order matters: the base prepares the game instance, the training flag has to be set
    // before the match starts, and the dummy needs a fighter to possess. A failed assert in here
    // makes the test framework skip the test body.
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        GameInstance->bTrainingMode = true;
        Mode = StartMatch();
        ASSERT_TRUE(Mode && Second);
        Dummy = World->SpawnActor<AKVRAIController>();
        ASSERT_NE(Dummy, nullptr);
        Dummy->Possess(Second);
        Dummy->Action = EKVRAIAction::KVRAIA_Human;
    }

    AKVRGameMode* Mode = nullptr;
    AKVRAIController* Dummy = nullptr;
};

TEST_F(FKVRTrainingJoinTest, AnIdleControllerTakesOverTheWaitingDummyOnce)
{
    AKVRUnassignedPlayerController* Idle = Cast<AKVRUnassignedPlayerController>(IdleControllerOf(*Mode, 3));
    ASSERT_NE(Idle, nullptr);
    const int32 IdleBefore = Mode->GetUnassignedControllers().Num();
    const UClass* ControllerClass = Mode->PlayerControllerClass.Get();

    // The join hands id 3 to a player controller stored on the dummy, and the idle controller
    // leaves the list.
    Mode->UnassignedControllerInput(Idle);
    AKVRPlayerController* Human = Dummy->PlayerController.Get();
    ASSERT_NE(Human, nullptr);
    EXPECT_EQ(IdOf(Human), 3);
    EXPECT_EQ(Human->GetPawn(), nullptr) << "the dummy keeps the fighter";
    EXPECT_EQ(Second->GetController(), Dummy);
    EXPECT_EQ(Mode->GetUnassignedControllers().Num(), IdleBefore - 1);
    EXPECT_EQ(IdleControllerOf(*Mode, 3), nullptr);
    EXPECT_EQ(Mode->PlayerControllerClass.Get(), ControllerClass);
    EXPECT_EQ(Mode->DefaultPawnClass.Get(), nullptr);

    // A second call with the handed-over controller finds it no longer listed.
    Dummy->PlayerController = nullptr;
    // The dummy was just cleared and waits again, so only the missing list entry can refuse this
    // call.
    Mode->UnassignedControllerInput(Idle);
    EXPECT_EQ(Dummy->PlayerController.Get(), nullptr);
    EXPECT_EQ(Mode->GetUnassignedControllers().Num(), IdleBefore - 1);
}

TEST_F(FKVRTrainingJoinTest, NobodyJoinsUnlessTheDummyWaitsInTrainingForAListedController)
{
    AKVRUnassignedPlayerController* Idle = Cast<AKVRUnassignedPlayerController>(IdleControllerOf(*Mode, 4));
    ASSERT_NE(Idle, nullptr);
    const int32 IdleBefore = Mode->GetUnassignedControllers().Num();
    // Each case breaks one condition and restores it afterwards, so a refusal has a single cause.
    // The dummy's PlayerController is left to the callers, because one case fills it on purpose.
    auto ExpectNoJoin = [&](const char* Case)
    {
        SCOPED_TRACE(Case);
        Mode->UnassignedControllerInput(Idle);
        EXPECT_EQ(Mode->GetUnassignedControllers().Num(), IdleBefore);
        EXPECT_EQ(IdleControllerOf(*Mode, 4), Idle);
    };

    AKVRUnassignedPlayerController* Stray = World->SpawnActor<AKVRUnassignedPlayerController>();
    Mode->UnassignedControllerInput(Stray);
    EXPECT_EQ(Dummy->PlayerController.Get(), nullptr) << "a controller that is not listed";
    Mode->UnassignedControllerInput(nullptr);
    EXPECT_EQ(Dummy->PlayerController.Get(), nullptr);

    // This controller only has to be non-null to occupy the dummy. The check after the call shows
    // that it was not replaced.
    AKVRPlayerController* Waiting = World->SpawnActor<AKVRPlayerController>();
    Dummy->PlayerController = Waiting;
    ExpectNoJoin("the dummy already has a human");
    EXPECT_EQ(Dummy->PlayerController.Get(), Waiting);
    Dummy->PlayerController = nullptr;

    Dummy->Action = EKVRAIAction::KVRAIA_Stand;
    ExpectNoJoin("the dummy does not wait for a human");
    Dummy->Action = EKVRAIAction::KVRAIA_Human;

    GameInstance->bTrainingMode = false;
    ExpectNoJoin("outside training");
    GameInstance->bTrainingMode = true;

    // The pointer is saved so that the slot can be put back after the case.
    AKVRPawn* Player2 = Mode->Player2.Get();
    Mode->Player2 = nullptr;
    ExpectNoJoin("without player 2");
    Mode->Player2 = Player2;
    // This one check covers the last three cases: the field was cleared before them, so a join in
    // any of them would still show here.
    EXPECT_EQ(Dummy->PlayerController.Get(), nullptr);
}
