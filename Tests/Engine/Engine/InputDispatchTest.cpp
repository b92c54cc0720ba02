// The input step: routing by controller id, key events with their state, AnyKey, axes and virtual stick keys.
#include "EngineTestTypes.h"

#include "Engine/Kismet/GameplayStatics.h"

#include <algorithm>

namespace
{
// Drives the input step through the device hub: tests inject key and axis events, call Step and
// read what the player controllers recorded. The fixture maps two keys and a stick to one axis, on
// top of the simulated world of its base. Injected events wait in the hub until the next Step, so
// each expectation follows one. The controllers' AnyKey bindings collect presses and releases, and
// their axis binding collects one value per frame.
class FInputFixture : public FWorldFixture
{
protected:
    void SetUp() override
    {
        FWorldFixture::SetUp();
        // Has to follow the base set-up, which removes all axis mappings.
        UInputSettings* Settings = UInputSettings::Get();
        // The values are axis name, key, scale and dead zone. Left has the scale -1, so holding
        // both keys cancels out.
        Settings->AddAxisMapping({"HorizontalAxis", EKeys::Right, 1.f, 0.25f});
        Settings->AddAxisMapping({"HorizontalAxis", EKeys::Left, -1.f, 0.25f});
        Settings->AddAxisMapping({"HorizontalAxis", EKeys::Gamepad_LeftX, 1.f, 0.25f});
    }
    // The cast holds because the test game mode names ATestPlayerController as its controller
    // class. The id is the one that injected events must carry to reach this player.
    ATestPlayerController* MakePlayer(int32 Id)
    {
        return Cast<ATestPlayerController>(UGameplayStatics::CreatePlayer(World, Id));
    }
    FInputDeviceHub& Hub() { return FInputDeviceHub::Get(); }
};
} // namespace

TEST_F(FInputFixture, EventsReachOnlyTheControllerWithThatId)
{
    ATestPlayerController* Keyboard = MakePlayer(0);
    ATestPlayerController* Pad = MakePlayer(1);
    Step();
    // Sent with id 1, so both the event and the key state must show up at the second player alone.
    Hub().InjectKey(1, EKeys::Gamepad_FaceButton_Bottom, true);
    Hub().InjectKey(5, EKeys::A, true); // Nobody has id 5: dropped.
    Step();
    EXPECT_TRUE(Keyboard->Pressed.IsEmpty());
    ASSERT_EQ(Pad->Pressed.Num(), 1);
    EXPECT_EQ(Pad->Pressed[0], EKeys::Gamepad_FaceButton_Bottom);
    EXPECT_TRUE(Pad->IsInputKeyDown(EKeys::Gamepad_FaceButton_Bottom));
    EXPECT_FALSE(Keyboard->IsInputKeyDown(EKeys::Gamepad_FaceButton_Bottom));
}

TEST_F(FInputFixture, InjectedEventsArriveNextFrameInOrderWithStateUpdatedFirst)
{
    ATestPlayerController* Player = MakePlayer(0);
    bool bDownInHandler = false;
    // Reads the key state from inside the handler. Press and release of Up arrive in the same
    // frame, so the state is still down here only if each event updates it just before its own
    // handlers run, and not all events at once.
    Player->InputComponent->BindKeyLambda(FInputChord(EKeys::Up), IE_Pressed,
                                          [&](FKey) { bDownInHandler = Player->IsInputKeyDown(EKeys::Up); });
    Hub().InjectKey(0, EKeys::Up, true);
    Hub().InjectKey(0, EKeys::Up, false);
    Hub().InjectKey(0, EKeys::Down, true);
    // Injecting just queues the event; no handler runs before the next Step.
    EXPECT_TRUE(Player->Pressed.IsEmpty());
    Step();
    EXPECT_TRUE(bDownInHandler);
    EXPECT_EQ(Player->Pressed, (TArray<FKey>{EKeys::Up, EKeys::Down}));
    EXPECT_EQ(Player->Released, (TArray<FKey>{EKeys::Up}));
    // After the frame the state reflects the last event of each key: Up was released, Down is
    // still held.
    EXPECT_FALSE(Player->IsInputKeyDown(EKeys::Up));
    EXPECT_TRUE(Player->IsInputKeyDown(EKeys::Down));
}

TEST_F(FInputFixture, ConsumingBindingStopsLaterOnes)
{
    ATestPlayerController* Player = MakePlayer(0);
    int32 Later = 0;
    // This handler is empty on purpose: a key binding consumes its key by default, and that alone
    // must keep the next one from running.
    Player->InputComponent->BindKeyLambda(FInputChord(EKeys::A), IE_Pressed, [](FKey) {});
    Player->InputComponent->BindKeyLambda(FInputChord(EKeys::A), IE_Pressed, [&](FKey) { ++Later; });
    Hub().InjectKey(0, EKeys::A, true);
    Step();
    // The AnyKey binding does not consume; the first A binding does.
    EXPECT_EQ(Player->Pressed.Num(), 1);
    EXPECT_EQ(Later, 0);
}

TEST_F(FInputFixture, AxisBindingsRunEveryFrameWithTheMappedSum)
{
    ATestPlayerController* Player = MakePlayer(0);
    Step();
    Hub().InjectKey(0, EKeys::Right, true);
    Step();
    Hub().InjectKey(0, EKeys::Left, true);
    Step();
    Hub().InjectKey(0, EKeys::Right, false);
    Step();
    Hub().InjectKey(0, EKeys::Left, false);
    Step();
    // One value per step, also when nothing is held: 0 at rest, 1 with Right, 1 - 1 = 0 with both,
    // -1 once Right is up, and 0 again. A frame without a call would make the list shorter.
    EXPECT_EQ(Player->Horizontal, (TArray<float>{0.f, 1.f, 0.f, -1.f, 0.f}));
}

TEST_F(FInputFixture, StickAxisCountsPastDeadZoneAndRaisesVirtualKeys)
{
    ATestPlayerController* Pad = MakePlayer(1);
    Step();
    struct FCase
    {
        float Value;
        float ExpectedAxis;
        bool bRightDown;
        bool bLeftDown;
    };
    // The dead zone is 0.25 and the value has to exceed it, so 0.25 itself still counts as 0. Past
    // it the raw value is used without rescaling: 0.6 stays 0.6.
    const FCase Cases[] = {{0.2f, 0.f, false, false},
                           {0.25f, 0.f, false, false},
                           {0.6f, 0.6f, true, false},
                           {-0.9f, -0.9f, false, true},
                           {0.f, 0.f, false, false}};
    for (const FCase& Case : Cases)
    {
        Hub().InjectAxis(1, EKeys::Gamepad_LeftX, Case.Value);
        Step();
        EXPECT_EQ(Pad->Horizontal.Last(), Case.ExpectedAxis) << Case.Value;
        EXPECT_EQ(Pad->IsInputKeyDown(EKeys::Gamepad_LeftStick_Right), Case.bRightDown) << Case.Value;
        EXPECT_EQ(Pad->IsInputKeyDown(EKeys::Gamepad_LeftStick_Left), Case.bLeftDown) << Case.Value;
    }
    // Going from 0.6 straight to -0.9 releases the right key and presses the left one, and the
    // return to 0 releases the left. Each virtual key is therefore pressed and released once over
    // the five cases.
    EXPECT_EQ(Pad->Pressed, (TArray<FKey>{EKeys::Gamepad_LeftStick_Right, EKeys::Gamepad_LeftStick_Left}));
    EXPECT_EQ(Pad->Released, (TArray<FKey>{EKeys::Gamepad_LeftStick_Right, EKeys::Gamepad_LeftStick_Left}));
}

TEST_F(FInputFixture, NewControllerStartsFromDeviceStateWithoutEvents)
{
    // Nobody has id 0 yet, so no controller hears this press, but the hub remembers that the key
    // is down.
    Hub().InjectKey(0, EKeys::Right, true);
    Step();
    ATestPlayerController* Late = MakePlayer(0);
    Step();
    // The held key is taken over as state and not replayed as an event. The axis still gives 1 on
    // the first frame, because it is computed from that state.
    EXPECT_TRUE(Late->Pressed.IsEmpty());
    EXPECT_TRUE(Late->IsInputKeyDown(EKeys::Right));
    EXPECT_EQ(Late->Horizontal, (TArray<float>{1.f}));
    Hub().InjectKey(0, EKeys::Right, false);
    Step();
    // Later changes arrive as ordinary events, so this controller gets a release for a press it
    // was never told about.
    EXPECT_EQ(Late->Released, (TArray<FKey>{EKeys::Right}));
}

TEST_F(FInputFixture, DestroyingAnotherActorInAnInputHandlerIsSafe)
{
    ATestPlayerController* Player = MakePlayer(0);
    FActorSpawnParameters Named;
    // The fixed name lets the log be searched for the actor's tick entry after the object itself
    // is gone.
    Named.Name = FName("Target");
    // A weak pointer, since the actor is destroyed during the step and a plain pointer would
    // dangle at the check below.
    TWeakObjectPtr<AActor> Weak(World->SpawnActor(ATestActor::StaticClass(), nullptr, nullptr, Named));
    Player->InputComponent->BindKeyLambda(FInputChord(EKeys::A), IE_Pressed,
                                          [&](FKey)
                                          {
                                              if (AActor* Alive = Weak.Get())
                                              {
                                                  Alive->Destroy();
                                              }
                                          });
    Hub().InjectKey(0, EKeys::A, true);
    Step();
    // By the end of the step the weak pointer no longer resolves.
    EXPECT_FALSE(Weak.IsValid());
    // Destroyed in step (1): it never ticks (and is freed by now, so the log tells).
    EXPECT_EQ(std::count(TestLog().begin(), TestLog().end(), "Target:Tick"), 0);
}
