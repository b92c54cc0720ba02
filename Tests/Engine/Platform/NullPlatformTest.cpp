// The headless driver: a configured stage, the simulated clock, scripted devices and stage switches.
#include "Platform/Null/NullPlatform.h"
#include "Assets/AssetLoader.h"
#include "CoreUObject/UObject/ObjectIterator.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"
#include "Support/Content/TempContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** What the platform test objects did, in order ("Name:Event"). */
std::vector<std::string>& PlatformLog()
{
    // One log serves all tests in the process and is created at first use. SetUp clears it, and
    // some tests clear it again to drop what starting the project logged.
    static std::vector<std::string> Log;
    return Log;
}

/** Records the platform clock and the world's delta at each of its ticks; may ask for a stage switch. */
class APlatformClockActor : public AActor
{
    UCLASS_BODY(APlatformClockActor, AActor)

    APlatformClockActor()
    {
        PrimaryActorTick.bCanEverTick = true;
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    }

    /** Asked for at the first tick when set. */
    FName NextStage;
    // Both lists get one entry per tick, so the same index in each belongs to the same frame.
    std::vector<double> ClockAtTick;
    std::vector<float> DeltaAtTick;
    FTimerHandle Timer;

    void BeginPlay() override
    {
        PlatformLog().push_back(std::string(*GetName()) + ":BeginPlay");
        // The looping timer runs on world time and belongs to this actor's world. The stage switch
        // test uses it to tell whether a world's timers are still running.
        GetWorldTimerManager().SetTimer(Timer, this, &APlatformClockActor::OnTimer, 1.f, true);
    }
    void EndPlay(EEndPlayReason::Type Reason) override
    {
        (void)Reason;
        PlatformLog().push_back(std::string(*GetName()) + ":EndPlay");
    }
    void Tick(float DeltaSeconds) override
    {
        // The platform clock is read next to the world's delta, so a test can see that dilation
        // changes one and not the other.
        ClockAtTick.push_back(FPlatformTime::Seconds());
        DeltaAtTick.push_back(DeltaSeconds);
        if (!NextStage.IsNone())
        {
            // The switch waits for the end of the frame, so the actor can still clear NextStage
            // after asking. Clearing it keeps the request to a single tick.
            UGameplayStatics::OpenLevel(this, NextStage);
            NextStage = NAME_None;
        }
    }
    void OnTimer() { PlatformLog().push_back(std::string(*GetName()) + ":Timer"); }
};

class APlatformTestController : public APlayerController
{
    UCLASS_BODY(APlatformTestController, APlayerController)

    TArray<FKey> Pressed;
    TArray<float> Horizontal;

    void SetupInputComponent() override
    {
        // The base class call comes first, because the bindings below need InputComponent to
        // exist.
        Super::SetupInputComponent();
        // Bound to any key, the handler is told which key was pressed, so Pressed lists the actual
        // keys in order.
        InputComponent->BindKey(FInputChord(EKeys::AnyKey), IE_Pressed, this,
                                &APlatformTestController::OnPressed);
        InputComponent->BindAxis("HorizontalAxis", this, &APlatformTestController::OnHorizontal);
    }
    void OnPressed(FKey Key) { Pressed.Add(Key); }
    // The handler also runs when the axis reads 0, so the number of entries is the number of axis
    // reads and not of stick movements.
    void OnHorizontal(float Value) { Horizontal.Add(Value); }
};

class APlatformTestGameMode : public AGameModeBase
{
    UCLASS_BODY(APlatformTestGameMode, AGameModeBase)

    APlatformTestGameMode() { PlayerControllerClass = APlatformTestController::StaticClass(); }
};

// The stage files name this class by its path without the leading A. The JSON strings must change
// along with the class name or the package given here.
IMPLEMENT_CLASS(APlatformClockActor, "/Script/PlatformTests")
{
    REFLECT_PROPERTY(NextStage);
}
IMPLEMENT_CLASS(APlatformTestController, "/Script/PlatformTests") {}
IMPLEMENT_CLASS(APlatformTestGameMode, "/Script/PlatformTests") {}

namespace
{
const char* const ProjectJson = R"({
    "Class": "/Script/Engine.ProjectSettings",
    "GameModeClass": "/Script/PlatformTests.PlatformTestGameMode",
    "StartStage": "First",
    "AxisMappings": [{"AxisName": "HorizontalAxis", "Key": "Gamepad_LeftX", "Scale": -1.0, "DeadZone": 0.25}],
    "HeadlessSeed": 5})";

// The dilation is only set in this stage. The second one has no world settings, so its one-second
// timer is not slowed.
const char* const FirstJson = R"({
    "Class": "/Script/Engine.Stage",
    "WorldSettings": {"TimeDilation": 0.25},
    "Actors": [{"Name": "Clock", "Template": {"Class": "/Script/PlatformTests.PlatformClockActor"}}]})";

const char* const SecondJson = R"({
    "Class": "/Script/Engine.Stage",
    "Actors": [{"Name": "Clock2", "Template": {"Class": "/Script/PlatformTests.PlatformClockActor"}}]})";

class NullPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlatformLog().clear();
        // The device hub is shared by the whole process, so events left from an earlier test are
        // dropped before the driver starts.
        FInputDeviceHub::Get().Reset();
        // The files are only written here. Each test calls StartProject itself, which lets it
        // replace a file first.
        Content.Write("Config/Project.json", ProjectJson);
        Content.Write("Stages/First.json", FirstJson);
        Content.Write("Stages/Second.json", SecondJson);
    }

    void TearDown() override
    {
        // The driver goes first, while the input state and the loaded assets it uses are still
        // there.
        Driver.Shutdown();
        FInputDeviceHub::Get().Reset();
        // The mappings live in shared settings, not in the driver, so without this the project's
        // axis would still be mapped in the next test.
        UInputSettings::Get()->RemoveAllAxisMappings();
        // Loaded assets outlive their content root; the next test loads the same paths afresh.
        for (TObjectIterator<UPackage> It; It; ++It)
        {
            // Only packages loaded from content are marked. Destruction waits for the purge after
            // the loop, so no object disappears while the iterator runs.
            if (It->PackageFlags & PKG_ContentAsset)
            {
                It->MarkPendingKill();
            }
        }
        PurgePendingKillObjects();
    }

    // Asked anew on each call, since opening a level replaces the world. A pointer kept across
    // RunFrame may be stale.
    UWorld* GetWorld() const { return Driver.GetEngine()->GetGameWorld(); }

    // Returns null when no actor has the name, and also when the one that has it is not a T.
    template <typename T>
    T* FindActor(const char* Name) const
    {
        for (AActor* Actor : GetWorld()->GetActors())
        {
            if (Actor->GetFName() == FName(Name))
            {
                return Cast<T>(Actor);
            }
        }
        return nullptr;
    }

    // Declared before the driver, so it is destroyed after it.
    FTempContent Content;
    FNullPlatformDriver Driver;
};

TEST_F(NullPlatformTest, TheClockAdvancesByTheUndilatedStepBeforeEachWorldTick)
{
    ASSERT_TRUE(Driver.StartProject());
    APlatformClockActor* Clock = FindActor<APlatformClockActor>("Clock");
    ASSERT_NE(Clock, nullptr);
    // Starting the project takes no simulated time; the clock still stands at its origin.
    EXPECT_EQ(FPlatformTime::Seconds(), FPlatformTime::Origin);

    Driver.RunFrames(3);
    double Expected = FPlatformTime::Origin;
    ASSERT_EQ(Clock->ClockAtTick.size(), 3u);
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        // The expected time is built by repeated addition and then compared exactly. Multiplying
        // the step by the frame number could round differently.
        Expected += static_cast<double>(FNullPlatformDriver::FixedStepSeconds);
        EXPECT_EQ(Clock->ClockAtTick[Frame], Expected) << "frame " << Frame;
        // The stage's world settings slow the world, never the platform clock.
        EXPECT_EQ(Clock->DeltaAtTick[Frame], FNullPlatformDriver::FixedStepSeconds * 0.25f);
    }
    EXPECT_EQ(GetWorld()->GetRealTimeSeconds(),
              3.0 * static_cast<double>(FNullPlatformDriver::FixedStepSeconds));
}

TEST_F(NullPlatformTest, QueuedDeviceEventsReachTheirControllerInTheNextFrame)
{
    ASSERT_TRUE(Driver.StartProject());
    auto* Keyboard = Cast<APlatformTestController>(GetWorld()->GetFirstPlayerController());
    // The second player is tied to gamepad 0, while the first controller receives the keyboard.
    // The test then checks that each gets only its own device.
    auto* Pad =
        Cast<APlatformTestController>(UGameplayStatics::CreatePlayer(GetWorld(), InputDeviceIds::Gamepad(0)));
    ASSERT_NE(Keyboard, nullptr);
    ASSERT_NE(Pad, nullptr);

    Driver.GetInput().PressKey(EKeys::SpaceBar, true);
    Driver.GetInput().MoveGamepadAxis(0, EKeys::Gamepad_LeftX, 0.8f);
    Driver.GetInput().MoveGamepadAxis(0, EKeys::Gamepad_LeftX, 0.1f);
    // Queuing alone delivers nothing; the events wait for the next frame.
    EXPECT_TRUE(Keyboard->Pressed.IsEmpty());
    Driver.RunFrame();

    EXPECT_EQ(Keyboard->Pressed, TArray<FKey>{EKeys::SpaceBar});
    EXPECT_TRUE(Keyboard->IsInputKeyDown(EKeys::SpaceBar));
    // The press comes from the 0.8 event, although 0.1 follows in the same frame. Key events are
    // handled one by one, unlike the axis value.
    EXPECT_TRUE(Pad->Pressed.Contains(EKeys::Gamepad_LeftStick_Right));
    // The axis is read once per frame, after every event: the last value is inside the dead zone.
    ASSERT_EQ(Pad->Horizontal.Num(), 1);
    EXPECT_EQ(Pad->Horizontal[0], 0.f);

    Driver.GetInput().MoveGamepadAxis(0, EKeys::Gamepad_LeftX, 0.8f);
    Driver.RunFrame();
    // Outside the dead zone the value is only multiplied by the scale, giving -0.8. It is not
    // stretched over the range left by the dead zone.
    EXPECT_EQ(Pad->Horizontal.Last(), 0.8f * -1.f);
    EXPECT_FALSE(Pad->IsInputKeyDown(EKeys::SpaceBar));
}

TEST_F(NullPlatformTest, OpenLevelSwitchesAtTheEndOfTheFrameKeepingThePlayers)
{
    ASSERT_TRUE(Driver.StartProject());
    UGameplayStatics::CreatePlayer(GetWorld(), InputDeviceIds::Gamepad(0));
    UGameInstance* Instance = Driver.GetEngine()->GetGameInstance();
    // A copy of the list, so that the comparison after the switch is with the players as they were
    // before it.
    const TArray<ULocalPlayer*> Players = Instance->GetLocalPlayers();
    ASSERT_EQ(Players.Num(), 2);
    // Weak pointers, because the world, controller and actor are expected to be destroyed and may
    // not be touched afterwards.
    const TWeakObjectPtr<UWorld> OldWorld(GetWorld());
    const TWeakObjectPtr<APlayerController> OldController(Players[1]->PlayerController.Get());
    APlatformClockActor* Clock = FindActor<APlatformClockActor>("Clock");
    const TWeakObjectPtr<APlatformClockActor> OldClock(Clock);
    Clock->NextStage = FName("Second");
    // Drops the first actor's BeginPlay, so the log holds only what the switch causes.
    PlatformLog().clear();

    Driver.RunFrame();
    // The old stage ticked its whole frame, then ended, then the new one began.
    EXPECT_EQ(PlatformLog(), (std::vector<std::string>{"Clock:EndPlay", "Clock2:BeginPlay"}));
    EXPECT_FALSE(OldWorld.IsValid());
    EXPECT_FALSE(OldClock.IsValid());
    EXPECT_FALSE(OldController.IsValid());
    // The same player objects carry on, while each is given a new controller that lives in the new
    // world.
    EXPECT_EQ(Instance->GetLocalPlayers(), Players);
    for (ULocalPlayer* Player : Players)
    {
        APlayerController* Controller = Player->PlayerController.Get();
        ASSERT_NE(Controller, nullptr);
        EXPECT_EQ(Controller->GetWorld(), GetWorld());
        EXPECT_TRUE(Controller->IsA<APlatformTestController>());
    }
    EXPECT_EQ(Players[1]->GetControllerId(), InputDeviceIds::Gamepad(0));

    // The first stage's looping timer is gone with its world; the second stage's runs.
    PlatformLog().clear();
    // 61 steps take the one-second timer past its rate once and not twice. An entry from "Clock"
    // would mean that the old world's timer had survived.
    Driver.RunFrames(61);
    EXPECT_EQ(PlatformLog(), (std::vector<std::string>{"Clock2:Timer"}));
}

TEST_F(NullPlatformTest, AConfigurationThatCannotStartFailsCleanly)
{
    // Replaces the project file before the start. The project itself is readable, but its start
    // stage has no file, so the failure comes from loading the stage.
    Content.Write("Config/Project.json",
                  R"({"Class": "/Script/Engine.ProjectSettings", "StartStage": "Missing"})");
    FLogCapture Capture;
    EXPECT_FALSE(Driver.StartProject());
    const TArray<FLoadError>& Errors = FContentLoader::Get().GetErrors();
    ASSERT_FALSE(Errors.IsEmpty());
    EXPECT_TRUE(Errors[0].File.EndsWith("Stages/Missing.json")) << *Errors[0].ToString();
    EXPECT_EQ(Driver.GetEngine()->GetGameWorld(), nullptr);
    // With no world loaded the frames have nothing to tick; the call only has to return. TearDown
    // then shuts down a driver whose start failed.
    Driver.RunFrames(2);
}
} // namespace
