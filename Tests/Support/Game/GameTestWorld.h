// Shared fixtures of the game tests: test fighter classes, a bare world with stage bounds, and the demo
// match.
#pragma once

#include "Animation/AnimSequence.h"
#include "Core/Misc/FixedStep.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRWorldSettings.h"
#include "Platform/Null/NullPlatform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

class AKVRGameMode;
class AKVRStageBounds;
class UKVRGameInstance;

/** The fixed step every game test runs the world with. */
inline constexpr float GameTestStep = FixedStepSeconds;

/** A concrete fighter for tests; counts its native events. */
class AKVRTestFighter : public AKVRPawn
{
    UCLASS_BODY(AKVRTestFighter, AKVRPawn)

    explicit AKVRTestFighter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

    int32 LandedCount = 0;
    int32 TurnaroundCount = 0;
    int32 AnimationEndCount = 0;
    int32 TrainingRefillCount = 0;
    UAnimationAsset* LastEndedAnimation = nullptr;

    void OnLanded_Implementation() override
    {
        ++LandedCount;
        Super::OnLanded_Implementation();
    }
    void OnTurnaround_Implementation() override
    {
        ++TurnaroundCount;
        Super::OnTurnaround_Implementation();
    }
    void OnAnimationEnd_Implementation(UAnimationAsset* AnimSequence) override
    {
        ++AnimationEndCount;
        LastEndedAnimation = AnimSequence;
    }
    void OnTrainingRefill_Implementation() override { ++TrainingRefillCount; }

    /** A landing veto tests bind: counts and always vetoes. */
    int32 LandingVetoCount = 0;
    bool VetoLanding()
    {
        ++LandingVetoCount;
        return true;
    }
    /** A veto handler tests bind to see wall touches: counts and never vetoes. */
    int32 WallTouchCount = 0;
    bool CountWallTouch()
    {
        ++WallTouchCount;
        return false;
    }
};

/** A fighter whose class suppresses the optional main mesh. */
class AKVRTestFighterWithoutMesh : public AKVRTestFighter
{
    UCLASS_BODY(AKVRTestFighterWithoutMesh, AKVRTestFighter)

    explicit AKVRTestFighterWithoutMesh(const FObjectInitializer& ObjectInitializer)
        : Super(ObjectInitializer.DoNotCreateDefaultSubobject("Mesh"))
    {
    }
};

/** A fighter with a larger capsule (radius 50, half height 120) than the default one. */
class AKVRTestTallFighter : public AKVRTestFighter
{
    UCLASS_BODY(AKVRTestTallFighter, AKVRTestFighter)

    explicit AKVRTestTallFighter(const FObjectInitializer& ObjectInitializer);
};

/** A concrete transformed form for tests. */
class AKVRTestTransformed : public AKVRPawn_Transformed
{
    UCLASS_BODY(AKVRTestTransformed, AKVRPawn_Transformed)

    explicit AKVRTestTransformed(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
};

/** A sequence of Length seconds (no skeleton, no tracks) for the state machine to play. */
UAnimSequence* MakeTestSequence(const char* Name, float Length = 0.5f);

/** Camera settings a stage would use (every value set, field of view 50). */
FKVRCameraWorldSettings MakeTestCameraSettings();

/**
 * A bare world with a game instance of the game's class, world settings of the game's class and stage bounds
 * at the origin, on the simulated clock with a fixed seed. Fighters are spawned by the tests or by
 * StartMatch.
 */
class FGameTestWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Advances the platform clock and ticks fixed steps. */
    void Step(int32 Frames = 1);
    /** Spawns two fighters, links them as opponents and places them on the floor at X = Left and X = Right.
     */
    void SpawnFighters(float Left = -150.f, float Right = 150.f, UClass* FirstClass = nullptr,
                       UClass* SecondClass = nullptr);
    /** Puts a fighter with its feet on the floor at X (and its movement component on the ground). */
    void StandAt(AKVRPawn& Fighter, float X) const;
    /** Runs match set-up: the game instance's fighter classes, a game mode of ModeClass, and play. */
    AKVRGameMode* StartMatch(UClass* ModeClass = nullptr);

    UKVRGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AKVRStageBounds* Bounds = nullptr;
    AKVRTestFighter* First = nullptr;
    AKVRTestFighter* Second = nullptr;
    /** The world settings class and values the world is made with (tests may change them before SetUp). */
    bool bGameWorldSettings = true;
    bool bWithBounds = true;
    FKVRCameraWorldSettings CameraSettings = MakeTestCameraSettings();
    bool bBegunPlay = false;
    AKVRWorldSettings* SettingsTemplate = nullptr;
};

/** The demo match as a program starts it: the project configuration, the demo fighters, the Arena stage. */
class FDemoMatch
{
public:
    struct FChoice
    {
        bool bVersusCPU = false;
        bool bCPUVersusCPU = true;
        bool bTrainingMode = false;
        int32 P1ControllerID = -1;
        int32 P2ControllerID = -1;
        float AILevel = 1.f;
        std::string Fighter1 = "Kael";
        std::string Fighter2 = "Vesko";
        /** Player 2's class among its fighter's assets ("VeskoBurst"); empty takes the fighter's own. */
        std::string Class2;
        std::string Stage = "Arena";
    };

    explicit FDemoMatch(const FChoice& Choice);
    ~FDemoMatch();
    FDemoMatch(const FDemoMatch&) = delete;
    FDemoMatch& operator=(const FDemoMatch&) = delete;

    /** Runs fixed frames on the simulated clock. */
    void RunFrames(int32 Count) { Driver.RunFrames(Count); }
    bool IsStarted() const { return Mode != nullptr; }

    FNullPlatformDriver Driver;
    UWorld* World = nullptr;
    UKVRGameInstance* GameInstance = nullptr;
    AKVRGameMode* Mode = nullptr;
    AKVRPawn* P1 = nullptr;
    AKVRPawn* P2 = nullptr;
};
