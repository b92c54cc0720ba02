// Shared fixtures of the game tests: registration of the test classes, the bare world and the demo match.
#include "Support/Game/GameTestWorld.h"

#include "Assets/AssetLoader.h"
#include "Core/Misc/Paths.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Input/InputDevices.h"
#include "Engine/Input/InputSettings.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Settings/ProjectSettings.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "KelvaranMaster/Match/KVRStageBounds.h"

// Provides two ways to run the game in a test. FGameTestWorld assembles a world by hand: SetUp
// creates it, Step and SpawnFighters begin play if that has not happened yet, and TearDown ends
// it. StartMatch installs a game mode and then begins play itself, so it is called before either
// of those. FDemoMatch instead starts the project's configuration through the platform driver,
// loads the chosen fighters and opens the stage. If its start-up stops early, Mode stays null and
// IsStarted returns false.
IMPLEMENT_CLASS(AKVRTestFighter, "/Script/GameTests")
{
    REFLECT_FUNCTION(VetoLanding, FUNC_None);
    REFLECT_FUNCTION(CountWallTouch, FUNC_None);
}
IMPLEMENT_CLASS(AKVRTestFighterWithoutMesh, "/Script/GameTests") {}
IMPLEMENT_CLASS(AKVRTestTallFighter, "/Script/GameTests") {}

AKVRTestTallFighter::AKVRTestTallFighter(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer)
{
    // The base constructor has already created the capsule, so it can be resized here. StandAt
    // reads the half height back and therefore places this fighter higher.
    Capsule->SetCapsuleSize(50.f, 120.f);
}
IMPLEMENT_CLASS(AKVRTestTransformed, "/Script/GameTests") {}

UAnimSequence* MakeTestSequence(const char* Name, float Length)
{
    // Names are for reading failures only; tests make many sequences of the same name.
    (void)Name;
    UAnimSequence* Sequence = NewObject<UAnimSequence>();
    Sequence->SequenceLength = Length;
    return Sequence;
}

FKVRCameraWorldSettings MakeTestCameraSettings()
{
    FKVRCameraWorldSettings Settings;
    Settings.FoV = 50.f;
    Settings.Speed = 6.f;
    Settings.MinDistance = 900.f;
    Settings.ZoomPitchBias = 1.5f;
    Settings.ZoomLiftBias = 5.f;
    Settings.MinHeight = 40.f;
    Settings.HScrollPadding = 60.f;
    Settings.VScrollPadding = 80.f;
    Settings.ShakeOrbitOffset = 0.3f;
    Settings.MaxHitShake = 1.5f;
    Settings.HitShakeSpeed = 40.f;
    Settings.HitShakeTime = 0.3f;
    Settings.MaxBounceShake = 8.f;
    Settings.BounceShakeSpeed = 35.f;
    Settings.BounceShakeTime = 0.4f;
    return Settings;
}

void FGameTestWorld::SetUp()
{
    // Clock, random seed and input devices are shared by the tests of a process, so each test puts
    // them into the same starting state before the world exists.
    FPlatformTime::SetSimulated(true);
    FPlatformTime::SetSeconds(FPlatformTime::Origin);
    FMath::RandInit(7);
    FInputDeviceHub::Get().Reset();
    // Axis mappings outlive a single test, for example those FDemoMatch applies from the project
    // settings.
    UInputSettings::Get()->RemoveAllAxisMappings();
    GameInstance = NewObject<UKVRGameInstance>();
    if (bGameWorldSettings)
    {
        SettingsTemplate = NewObject<AKVRWorldSettings>(nullptr, NAME_None, RF_ArchetypeObject);
        // The template must be filled before CreateWorld receives it. Without game world settings,
        // both the class and the template passed there are null.
        SettingsTemplate->CameraSettings = CameraSettings;
    }
    World = UWorld::CreateWorld(GameInstance, FName("GameTestWorld"),
                                bGameWorldSettings ? AKVRWorldSettings::StaticClass() : nullptr,
                                SettingsTemplate);
    if (bWithBounds)
    {
        Bounds = World->SpawnActor<AKVRStageBounds>();
        World->AddStageActor(Bounds);
    }
}

void FGameTestWorld::TearDown()
{
    // The world ends while its game instance still exists; only afterwards are the instance and
    // the settings template marked.
    World->EndWorld();
    GameInstance->MarkPendingKill();
    if (SettingsTemplate)
    {
        SettingsTemplate->MarkPendingKill();
    }
    // Marking alone does not free the objects, so the purge follows the last mark.
    PurgePendingKillObjects();
    FInputDeviceHub::Get().Reset();
    // Random values scripted by one test must not reach the next.
    FMath::ClearScriptedFRand();
}

void FGameTestWorld::Step(int32 Frames)
{
    // Play begins at the first step, which leaves a test room to spawn and configure actors after
    // SetUp. Step(0) begins play without ticking.
    if (!bBegunPlay)
    {
        World->BeginPlay();
        bBegunPlay = true;
    }
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        // The clock moves first, so code that reads platform time during the tick sees the new
        // frame's time.
        FPlatformTime::AdvanceSeconds(GameTestStep);
        World->Tick(GameTestStep);
    }
}

void FGameTestWorld::StandAt(AKVRPawn& Fighter, float X) const
{
    const float HalfHeight = Fighter.Capsule->GetScaledCapsuleHalfHeight();
    // An actor's location is its capsule's centre, so the half height brings the feet to the
    // floor; a half height of 120 gives Z = 120 + LandingHeight.
    Fighter.SetActorLocation(FVector(X, 0.f, HalfHeight + UKVRMovementComponent::LandingHeight));
    // Set by hand, because moving the actor here does not run a movement tick that could find the
    // floor.
    Fighter.MovementComponent->bOnGround = true;
}

void FGameTestWorld::SpawnFighters(float Left, float Right, UClass* FirstClass, UClass* SecondClass)
{
    if (!bBegunPlay)
    {
        World->BeginPlay();
        bBegunPlay = true;
    }
    // A class passed in must derive from AKVRTestFighter, or the cast yields null and the
    // assertion below fails.
    First =
        Cast<AKVRTestFighter>(World->SpawnActor(FirstClass ? FirstClass : AKVRTestFighter::StaticClass()));
    Second =
        Cast<AKVRTestFighter>(World->SpawnActor(SecondClass ? SecondClass : AKVRTestFighter::StaticClass()));
    // A failed ASSERT_TRUE returns from this function only; the calling code goes on running.
    ASSERT_TRUE(First && Second);
    First->Opponent = Second;
    Second->Opponent = First;
    Second->PlayerIndex = 1;
    First->SuperGain = 1.f;
    Second->SuperGain = 1.f;
    StandAt(*First, Left);
    StandAt(*Second, Right);
    // The current and the wanted facing are set together so that no turn is left pending, and
    // RefreshFacing then applies them. Second faces left whatever Left and Right are.
    Second->MovementComponent->bIsFacingRight = false;
    Second->MovementComponent->bShouldFaceRight = false;
    Second->RefreshFacing();
}

AKVRGameMode* FGameTestWorld::StartMatch(UClass* ModeClass)
{
    // Only P1Char is tested, so a test that sets it takes over all four classes and gets none of
    // these defaults.
    if (!GameInstance->P1Char)
    {
        GameInstance->P1Char = AKVRTestFighter::StaticClass();
        GameInstance->P2Char = AKVRTestFighter::StaticClass();
        GameInstance->P1Transformed = AKVRTestTransformed::StaticClass();
        GameInstance->P2Transformed = AKVRTestTransformed::StaticClass();
    }
    // The mode is in place before BeginPlay, so play starts with it.
    AKVRGameMode* Mode =
        Cast<AKVRGameMode>(World->SetGameMode(ModeClass ? ModeClass : AKVRGameMode::StaticClass()));
    World->BeginPlay();
    bBegunPlay = true;
    if (Mode)
    {
        // These casts replace First and Second, and give null when the mode's fighters are not
        // test fighters.
        First = Cast<AKVRTestFighter>(Mode->GetPlayer(0));
        Second = Cast<AKVRTestFighter>(Mode->GetPlayer(1));
    }
    return Mode;
}

FDemoMatch::FDemoMatch(const FChoice& Choice)
{
    // Set before the settings, the stage and the fighter classes are loaded from content.
    FContentLoader::Get().SetContentRoot(FPaths::ProjectContentDir());
    const UProjectSettings* Settings = UProjectSettings::Load(UProjectSettings::DefaultConfigPath);
    if (!Settings)
    {
        // GoogleTest's fatal assertions cannot be used in a constructor, so failures are recorded
        // and followed by an explicit return.
        ADD_FAILURE() << "the demo project configuration does not load";
        return;
    }
    Settings->ApplyInputSettings();
    if (!Driver.Start(Settings->MakeStartParameters()))
    {
        ADD_FAILURE() << "the demo start stage does not load";
        return;
    }
    GameInstance = Cast<UKVRGameInstance>(Driver.GetEngine()->GetGameInstance());
    if (!GameInstance)
    {
        ADD_FAILURE() << "the demo game instance is not a KVRGameInstance";
        return;
    }
    auto LoadFighter = [](const std::string& Name, const char* Suffix, UClass* Base,
                          const std::string& Class = std::string())
    {
        // Name picks the directory and Class, when given, the asset inside it: "Vesko" with
        // "VeskoBurst" gives /Game/Fighters/Vesko/VeskoBurst.VeskoBurst_C, and "Kael" with the
        // suffix gives /Game/Fighters/Kael/KaelTransformed.KaelTransformed_C.
        const std::string Asset = (Class.empty() ? Name : Class) + Suffix;
        return FContentLoader::Get().LoadClass(
            Base, FString("/Game/Fighters/" + Name + "/" + Asset + "." + Asset + "_C"));
    };
    GameInstance->P1Char = LoadFighter(Choice.Fighter1, "", AKVRPawn::StaticClass());
    GameInstance->P1Transformed =
        LoadFighter(Choice.Fighter1, "Transformed", AKVRPawn_Transformed::StaticClass());
    GameInstance->P2Char = LoadFighter(Choice.Fighter2, "", AKVRPawn::StaticClass(), Choice.Class2);
    // Class2 is not passed here, so a variant fighter still gets the transformed form of its base
    // fighter.
    GameInstance->P2Transformed =
        LoadFighter(Choice.Fighter2, "Transformed", AKVRPawn_Transformed::StaticClass());
    // The choices are stored on the game instance before the level opens, so they are there when
    // the stage's game mode starts.
    GameInstance->bVersusCPU = Choice.bVersusCPU;
    GameInstance->bCPUVersusCPU = Choice.bCPUVersusCPU;
    GameInstance->bTrainingMode = Choice.bTrainingMode;
    GameInstance->P1ControllerID = Choice.P1ControllerID;
    GameInstance->P2ControllerID = Choice.P2ControllerID;
    GameInstance->AILevel = Choice.AILevel;
    UGameplayStatics::OpenLevel(Driver.GetEngine()->GetGameWorld(), FName(Choice.Stage.c_str()));
    // The level change is carried out by this frame, so the world is fetched only after it.
    Driver.RunFrame();
    World = Driver.GetEngine()->GetGameWorld();
    Mode = World ? Cast<AKVRGameMode>(World->GetAuthGameMode()) : nullptr;
    if (Mode)
    {
        P1 = Mode->GetPlayer(0);
        P2 = Mode->GetPlayer(1);
    }
}

FDemoMatch::~FDemoMatch()
{
    // Also runs for a match whose constructor returned early, even before the driver was started.
    Driver.Shutdown();
}
