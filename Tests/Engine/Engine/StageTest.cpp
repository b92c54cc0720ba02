// Program start from the project configuration and stage assets: the begin-play order, values, OpenLevel,
// errors.
#include "EngineTestTypes.h"

#include "Engine/GameFramework/WorldSettings.h"
#include "Engine/HUD/HUD.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Launch/GameEngine.h"
#include "Engine/Rendering/PostProcessVolume.h"
#include "Engine/World/Stage.h"
#include "Support/Content/TempContent.h"

#include <algorithm>
#include <iterator>

// Starts a whole engine from scratch JSON content and checks what comes out, mostly through a
// shared log of strings. The reflected test classes append "label:event" entries to TestLog from
// their lifecycle overrides, so a test can compare the order of calls as a vector. The StageTest
// fixture writes a project file and two stages and creates the engine, but leaves the start to
// each test, which may add or replace files first. Level changes are requested through OpenLevel
// and take effect once Frame ticks the engine. The parameterized suite at the end feeds faulty
// projects and stages and expects a refused start with an error naming file and key.
class AStageTestActor : public AActor
{
    UCLASS_BODY(AStageTestActor, AActor)

    AStageTestActor();
    // Root component. It logs under its own name, which is why the expected logs hold a Body entry
    // after the entry of the actor that owns it.
    UTestLogComponent* Body = nullptr;
    // Reflected, so a stage template can set it by key. The default 0 differs from the 3, 5, 9 and
    // 4 used in the stages, so a value that was not applied shows up.
    int32 Value = 0;
    /** Spawns an actor named Helper from PostInitializeComponents. */
    bool bSpawnHelper = false;
    // Copy of Value taken in OnConstruction. It stays -1 if that call never came and would be 0 if
    // the call came before the template's values were applied.
    int32 ValueAtConstruction = -1;
    FVector LocationAtConstruction;
    // A member rather than a local, because the timer manager is handed this handle together with
    // the actor.
    FTimerHandle Timer;

    void OnConstruction(const FTransform& Transform) override;
    void PostInitializeComponents() override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void OnTimer();
    void OnHit(AActor* SelfActor, AActor* OtherActor, FVector NormalImpulse, const FHitResult& Hit);
};

// World settings with a reflected Marker. Both the project and the Arena stage name this class,
// and they have to agree: a stage whose settings are of another class than the project's is
// refused, as the WorldSettingsOfAnotherClass case shows.
class AStageTestWorldSettings : public AWorldSettings
{
    UCLASS_BODY(AStageTestWorldSettings, AWorldSettings)

    int32 Marker = 0;
    // Starts at -1 so that a missed OnConstruction can be told from one that saw the default
    // Marker of 0.
    int32 MarkerAtConstruction = -1;
    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
};

// Adds nothing to its base. Its type alone lets a test tell that the HUD came from the project's
// HUDClass.
class AStageTestHUD : public AHUD
{
    UCLASS_BODY(AStageTestHUD, AHUD)
};

// Records what already exists when its BeginPlay runs, so a test can check that players are set up
// before the game mode starts play.
class AStageTestGameMode : public AGameModeBase
{
    UCLASS_BODY(AStageTestGameMode, AGameModeBase)

    AStageTestGameMode();
    /** What BeginPlay found: the local players' controllers and HUDs, and their pawns. */
    int32 ControllersAtBeginPlay = 0;
    int32 HUDsAtBeginPlay = 0;
    int32 PawnsAtBeginPlay = 0;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
};

// Named by the Dojo stage itself, while the project names the base class. Finding this type in the
// world proves that the stage's choice overrides the project's. Logging and the controller class
// are inherited.
class AOtherStageGameMode : public AStageTestGameMode
{
    UCLASS_BODY(AOtherStageGameMode, AStageTestGameMode)
};

// Counts its Init calls, so that both a missing and a repeated initialization are visible.
class UStageTestGameInstance : public UGameInstance
{
    UCLASS_BODY(UStageTestGameInstance, UGameInstance)

    int32 InitCount = 0;
    void Init() override { ++InitCount; }
};

// Derives from the right base but is flagged abstract where it is implemented, so a project naming
// it fails for that reason and not for a wrong type.
class UAbstractStageGameInstance : public UGameInstance
{
    UCLASS_BODY(UAbstractStageGameInstance, UGameInstance)
};

// Abstract counterpart for a stage's GameMode key; a stage naming it must be refused at load.
class AAbstractStageGameMode : public AGameModeBase
{
    UCLASS_BODY(AAbstractStageGameMode, AGameModeBase)
};

namespace
{
// Takes a fixed label, used for the world settings and the game mode so that expected logs do not
// depend on their object names.
void Log(const char* Label, const char* Event)
{
    // The label is turned into a std::string first, since adding two char pointers would not
    // compile.
    TestLog().push_back(std::string(Label) + ":" + Event);
}

void Log(const UObject* Object, const char* Event)
{
    // GetName's result lives until the end of this statement, so the pointer into it stays valid
    // while the other overload copies the text.
    Log(*Object->GetName(), Event);
}
} // namespace

IMPLEMENT_CLASS(AStageTestActor, "/Script/EngineTests")
{
    // Registration is what lets the JSON keys Value and bSpawnHelper reach the members.
    REFLECT_PROPERTY(Value);
    REFLECT_PROPERTY(bSpawnHelper);
    // The parameter names follow the order of OnHit's C++ signature; keep the two in step when the
    // signature changes.
    REFLECT_FUNCTION(OnHit, FUNC_None, "SelfActor", "OtherActor", "NormalImpulse", "Hit");
}

// Binds OnHit during construction, so each instance has its own binding, including the template
// object that the stage loader builds. BindingsMadeByTheConstructorStayWithThePlacedActor depends
// on this.
AStageTestActor::AStageTestActor()
{
    Body = CreateDefaultSubobject<UTestLogComponent>("Body");
    RootComponent = Body;
    OnActorHit.AddDynamic(this, &AStageTestActor::OnHit);
}

void AStageTestActor::OnHit(AActor* SelfActor, AActor* OtherActor, FVector NormalImpulse,
                            const FHitResult& Hit)
{
    (void)SelfActor;
    (void)OtherActor;
    (void)NormalImpulse;
    (void)Hit;
    Log(this, "Hit");
}

// Takes snapshots instead of checking in place, because the stage is built inside StartProject,
// before a test can get hold of the actor.
void AStageTestActor::OnConstruction(const FTransform& Transform)
{
    (void)Transform;
    ValueAtConstruction = Value;
    LocationAtConstruction = GetActorLocation();
    Log(this, "OnConstruction");
}

void AStageTestActor::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    Log(this, "PostInitializeComponents");
    // The helper is spawned in the middle of stage construction, before play has begun. It
    // therefore sits right after Zed in the world's actor order, ahead of Alpha, but is expected
    // to begin play after the placed actors and the game mode.
    if (bSpawnHelper)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = FName("Helper");
        GetWorld()->SpawnActor(ATestActor::StaticClass(), nullptr, nullptr, Parameters);
    }
}

// Does not call the base. The expected log still lists Body:BeginPlay after this entry, so the
// component's start must not hinge on this override.
void AStageTestActor::BeginPlay()
{
    Log(this, "BeginPlay");
}

void AStageTestActor::EndPlay(EEndPlayReason::Type Reason)
{
    (void)Reason;
    Log(this, "EndPlay");
}

void AStageTestActor::OnTimer()
{
    Log(this, "Timer");
}

IMPLEMENT_CLASS(AStageTestWorldSettings, "/Script/EngineTests")
{
    REFLECT_PROPERTY(Marker);
}

// Records Marker at this point to show that the stage's WorldSettings values are applied before
// construction runs; Arena gives 7.
void AStageTestWorldSettings::OnConstruction(const FTransform& Transform)
{
    (void)Transform;
    MarkerAtConstruction = Marker;
    Log("WorldSettings", "OnConstruction");
}

void AStageTestWorldSettings::BeginPlay()
{
    Log("WorldSettings", "BeginPlay");
}

void AStageTestWorldSettings::EndPlay(EEndPlayReason::Type Reason)
{
    (void)Reason;
    Log("WorldSettings", "EndPlay");
}

IMPLEMENT_CLASS(AStageTestHUD, "/Script/EngineTests") {}

IMPLEMENT_CLASS(AStageTestGameMode, "/Script/EngineTests") {}

AStageTestGameMode::AStageTestGameMode()
{
    // Replaces the base's controller class with the test one, which
    // TheConfigurationIsInForceOnceStarted then looks for on the first local player.
    PlayerControllerClass = ATestPlayerController::StaticClass();
}

void AStageTestGameMode::BeginPlay()
{
    Log("GameMode", "BeginPlay");
    for (ULocalPlayer* Player : GetGameInstance()->GetLocalPlayers())
    {
        // The player holds its controller weakly, so a player without a live one is skipped and
        // adds to none of the three counts.
        if (APlayerController* Controller = Player->PlayerController.Get())
        {
            ++ControllersAtBeginPlay;
            HUDsAtBeginPlay += Controller->GetHUD() ? 1 : 0;
            PawnsAtBeginPlay += Controller->GetPawn() ? 1 : 0;
        }
    }
}

void AStageTestGameMode::EndPlay(EEndPlayReason::Type Reason)
{
    (void)Reason;
    Log("GameMode", "EndPlay");
}

IMPLEMENT_CLASS(AOtherStageGameMode, "/Script/EngineTests") {}

IMPLEMENT_CLASS(UStageTestGameInstance, "/Script/EngineTests") {}

IMPLEMENT_CLASS(UAbstractStageGameInstance, "/Script/EngineTests")
{
    // Set while the class is being registered, so the flag is already there when a configuration
    // names the class.
    Builder.SetClassFlags(CLASS_Abstract);
}

IMPLEMENT_CLASS(AAbstractStageGameMode, "/Script/EngineTests")
{
    Builder.SetClassFlags(CLASS_Abstract);
}

namespace
{
// The configuration most tests start from. HorizontalAxis is mapped twice to check that mappings
// of one axis accumulate in file order, and HeadlessSeed 42 is replayed later with RandInit. The
// class keys name test types so that each choice can be recognized by type.
const char* const ProjectJson = R"({
    "Class": "/Script/Engine.ProjectSettings",
    "GameInstanceClass": "/Script/EngineTests.StageTestGameInstance",
    "GameModeClass": "/Script/EngineTests.StageTestGameMode",
    "HUDClass": "/Script/EngineTests.StageTestHUD",
    "WorldSettingsClass": "/Script/EngineTests.StageTestWorldSettings",
    "StartStage": "Arena",
    "AxisMappings": [
        {"AxisName": "HorizontalAxis", "Key": "Gamepad_LeftX", "Scale": 1.0, "DeadZone": 0.3},
        {"AxisName": "HorizontalAxis", "Key": "Right", "Scale": 1.0},
        {"AxisName": "VerticalAxis", "Key": "Gamepad_LeftY", "DeadZone": 0.3}
    ],
    "MaxLocalPlayers": 4, "ViewportSizeX": 1280, "ViewportSizeY": 720, "HeadlessSeed": 42})";

// Zed comes before Alpha on purpose of order: sorting by name would swap them, so the expected log
// can tell content order from name order. Alpha sets a value inside its Body component, and Look
// overrides BloomIntensity with 0, which must not be taken for a value left out.
const char* const ArenaJson = R"({
    "Class": "/Script/Engine.Stage",
    "WorldSettings": {"Class": "/Script/EngineTests.StageTestWorldSettings", "Marker": 7, "TimeDilation": 0.5},
    "Actors": [
        {"Name": "Zed", "Location": [100, 0, 0],
         "Template": {"Class": "/Script/EngineTests.StageTestActor", "Value": 3, "Tags": ["Fighter"], "bSpawnHelper": true}},
        {"Name": "Alpha", "Location": [-100, 0, 0], "Rotation": [0, 90, 0], "Scale3D": [-1, 1, 1],
         "Template": {"Class": "/Script/EngineTests.StageTestActor", "Value": 5, "Body": {"bHiddenInGame": true}}},
        {"Name": "Look",
         "Template": {"Class": "/Script/Engine.PostProcessVolume", "bUnbound": true,
                      "Settings": {"bOverride_BloomIntensity": true, "BloomIntensity": 0}}}
    ]})";

// Has its own GameMode and leaves out both WorldSettings and a location for its actor, so it
// covers the defaults that Arena does not.
const char* const DojoJson = R"({
    "Class": "/Script/Engine.Stage",
    "GameMode": "/Script/EngineTests.OtherStageGameMode",
    "Actors": [{"Name": "Sensei", "Template": {"Class": "/Script/EngineTests.StageTestActor", "Value": 9}}]})";

/** A scratch project (configuration and stages) and an engine started from it, on the simulated clock. */
class StageTest : public ::testing::Test
{
protected:
    // The clock, the input hub, the input settings and the log are shared by the whole process, so
    // each is put into a known state before the engine exists. Left-over axis mappings, for
    // example, would spoil the expected count of 2 for HorizontalAxis.
    void SetUp() override
    {
        FPlatformTime::SetSimulated(true);
        FPlatformTime::SetSeconds(FPlatformTime::Origin);
        FInputDeviceHub::Get().Reset();
        UInputSettings::Get()->RemoveAllAxisMappings();
        TestLog().clear();
        Content.Write("Config/Project.json", ProjectJson);
        Content.Write("Stages/Arena.json", ArenaJson);
        Content.Write("Stages/Dojo.json", DojoJson);
        Engine = NewObject<UGameEngine>();
    }

    // Goes from user to used: the engine is shut down, marked and purged before the content assets
    // are unloaded, so the running world is gone before the stages it was built from. The
    // process-wide input state is then reset for whichever test follows.
    void TearDown() override
    {
        Engine->Shutdown();
        Engine->MarkPendingKill();
        PurgePendingKillObjects();
        UnloadContentAssets();
        FInputDeviceHub::Get().Reset();
        UInputSettings::Get()->RemoveAllAxisMappings();
    }

    // Turns each recorded loader error into a test failure, so a start that returns true but
    // logged an error still fails the test. Tests that expect errors call the engine directly
    // instead.
    bool StartProject()
    {
        const bool bStarted = Engine->StartProject();
        for (const FLoadError& Error : FContentLoader::Get().GetErrors())
        {
            ADD_FAILURE() << *Error.ToString();
        }
        return bStarted;
    }

    void Frame(int32 Count = 1)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // The platform clock moves by the same step that the tick is given, and before it, so
            // code reading either one sees the same time pass.
            FPlatformTime::AdvanceSeconds(TestStep);
            Engine->TickFrame(TestStep);
        }
    }

    // Asks the engine on each call, so after a level change it returns the new world and not the
    // one a test started with.
    UWorld* GetWorld() const { return Engine->GetGameWorld(); }

    // Searches the current world by name. The result is null both when no actor has the name and
    // when the first match is of another class, so callers assert on it before use.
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

    // As a fixture member it is built before SetUp and destroyed after TearDown, so the files last
    // through the whole test.
    FTempContent Content;
    UGameEngine* Engine = nullptr;
};

TEST_F(StageTest, StartConstructsTheStageThenBeginsPlayInStageOrder)
{
    ASSERT_TRUE(StartProject());
    // Compared as a whole, so an extra, missing or moved call fails. ATestActor writes no
    // construction entry, which is why Helper first appears at BeginPlay.
    const std::vector<std::string> Expected{
        // Construction: the world settings, then the placed actors in content order (Zed's helper among
        // them).
        "WorldSettings:OnConstruction", "Zed:OnConstruction", "Zed:PostInitializeComponents",
        "Alpha:OnConstruction", "Alpha:PostInitializeComponents",
        // Play: the world settings, the placed actors in content order, the game mode, then the rest.
        "WorldSettings:BeginPlay", "Zed:BeginPlay", "Body:BeginPlay", "Alpha:BeginPlay", "Body:BeginPlay",
        "GameMode:BeginPlay", "Helper:BeginPlay", "Body:BeginPlay"};
    EXPECT_EQ(TestLog(), Expected);

    const auto* Mode = Cast<AStageTestGameMode>(GetWorld()->GetAuthGameMode());
    ASSERT_NE(Mode, nullptr);
    // One local player gives one controller and one HUD, both present before the game mode begins
    // play, while no pawn has been given out yet.
    EXPECT_EQ(Mode->ControllersAtBeginPlay, 1);
    EXPECT_EQ(Mode->HUDsAtBeginPlay, 1);
    EXPECT_EQ(Mode->PawnsAtBeginPlay, 0);
}

TEST_F(StageTest, PlacedActorsTakeTheirNamesTransformsTagsAndValues)
{
    ASSERT_TRUE(StartProject());
    const auto* Zed = FindActor<AStageTestActor>("Zed");
    const auto* Alpha = FindActor<AStageTestActor>("Alpha");
    const auto* Look = FindActor<APostProcessVolume>("Look");
    ASSERT_NE(Zed, nullptr);
    ASSERT_NE(Alpha, nullptr);
    ASSERT_NE(Look, nullptr);

    // Values and transform are in place before OnConstruction.
    EXPECT_EQ(Zed->ValueAtConstruction, 3);
    EXPECT_EQ(Zed->LocationAtConstruction, FVector(100.f, 0.f, 0.f));
    EXPECT_EQ(Alpha->Value, 5);
    EXPECT_TRUE(Alpha->Body->bHiddenInGame);
    // The flag set through Alpha's template must stay with Alpha; had it reached the class default
    // object or a shared component, Zed would show it too.
    EXPECT_FALSE(Zed->Body->bHiddenInGame);
    EXPECT_EQ(Alpha->GetActorScale3D(), FVector(-1.f, 1.f, 1.f));
    EXPECT_NEAR(Alpha->GetActorRotation().Yaw, 90.f, 1e-3f);
    TArray<AActor*> Fighters;
    UGameplayStatics::GetAllActorsWithTag(GetWorld(), FName("Fighter"), Fighters);
    EXPECT_EQ(Fighters.Num(), 1);
    // Look-up needs a non-const pointer because the array holds AActor*; the actor is not changed.
    EXPECT_TRUE(Fighters.Contains(const_cast<AStageTestActor*>(Zed)));
    EXPECT_TRUE(Look->bUnbound);
    EXPECT_TRUE(Look->Settings.bOverride_BloomIntensity);
    EXPECT_EQ(Look->Settings.BloomIntensity, 0.f);
    // A setting the stage does not mention keeps its override flag off, even though its neighbour
    // in the same struct was set.
    EXPECT_FALSE(Look->Settings.bOverride_VignetteIntensity);

    const auto* Settings = Cast<AStageTestWorldSettings>(GetWorld()->GetWorldSettings());
    ASSERT_NE(Settings, nullptr);
    EXPECT_EQ(Settings->MarkerAtConstruction, 7);
    Frame();
    // Arena's TimeDilation of 0.5 halves the step. Halving a float is exact, so plain equality is
    // enough here.
    EXPECT_EQ(GetWorld()->GetDeltaSeconds(), TestStep * 0.5f);
}

TEST_F(StageTest, BindingsMadeByTheConstructorStayWithThePlacedActor)
{
    ASSERT_TRUE(StartProject());
    AStageTestActor* Zed = FindActor<AStageTestActor>("Zed");
    ASSERT_NE(Zed, nullptr);
    // Drops the start-up entries so that the comparison below sees the hit alone. A second binding
    // would add a second entry, and one bound to the template would log another object's name.
    TestLog().clear();
    // The stage's template bound itself too: its binding must not have been copied over the actor's.
    Zed->DispatchHit(nullptr, FVector::ZeroVector, FHitResult());
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"Zed:Hit"}));
}

TEST_F(StageTest, TheConfigurationIsInForceOnceStarted)
{
    ASSERT_TRUE(StartProject());
    // Two numbers are drawn before reseeding, then compared with the first two after RandInit(42).
    // They match only if the start seeded with HeadlessSeed and nothing drew a number between the
    // seeding and this line.
    const int32 First = FMath::Rand();
    const int32 Second = FMath::Rand();
    FMath::RandInit(42);
    EXPECT_EQ(First, FMath::Rand());
    EXPECT_EQ(Second, FMath::Rand());

    const auto* Instance = Cast<UStageTestGameInstance>(Engine->GetGameInstance());
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(Instance->InitCount, 1);
    EXPECT_EQ(Instance->MaxLocalPlayers, 4);
    EXPECT_EQ(Instance->GetNumLocalPlayers(), 1);
    APlayerController* Controller = Instance->GetFirstLocalPlayerController();
    ASSERT_NE(Controller, nullptr);
    // Starts at 0 so that a call which leaves the outputs untouched fails the checks.
    int32 SizeX = 0;
    int32 SizeY = 0;
    Controller->GetViewportSize(SizeX, SizeY);
    EXPECT_EQ(SizeX, 1280);
    EXPECT_EQ(SizeY, 720);
    EXPECT_TRUE(Controller->IsA<ATestPlayerController>());
    // The configured HUD class wins over the game mode's own.
    EXPECT_TRUE(Controller->GetHUD() && Controller->GetHUD()->IsA<AStageTestHUD>());

    const TArray<FInputAxisKeyMapping>& Horizontal = UInputSettings::Get()->GetAxisMappings("HorizontalAxis");
    // Asserted rather than expected, because the lines below index both entries.
    ASSERT_EQ(Horizontal.Num(), 2);
    EXPECT_EQ(Horizontal[0].Key, FKey("Gamepad_LeftX"));
    EXPECT_EQ(Horizontal[0].DeadZone, 0.3f);
    EXPECT_EQ(Horizontal[1].Key, FKey("Right"));
    EXPECT_EQ(UInputSettings::Get()->GetAxisMappings("VerticalAxis").Num(), 1);
}

TEST_F(StageTest, OpenLevelSwitchesAtTheEndOfTheFrame)
{
    ASSERT_TRUE(StartProject());
    AStageTestActor* Zed = FindActor<AStageTestActor>("Zed");
    ASSERT_NE(Zed, nullptr);
    Zed->GetWorldTimerManager().SetTimer(Zed->Timer, Zed, &AStageTestActor::OnTimer, 0.5f);
    UGameInstance* Instance = Engine->GetGameInstance();
    ULocalPlayer* Player = Instance->GetLocalPlayerByIndex(0);
    // The old world, actor and controller are watched through weak pointers, since raw ones could
    // not be tested once the objects are destroyed. Instance and Player are kept raw because they
    // are expected to survive the switch.
    const TWeakObjectPtr<UWorld> OldWorld(GetWorld());
    const TWeakObjectPtr<AActor> OldZed(Zed);
    const TWeakObjectPtr<APlayerController> OldController(Player->PlayerController.Get());

    // Uses the full content path, while other tests pass the bare stage name; both forms have to
    // work.
    UGameplayStatics::OpenLevel(Zed, FName("/Game/Stages/Dojo"));
    // The request waits for the end of the frame: this frame still runs on the old stage.
    EXPECT_EQ(GetWorld(), OldWorld.Get());
    // Cleared after the request, so the log covers exactly the frame in which the switch happens.
    TestLog().clear();
    Frame();

    ASSERT_NE(GetWorld(), nullptr);
    EXPECT_FALSE(OldWorld.IsValid());
    EXPECT_FALSE(OldZed.IsValid());
    EXPECT_FALSE(OldController.IsValid());
    // Every actor of the old stage ended, in the world's order; nothing of the new one did.
    std::vector<std::string> EndPlays;
    std::copy_if(TestLog().begin(), TestLog().end(), std::back_inserter(EndPlays),
                 [](const std::string& Entry) { return Entry.ends_with(":EndPlay"); });
    // Helper ends between Zed and Alpha, as it was spawned while Zed was being initialized, unlike
    // in the begin-play order, where it comes last.
    EXPECT_EQ(EndPlays, (std::vector<std::string>{"WorldSettings:EndPlay", "Zed:EndPlay", "Body:EndPlay",
                                                  "Helper:EndPlay", "Body:EndPlay", "Alpha:EndPlay",
                                                  "Body:EndPlay", "GameMode:EndPlay"}));
    const auto FirstEnd = std::find(TestLog().begin(), TestLog().end(), "WorldSettings:EndPlay");
    const auto FirstNew = std::find(TestLog().begin(), TestLog().end(), "WorldSettings:OnConstruction");
    // The old stage must begin to end before the new one is constructed; the iterators compare by
    // position in the log.
    EXPECT_LT(FirstEnd, FirstNew);
    EXPECT_NE(std::find(TestLog().begin(), TestLog().end(), "Sensei:BeginPlay"), TestLog().end());

    // The game instance and its local player live on, with a controller of the new world.
    EXPECT_EQ(Engine->GetGameInstance(), Instance);
    EXPECT_EQ(Instance->GetLocalPlayerByIndex(0), Player);
    EXPECT_EQ(Instance->GetWorld(), GetWorld());
    APlayerController* NewController = Player->PlayerController.Get();
    ASSERT_NE(NewController, nullptr);
    EXPECT_EQ(NewController->GetWorld(), GetWorld());
    EXPECT_EQ(NewController->GetLocalPlayer(), Player);
    EXPECT_TRUE(GetWorld()->GetAuthGameMode()->IsA<AOtherStageGameMode>());
    EXPECT_EQ(FindActor<AStageTestActor>("Sensei")->Value, 9);

    // The old stage's timer went with it.
    TestLog().clear();
    Frame(60);
    EXPECT_EQ(std::count(TestLog().begin(), TestLog().end(), "Zed:Timer"), 0);
    // Sixty undilated steps, since Dojo sets no TimeDilation. The frame that made the switch adds
    // nothing to the new world's time.
    EXPECT_EQ(GetWorld()->GetTimeSeconds(), 60.0 * static_cast<double>(TestStep));
}

TEST_F(StageTest, OpenLevelToTheCurrentStageStartsItAfreshFromItsContent)
{
    ASSERT_TRUE(StartProject());
    AStageTestActor* Zed = FindActor<AStageTestActor>("Zed");
    ASSERT_NE(Zed, nullptr);
    // Alters the live actor so that reopening can be told from carrying on: a world rebuilt from
    // the content shows 3 and the Fighter tag again, while state that leaked through would show
    // 100 and no tag.
    Zed->Value = 100;
    Zed->Tags.Reset();
    const TWeakObjectPtr<AStageTestActor> Old(Zed);
    UGameplayStatics::OpenLevel(Zed, FName("Arena"));
    Frame();

    const AStageTestActor* Fresh = FindActor<AStageTestActor>("Zed");
    ASSERT_NE(Fresh, nullptr);
    EXPECT_FALSE(Old.IsValid());
    EXPECT_EQ(Fresh->ValueAtConstruction, 3);
    EXPECT_TRUE(Fresh->ActorHasTag(FName("Fighter")));
    EXPECT_EQ(GetWorld()->GetName(), FString("Arena"));
}

// Value is layered: 0 from the C++ class, 1 from the content class and 4 from the stage, and the
// last one wins. CustomTimeDilation is set by the content class alone, so its 0.5 must survive the
// stage's template.
TEST_F(StageTest, APlacedContentClassKeepsItsOwnComponentsAndTakesTheStagesValues)
{
    Content.Write("Things/Lamp.json", R"({"Class": "Class", "Parent": "/Script/EngineTests.StageTestActor",
        "Defaults": {"CustomTimeDilation": 0.5, "Value": 1},
        "Components": [{"Class": "/Script/Engine.SceneComponent", "Name": "Bulb", "RelativeLocation": [0, 0, 10]}]})");
    Content.Write("Stages/Lit.json", R"({"Class": "/Script/Engine.Stage",
        "Actors": [{"Name": "Lamp", "Location": [5, 0, 0], "Template": {"Class": "/Game/Things/Lamp.Lamp_C", "Value": 4}}]})");
    ASSERT_TRUE(StartProject());
    UGameplayStatics::OpenLevel(GetWorld(), FName("Lit"));
    Frame();

    const AStageTestActor* Lamp = FindActor<AStageTestActor>("Lamp");
    ASSERT_NE(Lamp, nullptr);
    EXPECT_EQ(Lamp->ValueAtConstruction, 4);
    EXPECT_EQ(Lamp->CustomTimeDilation, 0.5f);
    TArray<USceneComponent*> Components;
    Lamp->GetComponents(Components);
    // Body from the C++ constructor plus Bulb from the content class. Components copied over a
    // second time from the template would raise the count.
    ASSERT_EQ(Components.Num(), 2);
    EXPECT_EQ(Components[1]->GetFName(), FName("Bulb"));
    EXPECT_EQ(Components[1]->GetAttachParent(), Lamp->Body);
    // The actor's location (5, 0, 0) plus Bulb's relative (0, 0, 10), which also shows that the
    // attachment took effect.
    EXPECT_EQ(Components[1]->GetComponentLocation(), FVector(5.f, 0.f, 10.f));
}

TEST_F(StageTest, OpenLevelToAStageThatCannotLoadKeepsTheCurrentOne)
{
    Content.Write("Stages/Broken.json", R"({"Class": "/Script/Engine.Stage", "Actors": [{"Nmae": "Typo"}]})");
    // Succeeds without errors although Broken.json is already there, so a stage is read when it is
    // opened and not at the start.
    ASSERT_TRUE(StartProject());
    UWorld* Before = GetWorld();
    UGameplayStatics::OpenLevel(Before, FName("Broken"));
    {
        FLogCapture Capture;
        Frame();
    }
    EXPECT_EQ(GetWorld(), Before);
    EXPECT_EQ(Engine->GetFailedStage(), FName("Broken"));
    const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Stages/Broken");
    ASSERT_FALSE(Errors.IsEmpty());
    EXPECT_TRUE(Errors[0].File.EndsWith("Stages/Broken.json"));
    // The key is a path into the JSON with array indices, and it names the misspelled key itself.
    EXPECT_EQ(Errors[0].Key, FString("Actors[0].Nmae"));
    // One more frame shows that the refused request does not take effect late.
    Frame();
    EXPECT_EQ(GetWorld(), Before);
}

/** A configuration or stage that cannot start, and where the loader says the problem is. */
struct FBadStartCase
{
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits and
    // underscores, as googletest demands.
    const char* Name;
    std::string Project;
    std::string Stage;
    // Compared as an ending, because the loader reports a longer path.
    const char* File;
    // Empty when the problem concerns the file as a whole, such as a syntax error or a missing
    // file.
    const char* Key;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FBadStartCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const FBadStartCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Fields is pasted in after StartStage, so it must be empty or begin with a comma. MissingStage
// passes StartStage a second time and relies on the later value winning, since its error is
// expected in Nowhere.json.
std::string ProjectWith(const std::string& Fields)
{
    return R"({"Class": "/Script/Engine.ProjectSettings", "StartStage": "Bad")" + Fields + "}";
}

std::string StageWith(const std::string& Fields)
{
    return R"({"Class": "/Script/Engine.Stage")" + Fields + "}";
}

const std::string GoodStage = StageWith("");

// Inherits StageTest's SetUp, which writes a valid project first; the test body then overwrites
// that file with the case's own.
class BadStartTest : public StageTest, public ::testing::WithParamInterface<FBadStartCase>
{
};

TEST_P(BadStartTest, FailsWithTheFileAndKey)
{
    const FBadStartCase& Case = GetParam();
    Content.Write("Config/Project.json", Case.Project);
    Content.Write("Stages/Bad.json", Case.Stage);
    bool bStarted = true;
    {
        FLogCapture Capture;
        // Calls the engine directly, because the fixture's StartProject would report the expected
        // errors as failures.
        bStarted = Engine->StartProject();
    }
    EXPECT_FALSE(bStarted);
    const TArray<FLoadError>& Errors = FContentLoader::Get().GetErrors();
    // Searches the whole list, since one fault may leave several errors and their order is not
    // part of what is checked.
    const bool bFound = Errors.ContainsByPredicate(
        [&Case](const FLoadError& Error)
        { return Error.File.EndsWith(Case.File) && Error.Key == FString(Case.Key); });
    EXPECT_TRUE(bFound) << "no error at " << Case.File << ": " << Case.Key
                        << "; first: " << (Errors.IsEmpty() ? "none" : *Errors[0].ToString());
}

// Each case breaks one thing and otherwise stays valid, so the expected key points at that one
// cause. Cases blaming the project use GoodStage, and cases blaming the stage use a plain
// ProjectWith. With duplicate names the second actor is blamed, hence Actors[1].Name. A new case
// needs a name of its own and the file in which the loader reports the error.
INSTANTIATE_TEST_SUITE_P(
    StageTest, BadStartTest,
    ::testing::Values(
        FBadStartCase{"NoStartStage", R"({"Class": "/Script/Engine.ProjectSettings"})", GoodStage,
                      "Config/Project.json", "StartStage"},
        FBadStartCase{"UnknownKey", ProjectWith(R"(, "MaxPlayers": 2)"), GoodStage, "Config/Project.json",
                      "MaxPlayers"},
        FBadStartCase{"TooManyPlayers", ProjectWith(R"(, "MaxLocalPlayers": 9)"), GoodStage,
                      "Config/Project.json", "MaxLocalPlayers"},
        FBadStartCase{"StageDirectoryOutsideContent", ProjectWith(R"(, "StageDirectory": "Stages")"),
                      GoodStage, "Config/Project.json", "StageDirectory"},
        FBadStartCase{"NoViewport", ProjectWith(R"(, "ViewportSizeY": 0)"), GoodStage, "Config/Project.json",
                      "ViewportSizeY"},
        FBadStartCase{"NotAGameMode", ProjectWith(R"(, "GameModeClass": "/Script/Engine.HUD")"), GoodStage,
                      "Config/Project.json", "GameModeClass"},
        FBadStartCase{
            "AbstractGameInstance",
            ProjectWith(R"(, "GameInstanceClass": "/Script/EngineTests.AbstractStageGameInstance")"),
            GoodStage, "Config/Project.json", "GameInstanceClass"},
        FBadStartCase{
            "DeadZoneOutOfRange",
            ProjectWith(
                R"(, "AxisMappings": [{"AxisName": "HorizontalAxis", "Key": "Right", "DeadZone": 1.5}])"),
            GoodStage, "Config/Project.json", "AxisMappings[0].DeadZone"},
        FBadStartCase{"UnnamedAxis", ProjectWith(R"(, "AxisMappings": [{"Key": "Right"}])"), GoodStage,
                      "Config/Project.json", "AxisMappings[0].AxisName"},
        FBadStartCase{"NotAProject", R"({"Class": "/Script/Engine.Stage"})", GoodStage, "Config/Project.json",
                      "Class"},
        FBadStartCase{"SyntaxError", R"({"Class": "/Script/Engine.ProjectSettings",)", GoodStage,
                      "Config/Project.json", ""},
        FBadStartCase{"MissingStage", ProjectWith(R"(, "StartStage": "Nowhere")"), GoodStage,
                      "Stages/Nowhere.json", ""},
        FBadStartCase{"StageIsNoStage", ProjectWith(""), R"({"Class": "/Script/Engine.Material"})",
                      "Stages/Bad.json", "Class"},
        FBadStartCase{"PlacedActorWithoutTemplate", ProjectWith(""),
                      StageWith(R"(, "Actors": [{"Name": "A"}])"), "Stages/Bad.json", "Actors[0].Template"},
        FBadStartCase{"PlacedGameMode", ProjectWith(""),
                      StageWith(R"(, "Actors": [{"Template": {"Class": "/Script/Engine.GameModeBase"}}])"),
                      "Stages/Bad.json", "Actors[0].Template.Class"},
        FBadStartCase{"DuplicateActorNames", ProjectWith(""),
                      StageWith(R"(, "Actors": [{"Name": "A", "Template": {"Class": "/Script/Engine.Actor"}},
                                                {"Name": "A", "Template": {"Class": "/Script/Engine.Actor"}}])"),
                      "Stages/Bad.json", "Actors[1].Name"},
        FBadStartCase{
            "WorldSettingsOfAnotherClass", ProjectWith(""),
            StageWith(R"(, "WorldSettings": {"Class": "/Script/EngineTests.StageTestWorldSettings"})"),
            "Stages/Bad.json", "WorldSettings.Class"},
        FBadStartCase{"AbstractStageGameMode", ProjectWith(""),
                      StageWith(R"(, "GameMode": "/Script/EngineTests.AbstractStageGameMode")"),
                      "Stages/Bad.json", "GameMode"}),
    [](const ::testing::TestParamInfo<FBadStartCase>& Info) { return std::string(Info.param.Name); });
} // namespace
