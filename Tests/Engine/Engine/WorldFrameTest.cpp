// One world frame: the order of its steps, tick groups and pre-physics phases, and per-actor dilation.
#include "EngineTestTypes.h"

#include "Engine/GameFramework/WorldSettings.h"
#include "Engine/Kismet/GameplayStatics.h"

namespace
{
// Runs whole world frames and compares what ran, and in which order, with a written-out list. Test
// actors and components add a line to the shared TestLog when they tick, and a trace sink can put
// the world's own step events into the same list, so one vector shows both interleaved. The log
// outlives a single step, so it is cleared just before each frame whose order is checked. The last
// tests use the plain world fixture and look at time instead: global and per-actor dilation, its
// limits, and the clocks after many steps.
class FFrameOrderFixture : public FWorldFixture
{
protected:
    ATestActor* SpawnNamed(const char* Name, ETickingGroup Group)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = FName(Name);
        ATestActor* Actor =
            Cast<ATestActor>(World->SpawnActor(ATestActor::StaticClass(), nullptr, nullptr, Parameters));
        Actor->SetTickGroup(Group);
        // The body's own tick would add lines to the log, so it is off here. A test that wants it
        // turns it on again.
        Actor->Body->SetComponentTickEnabled(false);
        return Actor;
    }
    UTestLogComponent* AddComponent(AActor* Owner, const char* Name, int32 Phase,
                                    ETickingGroup Group = TG_PrePhysics)
    {
        UTestLogComponent* Component = NewObject<UTestLogComponent>(Owner, FName(Name));
        Component->Phase = Phase;
        Component->SetTickGroup(Group);
        // Registered last, so the component never enters the world with its default phase or
        // group.
        Component->RegisterComponent();
        return Component;
    }
};

// Turns a trace event into one line of the log. The steps that are not ticks give a bare name;
// only a tick goes on to read the group, phase and object, as in "PrePhysics/2/Movement".
std::string Describe(const FWorldFrameTraceEvent& Event)
{
    switch (Event.Step)
    {
    case FWorldFrameTraceEvent::EStep::WorldTime:
        return "WorldTime";
    case FWorldFrameTraceEvent::EStep::Input:
        return "Input";
    case FWorldFrameTraceEvent::EStep::Timers:
        return "Timers";
    case FWorldFrameTraceEvent::EStep::Purge:
        return "Purge";
    case FWorldFrameTraceEvent::EStep::Tick:
        break;
    }
    // Indexed by the event's group, so the names must stay in the order of the group enum and
    // cover each of its values.
    static const char* const Groups[] = {"PrePhysics",  "StartPhysics",   "DuringPhysics", "EndPhysics",
                                         "PostPhysics", "PostUpdateWork", "LastDemotable", "NewlySpawned"};
    return std::string(Groups[Event.Group]) + "/" + std::to_string(Event.Phase) + "/" +
           *Event.Object->GetName();
}
} // namespace

TEST_F(FFrameOrderFixture, RecordedFrameFollowsTheFixedOrder)
{
    // Spawned in an order unlike the frame's, so only the groups and phases can produce the trace.
    ATestActor* Fighter = SpawnNamed("Fighter", TG_PostUpdateWork);
    ATestActor* Camera = SpawnNamed("Camera", TG_PrePhysics);
    ATestActor* Late = SpawnNamed("Late", TG_PostPhysics);
    // Given phase 4 but expected as "DuringPhysics/0/Hitbox": phases only sort the pre-physics
    // group, and elsewhere the trace shows 0.
    AddComponent(Camera, "Hitbox", 4, TG_DuringPhysics);
    AddComponent(Camera, "Mesh", 3);
    AddComponent(Camera, "Movement", 2);
    // A component is ordered by its own group, not its owner's: Effect ticks in PrePhysics, well
    // before its owner Late in PostPhysics.
    AddComponent(Late, "Effect", 4);
    APlayerController* Player = UGameplayStatics::CreatePlayer(World, 0);
    ASSERT_NE(Player, nullptr);
    FTimerHandle Handle;
    // Half a step, so the timer is due within the single frame recorded.
    World->GetTimerManager().SetTimer(Handle, Fighter, &ATestActor::OnTimer, TestStep * 0.5f);

    // Cleared after the setup, so only the recorded frame can be in the log.
    TestLog().clear();
    World->SetFrameTraceSink([](const FWorldFrameTraceEvent& Event)
                             { TestLog().push_back(Describe(Event)); });
    Step();
    World->SetFrameTraceSink(nullptr);

    // The controller was not named by the test, so its name is read from the object.
    const std::string PC = std::string("PrePhysics/1/") + *Player->GetName();
    // Each tick's trace line comes right before the line the tick itself logs, since the sink is
    // called before the tick runs. Camera and Effect share group and phase, and keep the order in
    // which they were added.
    const std::vector<std::string> Expected = {
        "WorldTime",
        "Input",
        PC,
        std::string(*Player->GetName()) + ":PlayerTick",
        "PrePhysics/2/Movement",
        "Movement:Tick",
        "PrePhysics/3/Mesh",
        "Mesh:Tick",
        "PrePhysics/4/Camera",
        "Camera:Tick",
        "PrePhysics/4/Effect",
        "Effect:Tick",
        "DuringPhysics/0/Hitbox",
        "Hitbox:Tick",
        "PostPhysics/0/Late",
        "Late:Tick",
        "Timers",
        "Fighter:Timer",
        "PostUpdateWork/0/Fighter",
        "Fighter:Tick",
        "Purge",
    };
    EXPECT_EQ(TestLog(), Expected);
}

TEST_F(FFrameOrderFixture, PrerequisiteOrdersWithinAGroupOtherwiseSpawnOrder)
{
    ATestActor* First = SpawnNamed("First", TG_PostUpdateWork);
    SpawnNamed("Second", TG_PostUpdateWork);
    ATestActor* Third = SpawnNamed("Third", TG_PostUpdateWork);
    // First waits for Third. Third is pulled forward to the place where First would have run, so
    // Second still comes after both, instead of First moving behind Second.
    First->AddTickPrerequisiteActor(Third);
    TestLog().clear();
    Step();
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"Third:Tick", "First:Tick", "Second:Tick"}));
}

TEST_F(FFrameOrderFixture, OrderFollowsPrerequisitesAndGroupsChangedBetweenFrames)
{
    ATestActor* First = SpawnNamed("First", TG_PostUpdateWork);
    ATestActor* Second = SpawnNamed("Second", TG_PostUpdateWork);
    ATestActor* Third = SpawnNamed("Third", TG_PostUpdateWork);
    // Returns a copy of the log, so each frame's order can be compared after the next one has
    // cleared it.
    const auto Run = [this]
    {
        TestLog().clear();
        Step();
        return TestLog();
    };
    EXPECT_EQ(Run(), (std::vector<std::string>{"First:Tick", "Second:Tick", "Third:Tick"}));
    First->AddTickPrerequisiteActor(Third);
    EXPECT_EQ(Run(), (std::vector<std::string>{"Third:Tick", "First:Tick", "Second:Tick"}));
    // The expected order is the same as before but for another reason: Third now runs in an
    // earlier group.
    Third->SetTickGroup(TG_PrePhysics);
    EXPECT_EQ(Run(), (std::vector<std::string>{"Third:Tick", "First:Tick", "Second:Tick"}))
        << "PrePhysics runs first; the prerequisite in another group orders nothing";
    // Back in the same group, the prerequisite takes effect again without being added anew.
    Third->SetTickGroup(TG_PostUpdateWork);
    Second->Destroy();
    EXPECT_EQ(Run(), (std::vector<std::string>{"Third:Tick", "First:Tick"}));
    // With the prerequisite gone, the spawn order returns: First before Third.
    First->PrimaryActorTick.RemovePrerequisite(Third, Third->PrimaryActorTick);
    EXPECT_EQ(Run(), (std::vector<std::string>{"First:Tick", "Third:Tick"}));
}

TEST_F(FFrameOrderFixture, TicksRegisteredDuringAFrameFirstRunInTheNext)
{
    ATestActor* Spawner = SpawnNamed("Spawner", TG_PrePhysics);
    UTestLogComponent* Added = nullptr;
    // The sink captures locals by reference, so it has to be taken off before the test returns.
    World->SetFrameTraceSink(
        [&](const FWorldFrameTraceEvent& Event)
        {
            if (Event.Step == FWorldFrameTraceEvent::EStep::Tick && Event.Object == Spawner && !Added)
            {
                // Runs just before Spawner's pre-physics tick, while the PostUpdateWork group is
                // still to come. The new component could therefore tick in this frame, and must
                // not. The check on Added keeps it to one component.
                Added = AddComponent(Spawner, "Late", 4, TG_PostUpdateWork);
            }
        });
    Step();
    World->SetFrameTraceSink(nullptr);
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(Added->TickCount, 0);
    Step();
    EXPECT_EQ(Added->TickCount, 1);
}

TEST_F(FFrameOrderFixture, DisabledTicksDoNotRunAndActorSwitchLeavesComponents)
{
    ATestActor* Actor = SpawnNamed("Actor", TG_PrePhysics);
    // SpawnNamed turned the body's tick off. It is needed here to show that the actor's switch
    // leaves its components ticking.
    Actor->Body->SetComponentTickEnabled(true);
    Actor->SetActorTickEnabled(false);
    Step();
    EXPECT_EQ(Actor->TickCount, 0);
    EXPECT_EQ(Actor->Body->TickCount, 1);
}

TEST_F(FWorldFixture, ActorDilationScalesActorAndComponentTicksButNotTimers)
{
    UGameplayStatics::SetGlobalTimeDilation(World, 0.5f);
    ATestActor* Frozen = Spawn<ATestActor>();
    Frozen->CustomTimeDilation = 0.25f;
    FTimerHandle Handle;
    // Rate of 1.5 world steps: fires in the second frame whatever the actor's own dilation.
    const float WorldStep = TestStep * 0.5f;
    // World steps alone count: 1 is short of 1.5 and 2 is past it. Under the actor's own 0.25 the
    // timer would stand at only half a step after two frames.
    World->GetTimerManager().SetTimer(Handle, Frozen, &ATestActor::OnTimer, WorldStep * 1.5f);
    Step();
    EXPECT_FLOAT_EQ(World->GetDeltaSeconds(), WorldStep);
    // Both factors are powers of two, so the product is exact and needs no tolerance.
    EXPECT_EQ(Frozen->LastDelta, WorldStep * 0.25f);
    EXPECT_EQ(Frozen->Body->LastDelta, WorldStep * 0.25f);
    EXPECT_EQ(Frozen->TimerFires, 0);
    Step();
    EXPECT_EQ(Frozen->TimerFires, 1);
    // The actor's and the world's dilation multiply: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(Frozen->GetActorTimeDilation(), 0.125f);
    EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), 2.0 * static_cast<double>(WorldStep));
    // Real time ignores dilation: two frames are two full steps here but only one step's length of
    // world time.
    EXPECT_DOUBLE_EQ(World->GetRealTimeSeconds(), 2.0 * static_cast<double>(TestStep));
}

TEST_F(FWorldFixture, GlobalTimeDilationIsClamped)
{
    struct FCase
    {
        float Requested;
        float Expected;
    };
    // Zero and negative requests both end at the lower limit, so time never stops or runs
    // backwards. 20 is itself allowed, and 50 comes down to it.
    const FCase Cases[] = {{0.f, 0.0001f}, {-3.f, 0.0001f}, {0.5f, 0.5f}, {20.f, 20.f}, {50.f, 20.f}};
    for (const FCase& Case : Cases)
    {
        UGameplayStatics::SetGlobalTimeDilation(World, Case.Requested);
        EXPECT_EQ(UGameplayStatics::GetGlobalTimeDilation(World), Case.Expected) << Case.Requested;
    }
}

TEST_F(FWorldFixture, SixtyStepsMakeOneSecondOfWorldTime)
{
    Step(60);
    // Sixty additions of doubles may round, hence the small tolerance.
    EXPECT_NEAR(World->GetTimeSeconds(), 60.0 * static_cast<double>(TestStep), 1e-12);
    // The platform clock is expected to move by the steps taken, not by how long the test really
    // ran.
    EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), FPlatformTime::Origin + 60.0 * static_cast<double>(TestStep));
}
