// AKVRPawn movement actions: which states and situations refuse each action (a refusal changes nothing), and
// the speeds, animations and states of walking, flight steering, crouching, jumps, dashes and push-blocks.
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
using EState = EKVRPawnState;
using EDir = EKVRInputDir;

// The refusal test tries each action in each state listed here. A state left out is simply not
// tested, and one that is listed but absent from a row of the refusal table is expected to accept
// the action.
constexpr EState AllStoredStates[] = {EState::KVRPS_Idle,      EState::KVRPS_Jump,
                                      EState::KVRPS_SuperJump, EState::KVRPS_Stun,
                                      EState::KVRPS_Block,     EState::KVRPS_CrouchBlock,
                                      EState::KVRPS_Launch,    EState::KVRPS_Crouch,
                                      EState::KVRPS_Dash,      EState::KVRPS_Move,
                                      EState::KVRPS_Floored,   EState::KVRPS_SpecialMove,
                                      EState::KVRPS_HyperMove, EState::KVRPS_ChargeTransform,
                                      EState::KVRPS_Transform};

/** Everything an action may change; a refused action leaves all of it as it was. */
struct FActionSnapshot
{
    EState State;
    // Compared as a pointer, so a change of animation shows up, but starting the same animation
    // again does not.
    UAnimationAsset* Animation;
    float XSpeed, YSpeed, XAccel, YAccel;
    bool bOnGround, bUseXDecel, bFlightMode, bIsPerformingMove;
    uint8 AirActions;
    FVector FlightBlendTarget;

    // The values fill the struct by position, so they must keep the order of the fields above. A
    // field added at the end of the struct without a value here would be zero in both snapshots
    // and would hide any change to it.
    static FActionSnapshot Of(const AKVRPawn& Fighter, const UKVRMovementComponent& Movement)
    {
        return {Fighter.PawnState,         Fighter.CurrentAnimation, Movement.XSpeed,
                Movement.YSpeed,           Movement.XAccel,          Movement.YAccel,
                Movement.bOnGround,        Movement.bUseXDecel,      Movement.bFlightMode,
                Fighter.bIsPerformingMove, Fighter.AirActions,       Fighter.FlightBlendTarget};
    }
    // Compares member by member, with floats matched exactly, so even a tiny change of speed or
    // acceleration counts as accepted. New fields take part without any edit here.
    bool operator==(const FActionSnapshot&) const = default;
};

// One movement action as the table tests use it. Prepare brings a ready fighter to the point where
// the action can be accepted, then the test spoils one thing, then Act runs.
struct FAction
{
    // The key by which the test tables pick an action through ActionNamed, so the spelling in both
    // places has to match.
    const char* Name;
    /** What the action needs to be accepted at all besides the ready fighter (flight for MoveVertical, ...).
     */
    std::function<void(AKVRPawn&)> Prepare;
    // Any result of the call is dropped. The table tests judge a refusal by comparing snapshots,
    // which also works for actions whose result says nothing about it.
    std::function<void(AKVRPawn&)> Act;
};

const FAction& ActionNamed(const char* Name);

// The arguments are chosen so that an accepted action leaves a visible trace. Walking uses axis 1
// rather than 0, because a zero axis on a standing fighter could leave the snapshot equal and look
// like a refusal.
const std::vector<FAction>& Actions()
{
    // Built on the first call and kept for the rest of the program, so the references that
    // ActionNamed hands out stay valid.
    static const std::vector<FAction> All = {
        {"MoveHorizontal", [](AKVRPawn&) {}, [](AKVRPawn& F) { F.MoveHorizontal(1.f); }},
        {"MoveVertical", [](AKVRPawn& F) { F.MovementComponent->bFlightMode = true; },
         [](AKVRPawn& F) { F.MoveVertical(1.f); }},
        {"Crouch", [](AKVRPawn&) {}, [](AKVRPawn& F) { F.Crouch(); }},
        {"Uncrouch", [](AKVRPawn& F) { F.PawnState = EState::KVRPS_Crouch; },
         [](AKVRPawn& F) { F.Uncrouch(); }},
        {"Jump", [](AKVRPawn&) {}, [](AKVRPawn& F) { F.Jump(false, false); }},
        {"SuperJump", [](AKVRPawn&) {}, [](AKVRPawn& F) { F.SuperJump(); }},
        {"Dash", [](AKVRPawn&) {}, [](AKVRPawn& F) { F.Dash(EDir::KVRID_Right); }},
    };
    return All;
}

// Finds the action by the text of its name. Converting one side to std::string makes the
// comparison look at characters instead of at the addresses of two literals.
const FAction& ActionNamed(const char* Name)
{
    for (const FAction& Action : Actions())
    {
        if (std::string(Action.Name) == Name)
        {
            return Action;
        }
    }
    // A misspelled name fails the test, and returning the first action still gives the caller a
    // valid reference, so the loop can go on to its other rows.
    ADD_FAILURE() << "no action " << Name;
    return Actions().front();
}

// Plain membership test that turns a row of refused states into the expected result for one state.
// An empty list gives false, meaning accepted.
bool Lists(std::initializer_list<EState> States, EState State)
{
    for (const EState Listed : States)
    {
        if (Listed == State)
        {
            return true;
        }
    }
    return false;
}
} // namespace

// Shared setting for the tests below. First is the fighter under test and Second its opponent.
// Inputs and Movement belong to the current First, so they go stale when fighters are spawned
// anew. Members are public because the arranging lambdas reach them through a reference to this
// class.
class FKVRPawnMovementActionsTest : public FGameTestWorld
{
public:
    // Each test starts with ready fighters. A test that runs a table calls MakeReadyFighters again
    // for each row, since an action leaves its state, animation and air actions behind.
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        MakeReadyFighters();
    }

    /** Fresh fighters, First able to do everything: fighting allowed, a controller, standing idle. */
    void MakeReadyFighters()
    {
        // The order matters: spawning replaces First and Second, the slots must be filled before
        // Idle is read into CurrentAnimation, and Inputs and Movement have to be taken from the
        // new fighter.
        SpawnFighters();
        FillSlots(*First);
        FillSlots(*Second);
        // Walk-only fighters are refused crouching, standing up, jumping and dashing, so the flag
        // has to be off for those actions to be accepted.
        First->WalkOnly = false;
        // Gives First the controller that Jump and SuperJump require, and keeps the input object
        // so that tests can set the held direction and the time of the last Down.
        Inputs = GiveCPUInputs(*World, *First);
        First->CurrentAnimation = First->Idle;
        Movement = First->MovementComponent;
    }

    // Puts the fighter on its standing height first, so Height counts from there and not from
    // wherever it was. The ground flag is cleared directly, which makes the fighter airborne
    // without running a world step. The fighter must still have its movement component.
    void LiftIntoTheAir(AKVRPawn& Fighter, float Height) const
    {
        StandAt(Fighter, Fighter.GetActorLocation().X);
        Fighter.SetActorLocation(Fighter.GetActorLocation() + FVector(0.f, 0.f, Height));
        Fighter.MovementComponent->bOnGround = false;
    }

    /** Whether Act changed nothing on First. */
    bool IsRefused(const std::function<void(AKVRPawn&)>& Act)
    {
        // Reads through the cached Movement instead of First->MovementComponent, because one
        // condition sets that member to null. Only First is watched: an action that changed
        // nothing but the opponent would count as refused.
        const FActionSnapshot Before = FActionSnapshot::Of(*First, *Movement);
        Act(*First);
        return FActionSnapshot::Of(*First, *Movement) == Before;
    }

    UKVRFighterInputs* Inputs = nullptr;
    // The movement component of the current First. It stays usable after a test has cleared the
    // fighter's own pointer to it.
    UKVRMovementComponent* Movement = nullptr;
};

// One action with the states that refuse it. States not named are expected to accept it, so both a
// lost refusal and a new one fail the test.
struct FStateRefusals
{
    const char* Action;
    // A view of an array that lives as long as the table it is written in. A row copied out of
    // that table must not be used after the table is gone.
    std::initializer_list<EState> Refused;
};

// Runs seven actions through fifteen states, with fresh fighters for each pair. For example,
// MoveHorizontal names thirteen states, which leaves Idle and SuperJump as the two where it must
// change something, while Uncrouch names fourteen and leaves only Crouch.
TEST_F(FKVRPawnMovementActionsTest, EachActionIsRefusedInItsStatesAndChangesNothingThere)
{
    const FStateRefusals Table[] = {
        {"MoveHorizontal",
         {EState::KVRPS_Jump, EState::KVRPS_Stun, EState::KVRPS_Block, EState::KVRPS_CrouchBlock,
          EState::KVRPS_Launch, EState::KVRPS_Crouch, EState::KVRPS_Dash, EState::KVRPS_Move,
          EState::KVRPS_Floored, EState::KVRPS_SpecialMove, EState::KVRPS_HyperMove,
          EState::KVRPS_ChargeTransform, EState::KVRPS_Transform}},
        {"MoveVertical",
         {EState::KVRPS_Jump, EState::KVRPS_Stun, EState::KVRPS_Block, EState::KVRPS_CrouchBlock,
          EState::KVRPS_Launch, EState::KVRPS_Crouch, EState::KVRPS_Dash, EState::KVRPS_Move,
          EState::KVRPS_Floored, EState::KVRPS_SpecialMove, EState::KVRPS_HyperMove,
          EState::KVRPS_ChargeTransform, EState::KVRPS_Transform}},
        {"Crouch",
         {EState::KVRPS_Stun, EState::KVRPS_Block, EState::KVRPS_CrouchBlock, EState::KVRPS_Launch,
          EState::KVRPS_Crouch, EState::KVRPS_Move, EState::KVRPS_Floored, EState::KVRPS_SpecialMove,
          EState::KVRPS_HyperMove, EState::KVRPS_ChargeTransform, EState::KVRPS_Transform}},
        {"Uncrouch",
         {EState::KVRPS_Idle, EState::KVRPS_Jump, EState::KVRPS_SuperJump, EState::KVRPS_Stun,
          EState::KVRPS_Block, EState::KVRPS_CrouchBlock, EState::KVRPS_Launch, EState::KVRPS_Dash,
          EState::KVRPS_Move, EState::KVRPS_Floored, EState::KVRPS_SpecialMove, EState::KVRPS_HyperMove,
          EState::KVRPS_ChargeTransform, EState::KVRPS_Transform}},
        // A fighter already jumping jumps again only while landing; the move states fail the move check.
        {"Jump",
         {EState::KVRPS_Jump, EState::KVRPS_Stun, EState::KVRPS_Block, EState::KVRPS_CrouchBlock,
          EState::KVRPS_Launch, EState::KVRPS_Move, EState::KVRPS_Floored, EState::KVRPS_SpecialMove,
          EState::KVRPS_HyperMove, EState::KVRPS_ChargeTransform, EState::KVRPS_Transform}},
        {"SuperJump",
         {EState::KVRPS_Stun, EState::KVRPS_Block, EState::KVRPS_CrouchBlock, EState::KVRPS_Launch,
          EState::KVRPS_Move, EState::KVRPS_Floored, EState::KVRPS_SpecialMove, EState::KVRPS_HyperMove,
          EState::KVRPS_ChargeTransform, EState::KVRPS_Transform}},
        {"Dash",
         {EState::KVRPS_Stun, EState::KVRPS_Block, EState::KVRPS_CrouchBlock, EState::KVRPS_Launch,
          EState::KVRPS_Dash, EState::KVRPS_Move, EState::KVRPS_Floored, EState::KVRPS_SpecialMove,
          EState::KVRPS_HyperMove, EState::KVRPS_ChargeTransform, EState::KVRPS_Transform}},
    };
    for (const FStateRefusals& Row : Table)
    {
        const FAction& Action = ActionNamed(Row.Action);
        for (const EState State : AllStoredStates)
        {
            SCOPED_TRACE(std::string(Row.Action) + " in state " + std::to_string(static_cast<int>(State)));
            MakeReadyFighters();
            Action.Prepare(*First);
            // Set after Prepare, because the preparation for Uncrouch puts the fighter in the
            // crouch state. In the other order each Uncrouch check would run in that one state.
            First->PawnState = State;
            EXPECT_EQ(IsRefused(Action.Act), Lists(Row.Refused, State));
        }
    }
}

// One situation for one action. Arrange receives the test as well as the fighter, so that a
// situation such as being airborne can use the helpers of the test class.
struct FConditionCase
{
    const char* Action;
    const char* Condition;
    std::function<void(FKVRPawnMovementActionsTest&, AKVRTestFighter&)> Arrange;
    bool bRefused;
};

// Here the state is one that accepts the action and a single circumstance is changed, so a refusal
// can be put down to that circumstance. Rows marked false pin what must not block an action, such
// as a walk-only fighter still walking.
TEST_F(FKVRPawnMovementActionsTest, EachActionIsRefusedOnItsConditionsAndOnlyOnThose)
{
    using FArrange = std::function<void(FKVRPawnMovementActionsTest&, AKVRTestFighter&)>;
    // Clears only the fighter's pointer. The component itself is still reachable through the
    // test's Movement, which the snapshots need.
    const FArrange NoMovement = [](auto&, AKVRTestFighter& F) { F.MovementComponent = nullptr; };
    const FArrange WalkOnly = [](auto&, AKVRTestFighter& F) { F.WalkOnly = true; };
    const FArrange Recovering = [](auto&, AKVRTestFighter& F) { F.CurrentAnimation = F.LyingUpStand; };
    const FArrange AirComboBreak = [](auto&, AKVRTestFighter& F) { F.CurrentAnimation = F.AirComboBreak; };
    const FArrange InMove = [](auto&, AKVRTestFighter& F) { F.bIsPerformingMove = true; };
    const FArrange Airborne = [](FKVRPawnMovementActionsTest& T, AKVRTestFighter& F)
    { T.LiftIntoTheAir(F, 300.f); };
    const FArrange StandTurn = [](auto&, AKVRTestFighter& F) { F.CurrentAnimation = F.StandTurn; };
    const FArrange CrouchTurn = [](auto&, AKVRTestFighter& F) { F.CurrentAnimation = F.CrouchTurn; };
    // Only the side the fighter should face is changed, not the side it shows, and that difference
    // is the pending turn. Jump and Crouch must still go ahead with it, while SuperJump and Dash
    // must refuse.
    const FArrange TurnPending = [](auto&, AKVRTestFighter& F)
    { F.MovementComponent->bShouldFaceRight = false; };
    const FArrange Landing = [](auto&, AKVRTestFighter& F) { F.CurrentAnimation = F.Land; };
    const FArrange NoController = [](auto&, AKVRTestFighter& F) { F.GetController()->UnPossess(); };
    const FArrange CrouchLoop = [](auto&, AKVRTestFighter& F) { F.CurrentAnimation = F.CrouchLoop; };
    // This landing animation belongs to the current move's node, not to a slot of the fighter.
    // Both the node and the playing animation have to be set for Jump to recognise that they are
    // the same.
    const FArrange MoveLanding = [](auto&, AKVRTestFighter& F)
    {
        F.CurrentNode = NewObject<UMNNode_Move>();
        F.CurrentNode->Move.LandingAnim = MakeTestSequence("MoveLanding");
        F.CurrentAnimation = F.CurrentNode->Move.LandingAnim;
    };
    // Same as InMove except for the buffered direction, so the two rows together show that the
    // buffer alone lets a jump out of a move.
    const FArrange InMoveWithJumpCancel = [](auto&, AKVRTestFighter& F)
    {
        F.bIsPerformingMove = true;
        F.BufferedJumpDir = EDir::KVRID_Up;
    };
    // The buffered direction matches the Right that the Dash action passes. Beside the InMove row
    // it shows that the buffer lifts the refusal.
    const FArrange InMoveWithDashCancel = [](auto&, AKVRTestFighter& F)
    {
        F.bIsPerformingMove = true;
        F.BufferedDashDir = EDir::KVRID_Right;
    };
    // Undoes the flight mode that the preparation for MoveVertical switches on, which works
    // because Arrange runs after Prepare.
    const FArrange OutsideFlight = [](auto&, AKVRTestFighter& F)
    { F.MovementComponent->bFlightMode = false; };
    const FConditionCase Cases[] = {
        {"MoveHorizontal", "no movement component", NoMovement, true},
        {"MoveHorizontal", "recovering", Recovering, true},
        {"MoveHorizontal", "in an air-combo break", AirComboBreak, true},
        {"MoveHorizontal", "performing a move", InMove, true},
        {"MoveHorizontal", "walk-only", WalkOnly, false},
        {"MoveHorizontal", "airborne", Airborne, false},
        {"MoveVertical", "no movement component", NoMovement, true},
        {"MoveVertical", "recovering", Recovering, true},
        {"MoveVertical", "in an air-combo break", AirComboBreak, true},
        {"MoveVertical", "performing a move", InMove, true},
        {"MoveVertical", "outside flight", OutsideFlight, true},
        {"Crouch", "no movement component", NoMovement, true},
        {"Crouch", "walk-only", WalkOnly, true},
        {"Crouch", "recovering", Recovering, true},
        {"Crouch", "in an air-combo break", AirComboBreak, true},
        {"Crouch", "performing a move", InMove, true},
        {"Crouch", "airborne", Airborne, true},
        {"Crouch", "with a turn pending", TurnPending, false},
        {"Uncrouch", "no movement component", NoMovement, true},
        {"Uncrouch", "walk-only", WalkOnly, true},
        {"Uncrouch", "recovering", Recovering, true},
        {"Uncrouch", "in an air-combo break", AirComboBreak, true},
        {"Uncrouch", "landing", Landing, true},
        {"Uncrouch", "performing a move", InMove, true},
        {"Uncrouch", "airborne", Airborne, true},
        {"Uncrouch", "turning", StandTurn, true},
        {"Uncrouch", "turning crouched", CrouchTurn, true},
        {"Jump", "no movement component", NoMovement, true},
        {"Jump", "no controller", NoController, true},
        {"Jump", "walk-only", WalkOnly, true},
        {"Jump", "recovering", Recovering, true},
        {"Jump", "in an air-combo break", AirComboBreak, true},
        {"Jump", "turning", StandTurn, true},
        {"Jump", "turning crouched", CrouchTurn, true},
        {"Jump", "the move's landing animation playing", MoveLanding, true},
        {"Jump", "performing a move", InMove, true},
        {"Jump", "performing a move with a jump cancel buffered", InMoveWithJumpCancel, false},
        {"Jump", "with a turn pending", TurnPending, false},
        {"SuperJump", "no movement component", NoMovement, true},
        {"SuperJump", "no controller", NoController, true},
        {"SuperJump", "walk-only", WalkOnly, true},
        {"SuperJump", "recovering", Recovering, true},
        {"SuperJump", "in an air-combo break", AirComboBreak, true},
        {"SuperJump", "performing a move", InMove, true},
        {"SuperJump", "airborne", Airborne, true},
        {"SuperJump", "turning", StandTurn, true},
        {"SuperJump", "turning crouched", CrouchTurn, true},
        {"SuperJump", "with a turn pending", TurnPending, true},
        {"Dash", "no movement component", NoMovement, true},
        {"Dash", "crouching", CrouchLoop, true},
        {"Dash", "walk-only", WalkOnly, true},
        {"Dash", "recovering", Recovering, true},
        {"Dash", "in an air-combo break", AirComboBreak, true},
        {"Dash", "performing a move", InMove, true},
        {"Dash", "performing a move with a dash cancel buffered", InMoveWithDashCancel, false},
        {"Dash", "with a turn pending", TurnPending, true},
    };
    for (const FConditionCase& Case : Cases)
    {
        SCOPED_TRACE(std::string(Case.Action) + ", " + Case.Condition);
        MakeReadyFighters();
        const FAction& Action = ActionNamed(Case.Action);
        Action.Prepare(*First);
        // Comes after Prepare so that it has the last word. For Uncrouch the fighter is already
        // crouching by now, so a refusal comes from the arranged condition and not from the state.
        Case.Arrange(*this, *First);
        EXPECT_EQ(IsRefused(Action.Act), Case.bRefused);
    }
}

// Jump takes two separate overrides: the first argument passes over the state, the second over the
// check for a running move. Stun and a running move both refuse a plain jump in the tables above.
TEST_F(FKVRPawnMovementActionsTest, ForcedAndMoveCheckFreeJumpsPassTheirRefusals)
{
    First->PawnState = EState::KVRPS_Stun;
    EXPECT_TRUE(First->Jump(true, false)) << "a forced jump ignores the state";
    EXPECT_EQ(First->PawnState, EState::KVRPS_Jump);
    // The forced jump left First in the jump state, which would refuse the next jump for a reason
    // this part is not about.
    MakeReadyFighters();
    First->bIsPerformingMove = true;
    EXPECT_TRUE(First->Jump(false, true)) << "skipping the move check jumps out of a move";
    // Jumping out of a move also has to end it, or the fighter would be jumping and performing a
    // move at once.
    EXPECT_FALSE(First->bIsPerformingMove);
}

// One walking row. The animation is held as a slot name, because fighters are spawned anew for
// each row and a pointer taken when the table is built would belong to an earlier fighter.
struct FWalkCase
{
    const char* Label;
    bool bFacingRight;
    bool bOnGround;
    float Axis;
    float ExpectedSpeed;
    const char* ExpectedAnimation;
};

// On the ground the size of the push does not matter: 0.3 and 1 both give a speed of 5. The sign
// of the speed follows the stick, while the animation compares the stick with the facing, so
// pushing right while facing left gives +5 with WalkBW.
TEST_F(FKVRPawnMovementActionsTest, WalkingIsDigitalAndPicksTheWalkByFacing)
{
    const FWalkCase Cases[] = {
        {"a light push forward", true, true, 0.3f, 5.f, "WalkFW"},
        {"backward", true, true, -0.3f, -5.f, "WalkBW"},
        {"facing left, pushing right", false, true, 0.3f, 5.f, "WalkBW"},
        {"facing left, pushing left", false, true, -1.f, -5.f, "WalkFW"},
        {"letting go", true, true, 0.f, 0.f, "Idle"},
        {"drifting in the air", true, false, -0.5f, -2.5f, "Fall"},
    };
    for (const FWalkCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeReadyFighters();
        if (!Case.bOnGround)
        {
            LiftIntoTheAir(*First, 300.f);
        }
        Movement->bIsFacingRight = Case.bFacingRight;
        First->CurrentAnimation = Case.bOnGround ? First->WalkFW : First->Fall;
        // A starting speed that no row expects. With it, letting go has to set the speed to 0 and
        // cannot pass just because the speed was 0 already.
        Movement->XSpeed = 1.f;
        First->MoveHorizontal(Case.Axis);
        EXPECT_EQ(Movement->XSpeed, Case.ExpectedSpeed);
        EXPECT_EQ(First->CurrentAnimation, Slot(*First, Case.ExpectedAnimation));
        EXPECT_EQ(First->PawnState, EState::KVRPS_Idle) << "walking keeps the state";
    }
    // A running deceleration is left to finish.
    MakeReadyFighters();
    // Letting go without a deceleration dropped the speed from 1 to 0 at once. With one running,
    // the same call must leave the 3 alone.
    Movement->bUseXDecel = true;
    Movement->XSpeed = 3.f;
    First->MoveHorizontal(0.f);
    EXPECT_EQ(Movement->XSpeed, 3.f);
}

// The fighter starts on the ground with no animation, and a single walk call has to switch on
// flight mode, clear the ground flag and pick the flight blend space.
TEST_F(FKVRPawnMovementActionsTest, AFlyingCharacterWithoutAnimationTakesOffWhenItWalks)
{
    First->FlyingCharacter = true;
    First->CurrentAnimation = nullptr;
    First->MoveHorizontal(1.f);
    EXPECT_TRUE(Movement->bFlightMode);
    EXPECT_FALSE(Movement->bOnGround);
    EXPECT_EQ(First->CurrentAnimation, First->FlightBlendSpace);
    // The call that takes off sets a speed. Steering in a flight already under way sets an
    // acceleration instead, as the flight steering test shows.
    EXPECT_EQ(Movement->XSpeed, First->AirMovementSpeed) << "it drifts at air speed";
}

struct FSteerCase
{
    bool bShouldFaceRight;
    float Axis;
    float ExpectedAccel;
};

// The axis gives the direction and the opponent's side gives the strength: 5 toward the opponent,
// 2 away. With the opponent on the left, an axis of -0.2 gives -5, so a light push steers as hard
// as a full one.
TEST_F(FKVRPawnMovementActionsTest, ASuperJumpSteersHarderTowardTheOpponent)
{
    const FSteerCase Cases[] = {
        {true, 1.f, 5.f}, {true, -1.f, -2.f}, {false, 1.f, 2.f}, {false, -0.2f, -5.f}, {true, 0.f, 0.f}};
    for (const FSteerCase& Case : Cases)
    {
        SCOPED_TRACE("facing right " + std::to_string(Case.bShouldFaceRight) + ", axis " +
                     std::to_string(Case.Axis));
        MakeReadyFighters();
        First->PawnState = EState::KVRPS_SuperJump;
        Movement->bShouldFaceRight = Case.bShouldFaceRight;
        // Not zero, so that a call which reset the speed would be noticed.
        Movement->XSpeed = 2.f;
        First->MoveHorizontal(Case.Axis);
        EXPECT_EQ(Movement->XAccel, Case.ExpectedAccel);
        EXPECT_EQ(Movement->XSpeed, 2.f) << "steering sets no speed";
    }
}

// An axis of -0.1 already gives the full acceleration of -10. The horizontal blend value is
// mirrored when the opponent is on the left, so moving right at 2 reads as -2, which is moving
// away. The vertical value is not mirrored and stays -1.5.
TEST_F(FKVRPawnMovementActionsTest, FlightSteeringAcceleratesAndFeedsTheBlendTarget)
{
    LiftIntoTheAir(*First, 300.f);
    Movement->bFlightMode = true;
    // Cleared so that the blend space checked below can come only from the steering call.
    First->CurrentAnimation = nullptr;
    Movement->XSpeed = 2.f;
    Movement->YSpeed = -1.5f;
    Movement->bShouldFaceRight = false;
    First->MoveHorizontal(-0.1f);
    EXPECT_EQ(Movement->XAccel, -10.f);
    EXPECT_EQ(First->FlightBlendTarget.X, -2.f) << "the blend reads the speed from the fighter's side";
    EXPECT_EQ(First->CurrentAnimation, First->FlightBlendSpace);
    First->MoveVertical(0.4f);
    EXPECT_EQ(Movement->YAccel, 10.f);
    EXPECT_EQ(First->FlightBlendTarget.Y, -1.5f);
    // A zero axis leaves the vertical acceleration as it is, so the 10 from the call before is
    // still there.
    First->MoveVertical(0.f);
    EXPECT_EQ(Movement->YAccel, 10.f) << "no axis, no acceleration";
    EXPECT_EQ(Movement->XSpeed, 2.f) << "flight steering sets no speed";
}

// Crouching does not cut the speed itself. It switches on the horizontal deceleration, which then
// brings the fighter to rest.
TEST_F(FKVRPawnMovementActionsTest, CrouchingSlidesToAStopAndStandingUpReturnsToIdle)
{
    EXPECT_TRUE(First->Crouch());
    EXPECT_EQ(First->PawnState, EState::KVRPS_Crouch);
    EXPECT_EQ(First->CurrentAnimation, First->IdleToCrouch);
    EXPECT_TRUE(Movement->bUseXDecel);
    // No world step runs in this test, so the end of the transition into the crouch is set by hand
    // before standing up.
    First->CurrentAnimation = First->CrouchLoop;
    First->Uncrouch();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->CurrentAnimation, First->CrouchToIdle);
}

// One jump row. XSpeed is in world directions, while the animation name is relative to the facing
// after the turn.
struct FJumpCase
{
    const char* Label;
    bool bFacingRight;
    EDir Held;
    float XSpeed;
    const char* Animation;
};

// The jump has to turn the fighter before it chooses the animation. With the opponent on the left
// and up-left held, it turns left, moves at -3 and plays SingleJumpF; choosing before the turn
// would give SingleJumpB.
TEST_F(FKVRPawnMovementActionsTest, AJumpTakesTheHeldDirectionAfterTurningToTheOpponent)
{
    const FJumpCase Cases[] = {
        {"straight up", true, EDir::KVRID_Up, 0.f, "SingleJump"},
        {"nothing held", true, EDir::KVRID_None, 0.f, "SingleJump"},
        {"forward", true, EDir::KVRID_UpRight, 3.f, "SingleJumpF"},
        {"backward", true, EDir::KVRID_UpLeft, -3.f, "SingleJumpB"},
        {"facing left, up-left", false, EDir::KVRID_UpLeft, -3.f, "SingleJumpF"},
        {"facing left, up-right", false, EDir::KVRID_UpRight, 3.f, "SingleJumpB"},
    };
    for (const FJumpCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeReadyFighters();
        // The fighter shows the other side until the jump turns it.
        Movement->bShouldFaceRight = Case.bFacingRight;
        Movement->bIsFacingRight = !Case.bFacingRight;
        // Switched on so that the check below proves the jump clears it. A deceleration left
        // running would work against the jump's own horizontal speed.
        Movement->bUseXDecel = true;
        First->bIsPerformingMove = false;
        // Jump takes no direction argument. It reads the held one from the inputs.
        Inputs->DPadState = Case.Held;
        EXPECT_TRUE(First->Jump(false, false));
        EXPECT_EQ(First->PawnState, EState::KVRPS_Jump);
        EXPECT_EQ(Movement->bIsFacingRight, Case.bFacingRight);
        EXPECT_FALSE(Movement->bOnGround);
        EXPECT_FALSE(Movement->bUseXDecel);
        EXPECT_EQ(Movement->XSpeed, Case.XSpeed);
        EXPECT_EQ(Movement->YSpeed, 4.f);
        EXPECT_EQ(First->CurrentAnimation, Slot(*First, Case.Animation));
    }
}

// The two ages lie 10 ms on either side of the 0.25 s limit. With the same direction held, the
// younger gives speeds 5 and 10 with SupJump, the older 3 and 4 with the normal forward jump.
TEST_F(FKVRPawnMovementActionsTest, AJumpSoonAfterDownIsASuperJump)
{
    for (const double SinceDown : {0.24, 0.26})
    {
        SCOPED_TRACE("Down " + std::to_string(SinceDown) + " s ago");
        MakeReadyFighters();
        Inputs->DPadState = EDir::KVRID_UpRight;
        // Measured on the real clock, so the Down press is a little older by the time Jump reads
        // it. The 0.24 row can spare 10 ms for that, and the 0.26 row only moves further from the
        // limit.
        Inputs->LastDownTime = FPlatformTime::Seconds() - SinceDown;
        EXPECT_TRUE(First->Jump(false, false));
        const bool bSuper = SinceDown < 0.25;
        EXPECT_EQ(First->PawnState, bSuper ? EState::KVRPS_SuperJump : EState::KVRPS_Jump);
        EXPECT_EQ(Movement->XSpeed, bSuper ? 5.f : 3.f);
        EXPECT_EQ(Movement->YSpeed, bSuper ? 10.f : 4.f);
        EXPECT_EQ(First->CurrentAnimation, bSuper ? First->SupJump : First->SingleJumpF);
    }
}

struct FDoubleJumpCase
{
    const char* Label;
    float Height;
    uint8 AirActions;
    bool bFlight;
    EDir Buffered;
    // When false, XSpeed and Animation of the row are not read, so their 0 and null are fillers.
    bool bJumps;
    float XSpeed;
    const char* Animation;
};

// The height needed lies between 150, which is refused, and 250, which is accepted. For example, a
// buffered jump back with two air actions leaves one, sets the speed to -2 and plays DoubleJumpB.
// Being in flight refuses the double jump even at 250.
TEST_F(FKVRPawnMovementActionsTest, ADoubleJumpNeedsAnAirActionAndHeight)
{
    const FDoubleJumpCase Cases[] = {
        {"high enough, straight", 250.f, 1, false, EDir::KVRID_None, true, 0.f, "DoubleJump"},
        {"a buffered jump forward", 250.f, 1, false, EDir::KVRID_UpRight, true, 2.f, "DoubleJumpF"},
        {"a buffered jump back", 250.f, 2, false, EDir::KVRID_UpLeft, true, -2.f, "DoubleJumpB"},
        {"below the threshold", 150.f, 1, false, EDir::KVRID_None, false, 0.f, nullptr},
        {"no air action left", 250.f, 0, false, EDir::KVRID_None, false, 0.f, nullptr},
        {"in flight", 250.f, 1, true, EDir::KVRID_None, false, 0.f, nullptr},
    };
    for (const FDoubleJumpCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeReadyFighters();
        LiftIntoTheAir(*First, Case.Height);
        First->PawnState = EState::KVRPS_Jump;
        First->CurrentAnimation = First->Fall;
        First->AirActions = Case.AirActions;
        Movement->bFlightMode = Case.bFlight;
        // A buffered direction matters as a cancel out of a move, so those rows run a move too.
        // The rows without one test the plain double jump.
        First->bIsPerformingMove = Case.Buffered != EDir::KVRID_None;
        First->BufferedJumpDir = Case.Buffered;
        // Straight up is held in each row, yet the buffered rows expect a sideways jump, which
        // shows that the buffered direction wins over the held one.
        Inputs->DPadState = EDir::KVRID_Up;
        EXPECT_EQ(First->Jump(false, false), Case.bJumps);
        if (!Case.bJumps)
        {
            EXPECT_EQ(First->AirActions, Case.AirActions);
            EXPECT_EQ(First->CurrentAnimation, First->Fall);
            continue;
        }
        EXPECT_EQ(First->AirActions, Case.AirActions - 1);
        EXPECT_EQ(Movement->XSpeed, Case.XSpeed);
        EXPECT_EQ(Movement->YSpeed, 3.f);
        EXPECT_EQ(First->CurrentAnimation, Slot(*First, Case.Animation));
        EXPECT_FALSE(First->bIsPerformingMove);
    }
}

// One ground dash row. A null animation means that the direction has no ground dash and the call
// must change nothing.
struct FDashCase
{
    const char* Label;
    bool bFacingRight;
    EDir Direction;
    const char* Animation;
};

// The direction is absolute and the animation relative to the facing: down-right counts as right,
// which for a fighter facing left is DashBW. No direction means forward on either side, and
// straight up or down gives no dash.
TEST_F(FKVRPawnMovementActionsTest, AGroundDashPicksItsAnimationByDirectionAndFacingAndSetsNoSpeed)
{
    const FDashCase Cases[] = {
        {"none", true, EDir::KVRID_None, "DashFW"},
        {"none, facing left", false, EDir::KVRID_None, "DashFW"},
        {"right", true, EDir::KVRID_Right, "DashFW"},
        {"up-right", true, EDir::KVRID_UpRight, "DashFW"},
        {"down-right, facing left", false, EDir::KVRID_DownRight, "DashBW"},
        {"left", true, EDir::KVRID_Left, "DashBW"},
        {"up-left, facing left", false, EDir::KVRID_UpLeft, "DashFW"},
        {"down-left", true, EDir::KVRID_DownLeft, "DashBW"},
        {"up", true, EDir::KVRID_Up, nullptr},
        {"down, facing left", false, EDir::KVRID_Down, nullptr},
    };
    for (const FDashCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeReadyFighters();
        Movement->bIsFacingRight = Case.bFacingRight;
        // Both sides are set alike, because a pending turn would refuse the dash.
        Movement->bShouldFaceRight = Case.bFacingRight;
        // Puts a readied move in place so that dropping it can be seen. The up and down rows must
        // still hold it afterwards.
        First->ReadiedInputNode = NewObject<UMNNode_Move>();
        First->Dash(Case.Direction);
        EXPECT_EQ(First->CurrentAnimation, Case.Animation ? Slot(*First, Case.Animation) : First->Idle);
        EXPECT_EQ(First->PawnState, Case.Animation ? EState::KVRPS_Dash : EState::KVRPS_Idle);
        EXPECT_EQ(First->ReadiedInputNode == nullptr, Case.Animation != nullptr)
            << "a dash drops the readied move";
        EXPECT_EQ(Movement->XSpeed, 0.f);
        EXPECT_EQ(Movement->YSpeed, 0.f);
    }
}

// The buffered direction gets the dash past the refusal for a running move and is used up by it,
// so one buffered press cancels one move.
TEST_F(FKVRPawnMovementActionsTest, ABufferedDashCancelEndsTheMove)
{
    First->bIsPerformingMove = true;
    First->BufferedDashDir = EDir::KVRID_Left;
    First->Dash(EDir::KVRID_Left);
    EXPECT_EQ(First->CurrentAnimation, First->DashBW);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Dash);
    EXPECT_FALSE(First->bIsPerformingMove);
    EXPECT_EQ(First->BufferedDashDir, EDir::KVRID_None);
}

// Diagonals fold into forward or back, so down-left while facing right is AirDashBW, and straight
// up has nothing to fold into. The two rows at 150 differ only in flight: flying lifts the height
// condition but still costs an air action.
TEST_F(FKVRPawnMovementActionsTest, ATwoWayAirDashUsesAnAirActionAndNeedsHeightOrFlight)
{
    struct FCase
    {
        const char* Label;
        float Height;
        bool bFlight;
        uint8 AirActions;
        EDir Direction;
        const char* Animation;
    };
    const FCase Cases[] = {
        {"forward", 250.f, false, 1, EDir::KVRID_Right, "AirDashFW"},
        {"back", 250.f, false, 2, EDir::KVRID_DownLeft, "AirDashBW"},
        {"straight up has no two-way dash", 250.f, false, 1, EDir::KVRID_Up, nullptr},
        {"too low", 150.f, false, 1, EDir::KVRID_Right, nullptr},
        {"low but flying", 150.f, true, 1, EDir::KVRID_Right, "AirDashFW"},
        {"no air action", 250.f, false, 0, EDir::KVRID_Right, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeReadyFighters();
        // Without any diagonal or vertical air dash the fighter dashes two ways.
        First->AirDashUp = First->AirDashDown = First->AirDashUpFW = First->AirDashUpBW = nullptr;
        First->AirDashDownFW = First->AirDashDownBW = nullptr;
        LiftIntoTheAir(*First, Case.Height);
        First->CurrentAnimation = First->Fall;
        Movement->bFlightMode = Case.bFlight;
        First->AirActions = Case.AirActions;
        First->Dash(Case.Direction);
        const bool bDashes = Case.Animation != nullptr;
        EXPECT_EQ(First->CurrentAnimation, bDashes ? Slot(*First, Case.Animation) : First->Fall);
        EXPECT_EQ(First->AirActions, bDashes ? Case.AirActions - 1 : Case.AirActions);
        EXPECT_EQ(First->PawnState, bDashes ? EState::KVRPS_Dash : EState::KVRPS_Idle);
    }
}

// Changing the facing swaps forward and back and leaves the vertical part alone: up-right is
// AirDashUpFW facing right and AirDashUpBW facing left. Straight up and down are the same on both
// sides, and no direction means forward.
TEST_F(FKVRPawnMovementActionsTest, AnEightWayAirDashTakesTheDirectionRelativeToTheFacing)
{
    struct FCase
    {
        EDir Direction;
        const char* FacingRight;
        const char* FacingLeft;
    };
    const FCase Cases[] = {
        {EDir::KVRID_None, "AirDashFW", "AirDashFW"},
        {EDir::KVRID_Right, "AirDashFW", "AirDashBW"},
        {EDir::KVRID_UpRight, "AirDashUpFW", "AirDashUpBW"},
        {EDir::KVRID_Up, "AirDashUp", "AirDashUp"},
        {EDir::KVRID_UpLeft, "AirDashUpBW", "AirDashUpFW"},
        {EDir::KVRID_Left, "AirDashBW", "AirDashFW"},
        {EDir::KVRID_DownLeft, "AirDashDownBW", "AirDashDownFW"},
        {EDir::KVRID_Down, "AirDashDown", "AirDashDown"},
        {EDir::KVRID_DownRight, "AirDashDownFW", "AirDashDownBW"},
    };
    for (const FCase& Case : Cases)
    {
        for (const bool bFacingRight : {true, false})
        {
            SCOPED_TRACE("direction " + std::to_string(static_cast<int>(Case.Direction)) +
                         (bFacingRight ? ", facing right" : ", facing left"));
            MakeReadyFighters();
            LiftIntoTheAir(*First, 250.f);
            Movement->bIsFacingRight = bFacingRight;
            Movement->bShouldFaceRight = bFacingRight;
            // Exactly one air action, so the check for 0 below shows that a dash in any direction
            // costs one.
            First->AirActions = 1;
            First->Dash(Case.Direction);
            EXPECT_EQ(First->CurrentAnimation,
                      Slot(*First, bFacingRight ? Case.FacingRight : Case.FacingLeft));
            EXPECT_EQ(First->AirActions, 0);
            EXPECT_EQ(First->PawnState, EState::KVRPS_Dash);
        }
    }
}

// The slot is emptied after set-up, so the direction is valid but there is nothing to play. The
// state must stay Idle, or the fighter would be in a dash without a dash animation.
TEST_F(FKVRPawnMovementActionsTest, ADashWhoseAnimationIsMissingChangesNothing)
{
    First->DashFW = nullptr;
    First->Dash(EDir::KVRID_Right);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->CurrentAnimation, First->Idle);
}

// One push-block row. A null animation means that the fighter is not blocking and that the hit lag
// and the opponent must stay untouched.
struct FPushBlockCase
{
    const char* Label;
    EState State;
    bool bOnGround;
    bool bShouldFaceRight;
    const char* Animation;
};

// The ground flag separates the standing from the air version of the same block state, while the
// crouching block has its own state.
TEST_F(FKVRPawnMovementActionsTest, APushBlockPlaysByTheBlockPushesTheOpponentAndEndsTheHitLag)
{
    const FPushBlockCase Cases[] = {
        {"standing block", EState::KVRPS_Block, true, true, "St_PushBlock"},
        {"air block", EState::KVRPS_Block, false, true, "Air_PushBlock"},
        {"crouching block, opponent on the left", EState::KVRPS_CrouchBlock, true, false, "Cr_PushBlock"},
        {"not blocking", EState::KVRPS_Idle, true, true, nullptr},
    };
    for (const FPushBlockCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeReadyFighters();
        if (!Case.bOnGround)
        {
            LiftIntoTheAir(*First, 250.f);
        }
        First->PawnState = Case.State;
        First->CurrentAnimation = First->St_Block;
        Movement->bShouldFaceRight = Case.bShouldFaceRight;
        // Builds a hit lag by hand: time left, paused animations and both components not ticking.
        // A push-block has to undo all four, or the fighter would stay partly frozen. The row that
        // is not blocking must keep them.
        First->HitLagTimeLeft = 0.2f;
        First->SkeletalMesh->bPauseAnims = true;
        First->SkeletalMesh->SetComponentTickEnabled(false);
        Movement->SetComponentTickEnabled(false);
        First->PushBlock();
        const bool bPushes = Case.Animation != nullptr;
        EXPECT_EQ(First->CurrentAnimation, bPushes ? Slot(*First, Case.Animation) : First->St_Block);
        EXPECT_EQ(First->HitLagTimeLeft, bPushes ? 0.f : 0.2f);
        EXPECT_EQ(First->SkeletalMesh->bPauseAnims, !bPushes);
        EXPECT_EQ(First->SkeletalMesh->IsComponentTickEnabled(), bPushes);
        EXPECT_EQ(Movement->IsComponentTickEnabled(), bPushes);
        const UKVRMovementComponent& Pushed = *Second->MovementComponent;
        EXPECT_EQ(Pushed.PushDistance, bPushes ? First->PushBlockAmt : 0.f);
        // The opponent is pushed away from First: to the right with a positive speed when it
        // stands on the right, to the left with a negative one otherwise.
        EXPECT_EQ(Pushed.PushSpeed,
                  bPushes ? (Case.bShouldFaceRight ? 1.f : -1.f) * Pushed.InitialPushSpeed : 0.f);
        // A second press while the push-block plays does nothing.
        Second->MovementComponent->ApplyPush(0.f);
        // The push speed has just been brought to 0, so a push from this second call would show.
        First->PushBlock();
        EXPECT_EQ(Pushed.PushSpeed, 0.f);
    }
}

// First is not set as a flying character, so its flight has a time limit. Once that runs out, it
// must drop out of flight mode into the fall animation, still in the idle state.
TEST_F(FKVRPawnMovementActionsTest, ANonFlyingCharactersFlightEndsAfterThreeSecondsOutsideMoves)
{
    LiftIntoTheAir(*First, 500.f);
    // Keeps the fighter in the air for the whole wait, so that the time limit ends the flight and
    // not a landing.
    Movement->bUseGravity = false;
    First->SetFlightModeEnabled(true);
    EXPECT_TRUE(Movement->bFlightMode);
    EXPECT_FALSE(First->bFlightAvailable) << "one flight per airtime";
    EXPECT_EQ(First->CurrentAnimation, First->FlightBlendSpace);
    // The division is cut to a whole number of steps, which may fall just short of the limit. The
    // two extra steps carry the flight past it.
    Step(static_cast<int32>(AKVRPawn::FlightLimitSeconds / GameTestStep) + 2);
    EXPECT_FALSE(Movement->bFlightMode);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->CurrentAnimation, First->Fall);
}
