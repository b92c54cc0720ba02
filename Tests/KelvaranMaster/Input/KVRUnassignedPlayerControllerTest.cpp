// AKVRUnassignedPlayerController: an idle gamepad touched in training takes over the waiting CPU dummy.
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"

#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Input/InputDevices.h"
#include "Engine/Input/InputSettings.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Support/Game/GameTestWorld.h"

namespace
{
int32 IdOf(const APlayerController* Controller)
{
    return Controller && Controller->GetLocalPlayer() ? Controller->GetLocalPlayer()->GetControllerId() : -2;
}
} // namespace

/** Training with the left stick mapped to the two movement axes and a CPU dummy waiting for a human. */
class FKVRUnassignedPlayerControllerTest : public FGameTestWorld
{
protected:
    static constexpr float StickDeadZone = 0.25f;

    void SetUp() override
    {
        FGameTestWorld::SetUp();
        UInputSettings* Settings = UInputSettings::Get();
        Settings->AddAxisMapping({"HorizontalAxis", EKeys::Gamepad_LeftX, 1.f, StickDeadZone});
        Settings->AddAxisMapping({"VerticalAxis", EKeys::Gamepad_LeftY, 1.f, StickDeadZone});
        GameInstance->bTrainingMode = true;
        Mode = StartMatch();
        ASSERT_TRUE(Mode && Second);
        Dummy = World->SpawnActor<AKVRAIController>();
        ASSERT_NE(Dummy, nullptr);
        Dummy->Possess(Second);
        Dummy->Action = EKVRAIAction::KVRAIA_Human;
    }

    void TearDown() override
    {
        FGameTestWorld::TearDown();
        UInputSettings::Get()->RemoveAllAxisMappings();
    }

    /** Whether an idle controller of the id is still listed. */
    bool IsListed(int32 Id) const
    {
        for (const APlayerController* Idle : Mode->GetUnassignedControllers())
        {
            if (IdOf(Idle) == Id && Cast<AKVRUnassignedPlayerController>(Idle))
            {
                return true;
            }
        }
        return false;
    }

    AKVRGameMode* Mode = nullptr;
    AKVRAIController* Dummy = nullptr;
};

TEST_F(FKVRUnassignedPlayerControllerTest, AButtonPressOnAnIdlePadJoinsTraining)
{
    const int32 Pad = InputDeviceIds::Gamepad(1);
    ASSERT_TRUE(IsListed(Pad));
    FInputDeviceHub::Get().InjectKey(Pad, EKeys::Gamepad_FaceButton_Bottom, true);
    Step();
    const AKVRPlayerController* Human = Dummy->PlayerController.Get();
    ASSERT_NE(Human, nullptr);
    EXPECT_EQ(IdOf(Human), Pad);
    EXPECT_FALSE(IsListed(Pad));
    EXPECT_EQ(Second->GetController(), Dummy);

    // The release is not bound; a later press on another idle pad finds the dummy taken.
    FInputDeviceHub::Get().InjectKey(Pad, EKeys::Gamepad_FaceButton_Bottom, false);
    const int32 OtherPad = InputDeviceIds::Gamepad(2);
    FInputDeviceHub::Get().InjectKey(OtherPad, EKeys::Gamepad_FaceButton_Left, true);
    Step();
    EXPECT_EQ(Dummy->PlayerController.Get(), Human);
    EXPECT_TRUE(IsListed(OtherPad));
}

TEST_F(FKVRUnassignedPlayerControllerTest, AStickHeldOnBothAxesHandsThePadOverFromItsFirstAxisOnly)
{
    const int32 Pad = InputDeviceIds::Gamepad(2);
    ASSERT_TRUE(IsListed(Pad));
    const int32 IdleBefore = Mode->GetUnassignedControllers().Num();
    // The horizontal binding hands the controller over; its vertical binding of the same frame belongs to a
    // destroyed controller and must do nothing.
    FInputDeviceHub::Get().InjectAxis(Pad, EKeys::Gamepad_LeftX, 1.f);
    FInputDeviceHub::Get().InjectAxis(Pad, EKeys::Gamepad_LeftY, 1.f);
    Step();
    const AKVRPlayerController* Human = Dummy->PlayerController.Get();
    ASSERT_NE(Human, nullptr);
    EXPECT_EQ(IdOf(Human), Pad);
    EXPECT_EQ(Mode->GetUnassignedControllers().Num(), IdleBefore - 1);
    // Held on, the stick now belongs to the human controller.
    Step(3);
    EXPECT_EQ(Dummy->PlayerController.Get(), Human);
    EXPECT_EQ(Mode->GetUnassignedControllers().Num(), IdleBefore - 1);
}

TEST_F(FKVRUnassignedPlayerControllerTest, AStickAtRestOrInsideTheDeadZoneSaysNothing)
{
    const int32 Pad = InputDeviceIds::Gamepad(1);
    FInputDeviceHub::Get().InjectAxis(Pad, EKeys::Gamepad_LeftX, 0.1f);
    Step(2);
    EXPECT_EQ(Dummy->PlayerController.Get(), nullptr);
    EXPECT_TRUE(IsListed(Pad));
}

using FKVRUnassignedPlayerControllerPlainWorldTest = FGameTestWorld;

TEST_F(FKVRUnassignedPlayerControllerPlainWorldTest, OutsideTheGamesGameModeATouchReachesNobody)
{
    ASSERT_NE(World->SetGameMode(AGameModeBase::StaticClass()), nullptr);
    AKVRUnassignedPlayerController* Idle = World->SpawnActor<AKVRUnassignedPlayerController>();
    ASSERT_NE(Idle, nullptr);
    Idle->AlertGameMode();
    Idle->AxisInput(1.f);
    EXPECT_FALSE(Idle->IsPendingKill());
}
