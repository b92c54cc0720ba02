// AKVRPawn::Tick: where the tick stops for missing links, the move buffer on the platform clock, and the
// steps that follow it (buffered actions, flight limit, freeze twitch, charge, lockout, defeat, air-combo
// breaks, flight blend, mesh orientation).
#include "Animation/AnimSingleNodeInstance.h"
#include "Animation/BlendSpace.h"
#include "Core/HAL/PlatformTime.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMoveBuffer.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <string>
#include <vector>

namespace
{
using EState = EKVRPawnState;

// Only the attack and the time are filled in; the other fields keep their defaults, since these
// tests tell entries apart by attack and age alone.
FKVRInputMove Entry(EKVRInputAttack Attack, double Time)
{
    FKVRInputMove Input;
    Input.Attack = Attack;
    Input.Time = Time;
    return Input;
}
} // namespace

// The fixture gives First everything a full tick needs, so a test that wants the tick to stop
// early has to take something away.
class FKVRPawnTickTest : public FAnimatedFightersTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use First and World.
        FAnimatedFightersTest::SetUp();
        First->MoveNetwork = NewObject<UMoveNetwork>();
        // WalkOnly is true by default and would empty the buffer and end the tick before the later
        // steps.
        First->WalkOnly = false;
        Inputs = GiveCPUInputs(*World, *First);
    }

    /** The platform time the next step's fighter tick sees. */
    static double NextTickTime() { return FPlatformTime::Seconds() + GameTestStep; }

    /** Fills the move buffer, newest first, with entries of these ages at the next tick. */
    void BufferEntries(std::initializer_list<std::pair<EKVRInputAttack, double>> AttacksAndAges)
    {
        // The order matters: the tick reads from the newest entry on and cuts the list at the
        // first stale one, so callers must list the ages in rising order.
        Inputs->MoveBuffer.Reset();
        for (const auto& [Attack, Age] : AttacksAndAges)
        {
            // The time is set back from the coming tick, not from now. An age of 0.19 is therefore
            // 0.19 at the moment the tick compares it, without an extra step on top.
            Inputs->MoveBuffer.Add(Entry(Attack, NextTickTime() - Age));
        }
    }

    // Reduces the buffer to its attacks in their stored order, so one comparison covers which
    // entries are left, how many and in what order.
    std::vector<EKVRInputAttack> BufferedAttacks() const
    {
        std::vector<EKVRInputAttack> Attacks;
        for (const FKVRInputMove& Input : Inputs->MoveBuffer)
        {
            Attacks.push_back(Input.Attack);
        }
        return Attacks;
    }

    // The height is added to the present location, so repeated calls add up unless the fighter is
    // put back on the ground in between. Clearing bOnGround makes the next tick treat it as
    // airborne at once.
    void LiftIntoTheAir(AKVRPawn& Fighter, float Height)
    {
        Fighter.SetActorLocation(Fighter.GetActorLocation() + FVector(0.f, 0.f, Height));
        Fighter.MovementComponent->bOnGround = false;
    }

    // Belongs to First's controller, not to the test. It has to be fetched again whenever new
    // fighters are spawned.
    UKVRFighterInputs* Inputs = nullptr;
};

// The four flags follow the order of the steps in the tick: hit-lag, mesh orientation, buffer, the
// rest. In each row the true values come first and the false ones after them, so the row shows how
// far the tick got.
struct FTickExitCase
{
    const char* Label;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*Arrange)(AKVRTestFighter& Fighter);
    bool bCountsHitLag;
    bool bOrientsTheMesh;
    bool bReadsTheBuffer;
    bool bRunsTheRest;
};

TEST_F(FKVRPawnTickTest, TheTickStopsAtEachMissingLinkAndRunsEverythingBeforeIt)
{
    const FTickExitCase Cases[] = {
        {"no opponent", [](AKVRTestFighter& Fighter) { Fighter.Opponent = nullptr; }, false, false, false,
         false},
        {"no move network", [](AKVRTestFighter& Fighter) { Fighter.MoveNetwork = nullptr; }, true, false,
         false, false},
        {"no movement component", [](AKVRTestFighter& Fighter) { Fighter.MovementComponent = nullptr; }, true,
         false, false, false},
        {"no controller", [](AKVRTestFighter& Fighter) { Fighter.GetController()->UnPossess(); }, true, true,
         false, false},
        {"defeated", [](AKVRTestFighter& Fighter) { Fighter.bDefeated = true; }, true, true, false, false},
        {"walk-only", [](AKVRTestFighter& Fighter) { Fighter.WalkOnly = true; }, true, true, true, false},
        {"everything there", [](AKVRTestFighter&) {}, true, true, true, true},
    };
    for (const FTickExitCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        // Each case gets new fighters, since the arrangements break links, such as the opponent or
        // the controller, that a later case needs.
        SpawnFighters();
        FillSlots(*First);
        First->MoveNetwork = NewObject<UMoveNetwork>();
        First->WalkOnly = false;
        Inputs = GiveCPUInputs(*World, *First);
        // From here on, each step of the tick gets a value it would visibly change. A value that
        // is still the same after the step shows that the tick did not get that far.
        First->bRefreshPose = true;
        First->HitLagTimeLeft = 1.f;
        First->bNotifyInvincible = true;
        First->bInvincibilityEnding = true;
        First->GrabRot = FRotator(1.f, 2.f, 3.f);
        First->TransformLockout = 1.f;
        // With no health left, a tick that runs to its end also defeats the fighter, so bDefeated
        // serves as the mark of the last steps.
        First->Health = 0;
        // A fresh entry is kept by a refusing move search and emptied by walk-only; the stale one is dropped.
        BufferEntries({{EKVRInputAttack::KVRIA_Light, 0.05}, {EKVRInputAttack::KVRIA_Heavy, 0.5}});
        const bool bWasDefeated = First->bDefeated;
        Case.Arrange(*First);
        Step(1);

        EXPECT_FALSE(First->bRefreshPose) << "the forced pose always comes first";
        // The countdown is compared exactly: one step is taken off if the tick passed the opponent
        // check, and nothing otherwise.
        EXPECT_EQ(First->HitLagTimeLeft, Case.bCountsHitLag ? 1.f - GameTestStep : 1.f);
        EXPECT_EQ(First->bNotifyInvincible, !Case.bCountsHitLag);
        if (!Case.bRunsTheRest)
        {
            // (A defeat plays its crumble, whose start sets the flag again.)
            EXPECT_EQ(First->bInvincibilityEnding, !Case.bCountsHitLag);
        }
        // Orienting the mesh also resets the grab rotation of a fighter that is not in a rotating
        // grab to a yaw of 90. The odd 1, 2, 3 remains only if that step was not reached.
        EXPECT_EQ(First->GrabRot, Case.bOrientsTheMesh ? FRotator(0.f, 90.f, 0.f) : FRotator(1.f, 2.f, 3.f));
        // A buffer that was not read keeps both entries, even the one that is half a second old.
        std::vector<EKVRInputAttack> Expected = {EKVRInputAttack::KVRIA_Light, EKVRInputAttack::KVRIA_Heavy};
        if (Case.bReadsTheBuffer)
        {
            Expected = First->WalkOnly ? std::vector<EKVRInputAttack>{}
                                       : std::vector<EKVRInputAttack>{EKVRInputAttack::KVRIA_Light};
        }
        EXPECT_EQ(BufferedAttacks(), Expected);
        EXPECT_EQ(First->TransformLockout, Case.bRunsTheRest ? 1.f - GameTestStep : 1.f);
        // bDefeated may be true for three reasons: the tick ran to the end with no health, the
        // flag was already set, or the case itself set it. The label is compared as a std::string
        // so that the text counts and not the pointer.
        EXPECT_EQ(First->bDefeated,
                  Case.bRunsTheRest || bWasDefeated || Case.Label == std::string("defeated"));
    }
}

struct FBufferAgeCase
{
    double Age;
    bool bKept;
};

TEST_F(FKVRPawnTickTest, BufferedInputsAgeOnThePlatformClockUpToTheSinglePrecisionFifthOfASecond)
{
    const FBufferAgeCase Cases[] = {
        {0.19, true},
        // The limit is the single-precision 0.2, a hair above the double 0.2.
        {0.2, true},
        {0.2000001, false},
        {0.21, false},
    };
    for (const FBufferAgeCase& Case : Cases)
    {
        SCOPED_TRACE("age " + std::to_string(Case.Age));
        // The single-precision 0.2 is about 0.200000003. An age of 0.2 lies just below it and is
        // kept, while 0.2000001 lies above it and is dropped. A limit in double precision would
        // leave the first of these to rounding.
        BufferEntries({{EKVRInputAttack::KVRIA_Light, Case.Age}});
        Step(1);
        EXPECT_EQ(Inputs->MoveBuffer.Num(), Case.bKept ? 1 : 0);
    }
    // A stale entry takes every older one with it, whatever they are.
    BufferEntries({{EKVRInputAttack::KVRIA_Light, 0.0},
                   {EKVRInputAttack::KVRIA_Medium, 0.19},
                   {EKVRInputAttack::KVRIA_Heavy, 0.21},
                   {EKVRInputAttack::KVRIA_Special, 0.5}});
    // Light and Medium are within the limit. Heavy at 0.21 is the first stale entry, and the list
    // is cut there, which takes Special with it.
    Step(1);
    EXPECT_EQ(BufferedAttacks(),
              (std::vector<EKVRInputAttack>{EKVRInputAttack::KVRIA_Light, EKVRInputAttack::KVRIA_Medium}));
}

TEST_F(FKVRPawnTickTest, AFrozenFightersInputsStillAgeByThePlatformClock)
{
    // Its ticks barely count, but the platform clock runs on: 0.19 s plus two frames is past the limit.
    First->CustomTimeDilation = 0.001f;
    BufferEntries({{EKVRInputAttack::KVRIA_Light, 0.19}});
    Step(1);
    EXPECT_EQ(Inputs->MoveBuffer.Num(), 1);
    // The entry was 0.19 old at the first tick, and a further full step carries it over the limit.
    // Counting the fighter's slowed delta instead would add a thousandth of that step and keep the
    // entry.
    Step(1);
    EXPECT_EQ(Inputs->MoveBuffer.Num(), 0);
}

TEST_F(FKVRPawnTickTest, WhileBlockingOnlyAPushBlockPressIsTakenFromTheBuffer)
{
    for (const EState Blocking : {EState::KVRPS_Block, EState::KVRPS_CrouchBlock})
    {
        SCOPED_TRACE(static_cast<int>(Blocking));
        First->PawnState = Blocking;
        BufferEntries({{EKVRInputAttack::KVRIA_Heavy, 0.0},
                       {EKVRInputAttack::KVRIA_LightMedium, 0.1},
                       {EKVRInputAttack::KVRIA_MediumHeavy, 0.15},
                       {EKVRInputAttack::KVRIA_Light, 0.3}});
        // While blocking, the stale Light at 0.3 stays, so this path takes out a single entry and
        // does not cut the list. Of the two presses that count, LightMedium goes because it is the
        // newer one; MediumHeavy is left for a later tick.
        Step(1);
        EXPECT_EQ(BufferedAttacks(), (std::vector<EKVRInputAttack>{EKVRInputAttack::KVRIA_Heavy,
                                                                   EKVRInputAttack::KVRIA_MediumHeavy,
                                                                   EKVRInputAttack::KVRIA_Light}))
            << "the first push-block press goes; nothing else, stale or not";
        // A press older than the limit does not count.
        BufferEntries({{EKVRInputAttack::KVRIA_Heavy, 0.0}, {EKVRInputAttack::KVRIA_LightMediumHeavy, 0.25}});
        // LightMediumHeavy would be a push-block press, but at 0.25 it is too old, and Heavy is
        // none at all. Both entries remain.
        Step(1);
        EXPECT_EQ(Inputs->MoveBuffer.Num(), 2);
    }
}

// A fighter can be busy through its state or through the animation it plays. Animation names a
// slot, and null means that no animation is current.
struct FBusyCase
{
    const char* Label;
    EState State;
    const char* Animation;
    bool bBusy;
};

TEST_F(FKVRPawnTickTest, ABusyFighterLeavesItsBufferAndBufferedActionsAlone)
{
    const FBusyCase Cases[] = {
        {"stunned", EState::KVRPS_Stun, nullptr, true},
        {"launched", EState::KVRPS_Launch, nullptr, true},
        {"floored", EState::KVRPS_Floored, nullptr, true},
        {"charging", EState::KVRPS_ChargeTransform, nullptr, true},
        {"transforming", EState::KVRPS_Transform, nullptr, true},
        {"turning", EState::KVRPS_Idle, "StandTurn", true},
        {"turning crouched", EState::KVRPS_Crouch, "CrouchTurn", true},
        {"getting up", EState::KVRPS_Idle, "LyingUpRollB", true},
        {"breaking an air combo", EState::KVRPS_Idle, "AirComboBreak", true},
        {"idle", EState::KVRPS_Idle, "Idle", false},
        {"crouching", EState::KVRPS_Crouch, "CrouchLoop", false},
        {"dashing", EState::KVRPS_Dash, "DashFW", false},
    };
    for (const FBusyCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        First->PawnState = Case.State;
        First->CurrentAnimation = Case.Animation ? Slot(*First, Case.Animation) : nullptr;
        // The buffered dash is a second probe: a tick that handles buffered actions uses it up and
        // sets it to none.
        First->BufferedDashDir = EKVRInputDir::KVRID_Right;
        // The entry is stale on purpose. Any reading of the buffer drops it, so one remaining
        // entry proves that the tick left the buffer alone.
        BufferEntries({{EKVRInputAttack::KVRIA_Light, 0.5}});
        Step(1);
        EXPECT_EQ(Inputs->MoveBuffer.Num(), Case.bBusy ? 1 : 0);
        EXPECT_EQ(First->BufferedDashDir, Case.bBusy ? EKVRInputDir::KVRID_Right : EKVRInputDir::KVRID_None);
    }
}

TEST_F(FKVRPawnTickTest, ABufferedJumpWaitsForTheEndOfHitLag)
{
    // The lag is much longer than one step, so it cannot run out within the first tick.
    First->HitLagTimeLeft = 0.5f;
    First->BufferedJumpDir = EKVRInputDir::KVRID_Up;
    BufferEntries({{EKVRInputAttack::KVRIA_Light, 0.5}});
    Step(1);
    EXPECT_EQ(First->BufferedJumpDir, EKVRInputDir::KVRID_Up);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(Inputs->MoveBuffer.Num(), 0) << "the buffer is still read during hit-lag";
    First->HitLagTimeLeft = 0.f;
    // The jump was kept, not lost: the first tick without hit-lag performs it and clears the
    // direction, so it cannot fire twice.
    Step(1);
    EXPECT_EQ(First->BufferedJumpDir, EKVRInputDir::KVRID_None);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Jump);
    EXPECT_EQ(First->CurrentAnimation, First->SingleJump);
}

TEST_F(FKVRPawnTickTest, FlightEndsWithItsTimerExceptForAFlyingCharacter)
{
    for (const bool bFlyingCharacter : {false, true})
    {
        SCOPED_TRACE(bFlyingCharacter ? "a flying character" : "a non-flying character");
        First->FlyingCharacter = bFlyingCharacter;
        First->MovementComponent->bFlightMode = true;
        // An invalid timer stands for flight time that has run out, which spares the test the
        // wait.
        First->FlightTimer.Invalidate();
        // High above the ground, a landing cannot be what ends the flight, so only the timer and
        // FlyingCharacter decide.
        LiftIntoTheAir(*First, 300.f);
        Step(1);
        EXPECT_EQ(First->MovementComponent->bFlightMode, bFlyingCharacter);
    }
}

TEST_F(FKVRPawnTickTest, AFrozenFighterJittersAlongItsFacingAxisAroundWhereItFroze)
{
    First->bFrozen = true;
    First->bFreezeTwitch = true;
    // The jitter is measured from this stored point, so it has to be set along with the two flags.
    First->FrozenLocation = First->GetActorLocation();
    const FVector Frozen = First->FrozenLocation;
    const FVector Forward = First->GetRootComponent()->GetForwardVector();
    ASSERT_TRUE(Forward.Equals(FVector(1.f, 0.f, 0.f)));
    for (const float Draw : {0.f, 1.f, 0.8f})
    {
        // The random draw is replaced for the length of this scope, which makes the offset
        // predictable.
        FScopedScriptedFRand Random({Draw});
        Step(1);
        // A draw from 0 to 1 becomes an offset from -2.5 to 2.5 units: 0 gives -2.5, 1 gives 2.5
        // and 0.8 gives 1.5.
        const float Offset = Draw * 5.f - 2.5f;
        // The location is the frozen point plus the offset, not the last location plus the offset.
        // Otherwise the twitches would add up and the fighter would drift away.
        EXPECT_EQ(First->GetActorLocation(), Frozen + Forward * Offset) << "draw " << Draw;
    }
}

TEST_F(FKVRPawnTickTest, TheChargeTimerAndTheTransformLockoutRunOnTheTicksDelta)
{
    First->PawnState = EState::KVRPS_ChargeTransform;
    First->ChargeDrainTimer = 0.f;
    // The lockout is shorter than one step, so plain subtraction would leave it negative.
    First->TransformLockout = 0.01f;
    Step(1);
    EXPECT_EQ(First->ChargeDrainTimer, GameTestStep);
    EXPECT_EQ(First->TransformLockout, 0.f) << "a lockout that runs out ends at exactly 0";
    // A due timer runs the exchange instead of counting on, and starts again from 0.
    First->ChargeDrainTimer = First->ChargeDrainInterval;
    First->TransformLockout = 2.f;
    // The meter is noted before the step, because the exchange adds ChargeDrainAmount to it within
    // that one tick.
    const int32 Meter = First->Transform;
    Step(1);
    EXPECT_EQ(First->ChargeDrainTimer, 0.f);
    EXPECT_EQ(First->Transform, Meter + First->ChargeDrainAmount);
    EXPECT_EQ(First->TransformLockout, 2.f - GameTestStep);
}

struct FDefeatCase
{
    int32 Health;
    bool bTrainingMode;
    bool bAutoRefill;
    bool bDefeated;
};

// The limit is below 1, so a fighter with exactly 1 health fights on and negative health counts
// like 0. The exception needs both settings: training mode without refill, or refill outside
// training, still ends in defeat.
TEST_F(FKVRPawnTickTest, HealthBelowOneDefeatsExceptInTrainingWithAutoRefill)
{
    const FDefeatCase Cases[] = {
        {0, false, false, true}, {0, false, true, true},   {0, true, false, true},
        {0, true, true, false},  {-5, false, false, true}, {1, false, false, false},
    };
    for (const FDefeatCase& Case : Cases)
    {
        SCOPED_TRACE("health " + std::to_string(Case.Health) + (Case.bTrainingMode ? ", training" : "") +
                     (Case.bAutoRefill ? ", auto-refill" : ""));
        // A defeat stays set and lets go of the controller, so each case starts with new fighters
        // and links them up again.
        SpawnFighters();
        First->MoveNetwork = NewObject<UMoveNetwork>();
        First->WalkOnly = false;
        GiveCPUInputs(*World, *First);
        // Both settings are written for each case, so none depends on what the case before it left
        // behind.
        GameInstance->bTrainingMode = Case.bTrainingMode;
        GameInstance->bTrainingAutoRefill = Case.bAutoRefill;
        First->Health = Case.Health;
        Step(1);
        EXPECT_EQ(First->bDefeated, Case.bDefeated);
        EXPECT_EQ(First->GetController() == nullptr, Case.bDefeated) << "a defeat lets go of the controller";
    }
}

// The first columns describe the fighter before the tick; bBreaks and SpiralsAfter say what the
// tick must make of it.
struct FAirBreakCase
{
    const char* Label;
    const char* Animation;
    float YSpeed;
    float Height;
    uint8 Spirals;
    bool bSpiralCounted;
    bool bComboExtension;
    bool bResetComboExtensions;
    bool bBreaks;
    uint8 SpiralsAfter;
};

// A break needs a fall faster than 4, so -5 qualifies and -3 does not. A far launch then breaks if
// the fighter is high enough: 300 is, 30 is not. A spiral is counted first: the first one goes
// from 0 to 1 and continues, the second one breaks and sets the count back to 0, unless a combo
// extension lets it go on to 2.
TEST_F(FKVRPawnTickTest, AFallingLaunchBreaksTheAirComboByItsAnimationAndSpiralCount)
{
    const FAirBreakCase Cases[] = {
        {"falling out of a far launch", "LaunchUpFar", -5.f, 300.f, 0, false, false, false, true, 0},
        {"still rising from a far launch", "LaunchUpFar", -3.f, 300.f, 0, false, false, false, false, 0},
        {"too low after a far launch", "LaunchUpFar", -5.f, 30.f, 0, false, false, false, false, 0},
        {"a first spiral", "Spiral", -5.f, 300.f, 0, false, false, false, false, 1},
        {"a first spiral, counters held", "Spiral", -5.f, 300.f, 0, false, false, true, false, 0},
        {"a second spiral", "Spiral", -5.f, 300.f, 1, false, false, false, true, 0},
        {"a second spiral, combo extended", "Spiral", -5.f, 300.f, 1, false, true, false, false, 2},
        {"a spiral counted already", "Spiral", -5.f, 300.f, 1, true, false, false, false, 1},
        {"a spiral still rising", "Spiral", -3.f, 300.f, 0, false, false, false, false, 0},
        {"another launch", "LaunchDownFaceUp", -5.f, 300.f, 1, false, false, false, false, 1},
    };
    for (const FAirBreakCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        // Puts the fighter back on the ground, since the lift below is relative and the heights of
        // earlier cases would otherwise add up.
        StandAt(*First, -150.f);
        LiftIntoTheAir(*First, Case.Height);
        First->PawnState = EState::KVRPS_Launch;
        First->CurrentAnimation = Slot(*First, Case.Animation);
        First->MovementComponent->YSpeed = Case.YSpeed;
        First->Spirals = Case.Spirals;
        // This flag makes one spiral count once, however many ticks it lasts. When it is already
        // set, the count stays at 1 and nothing breaks.
        First->bSpiralCounted = Case.bSpiralCounted;
        First->bComboExtension = Case.bComboExtension;
        First->bResetComboExtensions = Case.bResetComboExtensions;
        Step(1);
        EXPECT_EQ(First->PawnState, Case.bBreaks ? EState::KVRPS_Idle : EState::KVRPS_Launch);
        EXPECT_EQ(First->CurrentAnimation == First->AirComboBreak, Case.bBreaks);
        EXPECT_EQ(First->Spirals, Case.SpiralsAfter);
        // A falling spiral that does not break is marked as counted, even in the row where the
        // counters are held and Spirals stays 0. A break clears the mark, so the next spiral can
        // count again.
        const bool bCounts = !Case.bBreaks && Case.Animation == std::string("Spiral") && Case.YSpeed < -4.f;
        EXPECT_EQ(First->bSpiralCounted, bCounts || (Case.bSpiralCounted && !Case.bBreaks));
    }
}

TEST_F(FKVRPawnTickTest, TheFlightBlendInputEasesTowardItsTargetAndReachesTheBlendSpace)
{
    UBlendSpace* Flight = NewObject<UBlendSpace>();
    // The target of 3 and -2 lies within both axes, so their limits cannot change the input that
    // is compared below.
    Flight->BlendParameters = {FBlendParameter{"Horizontal", -5.f, 5.f, 2},
                               FBlendParameter{"Vertical", -5.f, 5.f, 2}};
    FBlendSample Sample;
    Sample.Animation = MakeTestSequence("Hover", 0.5f);
    Flight->SampleData.Add(Sample);
    // The samples were filled in by hand, so the grid must be marked as out of date before the
    // asset is played.
    Flight->InvalidateGrid();
    ASSERT_TRUE(First->PlayAnim(Flight, true, -1.f, 0.f, 0.f, false, false));
    First->FlightBlendTarget = FVector(3.f, -2.f, 0.f);
    FVector Expected = FVector::ZeroVector;
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        Step(1);
        // The expected value is eased in parallel with the tick. Each frame covers GameTestStep *
        // 20 of the distance that is left, so the steps get smaller toward the target.
        Expected = FMath::VInterpTo(Expected, First->FlightBlendTarget, GameTestStep, 20.f);
        EXPECT_EQ(First->FlightBlendInput, Expected);
        // The mesh's node gets the new value in the same tick, not one frame later.
        EXPECT_EQ(First->SkeletalMesh->GetSingleNodeInstance()->GetBlendSpaceInput(), Expected);
    }
}

TEST_F(FKVRPawnTickTest, AFighterHeldByARotatingGrabTakesTheGrabsRotation)
{
    // Both fighters have a rotating grab, with different rotations, so the result shows whose is
    // used: the mesh takes the opponent's 10 and 45, not First's own 1, 2, 3.
    Second->bGrabRotate = true;
    Second->GrabRot = FRotator(10.f, 45.f, 0.f);
    First->bGrabRotate = true;
    First->GrabRot = FRotator(1.f, 2.f, 3.f);
    First->InterpSpd = 7.f;
    Step(1);
    EXPECT_TRUE(First->SkeletalMesh->GetRelativeRotation().Equals(FRotator(10.f, 45.f, 0.f), 1e-3f));
    // First's own bGrabRotate protects this value; without it the orientation step would reset it
    // to a yaw of 90.
    EXPECT_EQ(First->GrabRot, FRotator(1.f, 2.f, 3.f)) << "a grabbing fighter keeps its grab rotation";
    EXPECT_EQ(First->InterpSpd, 7.f);
    Second->bGrabRotate = false;
    First->bGrabRotate = false;
    Step(1);
    EXPECT_TRUE(First->SkeletalMesh->GetRelativeRotation().Equals(FRotator(0.f, -90.f, 0.f), 1e-3f))
        << "back to the facing";
    // InterpSpd survives while the grab rotates the fighter and is cleared once the mesh goes back
    // to its normal facing.
    EXPECT_EQ(First->InterpSpd, 0.f);
}
