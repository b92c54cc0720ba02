// A two-human match driven through the devices: registration and the scripted keys and stick.
#include "Support/Game/HumanControllerFixture.h"

#include "Engine/Input/InputSettings.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"

// Starts a match between two test fighters and plays it by injecting device events. SetUp maps the
// stick, picks the fighter classes, starts the match and keeps the typed fighters and controllers.
// Tests then queue events, run a frame and read the records that frame left in a controller's
// history.
IMPLEMENT_CLASS(AKVRInputTestFighter, "/Script/GameTests") {}

void AKVRInputTestFighter::TransformPressed()
{
    ++TransformPressCount;
    // The record is read during the call, so a test can tell what the history already held when
    // the press arrived; without a human controller only the count changes.
    if (const AKVRPlayerController* Human = GetPlayerController())
    {
        NewestAttackAtTransformPress = Human->InputBuffer.Last().Attack;
    }
}

void FHumanControllerTest::SetUp()
{
    FGameTestWorld::SetUp();
    UInputSettings* Settings = UInputSettings::Get();
    Settings->AddAxisMapping({"HorizontalAxis", EKeys::Gamepad_LeftX, 1.f, StickDeadZone});
    Settings->AddAxisMapping({"VerticalAxis", EKeys::Gamepad_LeftY, 1.f, StickDeadZone});
    // The classes must be set before StartMatch, as the casts below need fighters of this type.
    GameInstance->P1Char = AKVRInputTestFighter::StaticClass();
    GameInstance->P2Char = AKVRInputTestFighter::StaticClass();
    GameInstance->P1Transformed = AKVRTestTransformed::StaticClass();
    GameInstance->P2Transformed = AKVRTestTransformed::StaticClass();
    ASSERT_NE(StartMatch(), nullptr);
    Fighter1 = Cast<AKVRInputTestFighter>(First);
    Fighter2 = Cast<AKVRInputTestFighter>(Second);
    ASSERT_TRUE(Fighter1 && Fighter2);
    Player1 = Cast<AKVRPlayerController>(Fighter1->GetController());
    Player2 = Cast<AKVRPlayerController>(Fighter2->GetController());
    ASSERT_TRUE(Player1 && Player2);
    // The injection helpers address these two device ids, so a player on another id would not get
    // the scripted events.
    ASSERT_EQ(Player1->GetLocalPlayer()->GetControllerId(), InputDeviceIds::Keyboard);
    ASSERT_EQ(Player2->GetLocalPlayer()->GetControllerId(), InputDeviceIds::Gamepad(0));
    for (AKVRPawn* Fighter : {static_cast<AKVRPawn*>(Fighter1), static_cast<AKVRPawn*>(Fighter2)})
    {
        Fighter->WalkOnly = false;
    }
}

void FHumanControllerTest::TearDown()
{
    FGameTestWorld::TearDown();
    UInputSettings::Get()->RemoveAllAxisMappings();
}

void FHumanControllerTest::KeyboardKey(const FKey& Key, bool bPressed)
{
    FInputDeviceHub::Get().InjectKey(InputDeviceIds::Keyboard, Key, bPressed);
}

void FHumanControllerTest::GamepadButton(const FKey& Key, bool bPressed)
{
    FInputDeviceHub::Get().InjectKey(InputDeviceIds::Gamepad(0), Key, bPressed);
}

void FHumanControllerTest::Stick(float X, float Y)
{
    // Both axes are queued on each call, so Stick(1, 0) after Stick(0, 1) also centres the
    // vertical axis.
    FInputDeviceHub::Get().InjectAxis(InputDeviceIds::Gamepad(0), EKeys::Gamepad_LeftX, X);
    FInputDeviceHub::Get().InjectAxis(InputDeviceIds::Gamepad(0), EKeys::Gamepad_LeftY, Y);
}

void FHumanControllerTest::KeyboardFrame(const std::vector<FScriptedKey>& Keys)
{
    // The whole list is queued in order before the single Step, so a press and release listed
    // together belong to one frame; an empty list just runs a frame.
    for (const FScriptedKey& Scripted : Keys)
    {
        KeyboardKey(Scripted.Key, Scripted.bPressed);
    }
    Step();
}

std::vector<FKVRInput> FHumanControllerTest::RecordsThisFrame(const AKVRPlayerController& Controller)
{
    std::vector<FKVRInput> Records;
    const double Now = FPlatformTime::Seconds();
    for (const FKVRInput& Record : Controller.InputBuffer)
    {
        // Exact equality works because the simulated clock stands still between frames; call this
        // before the next Step, or the records no longer match.
        if (Record.Time == Now)
        {
            Records.push_back(Record);
        }
    }
    return Records;
}

UKVRFighterInputs& FHumanControllerTest::InputsOf(const AKVRPlayerController& Controller)
{
    return *Controller.Inputs;
}
