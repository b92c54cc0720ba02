// AKVRGameMode: match set-up: prerequisites, placement, twins, links, controllers of each mode and the
// camera.
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Engine/Camera/CameraComponent.h"
#include "Engine/Collision/CollisionProfile.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRStageBounds.h"
#include "Support/Game/GameTestWorld.h"

#include <limits>
#include <string>

/** A game mode that counts its Initialized event. */
class AKVRCountingGameMode : public AKVRGameMode
{
    UCLASS_BODY(AKVRCountingGameMode, AKVRGameMode)

    int32 InitializedCount = 0;
    // Tests read the count to tell full set-up from set-up that stopped early: 1 after a complete
    // match start, 0 when the stage bounds or the game's own world settings are absent.
    void Initialized_Implementation() override { ++InitializedCount; }
};

IMPLEMENT_CLASS(AKVRCountingGameMode, "/Script/GameTests") {}

namespace
{
/** Where set-up stands a fighter: on the bounds' forward axis, its radius inside the spawn distance, on the
 * floor. Worked out in the bounds' own frame (X forward, Z up, the origin at the bounds) and placed in the
 * world by the bounds' rotation, not by the sum of axis vectors set-up makes. */
FVector ExpectedStart(const AKVRStageBounds& Bounds, const AKVRPawn& Fighter, float Side)
{
    const FVector InBounds(Side * (Bounds.SpawnDistance - Fighter.Capsule->GetScaledCapsuleRadius()), 0.f,
                           Fighter.Capsule->GetScaledCapsuleHalfHeight());
    return Bounds.GetActorLocation() + Bounds.GetActorQuat().RotateVector(InBounds);
}

// Gives -2 for a null controller, a CPU controller or a human controller without a local player.
// The value differs from the -1 that the game instance holds for a side without a human, so the
// two cases cannot be mistaken for each other in a comparison.
int32 ControllerIdOf(const AController* Controller)
{
    const APlayerController* Human = Cast<APlayerController>(Controller);
    return Human && Human->GetLocalPlayer() ? Human->GetLocalPlayer()->GetControllerId() : -2;
}
} // namespace

using FKVRGameModeTest = FGameTestWorld;

TEST_F(FKVRGameModeTest, ConstructionGivesHumansTheGamesPlayerController)
{
    // Reads the class defaults, so this covers the constructor alone; no match is started. What
    // the property holds after set-up is checked in the test with two humans.
    EXPECT_EQ(GetDefault<AKVRGameMode>()->PlayerControllerClass.Get(), AKVRPlayerController::StaticClass());
}

TEST_F(FKVRGameModeTest, EachFighterStandsItsRadiusInsideTheSpawnDistanceOnTheFloor)
{
    GameInstance->bCPUVersusCPU = true;
    GameInstance->P1Char = AKVRTestFighter::StaticClass();
    // The second fighter has another half height than the first. With equal capsules, the feet
    // comparison below would pass even if set-up ignored each fighter's own size.
    GameInstance->P2Char = AKVRTestTallFighter::StaticClass();
    GameInstance->P1Transformed = AKVRTestTransformed::StaticClass();
    GameInstance->P2Transformed = AKVRTestTransformed::StaticClass();
    // The two gains differ, so set-up that swapped them would fail: First->TransformGain would
    // read 2 instead of 0.5.
    GameInstance->TransformGain = 0.5f;
    GameInstance->SuperGain = 2.f;
    AKVRGameMode* Mode = StartMatch();
    // First and Second are dereferenced from here on, so the test has to stop if the match did not
    // produce them.
    ASSERT_TRUE(Mode && First && Second);
    EXPECT_EQ(First->GetActorLocation(), ExpectedStart(*Bounds, *First, -1.f));
    EXPECT_EQ(Second->GetActorLocation(), ExpectedStart(*Bounds, *Second, 1.f));
    // Different half heights, the same feet height.
    EXPECT_FLOAT_EQ(First->GetActorLocation().Z - First->Capsule->GetScaledCapsuleHalfHeight(),
                    Second->GetActorLocation().Z - Second->Capsule->GetScaledCapsuleHalfHeight());
    EXPECT_EQ(First->PlayerIndex, 0);
    EXPECT_EQ(Second->PlayerIndex, 1);
    EXPECT_TRUE(First->MovementComponent->bIsFacingRight);
    EXPECT_FALSE(Second->MovementComponent->bIsFacingRight);
    EXPECT_FALSE(Second->MovementComponent->bShouldFaceRight);
    // Player 2 faces left by mirroring the mesh with a scale of -1 on X. The facing flags and this
    // scale have to agree, or the fighter would move one way and be drawn the other.
    EXPECT_EQ(Second->SkeletalMesh->GetRelativeScale3D(), FVector(-1.f, 1.f, 1.f));
    EXPECT_EQ(First->MovementComponent->StageOrigin, Bounds->GetActorLocation());
    EXPECT_FLOAT_EQ(First->TransformGain, 0.5f);
    EXPECT_FLOAT_EQ(Second->SuperGain, 2.f);
    EXPECT_TRUE(First->bIsInFrontDepthLayer);
    EXPECT_FALSE(Second->bIsInFrontDepthLayer);
}

TEST_F(FKVRGameModeTest, OnATurnedStageTheFightersStandAlongItsForwardAxis)
{
    // Turned a quarter to the left, forward is the world's +Y.
    Bounds->SetActorLocation(FVector(100.f, 50.f, 20.f));
    Bounds->SetActorRotation(FRotator(0.f, 90.f, 0.f));
    GameInstance->bCPUVersusCPU = true;
    ASSERT_TRUE(StartMatch() && First && Second);
    const float Inside1 = Bounds->SpawnDistance - First->Capsule->GetScaledCapsuleRadius();
    const float Inside2 = Bounds->SpawnDistance - Second->Capsule->GetScaledCapsuleRadius();
    EXPECT_TRUE(First->GetActorLocation().Equals(
        FVector(100.f, 50.f - Inside1, 20.f + First->Capsule->GetScaledCapsuleHalfHeight()), 1e-3f))
        << First->GetActorLocation().ToString();
    EXPECT_TRUE(Second->GetActorLocation().Equals(
        FVector(100.f, 50.f + Inside2, 20.f + Second->Capsule->GetScaledCapsuleHalfHeight()), 1e-3f))
        << Second->GetActorLocation().ToString();
    EXPECT_TRUE(First->GetActorLocation().Equals(ExpectedStart(*Bounds, *First, -1.f), 1e-3f));
}

TEST_F(FKVRGameModeTest, TheTransformedFormsWaitHiddenAboveTheCeiling)
{
    GameInstance->bCPUVersusCPU = true;
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && First && Second);
    // The casts give both list entries one type, which a braced list in a range-based for needs.
    for (AKVRPawn* Fighter : {static_cast<AKVRPawn*>(First), static_cast<AKVRPawn*>(Second)})
    {
        AKVRPawn_Transformed* Twin = Cast<AKVRPawn_Transformed>(Fighter->Transformed);
        // A fatal check inside the loop, because the lines below read through Twin and a failed
        // Cast gives null.
        ASSERT_NE(Twin, nullptr);
        EXPECT_EQ(Twin->Normal, Fighter);
        // The parking place is measured from the bounds' location: with the default ceiling of
        // 2000, the twin waits 2500 above it.
        EXPECT_EQ(Twin->GetActorLocation(),
                  Bounds->GetActorLocation() + FVector(0.f, 0.f, Bounds->CeilingHeight + 500.f));
        EXPECT_TRUE(Twin->IsHidden());
        // Actor and movement component tick separately, so both have to be off for the twin to
        // stay parked.
        EXPECT_FALSE(Twin->IsActorTickEnabled());
        EXPECT_FALSE(Twin->MovementComponent->IsComponentTickEnabled());
        EXPECT_EQ(Twin->Capsule->GetCollisionProfileName(), UCollisionProfile::Pawn_ProfileName);
        EXPECT_EQ(Twin->PlayerIndex, Fighter->PlayerIndex);
        // A parked twin has no opponent, although its mode and camera links are already made. The
        // active fighters are linked to each other instead.
        EXPECT_EQ(Twin->Opponent, nullptr);
        EXPECT_EQ(Twin->GameMode, Mode);
        EXPECT_EQ(Twin->Camera, Mode->Camera.Get());
        // The twin shares its fighter's depth layer: true for both of player 1's forms, false for
        // both of player 2's.
        EXPECT_EQ(Twin->bIsInFrontDepthLayer, Fighter->PlayerIndex == 0);
    }
    // Parked twins neither fall nor move.
    const FVector Parked = First->Transformed->GetActorLocation();
    // Thirty steps give gravity or leftover movement time to show as a changed location.
    Step(30);
    EXPECT_EQ(First->Transformed->GetActorLocation(), Parked);
}

TEST_F(FKVRGameModeTest, TheFightersAreLinkedToEachOtherTheModeAndTheCamera)
{
    GameInstance->bCPUVersusCPU = true;
    // Set before the match starts and different from the default of 800, so finding 700 on the
    // fighters proves that the value came from these bounds.
    Bounds->MaxDistance = 700.f;
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && First && Second);
    EXPECT_EQ(First->Opponent, Second);
    EXPECT_EQ(Second->Opponent, First);
    EXPECT_EQ(Mode->GetPlayer(0), First);
    EXPECT_EQ(Mode->GetPlayer(1), Second);
    // Indexes on both sides of the valid range 0 to 1 give null, so a caller can test the result
    // instead of the index.
    EXPECT_EQ(Mode->GetPlayer(2), nullptr);
    EXPECT_EQ(Mode->GetPlayer(-1), nullptr);
    // Twins are included because each has its own movement component, which needs the distance
    // limit as well.
    for (AKVRPawn* Fighter : {static_cast<AKVRPawn*>(First), First->Transformed.Get(),
                              static_cast<AKVRPawn*>(Second), Second->Transformed.Get()})
    {
        EXPECT_EQ(Fighter->GameMode, Mode);
        EXPECT_EQ(Fighter->Camera, Mode->Camera.Get());
        EXPECT_FLOAT_EQ(Fighter->MovementComponent->MaxFighterDistance, 700.f);
    }
}

TEST_F(FKVRGameModeTest, AFighterWhoseOpponentIsDestroyedFightsOnAlone)
{
    GameInstance->bCPUVersusCPU = true;
    ASSERT_TRUE(StartMatch() && First && Second);
    // The fighters run with their links in place before one disappears, so the test covers losing
    // an opponent during a match and not a match that began without one.
    Step(2);
    // The twin is an actor of its own, so it is destroyed along with its fighter to leave nothing
    // of player 2 behind.
    Second->Transformed->Destroy();
    Second->Destroy();
    Step(3);
    EXPECT_EQ(First->Opponent, nullptr);
    EXPECT_EQ(First->Transformed->Opponent, nullptr);
    // Stand-alone it stays put: nothing pushes it and the distance limit has no one to measure to.
    const FVector Standing = First->GetActorLocation();
    // A leftover pointer to the destroyed fighter would show here as a push or a distance
    // correction, or as a crash.
    Step(30);
    EXPECT_EQ(First->GetActorLocation(), Standing);
}

TEST_F(FKVRGameModeTest, TheCameraTakesTheStageSettingsAndBecomesTheViewTarget)
{
    GameInstance->bCPUVersusCPU = true;
    AKVRGameMode* Mode = StartMatch(AKVRCountingGameMode::StaticClass());
    ASSERT_TRUE(Mode && First && Second);
    const AKVRCamera* Camera = Mode->Camera.Get();
    ASSERT_NE(Camera, nullptr);
    // The same settings object that the fixture holds serves as the expected values, so the test
    // follows the fixture if its numbers change.
    const FKVRCameraWorldSettings& Settings = CameraSettings;
    EXPECT_FLOAT_EQ(Camera->GetCameraComponent()->FieldOfView, Settings.FoV);
    EXPECT_FALSE(Camera->GetCameraComponent()->bConstrainAspectRatio);
    EXPECT_FLOAT_EQ(Camera->MinDistance, Settings.MinDistance);
    EXPECT_FLOAT_EQ(Camera->MinHeight, Settings.MinHeight);
    EXPECT_FLOAT_EQ(Camera->HScrollPadding, Settings.HScrollPadding);
    EXPECT_FLOAT_EQ(Camera->VScrollPadding, Settings.VScrollPadding);
    EXPECT_FLOAT_EQ(Camera->Speed, Settings.Speed);
    EXPECT_FLOAT_EQ(Camera->ZoomPitchBias, Settings.ZoomPitchBias);
    EXPECT_FLOAT_EQ(Camera->ZoomLiftBias, Settings.ZoomLiftBias);
    EXPECT_FLOAT_EQ(Camera->ShakeOrbitOffset, Settings.ShakeOrbitOffset);
    EXPECT_FLOAT_EQ(Camera->CeilingHeight, Bounds->CeilingHeight);
    // The bounds store one half extent; the camera gets it as two signed limits. A half extent of
    // 2000 becomes -2000 and 2000.
    EXPECT_FLOAT_EQ(Camera->LeftLimit, -Bounds->HorizontalBoundsHalfExtent);
    EXPECT_FLOAT_EQ(Camera->RightLimit, Bounds->HorizontalBoundsHalfExtent);
    EXPECT_EQ(Camera->Player1.Get(), First);
    EXPECT_EQ(Camera->Player2.Get(), Second);
    const UKVRHitShaker* Hit = Camera->GetHitShaker();
    ASSERT_NE(Hit, nullptr);
    EXPECT_FLOAT_EQ(Hit->Amplitude, Settings.MaxHitShake);
    EXPECT_FLOAT_EQ(Hit->Speed, Settings.HitShakeSpeed);
    EXPECT_FLOAT_EQ(Hit->Duration, Settings.HitShakeTime);
    // The ramps are shares of the shake's duration, not times of their own. A hit shake of 0.4
    // seconds ramps in over 0.05 and out over 0.3.
    EXPECT_FLOAT_EQ(Hit->RampIn, 0.125f * Settings.HitShakeTime);
    EXPECT_FLOAT_EQ(Hit->RampOut, 0.75f * Settings.HitShakeTime);
    const UKVRBounceShaker* Bounce = Camera->GetBounceShaker();
    ASSERT_NE(Bounce, nullptr);
    EXPECT_FLOAT_EQ(Bounce->Amplitude, Settings.MaxBounceShake);
    EXPECT_FLOAT_EQ(Bounce->RampOut, 0.75f * Settings.BounceShakeTime);
    // The factor turns a field of view in degrees into half that angle in radians. For 90 degrees
    // it gives about 0.785, whose tangent is 1.
    const float Tangent = FMath::Tan(Settings.FoV * 0.008726646f);
    // The camera starts at the minimum distance along negative Y, raised by half the height it can
    // see from there plus MinHeight. With a 90 degree view, a distance of 400 and an inverse
    // aspect ratio of 0.5625, the height is 225 plus MinHeight.
    const FVector Start(0.f, -Settings.MinDistance,
                        Camera->GetInverseAspectRatio() * Tangent * Settings.MinDistance +
                            Settings.MinHeight);
    // Target and current location start equal; otherwise the camera would open the match by
    // gliding to its place.
    EXPECT_EQ(Camera->TargetLocation, Start);
    EXPECT_EQ(Camera->CurrentLocation, Start);
    EXPECT_EQ(Camera->CurrentRotation, FRotator::ZeroRotator);
    EXPECT_TRUE(Camera->bActive);
    EXPECT_FLOAT_EQ(Camera->GetInverseAspectRatio(), 1080.f / 1920.f);
    const APlayerController* Viewer = World->GetFirstPlayerController();
    ASSERT_NE(Viewer, nullptr);
    // Both fighters are CPU-controlled here, yet a human controller still exists, and the picture
    // depends on its view target being the match camera.
    EXPECT_EQ(Viewer->GetViewTarget(), Camera);
    // Exactly one event: a second one would make whatever listens to it start the match twice.
    EXPECT_EQ(Cast<AKVRCountingGameMode>(Mode)->InitializedCount, 1);
}

TEST_F(FKVRGameModeTest, NoScreenPositionBeforeThereIsACamera)
{
    // Spawned directly instead of through StartMatch, so no match set-up has given this mode a
    // camera. Both getters then have to return zero rather than read through the missing camera.
    AKVRGameMode* Mode = World->SpawnActor<AKVRGameMode>();
    ASSERT_NE(Mode, nullptr);
    EXPECT_EQ(Mode->GetP1ScreenPos(), FVector2D(0.f, 0.f));
    EXPECT_EQ(Mode->GetP2ScreenPos(), FVector2D(0.f, 0.f));
}

// The pair holds the field of view put in the settings and the one the camera is expected to use.
class FKVRGameModeFieldOfViewTest : public FGameTestWorld,
                                    public ::testing::WithParamInterface<std::pair<float, float>>
{
protected:
    void SetUp() override
    {
        // The value has to be in place before the base SetUp runs, so that anything it builds from
        // CameraSettings already sees it.
        CameraSettings.FoV = GetParam().first;
        FGameTestWorld::SetUp();
    }
};

TEST_P(FKVRGameModeFieldOfViewTest, AFieldOfViewACameraCannotUseFallsBackToNinetyDegrees)
{
    GameInstance->bCPUVersusCPU = true;
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && Mode->Camera.Get());
    const float FieldOfView = Mode->Camera->GetCameraComponent()->FieldOfView;
    EXPECT_FLOAT_EQ(FieldOfView, GetParam().second);
    // NaN would spread through the tangent into the camera height, so the location is checked as
    // well as the field of view.
    EXPECT_TRUE(FMath::IsFinite(Mode->Camera->TargetLocation.Z));
    // The height has to be worked out from the corrected angle, not the raw setting. For an input
    // of 400 the tangent is that of 45 degrees, so the result is the inverse aspect ratio times
    // MinDistance, plus MinHeight.
    EXPECT_FLOAT_EQ(Mode->Camera->TargetLocation.Z, Mode->Camera->GetInverseAspectRatio() *
                                                            FMath::Tan(GetParam().second * 0.008726646f) *
                                                            CameraSettings.MinDistance +
                                                        CameraSettings.MinHeight);
}

// Zero and 180 themselves fall back to 90, as do values outside them and NaN. Values strictly
// between are kept however extreme: 0.25 and 179.5 come through unchanged, so the rule replaces
// unusable angles and does not clamp to a comfortable range.
INSTANTIATE_TEST_SUITE_P(FieldsOfView, FKVRGameModeFieldOfViewTest,
                         ::testing::Values(std::make_pair(0.f, 90.f), std::make_pair(180.f, 90.f),
                                           std::make_pair(-5.f, 90.f), std::make_pair(400.f, 90.f),
                                           std::make_pair(std::numeric_limits<float>::quiet_NaN(), 90.f),
                                           std::make_pair(50.f, 50.f), std::make_pair(179.5f, 179.5f),
                                           std::make_pair(0.25f, 0.25f)));

class FKVRGameModeShakeOrbitTest : public FGameTestWorld,
                                   public ::testing::WithParamInterface<std::pair<float, float>>
{
protected:
    void SetUp() override
    {
        // Written before the base SetUp for the same reason as the field of view above.
        CameraSettings.ShakeOrbitOffset = GetParam().first;
        FGameTestWorld::SetUp();
    }
};

TEST_P(FKVRGameModeShakeOrbitTest, TheShakePivotBlendIsClampedToZeroToOne)
{
    GameInstance->bCPUVersusCPU = true;
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && Mode->Camera.Get());
    EXPECT_FLOAT_EQ(Mode->Camera->ShakeOrbitOffset, GetParam().second);
}

// Unlike the field of view, an offset out of range goes to the nearest end: -0.5 to 0 and 7 to 1.
// NaN compares false with everything and so has no nearest end; the expected result for it is 0.
INSTANTIATE_TEST_SUITE_P(Offsets, FKVRGameModeShakeOrbitTest,
                         ::testing::Values(std::make_pair(-0.5f, 0.f), std::make_pair(0.3f, 0.3f),
                                           std::make_pair(7.f, 1.f),
                                           std::make_pair(std::numeric_limits<float>::quiet_NaN(), 0.f)));

TEST_F(FKVRGameModeTest, WithoutStageBoundsThereIsNoMatch)
{
    // The fixture supplies bounds, so they are removed before the match starts.
    Bounds->Destroy();
    GameInstance->bCPUVersusCPU = true;
    AKVRGameMode* Mode = StartMatch(AKVRCountingGameMode::StaticClass());
    // The mode object itself still exists; what must be missing are the fighters and the
    // Initialized event.
    ASSERT_NE(Mode, nullptr);
    EXPECT_EQ(Mode->GetPlayer(0), nullptr);
    EXPECT_EQ(Cast<AKVRCountingGameMode>(Mode)->InitializedCount, 0);
}

TEST_F(FKVRGameModeTest, WithoutTransformedClassesThereIsNoMatch)
{
    GameInstance->P1Char = AKVRTestFighter::StaticClass();
    GameInstance->P2Char = AKVRTestFighter::StaticClass();
    // P2Transformed is not assigned in this test, while both fighters and player 1's twin are. One
    // missing class is enough to call off the match.
    GameInstance->P1Transformed = AKVRTestTransformed::StaticClass();
    AKVRGameMode* Mode = StartMatch();
    ASSERT_NE(Mode, nullptr);
    EXPECT_EQ(Mode->GetPlayer(0), nullptr);
    // The check for prerequisites has to come before any controller is made, or a refused match
    // would leave controllers behind.
    EXPECT_EQ(World->GetControllers().Num(), 0);
}

/** A prerequisite of match set-up taken away, and the reason set-up then logs. */
struct FSetupStop
{
    const char* Title;
    const char* Reason;
};

class FKVRGameModeSetupStopTest : public FGameTestWorld, public ::testing::WithParamInterface<FSetupStop>
{
};

TEST_P(FKVRGameModeSetupStopTest, EachStopOfTheSetUpLogsItsReason)
{
    GameInstance->bCPUVersusCPU = true;
    GameInstance->P1Char = AKVRTestFighter::StaticClass();
    GameInstance->P2Char = AKVRTestFighter::StaticClass();
    GameInstance->P1Transformed = AKVRTestTransformed::StaticClass();
    GameInstance->P2Transformed = AKVRTestTransformed::StaticClass();
    const std::string Title = GetParam().Title;
    if (Title == "NoStageBounds")
    {
        Bounds->Destroy();
    }
    else if (Title == "NoTransformedFormForPlayer2")
    {
        GameInstance->P2Transformed = nullptr;
    }
    else if (Title == "AFighterClassThatCannotBeSpawned")
    {
        GameInstance->P2Char = AKVRPawn::StaticClass();
    }
    FLogCapture Log;
    AKVRGameMode* Mode = StartMatch(AKVRCountingGameMode::StaticClass());
    ASSERT_NE(Mode, nullptr);
    EXPECT_EQ(Cast<AKVRCountingGameMode>(Mode)->InitializedCount, 0) << "the set-up still stops";
    int32 Reasons = 0;
    for (const FLogLine& Line : Log.GetLines())
    {
        if (Line.Category == FString(LogKVRMatchSetup.Name))
        {
            ++Reasons;
            EXPECT_EQ(Line.Verbosity, ELogVerbosity::Warning);
            EXPECT_TRUE(Line.Text.Contains(GetParam().Reason)) << *Line.Text;
        }
    }
    EXPECT_EQ(Reasons, 1) << "one reason, from the step that stopped";
}

INSTANTIATE_TEST_SUITE_P(
    Stops, FKVRGameModeSetupStopTest,
    ::testing::Values(FSetupStop{"NoStageBounds", "no KVRStageBounds actor"},
                      FSetupStop{"NoTransformedFormForPlayer2", "P2Transformed is not set"},
                      FSetupStop{
                          "AFighterClassThatCannotBeSpawned",
                          "player 2's fighter of /Script/KelvaranMaster.KVRPawn could not be spawned"}),
    [](const ::testing::TestParamInfo<FSetupStop>& Info) { return std::string(Info.param.Title); });

TEST_F(FKVRGameModeTest, ACompleteSetUpLogsNothing)
{
    GameInstance->bCPUVersusCPU = true;
    FLogCapture Log;
    AKVRGameMode* Mode = StartMatch(AKVRCountingGameMode::StaticClass());
    ASSERT_NE(Mode, nullptr);
    EXPECT_EQ(Cast<AKVRCountingGameMode>(Mode)->InitializedCount, 1);
    for (const FLogLine& Line : Log.GetLines())
    {
        EXPECT_NE(Line.Category, FString(LogKVRMatchSetup.Name)) << *Line.Text;
    }
}

class FKVRGameModeOtherWorldSettingsTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        // The flag is cleared before the base SetUp, which needs to know it when it prepares the
        // world.
        bGameWorldSettings = false;
        FGameTestWorld::SetUp();
    }
};

TEST_F(FKVRGameModeOtherWorldSettingsTest, OtherWorldSettingsLeaveTheMatchWithoutACameraSetUp)
{
    GameInstance->bCPUVersusCPU = true;
    AKVRGameMode* Mode = StartMatch(AKVRCountingGameMode::StaticClass());
    ASSERT_TRUE(Mode && First && Second);
    // Set-up gets as far as making the camera and linking the fighters. Without the settings the
    // camera stays inactive and Initialized is not raised, so the existence of a camera does not
    // prove that set-up finished.
    ASSERT_NE(Mode->Camera.Get(), nullptr);
    EXPECT_FALSE(Mode->Camera->bActive);
    EXPECT_EQ(First->Opponent, Second);
    EXPECT_EQ(Cast<AKVRCountingGameMode>(Mode)->InitializedCount, 0);
}

TEST_F(FKVRGameModeOtherWorldSettingsTest, OtherWorldSettingsAreTheLoggedReason)
{
    GameInstance->bCPUVersusCPU = true;
    FLogCapture Log;
    StartMatch(AKVRCountingGameMode::StaticClass());
    EXPECT_TRUE(Log.Contains("world settings are not KVRWorldSettings"));
}

TEST_F(FKVRGameModeTest, PlayerOneTakesAFreeIdThatPlayerTwoHasNotClaimed)
{
    // Player 2's claim is made before set-up. Player 1 has no claim here and would otherwise take
    // 0, which would put two players on one local player.
    GameInstance->P2ControllerID = 0;
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && First && Second);
    EXPECT_EQ(GameInstance->P1ControllerID, 1);
    EXPECT_EQ(GameInstance->P2ControllerID, 0);
    // The ids stored in the game instance and those of the controllers that really hold the
    // fighters are checked separately, since they could drift apart.
    EXPECT_EQ(ControllerIdOf(First->GetController()), 1);
    EXPECT_EQ(ControllerIdOf(Second->GetController()), 0);
    EXPECT_NE(Mode->Camera.Get(), nullptr);
}

TEST_F(FKVRGameModeTest, TwoHumansTakeIdsZeroAndOneAndTheRestGetIdleControllers)
{
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && First && Second);
    EXPECT_EQ(GameInstance->P1ControllerID, 0);
    EXPECT_EQ(GameInstance->P2ControllerID, 1);
    EXPECT_NE(Cast<AKVRPlayerController>(First->GetController()), nullptr);
    EXPECT_NE(Cast<AKVRPlayerController>(Second->GetController()), nullptr);
    EXPECT_EQ(ControllerIdOf(First->GetController()), 0);
    EXPECT_EQ(ControllerIdOf(Second->GetController()), 1);
    const auto& Idle = Mode->GetUnassignedControllers();
    // Eight ids are handed out in total: two to the fighters and six to idle controllers.
    ASSERT_EQ(Idle.Num(), 6);
    for (int32 Index = 0; Index < Idle.Num(); ++Index)
    {
        EXPECT_NE(Cast<AKVRUnassignedPlayerController>(Idle[Index].Get()), nullptr) << Index;
        // The list has no gap for the fighters: index 0 holds id 2 and index 5 holds id 7.
        EXPECT_EQ(ControllerIdOf(Idle[Index].Get()), Index + 2);
    }
    // With no default pawn class, a new player controller does not get an extra pawn beside the
    // two fighters.
    EXPECT_EQ(Mode->DefaultPawnClass.Get(), nullptr);
    // Idle controllers have a class of their own, so this shows that the mode's class property is
    // the fighters' one again once set-up is over.
    EXPECT_EQ(Mode->PlayerControllerClass.Get(), AKVRPlayerController::StaticClass());
}

TEST_F(FKVRGameModeTest, ThePlayersTheEngineMadeAreRemovedBeforeSetUp)
{
    // As a program starts a stage: the local player gets a controller before play begins.
    FString Error;
    // The false keeps the engine from making a controller right away; the mode makes it below,
    // once it exists.
    ULocalPlayer* Player = GameInstance->CreateLocalPlayer(0, Error, false);
    ASSERT_NE(Player, nullptr);
    GameInstance->bCPUVersusCPU = true;
    GameInstance->P1Char = AKVRTestFighter::StaticClass();
    GameInstance->P2Char = AKVRTestFighter::StaticClass();
    GameInstance->P1Transformed = AKVRTestTransformed::StaticClass();
    GameInstance->P2Transformed = AKVRTestTransformed::StaticClass();
    // The steps of a match start are done by hand here, because a controller has to be made
    // between creating the mode and beginning play.
    AKVRGameMode* Mode = Cast<AKVRGameMode>(World->SetGameMode(AKVRGameMode::StaticClass()));
    ASSERT_NE(Mode, nullptr);
    // A weak pointer, because set-up is expected to destroy the controller: the pointer then turns
    // invalid, where a raw one would dangle.
    TWeakObjectPtr<APlayerController> EngineController(Mode->SpawnPlayerControllerFor(Player, false));
    ASSERT_TRUE(EngineController.IsValid());
    World->BeginPlay();
    // Tells the fixture that play has begun, as the test called BeginPlay on the world itself.
    bBegunPlay = true;
    EXPECT_FALSE(EngineController.IsValid());
    ASSERT_NE(Mode->GetPlayer(0), nullptr);
    // Id 0 belonged to the removed player. Getting it again shows that the removal freed the id
    // before set-up handed out new ones.
    EXPECT_EQ(GameInstance->P1ControllerID, 0);
    EXPECT_EQ(ControllerIdOf(World->GetFirstPlayerController()), 0);
}

class FKVRDemoMatchTest : public ::testing::Test
{
protected:
    // The scripted random numbers are global to FMath, so they are cleared after each test to keep
    // them out of the next one.
    void TearDown() override { FMath::ClearScriptedFRand(); }
};

TEST_F(FKVRDemoMatchTest, DemoStagePlacesBothFightersOnTheBoundsForwardAxis)
{
    FDemoMatch Match(FDemoMatch::FChoice{});
    ASSERT_TRUE(Match.IsStarted() && Match.P1 && Match.P2);
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(Match.World, AKVRStageBounds::StaticClass(), Found);
    // Exactly one actor is required, since the expected places below are measured from the first
    // one found.
    ASSERT_EQ(Found.Num(), 1);
    const AKVRStageBounds& Bounds = *Cast<AKVRStageBounds>(Found[0]);
    EXPECT_EQ(Match.P1->GetActorLocation(), ExpectedStart(Bounds, *Match.P1, -1.f));
    EXPECT_EQ(Match.P2->GetActorLocation(), ExpectedStart(Bounds, *Match.P2, 1.f));
    // Guards the two checks above: the demo fighters differ in height, so each place really
    // depends on the fighter's own capsule.
    EXPECT_NE(Match.P1->Capsule->GetScaledCapsuleHalfHeight(),
              Match.P2->Capsule->GetScaledCapsuleHalfHeight());
    EXPECT_FALSE(Match.P2->MovementComponent->bIsFacingRight);
    EXPECT_EQ(Match.P1->MoveNetwork != nullptr, true);
    // The demo's round starts as soon as set-up is done.
    EXPECT_FALSE(Match.P1->WalkOnly);
}

TEST_F(FKVRDemoMatchTest, CPUAgainstCPUGivesBothFightersCPUControllersAtTheLevel)
{
    FDemoMatch::FChoice Choice;
    // Only the level is chosen; the choice's defaults already mean CPU against CPU.
    Choice.AILevel = 0.4f;
    FDemoMatch Match(Choice);
    ASSERT_TRUE(Match.IsStarted() && Match.P1 && Match.P2);
    for (AKVRPawn* Fighter : {Match.P1, Match.P2})
    {
        const AKVRAIController* CPU = Cast<AKVRAIController>(Fighter->GetController());
        ASSERT_NE(CPU, nullptr);
        EXPECT_EQ(CPU->Action, EKVRAIAction::KVRAIA_CPU);
        EXPECT_FLOAT_EQ(CPU->AILevel, 0.4f);
    }
    // Player 1's human controller stays without a fighter and views through the camera.
    const APlayerController* Viewer = Match.World->GetFirstPlayerController();
    ASSERT_NE(Cast<AKVRPlayerController>(Viewer), nullptr);
    EXPECT_EQ(Viewer->GetPawn(), nullptr);
    EXPECT_EQ(Viewer->GetViewTarget(), Match.Mode->Camera.Get());
    const auto& Idle = Match.Mode->GetUnassignedControllers();
    ASSERT_EQ(Idle.Num(), 8);
    // Id 0 belongs to the viewing controller, and its slot stays empty instead of being closed up.
    // Index and id therefore match here, unlike in the modes where a human plays.
    EXPECT_EQ(Idle[0].Get(), nullptr);
    for (int32 Index = 1; Index < 8; ++Index)
    {
        EXPECT_EQ(ControllerIdOf(Idle[Index].Get()), Index);
    }
}

TEST_F(FKVRDemoMatchTest, HumanAgainstCPUGivesPlayerTwoTheCPU)
{
    FDemoMatch::FChoice Choice;
    Choice.bCPUVersusCPU = false;
    Choice.bVersusCPU = true;
    Choice.P1ControllerID = 0;
    Choice.AILevel = 0.7f;
    FDemoMatch Match(Choice);
    ASSERT_TRUE(Match.IsStarted() && Match.P1 && Match.P2);
    EXPECT_NE(Cast<AKVRPlayerController>(Match.P1->GetController()), nullptr);
    EXPECT_EQ(ControllerIdOf(Match.P1->GetController()), 0);
    const AKVRAIController* CPU = Cast<AKVRAIController>(Match.P2->GetController());
    ASSERT_NE(CPU, nullptr);
    EXPECT_EQ(CPU->Action, EKVRAIAction::KVRAIA_CPU);
    EXPECT_FLOAT_EQ(CPU->AILevel, 0.7f);
    // Player 2 has no human, which the game instance records as -1.
    EXPECT_EQ(Match.GameInstance->P2ControllerID, -1);
    const auto& Idle = Match.Mode->GetUnassignedControllers();
    ASSERT_EQ(Idle.Num(), 7);
    for (int32 Index = 0; Index < 7; ++Index)
    {
        // Only id 0 is in use, so the seven idle controllers run from id 1 at index 0 to id 7 at
        // index 6.
        EXPECT_EQ(ControllerIdOf(Idle[Index].Get()), Index + 1);
    }
}

TEST_F(FKVRDemoMatchTest, TrainingKeepsTheDummysOwnActionAndRefillsBothFighters)
{
    FDemoMatch::FChoice Choice;
    Choice.bCPUVersusCPU = false;
    Choice.bTrainingMode = true;
    // The level is given on purpose although training should not pass it on: the dummy is compared
    // with its class defaults below.
    Choice.AILevel = 0.2f;
    FDemoMatch Match(Choice);
    ASSERT_TRUE(Match.IsStarted() && Match.P1 && Match.P2);
    EXPECT_NE(Cast<AKVRPlayerController>(Match.P1->GetController()), nullptr);
    const AKVRAIController* Dummy = Cast<AKVRAIController>(Match.P2->GetController());
    ASSERT_NE(Dummy, nullptr);
    const AKVRAIController* ClassDefaults = GetDefault<AKVRAIController>();
    EXPECT_EQ(Dummy->Action, ClassDefaults->Action);
    EXPECT_FLOAT_EQ(Dummy->AILevel, ClassDefaults->AILevel);
    for (AKVRPawn* Fighter : {Match.P1, Match.P2})
    {
        // Both fighters start with full super and transform points, while the rings come from the
        // game instance's training setting and not from a fixed maximum.
        EXPECT_EQ(Fighter->SuperPts, AKVRPawn::MaxSuperPoints);
        EXPECT_EQ(Fighter->Transform, AKVRPawn::MaxTransformPoints);
        EXPECT_EQ(Fighter->Rings, Match.GameInstance->TrainingRingsRegen);
    }
}

TEST_F(FKVRDemoMatchTest, TwoHumansGetHumanControllers)
{
    FDemoMatch::FChoice Choice;
    Choice.bCPUVersusCPU = false;
    FDemoMatch Match(Choice);
    ASSERT_TRUE(Match.IsStarted() && Match.P1 && Match.P2);
    EXPECT_NE(Cast<AKVRPlayerController>(Match.P1->GetController()), nullptr);
    EXPECT_NE(Cast<AKVRPlayerController>(Match.P2->GetController()), nullptr);
    // No ids were chosen, so set-up picks the two lowest in player order.
    EXPECT_EQ(Match.GameInstance->P1ControllerID, 0);
    EXPECT_EQ(Match.GameInstance->P2ControllerID, 1);
}

TEST_F(FKVRDemoMatchTest, TwoStandingFightersStayWhereSetUpPutThem)
{
    FDemoMatch Match(FDemoMatch::FChoice{});
    ASSERT_TRUE(Match.IsStarted() && Match.P1 && Match.P2);
    for (AKVRPawn* Fighter : {Match.P1, Match.P2})
    {
        AKVRAIController* CPU = Cast<AKVRAIController>(Fighter->GetController());
        ASSERT_NE(CPU, nullptr);
        CPU->Action = EKVRAIAction::KVRAIA_Stand;
    }
    Match.RunFrames(120);
    EXPECT_FLOAT_EQ(Match.P1->GetActorLocation().X, -(200.f - Match.P1->Capsule->GetScaledCapsuleRadius()));
    EXPECT_FLOAT_EQ(Match.P1->GetActorLocation().Z,
                    Match.P1->Capsule->GetScaledCapsuleHalfHeight() + UKVRMovementComponent::LandingHeight);
    EXPECT_EQ(Match.P1->PawnState, EKVRPawnState::KVRPS_Idle);
    EXPECT_TRUE(Match.P1->MovementComponent->bIsFacingRight);
    EXPECT_FALSE(Match.P2->MovementComponent->bIsFacingRight);
}
