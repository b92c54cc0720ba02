// The demo's training room: its game mode and HUD from the stage, the hit-shape key, the statistics lines
// and the input icons once a human controller stands second in the world.
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/HUD/Canvas.h"
#include "Engine/HUD/Texture2D.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "Modes/TrainingGameMode.h"
#include "Support/Game/GameTestWorld.h"

#include <memory>

// Starts a training match on the Training stage with a human first and an AI-controlled dummy
// second, then checks the room through its mode, its HUD and the flags on the fighters. SetUp
// resolves the mode, the first player's controller and the HUD, and stops the test if one has
// another type. These raw pointers refer to objects of the running match, so they must not be used
// after Match is gone. Input is queued on the driver and takes effect only when frames run.
class FTrainingRoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FDemoMatch::FChoice Choice;
        Choice.bCPUVersusCPU = false;
        Choice.bTrainingMode = true;
        Choice.Stage = "Training";
        Match = std::make_unique<FDemoMatch>(Choice);
        ASSERT_TRUE(Match->IsStarted() && Match->P1 && Match->P2);
        Mode = Cast<ATrainingGameMode>(Match->Mode);
        ASSERT_NE(Mode, nullptr);
        Player1 = Match->World->GetFirstPlayerController();
        ASSERT_NE(Player1, nullptr);
        HUD = Cast<ATrainingHUD>(Player1->GetHUD());
        ASSERT_NE(HUD, nullptr);
    }

    // One full keystroke: a frame with the key down, then a frame with it up. The second frame
    // lets the game see the release, so the next call counts as a new press.
    void PressKeyboard(const FKey& Key)
    {
        Match->Driver.GetInput().PressKey(Key, true);
        Match->RunFrames(1);
        Match->Driver.GetInput().PressKey(Key, false);
        Match->RunFrames(1);
    }

    std::unique_ptr<FDemoMatch> Match;
    ATrainingGameMode* Mode = nullptr;
    APlayerController* Player1 = nullptr;
    ATrainingHUD* HUD = nullptr;
};

TEST_F(FTrainingRoomTest, TheRoomRefillsAndItsKeyTogglesTheHitShapes)
{
    EXPECT_TRUE(Match->GameInstance->bTrainingAutoRefill);
    ASSERT_NE(HUD->InputDebugTexture, nullptr) << "the input icon atlas comes with the room's HUD";
    EXPECT_FALSE(Match->GameInstance->bHitboxesVisible);
    PressKeyboard(EKeys::H);
    EXPECT_TRUE(Match->GameInstance->bHitboxesVisible);
    EXPECT_TRUE(Match->P1->bDebugHurtboxes);
    EXPECT_TRUE(Match->P2->bDebugHurtboxes);
    // The second fighter's transformed form is a pawn with a flag of its own, so the toggle has to
    // reach it too.
    EXPECT_TRUE(Match->P2->Transformed->bDebugHurtboxes);
    PressKeyboard(EKeys::H);
    EXPECT_FALSE(Match->GameInstance->bHitboxesVisible);
    EXPECT_FALSE(Match->P1->bDebugHurtboxes);
}

TEST_F(FTrainingRoomTest, TheHUDPrintsTheDamageStatisticsAndNoIconsWhileTheSecondControllerIsIdle)
{
    // Written straight to the mode, so no hit is needed. All five values differ, so a line that
    // prints the wrong field is noticed.
    Mode->LastDamage = 1234;
    Mode->TotalDamage = 5000;
    Mode->MaxDamage = 8000;
    Mode->MaxHits = 3;
    Mode->DamageScale = 0.8f;
    Match->RunFrames(1);
    const TArray<FCanvasDrawRecord>& Records = Match->World->GetCanvas()->GetDrawRecords();
    TArray<FString> Texts;
    for (const FCanvasDrawRecord& Record : Records)
    {
        // An icon would be a record of another kind and fail here.
        EXPECT_EQ(Record.Kind, FCanvasDrawRecord::EKind::Text) << "the second controller is an idle one";
        Texts.Add(Record.Text);
    }
    // Must stop the test, since the lines below index up to 4.
    ASSERT_EQ(Texts.Num(), 5);
    EXPECT_EQ(Texts[0], FString("Damage 1234"));
    EXPECT_EQ(Texts[1], FString("Combo damage 5000"));
    EXPECT_EQ(Texts[2], FString("Best combo 8000"));
    EXPECT_EQ(Texts[3], FString("Most hits 3"));
    // The scale is printed as a percentage: 0.8 becomes 80.
    EXPECT_EQ(Texts[4], FString("Damage scale 80%"));
}

TEST_F(FTrainingRoomTest, AnIdleGamepadTakesOverTheDummyWhenItWaitsForAHuman)
{
    AKVRAIController* Dummy = Cast<AKVRAIController>(Match->P2->GetController());
    ASSERT_NE(Dummy, nullptr);
    // Waiting for nobody, a touched pad stays idle.
    Match->Driver.GetInput().PressGamepadButton(0, EKeys::Gamepad_FaceButton_Bottom, true);
    Match->RunFrames(1);
    EXPECT_EQ(Dummy->PlayerController.Get(), nullptr);
    Match->Driver.GetInput().PressGamepadButton(0, EKeys::Gamepad_FaceButton_Bottom, false);
    Match->RunFrames(1);

    // The button was released for a frame above, so the next press is a fresh one, and the dummy's
    // action is all that differs from the first attempt.
    Dummy->Action = EKVRAIAction::KVRAIA_Human;
    Match->Driver.GetInput().PressGamepadButton(0, EKeys::Gamepad_FaceButton_Bottom, true);
    Match->RunFrames(1);
    const AKVRPlayerController* Human = Dummy->PlayerController.Get();
    ASSERT_NE(Human, nullptr);
    // The new player must belong to the pad that was pressed, not to the keyboard.
    EXPECT_EQ(Human->GetLocalPlayer()->GetControllerId(), InputDeviceIds::Gamepad(0));
    Match->RunFrames(1);
    EXPECT_EQ(Human->PossessedPawn, Match->P2) << "the dummy hands the fighter's inputs to the human";
}
