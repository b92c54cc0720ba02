// AKVRPlayerController in match set-up: against a CPU player 1 is the keyboard's whatever id player 2 keeps.
#include "Engine/Input/InputDevices.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Support/Game/GameTestWorld.h"

// Starts a match while player 2's stored id is already the keyboard's and checks that player 1
// gets that id all the same. The shared helper stores the id, starts the match, then injects one
// key and steps the world, following the press from the device hub through the controller's inputs
// to the fighter's speed. The two tests that use it set their mode flag first, because the helper
// itself starts the match. The test without a human stops at the id.
class FKVRPlayerControllerMatchTest : public FGameTestWorld
{
protected:
    /** Player 2 keeps the keyboard's id; the match starts and a keyboard key must move player 1. */
    void ExpectTheKeyboardDrivesPlayerOne()
    {
        GameInstance->P2ControllerID = InputDeviceIds::Keyboard;
        // An ASSERT returns from this helper only, not from the test; both tests call it last, so
        // nothing runs on after a failure.
        ASSERT_NE(StartMatch(), nullptr);
        ASSERT_TRUE(First && Second);
        EXPECT_EQ(GameInstance->P1ControllerID, InputDeviceIds::Keyboard);
        AKVRPlayerController* Human = Cast<AKVRPlayerController>(First->GetController());
        ASSERT_NE(Human, nullptr);
        EXPECT_EQ(Human->GetLocalPlayer()->GetControllerId(), InputDeviceIds::Keyboard);

        FInputDeviceHub::Get().InjectKey(InputDeviceIds::Keyboard, EKeys::Right, true);
        Step();
        EXPECT_EQ(Human->Inputs->DPadState, EKVRInputDir::KVRID_Right);
        EXPECT_EQ(Human->InputBuffer.Last().Direction, EKVRInputDir::KVRID_Right);
        EXPECT_FLOAT_EQ(First->MovementComponent->XSpeed, First->GroundMovementSpeed);
    }
};

TEST_F(FKVRPlayerControllerMatchTest, VersusCPUPlayerOnePlaysTheKeyboardWhateverPlayerTwosStoredId)
{
    GameInstance->bVersusCPU = true;
    ExpectTheKeyboardDrivesPlayerOne();
}

TEST_F(FKVRPlayerControllerMatchTest, InTrainingPlayerOnePlaysTheKeyboardWhateverPlayerTwosStoredId)
{
    GameInstance->bTrainingMode = true;
    ExpectTheKeyboardDrivesPlayerOne();
}

TEST_F(FKVRPlayerControllerMatchTest, CPUAgainstCPUGivesPlayerOnesControllerTheLowestFreeId)
{
    GameInstance->bCPUVersusCPU = true;
    GameInstance->P2ControllerID = InputDeviceIds::Keyboard;
    ASSERT_NE(StartMatch(), nullptr);
    EXPECT_EQ(GameInstance->P1ControllerID, InputDeviceIds::Keyboard);
}
