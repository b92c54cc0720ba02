// Meters and the transformation: the meter floor rule, charging, the swap to the twin and back, the twin's
// regeneration, cooldown and lockout, and transformations that cannot finish.
#include "Engine/Audio/Audio.h"
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <limits>

namespace
{
using EState = EKVRPawnState;

// Lowest meter at which a release transforms, and also the price of a chosen return to the normal
// form. Full is where gains stop, four times Ready.
constexpr int32 Ready = 125000;
constexpr int32 Full = 500000;

/** Frames of Step after which a countdown that adds Step per frame first reaches Interval (float sums). */
int32 FramesToReach(float Interval, float Step)
{
    // Adding in a loop keeps the rounding of repeated float additions, which a division of
    // Interval by Step would not, and the two could differ by a frame. Step has to be positive, or
    // the loop has no end for a positive Interval.
    float Timer = 0.f;
    int32 Frames = 0;
    while (Timer < Interval)
    {
        Timer += Step;
        ++Frames;
    }
    return Frames;
}

/** Frames until a charge exchange: the timer reaches the interval, and the next frame exchanges. */
int32 FramesPerExchange(float Interval)
{
    return FramesToReach(Interval, GameTestStep) + 1;
}
} // namespace

/** A CPU-against-CPU match whose controllers leave the inputs to the test; both fighters may fight. */
class FTransformMatchTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next lines already write through
        // GameInstance.
        FGameTestWorld::SetUp();
        GameInstance->bCPUVersusCPU = true;
        // The first player gets the tall fighter so that the normal form and its twin differ in
        // height; the return test relies on that difference when it checks where the feet land.
        GameInstance->P1Char = AKVRTestTallFighter::StaticClass();
        GameInstance->P2Char = AKVRTestFighter::StaticClass();
        GameInstance->P1Transformed = AKVRTestTransformed::StaticClass();
        GameInstance->P2Transformed = AKVRTestTransformed::StaticClass();
        Mode = StartMatch();
        // A fatal failure during SetUp makes GoogleTest skip the test body, so the tests can use
        // these pointers without checking them again.
        ASSERT_TRUE(Mode && First && Second);
        Twin = Cast<AKVRPawn_Transformed>(First->Transformed);
        ASSERT_NE(Twin, nullptr);
        // Both normal forms and both twins are prepared, since a twin has to play animations and
        // fight as soon as it takes over. The casts give the braced list a single element type.
        for (AKVRPawn* Fighter : {static_cast<AKVRPawn*>(First), static_cast<AKVRPawn*>(Second),
                                  First->Transformed.Get(), Second->Transformed.Get()})
        {
            FillSlots(*Fighter);
            Fighter->MoveNetwork = NewObject<UMoveNetwork>();
            // A walk-only fighter refuses the transform press, so the flag has to be off before a
            // test charges.
            Fighter->WalkOnly = false;
        }
        for (AKVRPawn* Fighter : {static_cast<AKVRPawn*>(First), static_cast<AKVRPawn*>(Second)})
        {
            if (AKVRAIController* CPU = Cast<AKVRAIController>(Fighter->GetController()))
            {
                CPU->SetActorTickEnabled(false);
                CPU->Action = EKVRAIAction::KVRAIA_CPU;
            }
            else
            {
                GiveCPUInputs(*World, *Fighter);
            }
        }
        // The inputs belong to the controller and not to the pawn, so this pointer keeps working
        // while the controller moves to the twin and back.
        Inputs = Cast<AKVRAIController>(First->GetController())->Inputs;
        // Set-up's cooldown ends after the first frame.
        Step(1);
    }

    /** Charges to a ready meter and releases; runs the transformation animation to its end. */
    void TransformFirst(int32 Meter = 300000)
    {
        // The meter is written directly, so no health is spent on charging. Meter has to be at
        // least Ready, or the release leaves the state unchanged and the assertion below fails.
        First->Transform = Meter;
        First->TransformReleased();
        ASSERT_EQ(First->PawnState, EState::KVRPS_Transform);
        // Losing the controller is the sign that the swap has happened. The limit of 40 frames
        // turns an animation that does not end into a failed assertion instead of an endless loop.
        for (int32 Frame = 0; Frame < 40 && First->GetController(); ++Frame)
        {
            Step(1);
        }
        ASSERT_EQ(First->GetController(), nullptr);
    }

    AKVRGameMode* Mode = nullptr;
    // First's transformed form. It exists from the start of the match, so a test can read its
    // parking place before the swap.
    AKVRPawn_Transformed* Twin = nullptr;
    UKVRFighterInputs* Inputs = nullptr;
};

TEST(FKVRMeterTest, EveryGainIsFlooredInSinglePrecisionAndClampedToItsMeter)
{
    // The meter arithmetic needs no world or match, so a bare object is enough.
    AKVRTestFighter* Fighter = NewObject<AKVRTestFighter>();
    constexpr int32 IntMax = std::numeric_limits<int32>::max();
    constexpr int32 IntMin = std::numeric_limits<int32>::min();
    // One row: Start is written to the meter, Points goes to the function under test, and Expected
    // is the meter afterwards.
    struct FCase
    {
        const char* What;
        int32 Start;
        float Points;
        int32 Expected;
    };
    // Super meter: no lower bound, a ceiling of five bars.
    for (const FCase& Case : {FCase{"a fraction floors down", 10, 2.9f, 12},
                              FCase{"a negative fraction floors away from zero", 10, -2.1f, 7},
                              FCase{"the ceiling", 4999990, 100.f, 5000000},
                              FCase{"a huge gain stays at the ceiling", 0, 1e12f, 5000000},
                              FCase{"a huge loss stops at the lowest count", -10, -1e12f, IntMin}})
    {
        SCOPED_TRACE(Case.What);
        Fighter->SuperPts = Case.Start;
        // For whole starts, flooring the points or the sum gives the same result: 10 - 2.1 = 7.9
        // floors to 7, and so does 10 + floor(-2.1) = 10 - 3. The 1e12 rows lie far outside int32,
        // so the result has to be limited before it is stored as an integer.
        Fighter->AddSuperPointsFloored(Case.Points);
        EXPECT_EQ(Fighter->SuperPts, Case.Expected);
    }
    // Transform meter gains stop at 500,000, losses at 0.
    for (const FCase& Case :
         {FCase{"gain", 100, 0.75f, 100}, FCase{"gain to the ceiling", 499999, 5.5f, Full},
          FCase{"a huge gain", 0, 1e12f, Full}})
    {
        SCOPED_TRACE(Case.What);
        Fighter->Transform = Case.Start;
        // 499,999 plus floor(5.5) would be 500,004, which is cut to 500,000.
        Fighter->AddTransformPointsFloored(Case.Points);
        EXPECT_EQ(Fighter->Transform, Case.Expected);
    }
    for (const FCase& Case : {FCase{"loss", 1000, 99.5f, 901}, FCase{"a loss below zero", 100, 250.f, 0},
                              FCase{"a huge loss", IntMax, 1e12f, 0}})
    {
        SCOPED_TRACE(Case.What);
        Fighter->Transform = Case.Start;
        // Here the order matters: the points are floored before they are subtracted. 1000 -
        // floor(99.5) = 901, while flooring the difference 900.5 would give 900.
        Fighter->RemoveTransformPointsFloored(Case.Points);
        EXPECT_EQ(Fighter->Transform, Case.Expected);
    }
    // A gain multiplier is applied in single precision before the floor: 3 × 0.1f is just above 0.3.
    Fighter->SuperPts = 0;
    Fighter->SuperGain = 0.1f;
    Fighter->AddSuperPts(3);
    EXPECT_EQ(Fighter->SuperPts, static_cast<int32>(std::floor(3.f * 0.1f)));
    Fighter->SuperGain = 1.5f;
    Fighter->SuperPts = 0;
    Fighter->AddSuperPts(2500001);
    // 2,500,001 × 1.5 = 3,750,001.5, which a float holds exactly, so the floor gives 3,750,001.
    EXPECT_EQ(Fighter->SuperPts, static_cast<int32>(std::floor(2500001.f * 1.5f)));
    // Five bars make 5,000,000, so one bar is 1,000,000 and 3,750,001 points fill three.
    EXPECT_EQ(Fighter->GetSuperLevel(), 3);
}

TEST_F(FTransformMatchTest, HoldingTheInputTradesHealthForMeterAtEachInterval)
{
    First->TransformPressed();
    EXPECT_EQ(First->PawnState, EState::KVRPS_ChargeTransform);
    EXPECT_EQ(First->CurrentAnimation, First->Charge_Ground);
    EXPECT_TRUE(First->ChargeSoundLoop->IsActive());
    // The count comes from the fighter's own interval, so the test follows a change to that value.
    const int32 Frames = FramesPerExchange(First->ChargeDrainInterval);
    Step(Frames - 1);
    EXPECT_EQ(First->Transform, 0) << "not due yet";
    Step(1);
    // One exchange moves 100 points from health to the meter.
    EXPECT_EQ(First->Health, First->MaxHealth - 100);
    EXPECT_EQ(First->Transform, 100);
    EXPECT_EQ(First->Regen, First->MaxHealth) << "charged-away health stays recoverable";
    // The second exchange takes the same number of frames as the first, which shows that the timer
    // starts again from zero after each one.
    Step(Frames);
    EXPECT_EQ(First->Transform, 200);

    // Releasing short of a ready meter ends the charge and does not transform.
    First->Transform = Ready - 1;
    First->TransformReleased();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_FALSE(First->ChargeSoundLoop->IsActive());
    // The timer is cleared on release, so time left over from this charge cannot bring the next
    // exchange forward.
    EXPECT_EQ(First->ChargeDrainTimer, 0.f);

    // A ready meter transforms on release; the first transformation is the cinematic one.
    First->TransformPressed();
    First->Transform = Ready;
    First->TransformReleased();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Transform);
    EXPECT_EQ(First->CurrentAnimation, First->Transformation_Cinematic);
    EXPECT_EQ(First->Transform, Ready) << "the meter is carried to the twin, not spent";
}

TEST_F(FTransformMatchTest, ChargingStopsShortOfTheLastHealthAndAtAFullMeter)
{
    // Health no greater than one exchange refuses the press.
    First->Health = 100;
    // An exchange costs 100, so paying it from 100 health would leave nothing.
    First->TransformPressed();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_FALSE(First->ChargeSoundLoop->IsActive());

    // With 150 the first exchange leaves 50 and the next one ends the charge instead.
    First->Health = 150;
    First->Regen = 150;
    First->TransformPressed();
    const int32 Frames = FramesPerExchange(First->ChargeDrainInterval);
    Step(Frames);
    EXPECT_EQ(First->Health, 50);
    EXPECT_EQ(First->PawnState, EState::KVRPS_ChargeTransform);
    // When the second exchange falls due, 50 health cannot pay for it. The charge ends in Idle and
    // not in Transform because the meter holds 100, far below Ready.
    Step(Frames);
    EXPECT_EQ(First->Health, 50);
    EXPECT_EQ(First->Transform, 100);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_FALSE(First->ChargeSoundLoop->IsActive());

    // From 499,950 the next exchange fills the meter and starts the transformation on that frame.
    First->Health = First->MaxHealth;
    // 499,950 + 100 would be 500,050 and is cut to Full. The input is not released here, so it is
    // the full meter that starts the transformation. Health was restored first because 50 would
    // refuse the press.
    First->Transform = Full - 50;
    First->TransformPressed();
    Step(Frames);
    EXPECT_EQ(First->Transform, Full);
    EXPECT_FALSE(First->ChargeSoundLoop->IsActive());
    EXPECT_EQ(First->PawnState, EState::KVRPS_Transform);
    EXPECT_EQ(First->CurrentAnimation, First->Transformation_Cinematic);
}

TEST_F(FTransformMatchTest, HealthRunningShortWithAFullMeterStartsTheTransformationOnce)
{
    First->Transform = Full;
    First->TransformPressed();
    // Health is lowered after the press, since a press at 100 would be refused. When the exchange
    // falls due, two reasons to stop charging then meet: too little health and a full meter.
    First->Health = 100;
    First->Regen = 100;
    Step(FramesPerExchange(First->ChargeDrainInterval));
    ASSERT_EQ(First->PawnState, EState::KVRPS_Transform);
    // Started once: the first transformation keeps its cinematic rather than being restarted as the plain
    // one.
    EXPECT_EQ(First->CurrentAnimation, First->Transformation_Cinematic);
    // The exchange that could not be paid took no health.
    EXPECT_EQ(First->Health, 100);
}

TEST_F(FTransformMatchTest, ThePressIsRefusedInStatesThatCannotCharge)
{
    struct FCase
    {
        const char* What;
        // The arranging lambdas capture nothing, so they convert to a plain function pointer.
        void (*Arrange)(AKVRPawn&);
    };
    for (const FCase& Case :
         {
             FCase{"launched", [](AKVRPawn& F) { F.PawnState = EState::KVRPS_Launch; }},
             FCase{"floored", [](AKVRPawn& F) { F.PawnState = EState::KVRPS_Floored; }},
             FCase{"in a move", [](AKVRPawn& F) { F.PawnState = EState::KVRPS_Move; }},
             FCase{"walk only", [](AKVRPawn& F) { F.WalkOnly = true; }},
             FCase{"burst blocked", [](AKVRPawn& F) { F.bBlockBurst = true; }},
             FCase{"cooling down", [](AKVRPawn& F)
                   { F.LastDetransformTime = static_cast<float>(F.GetWorld()->GetTimeSeconds()); }},
             FCase{"defeated", [](AKVRPawn& F) { F.bDefeated = true; }},
         })
    {
        SCOPED_TRACE(Case.What);
        // Each row starts from Idle, so a state written by the row before does not decide this
        // one.
        First->SetPawnState(EState::KVRPS_Idle, false);
        Case.Arrange(*First);
        const EState Before = First->PawnState;
        // A value other than zero makes a reset visible: a press that cleared the timer before
        // being refused would fail the check below.
        First->ChargeDrainTimer = 0.05f;
        First->TransformPressed();
        EXPECT_EQ(First->PawnState, Before);
        EXPECT_EQ(First->ChargeDrainTimer, 0.05f);
        EXPECT_FALSE(First->ChargeSoundLoop->IsActive());
        First->WalkOnly = false;
        First->bBlockBurst = false;
        First->bDefeated = false;
        // World time does not go below zero, so -10 lies at least ten seconds back and the
        // five-second cooldown is over for the next row.
        First->LastDetransformTime = -10.f;
    }

    // Charging out of a block or a stun is a defensive transformation; from Idle it is not.
    First->SetPawnState(EState::KVRPS_Idle, false);
    First->TransformPressed();
    EXPECT_FALSE(First->DefensiveTransform);
    First->SetPawnState(EState::KVRPS_Idle, false);
    // The state is written directly, without SetPawnState, so the press finds a plain Block with
    // no other effects of entering it.
    First->PawnState = EState::KVRPS_Block;
    First->TransformPressed();
    EXPECT_TRUE(First->DefensiveTransform);
    EXPECT_EQ(First->PawnState, EState::KVRPS_ChargeTransform);
}

TEST_F(FTransformMatchTest, TheTwinTakesOverControlMetersLinksAndMotion)
{
    // Both places are read before the swap, because the two forms exchange positions.
    const FVector Where = First->GetActorLocation();
    const FVector TwinParking = Twin->GetActorLocation();
    AController* Controller = First->GetController();
    First->Health = 600000;
    First->Regen = 800000;
    First->SuperPts = 2100000;
    First->HitCount = 3;
    First->ComboDamageScale = 0.7f;
    First->Rings = 12;
    Inputs->DPadState = EKVRInputDir::KVRID_Right;
    First->MovementComponent->bIsFacingRight = false;
    First->RefreshFacing();
    // Ready + 1 differs from the threshold, so the twin's meter below can only match if the amount
    // itself was carried over.
    TransformFirst(Ready + 1);

    EXPECT_EQ(Twin->GetController(), Controller);
    EXPECT_EQ(Twin->GetFighterInputs()->DPadState, EKVRInputDir::KVRID_Right);
    // Placed where the normal form stood (the shorter twin then settles onto the floor).
    EXPECT_EQ(Twin->GetActorLocation().X, Where.X);
    EXPECT_EQ(Twin->GetActorLocation().Y, Where.Y);
    EXPECT_LE(Twin->GetActorLocation().Z, Where.Z);
    EXPECT_EQ(Twin->PawnState, EState::KVRPS_Idle);
    EXPECT_FALSE(Twin->IsHidden());
    EXPECT_TRUE(Twin->IsActorTickEnabled());
    EXPECT_TRUE(Twin->MovementComponent->IsComponentTickEnabled());
    EXPECT_FALSE(Twin->MovementComponent->bIsFacingRight);
    EXPECT_EQ(Twin->Opponent, Second);
    // The opponent, the game mode and the camera each hold their own reference to the fighter, and
    // all of them have to move to the twin. One left behind would still point at the hidden normal
    // form.
    EXPECT_EQ(Second->Opponent, Twin);
    EXPECT_EQ(Mode->GetPlayer(0), Twin);
    EXPECT_EQ(Mode->Camera->Player1, Twin);
    EXPECT_EQ(Twin->Regen, 800000);
    EXPECT_EQ(Twin->SuperPts, 2100000);
    EXPECT_EQ(Twin->Transform, Ready + 1);
    EXPECT_EQ(Twin->HitCount, 3);
    EXPECT_FLOAT_EQ(Twin->ComboDamageScale, 0.7f);
    EXPECT_EQ(Twin->Rings, AKVRPawn::StartingRings) << "each form keeps its own rings";
    // Health regenerates from the first interval on, never above Regen.
    EXPECT_GE(Twin->Health, 600000);
    EXPECT_LE(Twin->Health, 800000);

    EXPECT_TRUE(First->IsHidden());
    EXPECT_FALSE(First->IsActorTickEnabled());
    EXPECT_FALSE(First->MovementComponent->IsComponentTickEnabled());
    EXPECT_EQ(First->GetActorLocation(), TwinParking);
}

TEST_F(FTransformMatchTest, TheTwinRegeneratesUpToRegenAndCanRiseAboveZeroBeforeTheDefeatTest)
{
    TransformFirst();
    // With the timer already at its interval, the next frame performs the exchange, as in
    // FramesPerExchange.
    Twin->TransformDrainTimer = Twin->TransformDrainInterval;
    Twin->Health = -50;
    Twin->Regen = 120;
    Step(1);
    // -50 + 100 = 50: the health is added before defeat is tested, so the twin survives the frame.
    EXPECT_EQ(Twin->Health, 50);
    EXPECT_FALSE(Twin->bDefeated);
    Step(FramesPerExchange(Twin->TransformDrainInterval));
    // 50 + 100 would be 150, but Regen limits it to 120.
    EXPECT_EQ(Twin->Health, 120);
    // The transformed form has no per-airtime limit on air specials.
    Twin->AirSpecials = 2;
    Step(1);
    EXPECT_EQ(Twin->AirSpecials, 0);
}

TEST_F(FTransformMatchTest, AChosenReturnCostsMeterAndStartsTheCooldown)
{
    TransformFirst();
    Twin->Transform = 300000;
    Twin->Health = 700000;
    // One buffered move is added so that the check below can show the return empties the buffer.
    Inputs->MoveBuffer.Add(FKVRInputMove());
    // No frame passes between this reading and the release, so the recorded time can be compared
    // exactly.
    const float Now = static_cast<float>(World->GetTimeSeconds());
    const FVector Where = Twin->GetActorLocation();
    Twin->TransformReleased();

    ASSERT_NE(First->GetController(), nullptr);
    EXPECT_EQ(Twin->GetController(), nullptr);
    // 300,000 - 125,000 leaves 175,000, still above Ready, so the cooldown has to be what prevents
    // an immediate second transformation.
    EXPECT_EQ(First->Transform, 300000 - Ready);
    EXPECT_EQ(First->Health, 700000);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(Twin->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->LastDetransformTime, Now);
    EXPECT_EQ(Inputs->MoveBuffer.Num(), 0);
    EXPECT_EQ(Mode->GetPlayer(0), First);
    EXPECT_EQ(Second->Opponent, First);
    EXPECT_TRUE(Twin->IsHidden());
    // The taller normal form stands with its feet where the twin's were.
    const float Raise =
        First->Capsule->GetScaledCapsuleHalfHeight() - Twin->Capsule->GetScaledCapsuleHalfHeight();
    // An actor's location is the centre of its capsule, so equal foot height means raising the
    // centre by the difference of the half heights.
    EXPECT_EQ(First->GetActorLocation(), Where + FVector(0.f, 0.f, Raise));

    // Five seconds of cooldown, even with a full meter; exactly five is still cooling down.
    First->Transform = Full;
    First->TransformPressed();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    First->LastDetransformTime = static_cast<float>(World->GetTimeSeconds()) - 5.f;
    EXPECT_TRUE(First->IsTransformCoolingDown());
    EXPECT_FALSE(First->IsTransformReady());
    Step(1);
    EXPECT_TRUE(First->IsTransformReady());
    First->TransformReleased();
    EXPECT_EQ(First->CurrentAnimation, First->Transformation) << "the cinematic plays once";
}

TEST_F(FTransformMatchTest, AChosenReturnWithLittleMeterLeavesZero)
{
    TransformFirst();
    // 100,000 - 125,000 would be negative, so the meter stops at 0. The return itself is not
    // refused for lack of meter.
    Twin->Transform = 100000;
    Twin->TransformReleased();
    EXPECT_EQ(First->Transform, 0);
    EXPECT_EQ(Twin->GetController(), nullptr);
}

TEST_F(FTransformMatchTest, AnEmptyMeterHandsTheTwinsLaunchToTheNormalForm)
{
    TransformFirst();
    const float LastReturn = First->LastDetransformTime;
    // The launch gives the twin a state, an animation and a speed that the normal form has to
    // continue in mid-air.
    Twin->Launch(FVector2D(2.f, 6.f), EKVRLaunchType::KVRLT_UpShort);
    ASSERT_EQ(Twin->PawnState, EState::KVRPS_Launch);
    UAnimationAsset* Flying = Twin->CurrentAnimation;
    ASSERT_NE(Flying, nullptr);
    // An empty meter forces the return on the next frame, without a release.
    Twin->Transform = 0;
    Step(1);
    EXPECT_EQ(First->GetController() != nullptr, true);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Launch);
    EXPECT_EQ(First->TransitionSequence, Flying);
    EXPECT_EQ(First->CurrentAnimation, Flying);
    EXPECT_FALSE(First->MovementComponent->bOnGround);
    EXPECT_GT(First->MovementComponent->YSpeed, 0.f);
    EXPECT_EQ(First->LastDetransformTime, LastReturn) << "no cooldown after a forced return";
    EXPECT_FALSE(First->IsTransformReady()) << "only the empty meter blocks the next transformation";
}

TEST_F(FTransformMatchTest, TheLockoutCountsDownToExactlyZero)
{
    // Two frames leave half a step. The third would take the value to minus half a step, so it has
    // to be stopped at zero for the exact comparison below.
    First->TransformLockout = 2.5f * GameTestStep;
    First->Transform = Full;
    EXPECT_TRUE(First->IsTransformLockedOut());
    EXPECT_FALSE(First->IsTransformReady());
    Step(2);
    EXPECT_GT(First->TransformLockout, 0.f);
    Step(1);
    EXPECT_EQ(First->TransformLockout, 0.f);
    EXPECT_TRUE(First->IsTransformReady());
}

TEST_F(FTransformMatchTest, ATransformationThatCannotSwapIsRefusedOrReturnsToIdle)
{
    // Refused up front: no twin, no controller, or nothing to play.
    First->Transform = Full;
    // The twin is kept aside because later parts of this test need the link again.
    TObjectPtr<AKVRPawn> Kept = First->Transformed;
    First->Transformed = nullptr;
    First->TransformReleased();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    First->Transformed = Kept;

    UAnimationAsset* Cinematic = First->Transformation_Cinematic;
    First->Transformation_Cinematic = nullptr;
    First->TransformReleased();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    First->Transformation_Cinematic = Cinematic;

    AController* Controller = First->GetController();
    Controller->UnPossess();
    First->StartTransform();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    Controller->Possess(First);

    // The swap fails at the animation's end: the twin went missing, or a burst hit locked it out.
    First->StartTransform();
    ASSERT_EQ(First->PawnState, EState::KVRPS_Transform);
    // The link is removed after the start was accepted, so the failure has to be noticed when the
    // animation ends. First then returns to Idle and keeps its controller, so the player is not
    // left without a fighter.
    First->Transformed = nullptr;
    Step(40);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->GetController(), Controller);
    First->Transformed = Kept;

    First->StartTransform();
    ASSERT_EQ(First->PawnState, EState::KVRPS_Transform);
    // Set after the start for the same reason. The lockout still has to be running when the
    // animation ends.
    First->TransformLockout = 7.f;
    Step(40);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->GetController(), Controller);
}

TEST_F(FTransformMatchTest, TheTwinNeverChargesAndReturnsWhenItsOwnTransformationEnds)
{
    TransformFirst();
    Twin->TransformPressed();
    EXPECT_EQ(Twin->PawnState, EState::KVRPS_Idle);

    // With nothing playing nothing would end Transform: refused.
    Twin->CurrentAnimation = nullptr;
    Twin->StartTransform();
    EXPECT_EQ(Twin->PawnState, EState::KVRPS_Idle);

    // The twin's Transform state ends with whatever animation is playing, so one is started that
    // does end.
    Twin->PlayAnim(Twin->Charge_Air, false, -1.f, 0.f, 0.f, false, false);
    Twin->Transform = 250000;
    // The flag is set on the waiting normal form to show that the return clears it.
    First->bIsPerformingSuper = true;
    Twin->StartTransform();
    EXPECT_EQ(Twin->PawnState, EState::KVRPS_Transform);
    Twin->TransformReleased();
    EXPECT_EQ(Twin->GetController() != nullptr, true) << "no chosen return while transforming";
    Step(40);
    ASSERT_NE(First->GetController(), nullptr);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    // Unlike a chosen return, this one does not take Ready from the meter.
    EXPECT_EQ(First->Transform, 250000) << "no cost";
    EXPECT_FALSE(First->bIsPerformingSuper);
}

TEST_F(FTransformMatchTest, TrainingRefillLeavesTheCooldownAlone)
{
    // Both times are set to recognisable values: the refill has to clear the lockout but leave the
    // time of the last return as it is.
    First->LastDetransformTime = 3.f;
    First->TransformLockout = 4.f;
    First->Health = 10;
    First->TrainingRefill();
    EXPECT_EQ(First->LastDetransformTime, 3.f);
    EXPECT_EQ(First->TransformLockout, 0.f);
    EXPECT_EQ(First->Transform, Full);
    EXPECT_EQ(First->SuperPts, AKVRPawn::MaxSuperPoints);
    EXPECT_EQ(First->Health, First->MaxHealth);
    EXPECT_EQ(First->Rings, GameInstance->TrainingRingsRegen);
}
