// AKVRCamera: framing of both fighters (distance, scroll, wall limits, height, follow), easing on the
// world's time, shakes on the final view, Reset and the frames it skips.
#include "KelvaranMaster/Match/KVRCamera.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Support/Game/GameTestWorld.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The stage and tuning every case frames with (Speed 0 jumps straight to the goals).
constexpr float StageHalfWidth = 1200.f;
constexpr float Ceiling = 1600.f;
constexpr float MinHeight = 40.f;
constexpr float SidePadding = 60.f;
constexpr float TopPadding = 80.f;
constexpr float LiftPer100 = 5.f;
constexpr float PitchPer100 = 1.5f;
// No player controller in this world: the viewport aspect falls back to 16:9.
constexpr float Aspect = 0.5625f;

/** tan of half a horizontal field of view, from degrees. */
float HalfTangent(double FieldOfView)
{
    return static_cast<float>(std::tan(FieldOfView * 0.5 * M_PI / 180.0));
}

/** Player 1 (radius 42, half height 96) and the taller player 2 (radius 50, half height 120), so the
 *  framing cannot mix up whose radius or top it uses. */
constexpr float R1 = 42.f;
constexpr float H1 = 96.f;
constexpr float R2 = 50.f;
constexpr float H2 = 120.f;

/** One framing case: where the fighters' capsule centres stand, the camera's tuning and what it frames:
 *  the view centre X, the distance B from the stage plane and the height before the lift. */
struct FFramingCase
{
    const char* Name;
    float X1, Z1, X2, Z2;
    float StartX;
    float FieldOfView;
    float MinDistance;
    float ExpectedX, ExpectedDistance, ExpectedHeight, ExpectedFieldOfView;
};

// The view's half height at distance B, and the heights that keep it on the floor margin or under the
// ceiling, or a capsule top TopPadding below its top edge.
float HalfHeightAt(float B, float Tangent)
{
    return Aspect * B * Tangent;
}
float OnFloor(float B, float Tangent)
{
    return MinHeight + HalfHeightAt(B, Tangent);
}
float UnderCeiling(float B, float Tangent)
{
    return Ceiling - HalfHeightAt(B, Tangent);
}
float Following(float Top, float B, float Tangent)
{
    return Top + TopPadding - HalfHeightAt(B, Tangent);
}

std::vector<FFramingCase> FramingCases()
{
    const float T = HalfTangent(50.0);
    const float T90 = HalfTangent(90.0);
    const float TWide = HalfTangent(170.0);
    // P1 at -700 and P2 at 700 span -802..810 padded: half 806 about X = 4.
    const float FarHalf = 806.f;
    const float Wide = 3000.f * T;
    return {
        // Padded span -252..270 fits the minimum view (half width 900 T, about 420): no scroll, floor margin.
        {"close together", -150.f, H1, 150.f, H2, 0.f, 50.f, 900.f, 0.f, 900.f, OnFloor(900.f, T), 50.f},
        {"close together, the view keeps its X", -150.f, H1, 150.f, H2, 100.f, 50.f, 900.f, 100.f, 900.f,
         OnFloor(900.f, T), 50.f},
        // The span needs more than the minimum: pulled back until it just fits, centred since it did.
        {"far apart", -700.f, H1, 700.f, H2, 4.f, 50.f, 900.f, 4.f, FarHalf / T, OnFloor(FarHalf / T, T),
         50.f},
        // Player 1's top (900 + 96) is followed, TopPadding under the top edge.
        {"player 1 launched high", -150.f, 900.f, 150.f, H2, 0.f, 50.f, 900.f, 0.f, 900.f,
         Following(900.f + H1, 900.f, T), 50.f},
        {"player 2 launched high", -150.f, H1, 150.f, 700.f, 0.f, 50.f, 900.f, 0.f, 900.f,
         Following(700.f + H2, 900.f, T), 50.f},
        {"launched into the ceiling", -150.f, 1500.f, 150.f, H2, 0.f, 50.f, 900.f, 0.f, 900.f,
         UnderCeiling(900.f, T), 50.f},
        // Player 2 walks out to the right: the right edge sits on its x + r + padding.
        {"walking out to the right", 100.f, H1, 500.f, H2, 0.f, 50.f, 900.f,
         500.f + R2 + SidePadding - 900.f * T, 900.f, OnFloor(900.f, T), 50.f},
        {"walking out to the left", -500.f, H1, -100.f, H2, 0.f, 50.f, 900.f,
         -500.f - R1 - SidePadding + 900.f * T, 900.f, OnFloor(900.f, T), 50.f},
        // Coming from beyond a wall, the view stops with its edge padding plus the outer radius past it.
        {"at the right limit", 900.f, H1, 1100.f, H2, 2000.f, 50.f, 900.f,
         StageHalfWidth + R2 + SidePadding - 900.f * T, 900.f, OnFloor(900.f, T), 50.f},
        {"at the left limit", -1100.f, H1, -900.f, H2, -2000.f, 50.f, 900.f,
         -StageHalfWidth - R1 - SidePadding + 900.f * T, 900.f, OnFloor(900.f, T), 50.f},
        // A view wider than the stage allows: the left limit (-1260 - 42 + 3000 T) only when below it...
        {"wider than the stage, from the left", -150.f, H1, 150.f, H2, 0.f, 50.f, 3000.f,
         -StageHalfWidth - R1 - SidePadding + Wide, 3000.f, OnFloor(3000.f, T), 50.f},
        // ... otherwise the right limit (1260 + 50 - 3000 T), left of it.
        {"wider than the stage, from the right", -150.f, H1, 150.f, H2, 500.f, 50.f, 3000.f,
         StageHalfWidth + R2 + SidePadding - Wide, 3000.f, OnFloor(3000.f, T), 50.f},
        // Level fighters: player 2 is the left one, so its radius enters the left limit.
        {"level fighters, player 2 counts as left", 0.f, H1, 0.f, H2, 0.f, 50.f, 3000.f,
         -StageHalfWidth - R2 - SidePadding + Wide, 3000.f, OnFloor(3000.f, T), 50.f},
        // Fields of view the framing cannot use frame (and show) at 90 degrees; the span just fills the
        // view, which scrolls from 0 to its centre.
        {"no field of view", -700.f, H1, 700.f, H2, 0.f, 0.f, 100.f, 4.f, FarHalf / T90,
         OnFloor(FarHalf / T90, T90), 90.f},
        {"a flat field of view", -700.f, H1, 700.f, H2, 0.f, 180.f, 100.f, 4.f, FarHalf / T90,
         OnFloor(FarHalf / T90, T90), 90.f},
        {"a negative field of view", -700.f, H1, 700.f, H2, 0.f, -30.f, 100.f, 4.f, FarHalf / T90,
         OnFloor(FarHalf / T90, T90), 90.f},
        {"an undefined field of view", -700.f, H1, 700.f, H2, 0.f, std::numeric_limits<float>::quiet_NaN(),
         100.f, 4.f, FarHalf / T90, OnFloor(FarHalf / T90, T90), 90.f},
        // Very wide is still usable: the minimum view is far wider than the stage, the left limit wins.
        {"a very wide field of view", -150.f, H1, 150.f, H2, 0.f, 170.f, 900.f,
         -StageHalfWidth - R1 - SidePadding + 900.f * TWide, 900.f, OnFloor(900.f, TWide), 170.f},
        // A negative minimum distance frames as 0: the span (-252..260) alone sets the distance.
        {"negative minimum distance", -150.f, H1, 150.f, H2, 0.f, 50.f, -500.f, 4.f, 256.f / T,
         OnFloor(256.f / T, T), 50.f},
    };
}
} // namespace

class FKVRCameraTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters(-150.f, 150.f, AKVRTestFighter::StaticClass(), AKVRTestTallFighter::StaticClass());
        ASSERT_FLOAT_EQ(First->Capsule->GetScaledCapsuleRadius(), R1);
        ASSERT_FLOAT_EQ(First->Capsule->GetScaledCapsuleHalfHeight(), H1);
        ASSERT_FLOAT_EQ(Second->Capsule->GetScaledCapsuleRadius(), R2);
        ASSERT_FLOAT_EQ(Second->Capsule->GetScaledCapsuleHalfHeight(), H2);
        Camera = World->SpawnActor<AKVRCamera>();
        ASSERT_NE(Camera, nullptr);
        Camera->GetCameraComponent()->SetFieldOfView(50.f);
        Camera->MinDistance = 900.f;
        Camera->MinHeight = MinHeight;
        Camera->CeilingHeight = Ceiling;
        Camera->LeftLimit = -StageHalfWidth;
        Camera->RightLimit = StageHalfWidth;
        Camera->HScrollPadding = SidePadding;
        Camera->VScrollPadding = TopPadding;
        Camera->Speed = 0.f;
        Camera->ZoomPitchBias = PitchPer100;
        Camera->ZoomLiftBias = LiftPer100;
        Camera->ShakeOrbitOffset = 0.3f;
        Camera->Player1 = First;
        Camera->Player2 = Second;
        Camera->bActive = true;
        First->Camera = Camera;
        Second->Camera = Camera;
    }

    static void Place(AKVRPawn& Fighter, float X, float Z) { Fighter.SetActorLocation(FVector(X, 0.f, Z)); }
    /** One camera tick on its own, so the fighters stand exactly where a case puts them. */
    void Frame() { Camera->Tick(GameTestStep); }

    AKVRCamera* Camera = nullptr;
};

TEST_F(FKVRCameraTest, FramesTheFightersAtTheDistanceScrollAndHeightTheirPositionsCallFor)
{
    for (const FFramingCase& Case : FramingCases())
    {
        SCOPED_TRACE(Case.Name);
        Place(*First, Case.X1, Case.Z1);
        Place(*Second, Case.X2, Case.Z2);
        Camera->GetCameraComponent()->SetFieldOfView(Case.FieldOfView);
        Camera->MinDistance = Case.MinDistance;
        Camera->TargetLocation = FVector(Case.StartX, 0.f, 0.f);
        Frame();

        const float Tolerance = 0.05f;
        EXPECT_NEAR(Camera->TargetLocation.X, Case.ExpectedX, Tolerance);
        EXPECT_NEAR(Camera->TargetLocation.Y, Case.ExpectedDistance, Tolerance);
        EXPECT_NEAR(Camera->TargetLocation.Z, Case.ExpectedHeight, Tolerance);
        // The camera stands at the goal: lifted and tilted down by its pull-back beyond the minimum.
        const float PullBack = Case.ExpectedDistance - FMath::Max(Case.MinDistance, 0.f);
        const FVector Location = Camera->GetActorLocation();
        EXPECT_NEAR(Location.X, Case.ExpectedX, Tolerance);
        EXPECT_NEAR(Location.Y, Case.ExpectedDistance, Tolerance);
        EXPECT_NEAR(Location.Z, Case.ExpectedHeight + PullBack * LiftPer100 / 100.f, Tolerance);
        const FRotator Rotation = Camera->GetActorRotation();
        EXPECT_NEAR(Rotation.Pitch, -PullBack * PitchPer100 / 100.f, 1e-3f);
        EXPECT_NEAR(Rotation.Yaw, -90.f, 1e-3f);
        EXPECT_NEAR(Rotation.Roll, 0.f, 1e-3f);
        EXPECT_FLOAT_EQ(Camera->GetCameraComponent()->FieldOfView, Case.ExpectedFieldOfView);
        EXPECT_NEAR(Camera->GetDistance(), Case.ExpectedX, Tolerance);
    }
}

TEST_F(FKVRCameraTest, ALaunchedFighterIsFollowedWhileSetAndTheHigherOneAfterItsRelease)
{
    const float T = HalfTangent(50.0);
    Place(*First, -150.f, 900.f);
    Place(*Second, 150.f, H2);
    // Player 2 on the ground is followed: the view sits on its floor margin although player 1 is higher.
    Second->SetActorToFollow(Second);
    EXPECT_EQ(Camera->ActorToFollow.Get(), Second);
    Frame();
    EXPECT_NEAR(Camera->TargetLocation.Z, OnFloor(900.f, T), 0.05f);
    // Let go: the higher fighter's top decides.
    Second->SetActorToFollow(nullptr);
    EXPECT_EQ(Camera->ActorToFollow.Get(), nullptr);
    Frame();
    EXPECT_NEAR(Camera->TargetLocation.Z, Following(900.f + H1, 900.f, T), 0.05f);
    // Player 1 launched and followed: its top, whoever is higher.
    Place(*Second, 150.f, 1200.f);
    First->SetActorToFollow(First);
    Frame();
    EXPECT_NEAR(Camera->TargetLocation.Z, Following(900.f + H1, 900.f, T), 0.05f);
}

TEST_F(FKVRCameraTest, OnlyTheFollowedFightersSlotCountsNotItsOwnCapsule)
{
    const float T = HalfTangent(50.0);
    Place(*First, -150.f, 800.f);
    Place(*Second, 150.f, 500.f);
    // A stand-in for player 2's parked twin: player 2's slot, far above the stage.
    AKVRTestFighter* Twin = World->SpawnActor<AKVRTestFighter>();
    ASSERT_NE(Twin, nullptr);
    Twin->PlayerIndex = 1;
    Place(*Twin, 0.f, 3000.f);
    Camera->ActorToFollow = Twin;
    Frame();
    EXPECT_NEAR(Camera->TargetLocation.Z, Following(500.f + H2, 900.f, T), 0.05f);
    // Once the followed actor is gone the higher fighter decides again.
    Twin->Destroy();
    Frame();
    EXPECT_NEAR(Camera->TargetLocation.Z, Following(800.f + H1, 900.f, T), 0.05f);
}

TEST_F(FKVRCameraTest, TheViewEasesTowardItsGoalAtItsSpeedFromTheStartBehindTheStage)
{
    const float T = HalfTangent(50.0);
    Camera->Speed = 6.f;
    const FVector Start(0.f, -900.f, Aspect * T * 900.f + MinHeight);
    Camera->TargetLocation = Start;
    Camera->CurrentLocation = Start;
    Camera->CurrentRotation = FRotator::ZeroRotator;
    Frame();
    // One step covers Speed × step of the way: a tenth at 6 per second and 60 frames per second.
    const float Share = 6.f * GameTestStep;
    const FVector Goal(0.f, 900.f, OnFloor(900.f, T));
    EXPECT_TRUE(Camera->CurrentLocation.Equals(Start + (Goal - Start) * Share, 1e-2f))
        << Camera->CurrentLocation.ToString();
    EXPECT_NEAR(Camera->CurrentRotation.Yaw, -90.f * Share, 1e-3f);
    EXPECT_NEAR(Camera->CurrentRotation.Pitch, 0.f, 1e-4f);
    EXPECT_TRUE(Camera->GetActorLocation().Equals(Camera->CurrentLocation, 1e-3f));
    // The target itself is not eased.
    EXPECT_NEAR(Camera->TargetLocation.Y, 900.f, 1e-3f);
}

TEST_F(FKVRCameraTest, TheHitShakeOrbitsTheFramedPointWhichStaysAheadOfTheCamera)
{
    Camera->ShakeOrbitOffset = 0.f;
    UKVRHitShaker& Hit = *Camera->GetHitShaker();
    Hit.Duration = 1.f;
    Hit.RampIn = 0.125f;
    Hit.RampOut = 0.75f;
    Hit.Speed = 40.f;
    Hit.Amplitude = 3.f;
    Place(*First, -700.f, H1);
    Place(*Second, 700.f, H2);
    Frame();
    const FVector Unshaken = Camera->GetActorLocation();
    Camera->ShakeForHit(EKVRInputAttack::KVRIA_Heavy, 1.f);
    bool bTurned = false;
    for (int32 Tick = 0; Tick < 40; ++Tick)
    {
        Frame();
        // The framed point on the stage plane stays straight ahead: no sideways part in the camera's frame.
        const FVector Framed(Camera->TargetLocation.X, 0.f, Camera->TargetLocation.Z);
        const FVector Local = Camera->GetActorQuat().UnrotateVector(Framed - Camera->GetActorLocation());
        EXPECT_NEAR(Local.Y, 0.f, 1e-2f) << "tick " << Tick;
        bTurned |= FMath::Abs(Camera->GetActorRotation().Yaw + 90.f) > 0.1f;
        // The shake never reaches the stored target or eased view.
        EXPECT_TRUE(Camera->CurrentLocation.Equals(Unshaken, 1e-3f)) << "tick " << Tick;
    }
    EXPECT_TRUE(bTurned);
    // Once the shake has run out the view is the unshaken one again.
    for (int32 Tick = 0; Tick < 40; ++Tick)
    {
        Frame();
    }
    EXPECT_FALSE(Hit.bActive);
    EXPECT_TRUE(Camera->GetActorLocation().Equals(Unshaken, 1e-3f));
    EXPECT_NEAR(Camera->GetActorRotation().Yaw, -90.f, 1e-3f);
}

TEST_F(FKVRCameraTest, TheBounceShakeLiftsTheFinalViewOnly)
{
    UKVRBounceShaker& Bounce = *Camera->GetBounceShaker();
    Bounce.Duration = 1.f;
    Bounce.RampIn = 0.125f;
    Bounce.RampOut = 0.75f;
    Bounce.Speed = 35.f;
    Bounce.Amplitude = 8.f;
    Frame();
    const FVector Unshaken = Camera->GetActorLocation();
    Bounce.bActive = true;
    Bounce.Time = 0.3f;
    const float Lift = Bounce.GetCurrentValue();
    ASSERT_GT(FMath::Abs(Lift), 1.f);
    Frame();
    EXPECT_TRUE(Camera->GetActorLocation().Equals(Unshaken + FVector(0.f, 0.f, Lift), 1e-3f));
    EXPECT_TRUE(Camera->CurrentLocation.Equals(Unshaken, 1e-3f));
}

TEST_F(FKVRCameraTest, ResetReturnsTheTargetToTheCentreAndDropsTheFollow)
{
    Place(*First, 500.f, H1);
    Place(*Second, 900.f, H2);
    Frame();
    Camera->ActorToFollow = First;
    const FVector Before = Camera->GetActorLocation();
    const FVector Eased = Camera->CurrentLocation;
    ASSERT_GT(Before.X, 100.f);
    Camera->Reset();
    EXPECT_EQ(Camera->TargetLocation, FVector(0.f, Before.Y, Before.Z));
    EXPECT_EQ(Camera->GetActorLocation(), FVector(0.f, Before.Y, Before.Z));
    EXPECT_EQ(Camera->ActorToFollow.Get(), nullptr);
    EXPECT_EQ(Camera->CurrentLocation, Eased) << "the eased view carries on from where it was";
    EXPECT_FLOAT_EQ(Camera->GetDistance(), 0.f);
}

TEST_F(FKVRCameraTest, WithoutBothFightersAndTheirCapsulesTheCameraKeepsItsLastView)
{
    Frame();
    const FTransform Last = Camera->GetActorTransform();
    const FVector Target = Camera->TargetLocation;
    auto ExpectUnmoved = [&](const char* What)
    {
        Place(*First, -600.f, 800.f);
        Frame();
        EXPECT_TRUE(Camera->GetActorTransform().Equals(Last)) << What;
        EXPECT_EQ(Camera->TargetLocation, Target) << What;
    };
    Camera->Player1 = nullptr;
    ExpectUnmoved("no player 1");
    Camera->Player1 = First;
    First->Capsule->DestroyComponent();
    ExpectUnmoved("player 1's capsule destroyed");
    Second->Destroy();
    ExpectUnmoved("player 2 destroyed");
}

TEST_F(FKVRCameraTest, AnInactiveCameraDoesNotMove)
{
    Camera->bActive = false;
    const FTransform Start = Camera->GetActorTransform();
    Frame();
    EXPECT_TRUE(Camera->GetActorTransform().Equals(Start));
    EXPECT_EQ(Camera->TargetLocation, FVector::ZeroVector);
}

TEST_F(FKVRCameraTest, WithoutAViewportTheAspectIsSixteenByNine)
{
    EXPECT_FLOAT_EQ(Camera->GetInverseAspectRatio(), 0.5625f);
}

/** A match's time: the world's dilation and player 1's own (hit-lag). */
struct FCameraTimeCase
{
    const char* Name;
    float GlobalDilation;
    float FighterDilation;
};

class FKVRCameraTimeTest : public FGameTestWorld, public ::testing::WithParamInterface<FCameraTimeCase>
{
};

TEST_P(FKVRCameraTimeTest, TheCameraEasesOnTheWorldsTimeWhateverAFightersHitLag)
{
    GameInstance->bCPUVersusCPU = true;
    AKVRGameMode* Mode = StartMatch();
    ASSERT_TRUE(Mode && Mode->Camera.Get());
    AKVRCamera& Camera = *Mode->Camera.Get();
    UGameplayStatics::SetGlobalTimeDilation(World, GetParam().GlobalDilation);
    First->CustomTimeDilation = GetParam().FighterDilation;
    const float StartY = Camera.CurrentLocation.Y;
    ASSERT_FLOAT_EQ(StartY, -CameraSettings.MinDistance);
    Step();
    // The fighters stand close: the goal is the minimum distance, reached by Speed × delta a tick.
    const float Share = CameraSettings.Speed * GameTestStep * GetParam().GlobalDilation;
    EXPECT_NEAR(Camera.CurrentLocation.Y, StartY + (CameraSettings.MinDistance - StartY) * Share, 1e-2f);
}

// A frozen fighter's own dilation never reaches the camera; the world's does.
INSTANTIATE_TEST_SUITE_P(Times, FKVRCameraTimeTest,
                         ::testing::Values(FCameraTimeCase{"NormalTime", 1.f, 1.f},
                                           FCameraTimeCase{"Player1InHitLag", 1.f, 0.05f},
                                           FCameraTimeCase{"HalfTime", 0.5f, 1.f}),
                         [](const ::testing::TestParamInfo<FCameraTimeCase>& Info)
                         { return std::string(Info.param.Name); });
