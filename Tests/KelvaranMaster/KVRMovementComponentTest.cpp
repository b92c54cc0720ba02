// UKVRMovementComponent: gravity and landing, facing, push-apart and crossing, pushes, limits and
// predictions.
#include "KelvaranMaster/KVRMovementComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Match/KVRStageBounds.h"
#include "Support/Game/GameTestWorld.h"

#include <limits>

namespace
{
/** The floor height at which the movement component keeps a standing fighter's capsule centre. */
float StandingZ(const AKVRPawn& Fighter)
{
    // The floor lies at Z = 0. The capsule's location is its centre, so half its height is added
    // to the small gap that a standing fighter keeps between its feet and the floor.
    return Fighter.Capsule->GetScaledCapsuleHalfHeight() + UKVRMovementComponent::LandingHeight;
}
} // namespace

// The tests count on the spawn positions: First at X = -150 and Second 300 units to its right,
// both standing and facing each other. Literals such as -150.f and 300.f below go wrong if
// SpawnFighters places them elsewhere.
class FKVRMovementComponentTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
    }

    /** Takes a fighter off the floor at Height above standing, with no vertical speed. */
    void Lift(AKVRPawn& Fighter, float Height)
    {
        // Place, ground flag and vertical speed are set together so that the next tick starts as a
        // fall from rest. A test that wants another speed must set it after this call, which
        // overwrites YSpeed. A negative Height puts the fighter below standing height.
        Fighter.SetActorLocation(FVector(Fighter.GetActorLocation().X, 0.f, StandingZ(Fighter) + Height));
        Fighter.MovementComponent->bOnGround = false;
        Fighter.MovementComponent->YSpeed = 0.f;
    }
};

TEST_F(FKVRMovementComponentTest, DefaultsAreThoseOfTheMovementTable)
{
    // This reads the class default object, so nothing a test changes on a spawned fighter shows
    // here. Expectations further down repeat several of these defaults as literals, such as 19.6,
    // 50 and 7.5, and must change with them.
    const UKVRMovementComponent& Movement = *GetDefault<UKVRMovementComponent>();
    EXPECT_TRUE(Movement.bShouldFaceRight);
    EXPECT_TRUE(Movement.bIsFacingRight);
    EXPECT_TRUE(Movement.bOnGround);
    EXPECT_TRUE(Movement.bUseGravity);
    EXPECT_TRUE(Movement.bCanMove);
    EXPECT_FALSE(Movement.bDoNotPush || Movement.bFlightMode || Movement.bUseXDecel || Movement.bUseYDecel);
    EXPECT_FLOAT_EQ(Movement.OverallMovementScale, 100.f);
    EXPECT_FLOAT_EQ(Movement.Gravity, 19.6f);
    EXPECT_FLOAT_EQ(Movement.XDecel, 50.f);
    EXPECT_FLOAT_EQ(Movement.YDecel, 50.f);
    EXPECT_FLOAT_EQ(Movement.InitialPushSpeed, 7.5f);
    EXPECT_FLOAT_EQ(Movement.PushScale, 1.f);
    EXPECT_FLOAT_EQ(Movement.MaxFighterDistance, 800.f);
    EXPECT_EQ(Movement.StageOrigin, FVector::ZeroVector);
    EXPECT_TRUE(Movement.PrimaryComponentTick.bCanEverTick);
}

TEST_F(FKVRMovementComponentTest, SetUpdatedComponentCachesTheFighter)
{
    // The test makes no call of its own to fill the caches; spawning the fighters must already
    // have done it.
    UKVRMovementComponent& Movement = *First->MovementComponent;
    EXPECT_EQ(Movement.OwnerPawn, First);
    EXPECT_EQ(Movement.OwnerCapsule, First->Capsule);
    EXPECT_EQ(Movement.OwnerMesh, First->SkeletalMesh);
}

TEST_F(FKVRMovementComponentTest, AStandingFighterIsHeldJustAboveTheFloor)
{
    // Several ticks are run to show that the height holds and gravity does not creep in. The
    // distance to the floor is measured from the feet, so it equals the gap alone.
    Step(5);
    EXPECT_FLOAT_EQ(First->GetActorLocation().Z, StandingZ(*First));
    EXPECT_FLOAT_EQ(First->MovementComponent->GetDistanceToFloor(), UKVRMovementComponent::LandingHeight);
}

TEST_F(FKVRMovementComponentTest, GravityPullsAnAirborneFighterDownEachTick)
{
    Lift(*First, 500.f);
    Step(1);
    const float Gravity = First->MovementComponent->Gravity;
    // The speed changes first and the fighter then moves by the new speed in the same tick. With a
    // step of 1/60 s the speed becomes -19.6 / 60, about -0.327, which times 100 / 60 is a drop of
    // about 0.544 units. Moving by the old speed would leave the fighter at 500.
    const float Speed = -GameTestStep * Gravity;
    EXPECT_FLOAT_EQ(First->MovementComponent->YSpeed, Speed);
    EXPECT_NEAR(First->GetActorLocation().Z, StandingZ(*First) + 500.f + Speed * GameTestStep * 100.f, 1e-3f);
}

TEST_F(FKVRMovementComponentTest, AFallingFighterLandsOnceAndStands)
{
    Lift(*First, 300.f);
    // A fall of 300 units takes about 33 ticks, as n(n + 1) / 2 steps of 0.544 units add up to it.
    // The remaining ticks are spent standing, which shows that the landing is counted once and not
    // on each tick on the floor.
    Step(120);
    EXPECT_TRUE(First->MovementComponent->bOnGround);
    EXPECT_FLOAT_EQ(First->MovementComponent->YSpeed, 0.f);
    EXPECT_FLOAT_EQ(First->GetActorLocation().Z, StandingZ(*First));
    EXPECT_EQ(First->LandedCount, 1);
}

TEST_F(FKVRMovementComponentTest, ARisingOrFlyingFighterNeverLandsNearTheFloor)
{
    Lift(*First, 1.f);
    // The speed is upward and gravity is off, so it stays upward through the tick; closeness to
    // the floor alone must not count as a landing.
    First->MovementComponent->YSpeed = 3.f;
    First->MovementComponent->bUseGravity = false;
    Step(1);
    EXPECT_FALSE(First->MovementComponent->bOnGround);
    Lift(*Second, 1.f);
    // The fighter sinks by less than 0.02 units, so it is near the floor and moving down. Flight
    // mode is then what keeps it from landing.
    Second->MovementComponent->YSpeed = -0.01f;
    Second->MovementComponent->bFlightMode = true;
    Step(1);
    EXPECT_FALSE(Second->MovementComponent->bOnGround);
    EXPECT_EQ(Second->LandedCount, 0);
}

TEST_F(FKVRMovementComponentTest, ALandingVetoKeepsTheFighterInTheAir)
{
    // Half a unit below standing height and moving down, the fighter meets the conditions for
    // landing, so the veto is the one thing left to stop it.
    Lift(*First, -0.5f);
    First->MovementComponent->YSpeed = -1.f;
    First->MovementComponent->LandVeto.BindUFunction(First, FName("VetoLanding"));
    Step(1);
    EXPECT_FALSE(First->MovementComponent->bOnGround);
    EXPECT_EQ(First->LandingVetoCount, 1);
    // The speed is still the -1 set above: a vetoed tick neither clears it nor adds gravity to it.
    EXPECT_FLOAT_EQ(First->MovementComponent->YSpeed, -1.f);
    First->MovementComponent->LandVeto.Unbind();
    // With the veto unbound, the same state lands on the very next tick without being set up
    // again.
    Step(1);
    EXPECT_TRUE(First->MovementComponent->bOnGround);
    EXPECT_EQ(First->LandedCount, 1);
}

TEST_F(FKVRMovementComponentTest, DepthSpeedDecaysWhenPositiveAndIsDroppedWhenNegative)
{
    First->MovementComponent->ZSpeed = 1.f;
    Second->MovementComponent->ZSpeed = -1.f;
    Step(1);
    // The decay is 3 per second, so one tick takes 1 to 0.95. The minimum caps it at the speed
    // itself, which keeps a small positive speed from passing below zero.
    EXPECT_FLOAT_EQ(First->MovementComponent->ZSpeed, 1.f - FMath::Min(3.f * GameTestStep, 1.f));
    EXPECT_FLOAT_EQ(Second->MovementComponent->ZSpeed, 0.f);
}

TEST_F(FKVRMovementComponentTest, WalkingSpeedMovesTheFighterByTheMovementScale)
{
    First->MovementComponent->XSpeed = 5.f;
    const float Before = First->GetActorLocation().X;
    Step(1);
    // Speeds are multiplied by the movement scale of 100 to give units per second, so 5 moves the
    // fighter 5 * 100 / 60, about 8.33 units, in a tick.
    EXPECT_NEAR(First->GetActorLocation().X, Before + 5.f * GameTestStep * 100.f, 1e-3f);
}

TEST_F(FKVRMovementComponentTest, FacingIsReEvaluatedEveryTick)
{
    // Second goes from the right of First to its left, so the wanted facing flips for both.
    Second->SetActorLocation(FVector(-400.f, 0.f, StandingZ(*Second)));
    Step(1);
    EXPECT_FALSE(First->MovementComponent->bShouldFaceRight);
    EXPECT_TRUE(Second->MovementComponent->bShouldFaceRight);
    // Neutral on the ground, both turn at once and show it.
    EXPECT_FALSE(First->MovementComponent->bIsFacingRight);
    EXPECT_TRUE(Second->MovementComponent->bIsFacingRight);
    EXPECT_EQ(First->TurnaroundCount, 1);
    // The turn is shown by mirroring the mesh along X, not by rotating it.
    EXPECT_EQ(First->SkeletalMesh->GetRelativeScale3D(), FVector(-1.f, 1.f, 1.f));
}

TEST_F(FKVRMovementComponentTest, AFighterInHitStunOrInTheAirDoesNotTurn)
{
    First->PawnState = EKVRPawnState::KVRPS_Stun;
    Lift(*Second, 400.f);
    // Without this, gravity would act on Second during the tick; the case needs it to stay
    // airborne.
    Second->MovementComponent->bUseGravity = false;
    Second->SetActorLocation(FVector(-400.f, 0.f, Second->GetActorLocation().Z));
    Step(1);
    // The two flags part here. bShouldFaceRight follows the positions at once, while
    // bIsFacingRight keeps its old value until the fighter is able to turn.
    EXPECT_FALSE(First->MovementComponent->bShouldFaceRight);
    EXPECT_TRUE(First->MovementComponent->bIsFacingRight);
    EXPECT_TRUE(Second->MovementComponent->bShouldFaceRight);
    EXPECT_FALSE(Second->MovementComponent->bIsFacingRight);
}

TEST_F(FKVRMovementComponentTest, FightersStandingOnEachOtherKeepTheirFacing)
{
    // Closer than 0.2 of both radii the old facing stays.
    const float Threshold =
        0.2f * (First->Capsule->GetScaledCapsuleRadius() + Second->Capsule->GetScaledCapsuleRadius());
    Second->MovementComponent->bDoNotPush = true;
    First->MovementComponent->bDoNotPush = true;
    // Second stands to the left of First by 2 units less than the threshold. Comparing the X
    // positions alone would turn First round, so an unchanged facing can come only from the
    // threshold.
    Second->SetActorLocation(FVector(-150.f - (Threshold - 2.f), 0.f, StandingZ(*Second)));
    // UpdateFacing is called directly, without a tick, so nothing moves the fighters and changes
    // the gap before the check.
    First->MovementComponent->UpdateFacing();
    EXPECT_TRUE(First->MovementComponent->bShouldFaceRight);
}

TEST_F(FKVRMovementComponentTest, OverlappingFightersArePushedApartByTheirOverlap)
{
    const float Sum = First->Capsule->GetScaledCapsuleRadius() + Second->Capsule->GetScaledCapsuleRadius();
    StandAt(*Second, -150.f + Sum - 10.f);
    // With its own component idle, Second can be moved only by First's tick, so the distance
    // measured is that of a single push.
    Second->MovementComponent->SetComponentTickEnabled(false);
    const float SecondBefore = Second->GetActorLocation().X;
    Step(1);
    // One tick moves the opponent by 0.45 of the overlap, here 4.5 of 10 units, and not by all of
    // it.
    EXPECT_NEAR(Second->GetActorLocation().X, SecondBefore + 10.f * 0.45f, 1e-3f);
}

TEST_F(FKVRMovementComponentTest, FightersExactlyTheirRadiiApartAreNotPushed)
{
    const float Sum = First->Capsule->GetScaledCapsuleRadius() + Second->Capsule->GetScaledCapsuleRadius();
    // This is the boundary case: the capsules touch with no overlap, and neither fighter may move
    // although both components tick.
    StandAt(*Second, -150.f + Sum);
    const float SecondBefore = Second->GetActorLocation().X;
    const float FirstBefore = First->GetActorLocation().X;
    Step(1);
    EXPECT_FLOAT_EQ(Second->GetActorLocation().X, SecondBefore);
    EXPECT_FLOAT_EQ(First->GetActorLocation().X, FirstBefore);
}

TEST_F(FKVRMovementComponentTest, PushApartStopsWhileBDoNotPushIsSet)
{
    const float Sum = First->Capsule->GetScaledCapsuleRadius() + Second->Capsule->GetScaledCapsuleRadius();
    StandAt(*Second, -150.f + Sum - 10.f);
    // Both components tick, so the flag is set on both. The overlap is the same 10 units that do
    // cause a push when the flag is clear.
    First->MovementComponent->bDoNotPush = true;
    Second->MovementComponent->bDoNotPush = true;
    const float SecondBefore = Second->GetActorLocation().X;
    Step(1);
    EXPECT_FLOAT_EQ(Second->GetActorLocation().X, SecondBefore);
}

TEST_F(FKVRMovementComponentTest, AFighterThatPassesThroughTheOpponentCarriesItAlong)
{
    // One tick at this speed takes player 1 from -150 past player 2 at -100.
    StandAt(*Second, -100.f);
    Second->MovementComponent->SetComponentTickEnabled(false);
    // The speed is 60, which at scale 100 covers 100 units in one tick and would take First from
    // -150 to -50, beyond Second at -100.
    First->MovementComponent->XSpeed = 100.f * 60.f / 100.f;
    Step(1);
    EXPECT_TRUE(First->MovementComponent->bShouldFaceRight);
    EXPECT_GT(Second->GetActorLocation().X, First->GetActorLocation().X);
}

TEST_F(FKVRMovementComponentTest, AFighterCrossingHighAboveTheOpponentChangesSides)
{
    StandAt(*Second, -100.f);
    Second->MovementComponent->SetComponentTickEnabled(false);
    // The speed and positions match the crossing on the ground; only the height differs, and it
    // alone decides that First may change sides.
    Lift(*First, 200.f);
    First->MovementComponent->bUseGravity = false;
    First->MovementComponent->XSpeed = 60.f;
    Step(1);
    EXPECT_FALSE(First->MovementComponent->bShouldFaceRight);
    EXPECT_LT(Second->GetActorLocation().X, First->GetActorLocation().X);
}

TEST_F(FKVRMovementComponentTest, TheDistanceLimitPullsTheFighterBackAndCountsAsAWall)
{
    // The fighters spawn 300 units apart, 50 over this limit. Second does not tick, so the gap is
    // closed by First's own component.
    First->MovementComponent->MaxFighterDistance = 250.f;
    First->MovementComponent->WallTouchVeto.BindUFunction(First, FName("CountWallTouch"));
    Second->MovementComponent->SetComponentTickEnabled(false);
    Step(1);
    EXPECT_NEAR(Second->GetActorLocation().X - First->GetActorLocation().X, 250.f, 1e-3f);
    EXPECT_EQ(First->WallTouchCount, 1);
}

TEST_F(FKVRMovementComponentTest, AtExactlyTheDistanceLimitTheWallIsStillReported)
{
    // The limit equals the spawn distance. The comparison includes equality: First is not moved,
    // yet the wall touch is still reported.
    First->MovementComponent->MaxFighterDistance = 300.f;
    First->MovementComponent->WallTouchVeto.BindUFunction(First, FName("CountWallTouch"));
    Second->MovementComponent->SetComponentTickEnabled(false);
    const float Before = First->GetActorLocation().X;
    Step(1);
    EXPECT_FLOAT_EQ(First->GetActorLocation().X, Before);
    EXPECT_EQ(First->WallTouchCount, 1);
}

TEST_F(FKVRMovementComponentTest, TheWallsOfTheStageBoundsStopAFighter)
{
    Second->MovementComponent->SetComponentTickEnabled(false);
    // The distance limit is put out of reach so that the stage wall, and not the opponent, is what
    // stops the fighter.
    First->MovementComponent->MaxFighterDistance = 100000.f;
    First->MovementComponent->WallTouchVeto.BindUFunction(First, FName("CountWallTouch"));
    First->MovementComponent->XSpeed = -10.f;
    Step(240);
    const float Wall = -Bounds->HorizontalBoundsHalfExtent;
    // The capsule's left edge is compared with the wall, not its centre. It may lie at most 0.05
    // units beyond the wall and 1 unit short of it.
    EXPECT_GE(First->GetActorLocation().X - First->Capsule->GetScaledCapsuleRadius(), Wall - 0.05f);
    EXPECT_LE(First->GetActorLocation().X - First->Capsule->GetScaledCapsuleRadius(), Wall + 1.f);
    EXPECT_GT(First->WallTouchCount, 0);
}

TEST_F(FKVRMovementComponentTest, APushAgainstAWallIsRefused)
{
    StandAt(*First, -Bounds->HorizontalBoundsHalfExtent + First->Capsule->GetScaledCapsuleRadius() + 1.f);
    // The sign gives the direction: -5 points into the left wall one unit away and is refused
    // without leaving a push speed, while +5 leads away and starts at the initial 7.5.
    EXPECT_FALSE(First->MovementComponent->ApplyPush(-5.f));
    EXPECT_FLOAT_EQ(First->MovementComponent->PushSpeed, 0.f);
    EXPECT_TRUE(First->MovementComponent->ApplyPush(5.f));
    EXPECT_FLOAT_EQ(First->MovementComponent->PushSpeed, 7.5f);
    EXPECT_FLOAT_EQ(First->MovementComponent->PushDistance, 5.f);
    // A push of zero is accepted and cancels the one in progress.
    EXPECT_TRUE(First->MovementComponent->ApplyPush(0.f));
    EXPECT_FLOAT_EQ(First->MovementComponent->PushSpeed, 0.f);
}

TEST_F(FKVRMovementComponentTest, AShortPushLastsOneFrameAndALongerOneDecaysSlowly)
{
    Second->MovementComponent->SetComponentTickEnabled(false);
    // At the initial speed of 7.5 a tick covers 12.5 units, far more than the single unit asked
    // for, so nothing of this push may be left after one tick.
    ASSERT_TRUE(First->MovementComponent->ApplyPush(-1.f));
    Step(1);
    EXPECT_FLOAT_EQ(First->MovementComponent->PushSpeed, 0.f);
    ASSERT_TRUE(First->MovementComponent->ApplyPush(-100.f));
    Step(1);
    // With a step of 1/60 s the decay is about 416.7 / 750, or 0.556, so the speed goes from -7.5
    // to about -6.944. The minimum keeps it from changing sign.
    const float Decay = FMath::Min(25000.f * GameTestStep / (7.5f * 1.f * 100.f), 7.5f);
    EXPECT_FLOAT_EQ(First->MovementComponent->PushSpeed, -(7.5f - Decay));
}

TEST_F(FKVRMovementComponentTest, AFrozenFighterDoesNotMoveByItself)
{
    Lift(*First, 300.f);
    First->bFrozen = true;
    const FVector Before = First->GetActorLocation();
    Step(10);
    EXPECT_EQ(First->GetActorLocation(), Before);
    // Gravity must not build up speed during the freeze, or the fighter would drop with all of it
    // once released.
    EXPECT_FLOAT_EQ(First->MovementComponent->YSpeed, 0.f);
}

TEST_F(FKVRMovementComponentTest, DecelerationClearsItsFlagAtExactlyZero)
{
    UKVRMovementComponent& Movement = *First->MovementComponent;
    Movement.XSpeed = 1.f;
    Movement.bUseXDecel = true;
    // Decelerate is called directly, apart from the rest of the tick. The first call takes 50 / 60
    // off the speed, leaves about 0.167 and so keeps the flag.
    Movement.Decelerate(GameTestStep);
    EXPECT_FLOAT_EQ(Movement.XSpeed, 1.f - GameTestStep * 50.f);
    EXPECT_TRUE(Movement.bUseXDecel);
    // A whole second would take off 50, far more than is left. The speed stops at zero instead of
    // reversing, and that clears the flag.
    Movement.Decelerate(1.f);
    EXPECT_FLOAT_EQ(Movement.XSpeed, 0.f);
    EXPECT_FALSE(Movement.bUseXDecel);
}

TEST_F(FKVRMovementComponentTest, FlightDriftsToAStopWithoutInput)
{
    UKVRMovementComponent& Movement = *First->MovementComponent;
    Movement.bFlightMode = true;
    Movement.XSpeed = 1.f;
    Movement.YSpeed = -1.f;
    // A vertical acceleration counts as vertical input, so YSpeed is left alone. X has no input
    // and slows by the pawn's FlightAccel, even though bUseXDecel is not set.
    Movement.YAccel = 5.f;
    Movement.Decelerate(GameTestStep);
    EXPECT_FLOAT_EQ(Movement.XSpeed, 1.f - GameTestStep * First->FlightAccel);
    EXPECT_FLOAT_EQ(Movement.YSpeed, -1.f);
}

// The predictions' rate comes from the fixed step; in single precision its inverse is the float below 60.
static_assert(UKVRMovementComponent::PredictionFramesPerSecond == 59.999996f);
// Animation frames use exactly 60, a different float from the prediction rate. The two are not
// interchangeable where a result is rounded up to whole frames.
static_assert(AKVRPawn::AnimationFramesPerSecond == 60.f);

TEST_F(FKVRMovementComponentTest, PredictionsOfApexAndFloor)
{
    UKVRMovementComponent& Movement = *First->MovementComponent;
    // On the ground both answers are zero, even though the feet are kept slightly above the floor.
    EXPECT_EQ(Movement.FramesUntilApex(), 0);
    EXPECT_EQ(Movement.FramesUntilFloor(), 0);
    Lift(*First, 100.f);
    Movement.YSpeed = 4.f;
    // 4 * 60 / 19.6 is about 12.24, rounded up to 13: the frame in which the rise ends counts in
    // full.
    EXPECT_EQ(Movement.FramesUntilApex(), FMath::CeilToInt(4.f * 59.999996f / 19.6f));
    // Counted frame by frame: each frame rises by the speed's step and falls by one more gravity step than
    // the frame before, until the feet are at or below the floor.
    const double Step = 4.0 * 100.0 / 60.0;
    const double Fall = (19.6 / 60.0) * (100.0 / 60.0);
    double Height = Movement.GetDistanceToFloor();
    int32 Frames = 0;
    while (Height > 0.0)
    {
        // The count goes up before it is used, so the first frame already falls by one gravity
        // step, as in a real tick: 6.667 - 0.544 is about 6.122 units up.
        ++Frames;
        Height += Step - Fall * Frames;
    }
    EXPECT_EQ(Movement.FramesUntilFloor(), Frames);
}

TEST_F(FKVRMovementComponentTest, PredictionsWithoutAnAnswerGiveZero)
{
    UKVRMovementComponent& Movement = *First->MovementComponent;
    Lift(*First, 100.f);
    Movement.YSpeed = 4.f;
    // A rising fighter without gravity never slows down, so there is no apex and the answer is
    // zero.
    Movement.Gravity = 0.f;
    EXPECT_EQ(Movement.FramesUntilApex(), 0);
    // Rising with no gravity never reaches the floor.
    EXPECT_EQ(Movement.FramesUntilFloor(),
              FMath::CeilToInt(-Movement.GetDistanceToFloor() / (4.f * 100.f / 60.f)));
    // At scale zero no speed moves the fighter, so no number of frames reaches the floor.
    Movement.OverallMovementScale = 0.f;
    EXPECT_EQ(Movement.FramesUntilFloor(), 0);
    Movement.OverallMovementScale = 100.f;
    // Gravity now points up while YSpeed is still 4, so the path never comes down.
    Movement.Gravity = -19.6f;
    EXPECT_EQ(Movement.FramesUntilFloor(), 0);
}

TEST_F(FKVRMovementComponentTest, FuturePositionsFollowTheSpeedsAndGravity)
{
    UKVRMovementComponent& Movement = *First->MovementComponent;
    Lift(*First, 100.f);
    Movement.XSpeed = 2.f;
    Movement.YSpeed = 3.f;
    const FVector Feet =
        First->GetActorLocation() - FVector(0.f, 0.f, First->Capsule->GetScaledCapsuleHalfHeight());
    const int32 Frames = 10;
    const float Time = static_cast<float>(Frames) * 100.f / 60.f;
    // Frame n falls by n gravity steps, so ten frames add up to 55 steps of 0.544 units, about
    // 29.9. The rise is 3 * 16.67 = 50, which leaves the feet about 20 units higher.
    const float Fall = static_cast<float>(Frames * (Frames + 1) / 2) * (100.f / 60.f) * (19.6f / 60.f);
    const FVector Expected = Feet + FVector(2.f * Time, 0.f, 3.f * Time - Fall);
    // The predicted position is that of the feet, which is why Expected starts from the capsule
    // centre less half its height.
    const FVector Future = Movement.GetFuturePosition(Frames);
    EXPECT_NEAR(Future.X, Expected.X, 1e-3f);
    EXPECT_NEAR(Future.Z, Expected.Z, 1e-3f);
    const FVector Distance = Movement.GetFutureDistance(Second->MovementComponent, Frames);
    // The distance is the other fighter's future position less this one's, so it is positive when
    // the other is to the right. A null other gives the zero vector.
    EXPECT_NEAR(Distance.X, Second->MovementComponent->GetFuturePosition(Frames).X - Future.X, 1e-3f);
    EXPECT_EQ(Movement.GetFutureDistance(nullptr, Frames), FVector::ZeroVector);
}

TEST_F(FKVRMovementComponentTest, AVeryLongPredictionDoesNotOverflow)
{
    UKVRMovementComponent& Movement = *First->MovementComponent;
    Lift(*First, 100.f);
    // At the largest int32 both Frames + 1 and the triangular number of frames overflow in 32
    // bits; the expected value is therefore worked out in double.
    const int32 Frames = std::numeric_limits<int32>::max();
    const FVector Future = Movement.GetFuturePosition(Frames);
    const double Triangle = static_cast<double>(Frames) * (static_cast<double>(Frames) + 1.0) / 2.0;
    EXPECT_LT(Future.Z, 0.f);
    // Divided by the number of gravity steps, the start height vanishes and what remains is the
    // fall of one step, about -0.544.
    EXPECT_NEAR(Future.Z / static_cast<float>(Triangle), -(100.f / 60.f) * (19.6f / 60.f), 1e-3f);
}
