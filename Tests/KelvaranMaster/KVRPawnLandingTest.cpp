// AKVRPawn landing rules: bounces and floor states by launch animation, counters and combo flags, the
// defeated and stunned landings, moves that land, ordinary landings with the Up-held jump, and wake-ups.
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Timer/TimerManager.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <string>

namespace
{
using EState = EKVRPawnState;
} // namespace

// These tests call OnLanded or WakeUp directly on a hand-built state, except for the Up-held jump,
// which needs real ticks. Second matters mainly as the opponent; the landing fighter is First.
class FKVRPawnLandingTest : public FAnimatedFightersTest
{
protected:
    void SetUp() override
    {
        FAnimatedFightersTest::SetUp();
        First->WalkOnly = false;
        // Landing refills AirActions to this number, which is where the expected value of 2 comes
        // from.
        First->MaxAirJumps = 2;
        // The tests hold a direction by writing DPadState on this object.
        Inputs = GiveCPUInputs(*World, *First);
    }

    /** A fighter that has just touched the floor: on the ground, with its air resources spent. */
    void Touchdown(EState State, const char* Animation)
    {
        // Standing comes first, because the rest describes a fighter already on the floor.
        // DPadState is not touched here, so a loop over directions must set it in each pass.
        StandAt(*First, -150.f);
        First->PawnState = State;
        First->CurrentAnimation = Animation ? Slot(*First, Animation) : nullptr;
        // These values differ from those after a refill. AirActions counts down to zero and is
        // refilled, while AirSpecials and AirEXs count uses and go back to zero.
        First->AirActions = 0;
        First->bFlightAvailable = false;
        First->AirSpecials = 3;
        First->AirEXs = 1;
        // A vertical speed of zero matters for back launches, which are left alone while still
        // rising.
        First->MovementComponent->YSpeed = 0.f;
        // The sideways speed is nonzero so that a landing that stops the slide can be told from
        // one that keeps it.
        First->MovementComponent->XSpeed = 2.f;
    }

    UAnimationAsset* Named(const char* Animation) const
    {
        // A null name maps to no asset, just as in Touchdown, so rows without an animation can be
        // compared in the same way.
        return Animation ? Slot(*First, Animation) : nullptr;
    }

    // Set once in SetUp. A direction written to it stays held until the test writes another.
    UKVRFighterInputs* Inputs = nullptr;
};

// One row holds the state before the landing and the state expected after it. The expected
// counters cover three outcomes: raised by a counted bounce, left alone, or back at zero when the
// fighter recovers.
struct FLandingCase
{
    const char* Label;
    EState State;
    const char* Animation;
    uint8 FloorBounces;
    uint8 AirHits;
    // Raises the bounce limits by one: a launch bounces at a FloorBounces of 1 as well, and an air
    // hit at an AirHits of 2.
    bool bComboExtension;
    // The bounce still happens while this is set, but its counter stays where it was.
    bool bResetComboExtensions;
    bool bDefeated;
    EState ExpectedState;
    /** What plays after the landing. */
    const char* ExpectedAnimation;
    uint8 ExpectedFloorBounces;
    uint8 ExpectedAirHits;
};

TEST_F(FKVRPawnLandingTest, LandingsFollowTheBounceRulesByAnimationCountersAndFlags)
{
    constexpr EState Launch = EState::KVRPS_Launch;
    constexpr EState Floored = EState::KVRPS_Floored;
    constexpr EState Idle = EState::KVRPS_Idle;
    // The rows show the limits. LaunchDownFaceDown bounces at a FloorBounces of 0 and raises it to
    // 1; the far bounce that follows goes on to the medium one at 1 without raising it, and at 2
    // the fighter rolls up. Air_Hit bounces at an AirHits of 0 and 1, raising it each time, and
    // rolls at 2.
    const FLandingCase Cases[] = {
        // A face-down launch bounces far, then medium, then the fighter rolls up.
        {"face-down launch, first bounce", Launch, "LaunchDownFaceDown", 0, 0, false, false, false, Launch,
         "FloorBounceDownFar", 1, 0},
        {"face-down launch over the limit", Launch, "LaunchDownFaceDown", 1, 0, false, false, false, Idle,
         "LyingDownRollF", 0, 0},
        {"face-down launch, extended combo", Launch, "LaunchDownFaceDown", 1, 0, true, false, false, Launch,
         "FloorBounceDownFar", 2, 0},
        {"face-down launch, extended combo over the limit", Launch, "LaunchDownFaceDown", 2, 0, true, false,
         false, Idle, "LyingDownRollF", 0, 0},
        {"face-down launch, counters held", Launch, "LaunchDownFaceDown", 0, 0, false, true, false, Launch,
         "FloorBounceDownFar", 0, 0},
        {"far face-down bounce, second bounce", Launch, "FloorBounceDownFar", 1, 0, false, false, false,
         Floored, "FloorBounceDownMedium", 1, 0},
        {"far face-down bounce over the limit", Launch, "FloorBounceDownFar", 2, 0, false, false, false, Idle,
         "LyingDownRollF", 0, 0},
        {"far face-down bounce, extended combo", Launch, "FloorBounceDownFar", 2, 0, true, false, false,
         Floored, "FloorBounceDownMedium", 2, 0},
        {"face-up launch, first bounce", Launch, "LaunchDownFaceUp", 0, 0, false, false, false, Launch,
         "FloorBounceUpFar", 1, 0},
        {"face-up launch over the limit", Launch, "LaunchDownFaceUp", 1, 0, false, false, false, Idle,
         "LyingDownRollF", 0, 0},
        {"back launch, first bounce", Launch, "LaunchBackFar", 0, 0, false, false, false, Launch,
         "FloorBounceUpFar", 1, 0},
        {"up launch, first bounce", Launch, "LaunchUpFar", 0, 0, false, false, false, Floored,
         "FloorBounceUpMedium", 1, 0},
        {"up launch over the limit", Launch, "LaunchUpFar", 1, 0, false, false, false, Idle, "LyingDownRollF",
         0, 0},
        {"far face-up bounce, second bounce", Launch, "FloorBounceUpFar", 1, 0, false, false, false, Floored,
         "FloorBounceUpMedium", 1, 0},
        {"far face-up bounce over the limit", Launch, "FloorBounceUpFar", 2, 0, false, false, false, Idle,
         "LyingDownRollF", 0, 0},
        {"short up launch, air-hit bounce", Launch, "LaunchUpShort", 0, 0, false, false, false, Floored,
         "FloorBounceUpMedium", 0, 1},
        {"air hit, second air-hit bounce", Launch, "Air_Hit", 0, 1, false, false, false, Floored,
         "FloorBounceUpMedium", 0, 2},
        {"air hit over the limit", Launch, "Air_Hit", 0, 2, false, false, false, Idle, "LyingDownRollF", 0,
         0},
        {"air hit, extended combo", Launch, "Air_Hit", 0, 2, true, false, false, Floored,
         "FloorBounceUpMedium", 0, 3},
        {"air hit, counters held", Launch, "Air_Hit", 0, 1, false, true, false, Floored,
         "FloorBounceUpMedium", 0, 1},
        {"crumble", Launch, "Crumble", 3, 3, false, false, false, Floored, "Crumble", 3, 3},
        {"wall hit", Launch, "HitWall", 3, 3, false, false, false, Floored, "FloorBounceDownMedium", 3, 3},
        {"short back launch", Launch, "LaunchBackShort", 1, 1, false, false, false, Idle, "QuickRecoverB", 0,
         0},
        {"spiral, nothing held", Launch, "Spiral", 1, 1, false, false, false, Idle, "QuickRecoverB", 0, 0},
        {"another launch animation", Launch, "Grabbed", 1, 1, false, false, false, Launch, "Grabbed", 1, 1},
        {"no animation", Launch, nullptr, 1, 1, false, false, false, Launch, nullptr, 1, 1},
        // A defeated fighter bounces once, face down or up by how it fell, and nothing counts.
        {"defeated, face-down launch", Launch, "LaunchDownFaceDown", 0, 0, false, false, true, Launch,
         "FloorBounceDownMedium", 0, 0},
        {"defeated, far face-down bounce", Launch, "FloorBounceDownFar", 1, 0, false, false, true, Launch,
         "FloorBounceDownMedium", 1, 0},
        {"defeated, wall hit", Launch, "HitWall", 0, 0, false, false, true, Launch, "FloorBounceDownMedium",
         0, 0},
        {"defeated, up launch", Launch, "LaunchUpFar", 0, 0, false, false, true, Launch,
         "FloorBounceUpMedium", 0, 0},
        {"defeated in a jump", EState::KVRPS_Jump, "SingleJump", 0, 0, false, false, true, EState::KVRPS_Jump,
         "FloorBounceUpMedium", 0, 0},
        {"defeated without animation", Launch, nullptr, 0, 0, false, false, true, Launch, nullptr, 0, 0},
        // Hit-stun in the air ends on the floor, or with a face-up roll once the air hits are used up.
        {"stunned, air-hit bounce", EState::KVRPS_Stun, "Air_Hit", 0, 0, false, false, false, Floored,
         "FloorBounceUpMedium", 0, 1},
        {"stunned over the limit", EState::KVRPS_Stun, "Air_Hit", 0, 2, false, false, false, Idle,
         "LyingUpRollF", 0, 0},
        {"stunned, extended combo", EState::KVRPS_Stun, "Air_Hit", 0, 2, true, false, false, Floored,
         "FloorBounceUpMedium", 0, 3},
        {"charging", EState::KVRPS_ChargeTransform, "Charge_Air", 0, 0, false, false, false,
         EState::KVRPS_ChargeTransform, "Charge_Ground", 0, 0},
        {"jumping", EState::KVRPS_Jump, "Fall", 0, 0, false, false, false, Idle, "Land", 0, 0},
        {"falling", Idle, "FallF", 0, 0, false, false, false, Idle, "Land", 0, 0},
    };
    for (const FLandingCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        // Touchdown runs before the row's own values are set and replaces the state, animation and
        // air resources left by the previous row.
        Touchdown(Case.State, Case.Animation);
        First->FloorBounces = Case.FloorBounces;
        First->AirHits = Case.AirHits;
        First->bComboExtension = Case.bComboExtension;
        First->bResetComboExtensions = Case.bResetComboExtensions;
        First->bDefeated = Case.bDefeated;
        // Set in every row, so the landing has to clear it even where the state and animation stay
        // the same.
        First->bIsPerformingMove = true;
        // An empty node stands in for a queued follow-up; whether the pointer survives is checked
        // at the end of the row.
        First->ChildNode = NewObject<UMNNode_Move>();
        // The direct call skips the fall and the movement tick, so the result depends on the row
        // alone.
        First->OnLanded();
        EXPECT_EQ(First->PawnState, Case.ExpectedState);
        EXPECT_EQ(First->CurrentAnimation, Named(Case.ExpectedAnimation));
        EXPECT_EQ(First->FloorBounces, Case.ExpectedFloorBounces);
        EXPECT_EQ(First->AirHits, Case.ExpectedAirHits);
        EXPECT_FALSE(First->bIsPerformingMove);
        EXPECT_EQ(First->AirActions, 2) << "the air resources come back";
        EXPECT_TRUE(First->bFlightAvailable);
        EXPECT_EQ(First->AirSpecials, 0);
        EXPECT_EQ(First->AirEXs, 0);
        // Every change of state or animation drops the queued follow-ups, except a defeated fighter's bounce
        // and the charge going on.
        const bool bChanges =
            Case.ExpectedState != Case.State || Named(Case.ExpectedAnimation) != Named(Case.Animation);
        // A change of state is enough by itself: the crumble keeps its animation but goes from
        // Launch to Floored and drops the node. The row with another launch animation changes
        // neither, so its node stays.
        const bool bDrops = bChanges && !Case.bDefeated && Case.State != EState::KVRPS_ChargeTransform;
        EXPECT_EQ(First->ChildNode == nullptr, bDrops);
    }
}

TEST_F(FKVRPawnLandingTest, ALandingThatChangesNothingLeavesTheFightersState)
{
    // In these two states the landing must not pass for a recovery: it gives back no air resources
    // and does not end a move.
    for (const EState Untouched : {EState::KVRPS_Floored, EState::KVRPS_Transform})
    {
        SCOPED_TRACE(static_cast<int>(Untouched));
        Touchdown(Untouched, "FloorBounceUpMedium");
        First->bIsPerformingMove = true;
        First->OnLanded();
        EXPECT_EQ(First->PawnState, Untouched);
        EXPECT_EQ(First->CurrentAnimation, First->FloorBounceUpMedium);
        EXPECT_EQ(First->AirActions, 0) << "no air resources";
        // This is the opposite of the table above, where every landing clears the flag.
        EXPECT_TRUE(First->bIsPerformingMove);
        // A floored fighter stops sliding; a transforming one keeps everything.
        EXPECT_EQ(First->MovementComponent->XSpeed, Untouched == EState::KVRPS_Floored ? 0.f : 2.f);
    }
}

TEST_F(FKVRPawnLandingTest, ABackLaunchStillRisingIsLeftForTheNextLanding)
{
    Touchdown(EState::KVRPS_Launch, "LaunchBackFar");
    // A speed of 0.1 still counts as rising and 0.09 no longer does, so the two landings lie on
    // either side of the limit.
    First->MovementComponent->YSpeed = 0.1f;
    First->bIsPerformingMove = true;
    int32 Impacts = 0;
    // The handler stays bound for both landings and writes to a local variable, so that variable
    // has to live as long as landings are triggered.
    First->ThrowCollisionDelegate.AddLambda([&Impacts](bool, FVector) { ++Impacts; });
    First->OnLanded();
    EXPECT_EQ(First->CurrentAnimation, First->LaunchBackFar);
    // The landing that was passed over costs no bounce, which leaves the full count for the one
    // that follows.
    EXPECT_EQ(First->FloorBounces, 0);
    EXPECT_TRUE(First->bIsPerformingMove);
    // The impact is announced even though the landing itself is put off, so the broadcast must not
    // depend on the rising check.
    EXPECT_EQ(Impacts, 1) << "a holding grab still hears of the impact";
    // Touchdown is not repeated: the first landing has left the state and animation fit for a
    // second one.
    First->MovementComponent->YSpeed = 0.09f;
    First->OnLanded();
    EXPECT_EQ(First->CurrentAnimation, First->FloorBounceUpFar);
}

TEST_F(FKVRPawnLandingTest, ALaunchedFightersImpactReachesTheGrabAtItsFeet)
{
    // Zero serves as the mark for no call. It cannot be mistaken for a real impact, because the
    // fighter stands at X -150.
    FVector Impact = FVector::ZeroVector;
    // Starts as true, so the expected false proves that the handler ran and was given that value.
    bool bTech = true;
    First->ThrowCollisionDelegate.AddLambda(
        [&Impact, &bTech](bool bInTech, FVector Location)
        {
            bTech = bInTech;
            Impact = Location;
        });
    Touchdown(EState::KVRPS_Launch, "LaunchDownFaceUp");
    // The feet are worked out before the landing, from the capsule centre less the half height.
    const FVector Feet =
        First->GetActorLocation() - FVector(0.f, 0.f, First->Capsule->GetScaledCapsuleHalfHeight());
    First->OnLanded();
    EXPECT_FALSE(bTech);
    EXPECT_EQ(Impact, Feet);
    // The handler is still bound, so resetting the mark is what makes a second call visible.
    Impact = FVector::ZeroVector;
    Touchdown(EState::KVRPS_Jump, "Fall");
    First->OnLanded();
    EXPECT_EQ(Impact, FVector::ZeroVector) << "only a launch is an impact";
}

// Held is a direction on the screen, left or right. Whether it means forward depends on the side
// the fighter should face.
struct FSpiralCase
{
    EKVRInputDir Held;
    bool bShouldFaceRight;
    bool bForward;
};

TEST_F(FKVRPawnLandingTest, ASpiralRecoversTowardTheOpponentWhenForwardIsHeld)
{
    // Diagonals count by their horizontal part. DownRight is forward for a fighter that should
    // face right and not for one that should face left; Up alone and no direction give the
    // backward recovery.
    const FSpiralCase Cases[] = {
        {EKVRInputDir::KVRID_Right, true, true},     {EKVRInputDir::KVRID_UpRight, true, true},
        {EKVRInputDir::KVRID_DownRight, true, true}, {EKVRInputDir::KVRID_Left, true, false},
        {EKVRInputDir::KVRID_Up, true, false},       {EKVRInputDir::KVRID_None, true, false},
        {EKVRInputDir::KVRID_Left, false, true},     {EKVRInputDir::KVRID_DownRight, false, false},
    };
    for (const FSpiralCase& Case : Cases)
    {
        SCOPED_TRACE("held " + std::to_string(static_cast<int>(Case.Held)) +
                     (Case.bShouldFaceRight ? " facing right" : " facing left"));
        Touchdown(EState::KVRPS_Launch, "Spiral");
        Inputs->DPadState = Case.Held;
        // Forward is judged by the side the fighter should face, not the side it shows.
        First->MovementComponent->bIsFacingRight = true;
        // In the rows with false the two facings disagree. Left held there gives QuickRecoverF
        // although the fighter still shows its right side, which a check of bIsFacingRight would
        // get wrong.
        First->MovementComponent->bShouldFaceRight = Case.bShouldFaceRight;
        First->OnLanded();
        EXPECT_EQ(First->CurrentAnimation, Case.bForward ? First->QuickRecoverF : First->QuickRecoverB);
        EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    }
}

// bFaceDown chooses between the LyingDown and LyingUp animations, and the held direction with
// bForceRoll chooses between standing up and the two rolls.
struct FWakeUpCase
{
    const char* Label;
    bool bFaceDown;
    bool bForceRoll;
    EKVRInputDir Held;
    bool bFacingRight;
    const char* Expected;
};

TEST_F(FKVRPawnLandingTest, WakeUpRollsByTheHeldDirectionOrStandsUpFacingTheOpponent)
{
    // Only the horizontal part of the direction decides: Up stands, UpRight rolls forward. A
    // forced roll replaces standing up with a forward roll, but a held back direction still wins,
    // as UpLeft shows.
    const FWakeUpCase Cases[] = {
        {"face down, nothing held", true, false, EKVRInputDir::KVRID_None, true, "LyingDownStand"},
        {"face down, forward", true, false, EKVRInputDir::KVRID_Right, true, "LyingDownRollF"},
        {"face down, down-forward", true, false, EKVRInputDir::KVRID_DownRight, true, "LyingDownRollF"},
        {"face down, back", true, false, EKVRInputDir::KVRID_Left, true, "LyingDownRollB"},
        {"face down, forward while facing left", true, false, EKVRInputDir::KVRID_Left, false,
         "LyingDownRollF"},
        {"face down, up", true, false, EKVRInputDir::KVRID_Up, true, "LyingDownStand"},
        {"face down, forced, nothing held", true, true, EKVRInputDir::KVRID_None, true, "LyingDownRollF"},
        {"face down, forced, down", true, true, EKVRInputDir::KVRID_Down, true, "LyingDownRollF"},
        {"face down, forced, up-back", true, true, EKVRInputDir::KVRID_UpLeft, true, "LyingDownRollB"},
        {"face up, nothing held", false, false, EKVRInputDir::KVRID_None, true, "LyingUpStand"},
        {"face up, up-forward", false, false, EKVRInputDir::KVRID_UpRight, true, "LyingUpRollF"},
        {"face up, back", false, false, EKVRInputDir::KVRID_Left, true, "LyingUpRollB"},
        {"face up, forced, nothing held", false, true, EKVRInputDir::KVRID_None, true, "LyingUpRollF"},
    };
    for (const FWakeUpCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        Touchdown(EState::KVRPS_Floored, "LyingDown");
        Inputs->DPadState = Case.Held;
        First->MovementComponent->bIsFacingRight = Case.bFacingRight;
        // Both facings agree here, so these rows do not depend on which of them is used to judge
        // forward.
        First->MovementComponent->bShouldFaceRight = Case.bFacingRight;
        // A nonzero count is set so that the reset by the wake-up can be seen.
        First->FloorBounces = 2;
        First->WakeUp(Case.bFaceDown, Case.bForceRoll);
        EXPECT_EQ(First->CurrentAnimation, Slot(*First, Case.Expected));
        EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
        EXPECT_EQ(First->FloorBounces, 0) << "the combo's counters end with the wake-up";
        EXPECT_TRUE(First->IsRecovering());
    }
}

TEST_F(FKVRPawnLandingTest, StandingUpTurnsTowardTheOpponentAndRollingDoesNot)
{
    // One pass stands up and the other rolls, both from the same mismatch between the shown and
    // the wanted side.
    for (const EKVRInputDir Held : {EKVRInputDir::KVRID_None, EKVRInputDir::KVRID_Left})
    {
        Touchdown(EState::KVRPS_Floored, "LyingDown");
        Inputs->DPadState = Held;
        First->MovementComponent->bIsFacingRight = false;
        First->MovementComponent->bShouldFaceRight = true;
        First->WakeUp(true, false);
        const bool bStands = Held == EKVRInputDir::KVRID_None;
        // Left gives the forward roll because the fighter shows its left side, although it should
        // face right. A wake-up thus judges forward by the shown side, unlike the recovery from a
        // spiral.
        EXPECT_EQ(First->CurrentAnimation, bStands ? First->LyingDownStand : First->LyingDownRollF);
        // Standing up takes over the wanted side; the roll leaves the old one in place.
        EXPECT_EQ(First->MovementComponent->bIsFacingRight, bStands);
    }
}

TEST_F(FKVRPawnLandingTest, AWakeUpInTheAirDoesNothing)
{
    Touchdown(EState::KVRPS_Floored, "LyingDown");
    // Cleared after Touchdown, which puts the fighter on the floor. The forced roll asked for next
    // must not get past this check either.
    First->MovementComponent->bOnGround = false;
    First->WakeUp(true, true);
    EXPECT_EQ(First->CurrentAnimation, First->LyingDown);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Floored);
}

TEST_F(FKVRPawnLandingTest, AMoveThatLandsGoesOnWithItsLandingAnimationOrUntouched)
{
    UMNNode_Move* Move = NewObject<UMNNode_Move>();
    // The landing reads its rules from the current node, so the three cases below change the
    // fields of this one node between landings.
    First->CurrentNode = Move;

    // With this flag the landing leaves the animation, the state and the readied input as they
    // are, but still refills the air resources.
    Move->Move.bDontBreakOnLanding = true;
    Touchdown(EState::KVRPS_Jump, "DoubleJumpF");
    First->bIsPerformingMove = true;
    First->ReadiedInputNode = Move;
    First->OnLanded();
    EXPECT_EQ(First->CurrentAnimation, First->DoubleJumpF);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Jump);
    EXPECT_TRUE(First->bIsPerformingMove);
    EXPECT_EQ(First->ReadiedInputNode, Move);
    EXPECT_EQ(First->AirActions, 2) << "the air resources come back all the same";

    // The flag is cleared before LandingAnim is tried. The fighter is not set up again, so the
    // move is still being performed when the second landing comes.
    Move->Move.bDontBreakOnLanding = false;
    Move->Move.LandingAnim = MakeTestSequence("DiveLanding", 0.3f);
    First->OnLanded();
    EXPECT_EQ(First->CurrentAnimation, Move->Move.LandingAnim);
    EXPECT_TRUE(First->bIsPerformingMove) << "the landing animation ends as a move";
    EXPECT_TRUE(First->IsLanding());
    // The landing animation drops the readied input, which the untouched landing had kept.
    EXPECT_EQ(First->ReadiedInputNode, nullptr);

    // A move with neither lands as any fighter does.
    Move->Move.LandingAnim = nullptr;
    // The state is set back to Jump so that the third landing starts as an ordinary one in the
    // air.
    First->PawnState = EState::KVRPS_Jump;
    First->OnLanded();
    EXPECT_EQ(First->CurrentAnimation, First->Land);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_FALSE(First->bIsPerformingMove);
}

TEST_F(FKVRPawnLandingTest, LandingFacingTheWrongWayTurnsWithLandTurn)
{
    Touchdown(EState::KVRPS_Jump, "Fall");
    // The fighter shows its left side but should face right, the mismatch that selects LandTurn
    // over Land.
    First->MovementComponent->bIsFacingRight = false;
    First->MovementComponent->bShouldFaceRight = true;
    First->OnLanded();
    EXPECT_EQ(First->CurrentAnimation, First->LandTurn);
    EXPECT_TRUE(First->MovementComponent->bIsFacingRight);
    EXPECT_EQ(First->SkeletalMesh->GetRelativeScale3D(), FVector(1.f, 1.f, 1.f)) << "the mesh shows the turn";
    // The slide of 2 set by Touchdown is stopped by the landing.
    EXPECT_EQ(First->MovementComponent->XSpeed, 0.f);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
}

TEST_F(FKVRPawnLandingTest, LandingWithUpHeldJumpsAgainAFewFramesLater)
{
    for (const bool bUpHeld : {true, false})
    {
        SCOPED_TRACE(bUpHeld ? "Up held" : "nothing held");
        StandAt(*First, -150.f);
        // Three units up is less than one tick of falling: a speed of about -5.33 after gravity
        // covers some 8.9 units, so the landing comes in the first step.
        First->SetActorLocation(First->GetActorLocation() + FVector(0.f, 0.f, 3.f));
        First->MovementComponent->bOnGround = false;
        First->MovementComponent->YSpeed = -5.f;
        First->PawnState = EState::KVRPS_Jump;
        First->CurrentAnimation = First->Fall;
        // The direction is held before the landing and stays held through the wait.
        Inputs->DPadState = bUpHeld ? EKVRInputDir::KVRID_Up : EKVRInputDir::KVRID_None;
        // The count would otherwise carry over from the first pass and hide a missing landing in
        // the second.
        First->LandedCount = 0;
        Step(1);
        // An assertion, because the frames counted below start from the landing and mean nothing
        // if it came at another time.
        ASSERT_EQ(First->LandedCount, 1);
        EXPECT_EQ(First->CurrentAnimation, First->Land);
        EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
        // The one-shot is due once more than 0.05 s of world time has passed: in the second frame after the
        // landing's (3 x 0.016666668 > 0.05).
        Step(1);
        EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
        Step(1);
        EXPECT_EQ(First->PawnState, bUpHeld ? EState::KVRPS_Jump : EState::KVRPS_Idle);
        EXPECT_EQ(First->MovementComponent->bOnGround, !bUpHeld);
        // Lets the first pass run on for about two thirds of a second before the second one sets
        // the fighter up again.
        Step(40);
    }
}

TEST_F(FKVRPawnLandingTest, TheJumpAfterLandingIsNotCalledOnAFighterDestroyedBeforeIt)
{
    Touchdown(EState::KVRPS_Jump, "Fall");
    Inputs->DPadState = EKVRInputDir::KVRID_Up;
    FTimerManager& Timers = World->GetTimerManager();
    // The count is taken before the landing, so timers that already exist do not disturb the
    // comparison.
    const int32 TimersBefore = Timers.NumTimers();
    First->OnLanded();
    // Asserted, because without a waiting jump the rest of the test would pass without testing
    // anything.
    ASSERT_EQ(Timers.NumTimers(), TimersBefore + 1) << "the jump waits on a timer";
    // Second goes on ticking after the destruction, so its pointer to First is cleared beforehand.
    Second->Opponent = nullptr;
    First->Destroy();
    // Five ticks are about 0.083 s, more than the 0.05 s delay, so the jump would have come due
    // within them.
    Step(5);
    // The count is back at its start, so the waiting jump is gone along with its fighter.
    EXPECT_EQ(Timers.NumTimers(), TimersBefore);
}
