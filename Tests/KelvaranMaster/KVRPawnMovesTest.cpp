// AKVRPawn move selection and performance on small networks built here: which move an input finds, which of
// several readied moves wins, cancels, bars, vetoes, throws by distance, child moves, reroute cycles, the
// chase jump after a launch, and the end of hit-lag a move brings.
#include "Engine/Effects/Effects.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMoveBuffer.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
using EState = EKVRPawnState;
using EDir = EKVRInputDir;
using EAttack = EKVRInputAttack;
using EMoveDir = EKVRMoveDir;
using EType = EKVRMoveType;
using EPattern = EKVRDirPattern;

// PatternType is derived from Pattern, so a caller can't name a pattern and leave its type at
// none. Press derives the pair by the same rule, so a move and an input built with the same
// pattern carry the same type.
FKVRMove MakeMove(EType Type, EAttack Attack, EMoveDir Direction = EMoveDir::KVRMD_None,
                  EPattern Pattern = EPattern::KVRDP_None)
{
    FKVRMove Move;
    Move.MoveType = Type;
    Move.Attack = Attack;
    Move.Direction = Direction;
    Move.DirPattern = Pattern;
    Move.PatternType =
        Pattern == EPattern::KVRDP_None ? EKVRPatternType::KVRPT_None : EKVRPatternType::KVRPT_Single;
    return Move;
}

FKVRMove Normal(EAttack Attack, EMoveDir Direction = EMoveDir::KVRMD_None)
{
    return MakeMove(EType::KVRMT_Normal, Attack, Direction);
}

// The direction is Forward, which is relative to the side the fighter should face. The tests feed
// it with KVRID_Right while First stands left of its opponent.
FKVRMove QuarterCircle(EType Type, EAttack Attack)
{
    return MakeMove(Type, Attack, EMoveDir::KVRMD_Forward, EPattern::KVRDP_QuarterCircle);
}

// An input names its direction by screen side (Left, Right), while a move names it relative to the
// fighter (Forward). The time stamp is left alone here; Feed sets it when the entry goes into the
// buffer.
FKVRInputMove Press(EAttack Attack, EDir Direction = EDir::KVRID_None,
                    EPattern Pattern = EPattern::KVRDP_None)
{
    FKVRInputMove Input;
    Input.Attack = Attack;
    Input.Direction = Direction;
    Input.DirPattern = Pattern;
    Input.PatternType =
        Pattern == EPattern::KVRDP_None ? EKVRPatternType::KVRPT_None : EKVRPatternType::KVRPT_Single;
    return Input;
}

// Both ends of the edge are written, so the graph can be walked down and up. A null Child still
// takes a place in the parent's list, which gives a node whose first child is null. Passing the
// same node twice makes it its own child and parent.
void Link(UMNNode* Parent, UMNNode* Child)
{
    Parent->ChildrenNodes.Add(Child);
    if (Child)
    {
        Child->ParentNodes.Add(Parent);
    }
}
} // namespace

// Fixture with two fighters, where First is the one under test. A test builds the move network
// node by node, then either feeds inputs through a tick or calls the pawn's methods directly.
// MakeFighters may be called again inside a test to start over.
class FKVRPawnMovesTest : public FGameTestWorld
{
public:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        MakeFighters();
    }

    /** Fresh fighters Left and Right apart on the floor; First fights with an empty network and CPU inputs.
     */
    void MakeFighters(float Left = -150.f, float Right = 150.f)
    {
        SpawnFighters(Left, Right);
        FillSlots(*First);
        FillSlots(*Second);
        First->WalkOnly = false;
        // The network is replaced along with the fighters. Nodes added before a second
        // MakeFighters call belong to the former network, so tests that start over add their moves
        // again after the call.
        Network = NewObject<UMoveNetwork>();
        First->MoveNetwork = Network;
        // Inputs is replaced too, so buffer entries and held directions set before a second call
        // don't reach the new fighter.
        Inputs = GiveCPUInputs(*World, *First);
        First->CurrentAnimation = First->Idle;
    }

    /** A move node of the network with an animation of its own; roots are searched for supers. */
    UMNNode_Move* AddMove(const FKVRMove& Move, bool bRoot = false)
    {
        UMNNode_Move* Node = NewObject<UMNNode_Move>(Network);
        Node->Move = Move;
        // Only a missing animation is filled in. A test that needs a move without one therefore
        // has to clear it on the node after this call.
        if (!Node->Move.Animation)
        {
            Node->Move.Animation = MakeTestSequence("Move");
        }
        Node->Graph = Network;
        // The order of the AddMove calls is the order of the list. It matters where two moves
        // match one input, because some matches lock the list and others let a later move take
        // over.
        Network->AllNodes.Add(Node);
        if (bRoot)
        {
            Network->RootNodes.Add(Node);
        }
        return Node;
    }

    /** An actor carrying Tag, owned by Owner (or nobody). */
    void SpawnTagged(FName Tag, AActor* Owner)
    {
        AActor* Actor = World->SpawnActor<AActor>();
        Actor->Tags.Add(Tag);
        Actor->SetOwner(Owner);
    }

    // Reroutes carry no move. They join AllNodes but not RootNodes, and become useful once Link
    // places them between moves.
    UMNNode_Reroute* AddReroute()
    {
        UMNNode_Reroute* Node = NewObject<UMNNode_Reroute>(Network);
        Node->Graph = Network;
        Network->AllNodes.Add(Node);
        return Node;
    }

    /** Puts the entries into the move buffer (newest first), fresh at the next tick, and runs that tick. */
    void Feed(std::initializer_list<FKVRInputMove> Entries)
    {
        // The buffer is emptied first, so an entry left unused by an earlier Feed can't be what a
        // later one finds.
        Inputs->MoveBuffer.Reset();
        for (FKVRInputMove Entry : Entries)
        {
            // The stamp lies one step ahead, because the entry is read in the tick that follows
            // rather than now. The loop variable is a copy since the elements of an
            // initializer_list are const.
            Entry.Time = FPlatformTime::Seconds() + GameTestStep;
            Inputs->MoveBuffer.Add(Entry);
        }
        Step(1);
    }

    // Height is added to the present position, and the ground flag is cleared by hand because
    // moving the actor is not a jump. PawnState stays as it was, so a test that needs an air state
    // sets it itself.
    void LiftIntoTheAir(AKVRPawn& Fighter, float Height) const
    {
        Fighter.SetActorLocation(Fighter.GetActorLocation() + FVector(0.f, 0.f, Height));
        Fighter.MovementComponent->bOnGround = false;
    }

    /** A move under way: performed, its attack not landed, no window open. */
    void PerformAsUnderWay(UMNNode_Move* Node)
    {
        // PerformMove is called directly instead of feeding an input, so the starting move doesn't
        // depend on the input search and leaves nothing in the buffer to disturb the Feed that
        // follows.
        First->PerformMove(Node, false);
        ASSERT_EQ(First->CurrentNode, Node);
        ASSERT_TRUE(First->bIsPerformingMove);
    }

    UMoveNetwork* Network = nullptr;
    UKVRFighterInputs* Inputs = nullptr;
};

// One row of the search table: a list of moves, one input, and the name of the move that should
// come out.
struct FSearchCase
{
    const char* Label;
    // The names identify nodes, not contents. Two rows list the same move twice as "First" and
    // "Second" to show which of two equal matches is kept.
    std::vector<std::pair<const char*, FKVRMove>> Moves;
    FKVRInputMove Input;
    /** The move performed, or null for none. */
    const char* Expected;
    // The default lets rows leave this out; just the row about facing sets it.
    bool bFacingLeft = false;
};

// Each case gets new fighters and a network holding only its own moves, so no match can come from
// an earlier row. One input is fed for one tick, and the node then performed is translated back to
// its name.
TEST_F(FKVRPawnMovesTest, AnInputFindsTheMoveItsMatchRulesPick)
{
    const FKVRMove DownLight = Normal(EAttack::KVRIA_Light, EMoveDir::KVRMD_Down);
    const FKVRMove DownHeavy = Normal(EAttack::KVRIA_Heavy, EMoveDir::KVRMD_Down);
    const FKVRMove DownForwardHeavy = Normal(EAttack::KVRIA_Heavy, EMoveDir::KVRMD_DownForward);
    const FKVRMove ForwardLight = Normal(EAttack::KVRIA_Light, EMoveDir::KVRMD_Forward);
    const FKVRMove Fireball = QuarterCircle(EType::KVRMT_Special, EAttack::KVRIA_Light);
    FKVRMove FollowUpOnly = Normal(EAttack::KVRIA_Medium);
    FollowUpOnly.bCantStartSeries = true;
    FKVRMove AirLight = Normal(EAttack::KVRIA_Light);
    AirLight.bAir = true;
    // For Heavy with DownRight, a Down move matches loosely and stays replaceable, while
    // DownForward matches exactly and locks the list. With DownHeavy first, DownForwardHeavy
    // replaces it; with DownForwardHeavy first, DownHeavy comes too late. Both orders give
    // DownForwardHeavy. Two loose matches let the later win, and two exact ones keep the first.
    const FSearchCase Cases[] = {
        {"a directional normal outranks a button-only one listed first",
         {{"Light", Normal(EAttack::KVRIA_Light)}, {"DownLight", DownLight}},
         Press(EAttack::KVRIA_Light, EDir::KVRID_Down),
         "DownLight"},
        {"... and one listed after it",
         {{"DownLight", DownLight}, {"Light", Normal(EAttack::KVRIA_Light)}},
         Press(EAttack::KVRIA_Light, EDir::KVRID_Down),
         "DownLight"},
        {"an exact diagonal locks out a later Down",
         {{"DownForwardHeavy", DownForwardHeavy}, {"DownHeavy", DownHeavy}},
         Press(EAttack::KVRIA_Heavy, EDir::KVRID_DownRight),
         "DownForwardHeavy"},
        {"Down takes a diagonal without locking",
         {{"DownHeavy", DownHeavy}, {"DownForwardHeavy", DownForwardHeavy}},
         Press(EAttack::KVRIA_Heavy, EDir::KVRID_DownRight),
         "DownForwardHeavy"},
        {"of two Down moves the later wins",
         {{"First", DownLight}, {"Second", DownLight}},
         Press(EAttack::KVRIA_Light, EDir::KVRID_DownLeft),
         "Second"},
        {"of two exact matches the first locks",
         {{"First", ForwardLight}, {"Second", ForwardLight}},
         Press(EAttack::KVRIA_Light, EDir::KVRID_Right),
         "First"},
        {"forward is the side the fighter should face",
         {{"ForwardLight", ForwardLight}},
         Press(EAttack::KVRIA_Light, EDir::KVRID_Left),
         "ForwardLight",
         true},
        {"a quarter circle takes over from the button-only normal",
         {{"Light", Normal(EAttack::KVRIA_Light)}, {"Fireball", Fireball}},
         Press(EAttack::KVRIA_Light, EDir::KVRID_Right, EPattern::KVRDP_QuarterCircle),
         "Fireball"},
        {"... whatever the order",
         {{"Fireball", Fireball}, {"Light", Normal(EAttack::KVRIA_Light)}},
         Press(EAttack::KVRIA_Light, EDir::KVRID_Right, EPattern::KVRDP_QuarterCircle),
         "Fireball"},
        {"a button-only LightSpecial always takes over",
         {{"DownSpecial", Normal(EAttack::KVRIA_Special, EMoveDir::KVRMD_Down)},
          {"LightSpecial", Normal(EAttack::KVRIA_LightSpecial)}},
         Press(EAttack::KVRIA_LightSpecial, EDir::KVRID_Down),
         "LightSpecial"},
        {"AA takes two buttons and Special",
         {{"AA", Normal(EAttack::KVRIA_AA)}},
         Press(EAttack::KVRIA_MediumHeavySpecial),
         "AA"},
        {"AA does not take the three buttons alone",
         {{"AA", Normal(EAttack::KVRIA_AA)}},
         Press(EAttack::KVRIA_LightMediumHeavy),
         nullptr},
        {"A takes any press", {{"A", Normal(EAttack::KVRIA_A)}}, Press(EAttack::KVRIA_HeavySpecial), "A"},
        {"A does not take Special alone",
         {{"A", Normal(EAttack::KVRIA_A)}},
         Press(EAttack::KVRIA_Special),
         nullptr},
        {"Special takes every set holding it",
         {{"Special", Normal(EAttack::KVRIA_Special)}},
         Press(EAttack::KVRIA_LightMediumSpecial),
         "Special"},
        {"another attack only itself",
         {{"Heavy", Normal(EAttack::KVRIA_Heavy)}},
         Press(EAttack::KVRIA_LightHeavy),
         nullptr},
        {"a follow-up-only move does not start a series",
         {{"FollowUp", FollowUpOnly}},
         Press(EAttack::KVRIA_Medium),
         nullptr},
        {"an air move is not found on the ground",
         {{"AirLight", AirLight}},
         Press(EAttack::KVRIA_Light),
         nullptr},
    };
    for (const FSearchCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        if (Case.bFacingLeft)
        {
            // The fighters change sides and the facing flags are set to agree with that, so a
            // press of Left has to be read as Forward for the row to pass.
            MakeFighters(150.f, -150.f);
            First->MovementComponent->bIsFacingRight = First->MovementComponent->bShouldFaceRight = false;
            Second->MovementComponent->bIsFacingRight = Second->MovementComponent->bShouldFaceRight = true;
        }
        else
        {
            MakeFighters();
        }
        std::vector<std::pair<std::string, UMNNode_Move*>> Nodes;
        for (const auto& [Name, Move] : Case.Moves)
        {
            Nodes.emplace_back(Name, AddMove(Move));
        }
        Feed({Case.Input});
        // The "?" stays if a node is current that is not in this case's list. It equals no
        // expected name, so such a result fails instead of passing as "none".
        std::string Performed = First->CurrentNode ? "?" : "none";
        for (const auto& [Name, Node] : Nodes)
        {
            if (Node == First->CurrentNode)
            {
                Performed = Name;
            }
        }
        EXPECT_EQ(Performed, Case.Expected ? Case.Expected : "none");
    }
}

// Both entries are read in the same tick, and each can ready a move. The rank of the move types
// has to decide, so the result must be the same whichever entry is newest.
TEST_F(FKVRPawnMovesTest, OfTheMovesReadiedInOneFrameTheHighestRankingIsPerformedWithItsInput)
{
    UMNNode_Move* Jab = AddMove(Normal(EAttack::KVRIA_Light));
    UMNNode_Move* Fireball = AddMove(QuarterCircle(EType::KVRMT_Special, EAttack::KVRIA_Light));
    const FKVRInputMove Motion =
        Press(EAttack::KVRIA_Light, EDir::KVRID_Right, EPattern::KVRDP_QuarterCircle);
    for (const bool bMotionNewest : {true, false})
    {
        SCOPED_TRACE(bMotionNewest ? "the motion newest" : "the press newest");
        // The same fighter serves both rounds. Without this reset the second round would begin
        // during the Fireball, where a search follows other rules than from a neutral stance.
        First->CurrentNode = nullptr;
        First->bIsPerformingMove = false;
        if (bMotionNewest)
        {
            Feed({Motion, Press(EAttack::KVRIA_Light)});
        }
        else
        {
            Feed({Press(EAttack::KVRIA_Light), Motion});
        }
        EXPECT_EQ(First->CurrentNode, Fireball) << "the special outranks the normal";
        EXPECT_NE(First->CurrentNode, Jab);
        EXPECT_EQ(Inputs->MoveBuffer.Num(), 0) << "both entries were used";
        // The recorded input has to be the one that readied the winner. The plain press has
        // neither pattern nor direction, so recording the wrong entry would show here.
        EXPECT_EQ(First->LastMoveInput.DirPattern, EPattern::KVRDP_QuarterCircle);
        EXPECT_EQ(First->LastMoveInput.Direction, EDir::KVRID_Right);
        EXPECT_EQ(First->CurrentAnimation, Fireball->Move.Animation);
    }
}

// Checks both sides of the bar count with one move. With 1,000,000 points to a bar, 999,999 points
// refuse the super, and 2,000,005 points allow it and leave 1,000,005. The points beyond full bars
// are kept.
TEST_F(FKVRPawnMovesTest, BarsAreNeededAndSpent)
{
    FKVRMove Super = QuarterCircle(EType::KVRMT_Super, EAttack::KVRIA_Heavy);
    Super.RequiredBars = 1;
    // The node is added as a root because supers are looked for there.
    UMNNode_Move* Node = AddMove(Super, true);
    const FKVRInputMove Motion =
        Press(EAttack::KVRIA_Heavy, EDir::KVRID_Right, EPattern::KVRDP_QuarterCircle);
    First->SuperPts = AKVRPawn::SuperPointsPerBar - 1;
    Feed({Motion});
    EXPECT_EQ(First->CurrentNode, nullptr) << "999,999 points are no bar";
    First->SuperPts = 2 * AKVRPawn::SuperPointsPerBar + 5;
    Feed({Motion});
    EXPECT_EQ(First->CurrentNode, Node);
    EXPECT_EQ(First->SuperPts, AKVRPawn::SuperPointsPerBar + 5);
}

// The jab has no children, no hit has landed and no window is open, so an ordinary follow-up could
// not start. The super starts all the same in the first row, and the other rows each add one
// condition that refuses it.
TEST_F(FKVRPawnMovesTest, SupersComeFromTheRootsEvenDuringAMoveUnlessTheyMayNotBeReadied)
{
    const FKVRInputMove Motion =
        Press(EAttack::KVRIA_Heavy, EDir::KVRID_Right, EPattern::KVRDP_QuarterCircle);
    struct FCase
    {
        const char* Label;
        // A lambda without captures converts to this plain function pointer, so each row can carry
        // its own setup. It runs once the jab is under way and may change the pawn, its opponent
        // or the current node.
        void (*Arrange)(AKVRPawn& Fighter, UMNNode_Move* SuperNode);
        bool bPerformed;
    };
    const FCase Cases[] = {
        {"during a normal", [](AKVRPawn&, UMNNode_Move*) {}, true},
        {"in a block-super window", [](AKVRPawn& F, UMNNode_Move*) { F.bBlockSuper = true; }, false},
        {"with the opponent grabbed", [](AKVRPawn& F, UMNNode_Move*) { F.Opponent->bGrabbed = true; }, false},
        {"during a super", [](AKVRPawn& F, UMNNode_Move* S) { F.CurrentNode = S; }, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeFighters();
        UMNNode_Move* Jab = AddMove(Normal(EAttack::KVRIA_Light));
        UMNNode_Move* Super = AddMove(QuarterCircle(EType::KVRMT_Super, EAttack::KVRIA_Heavy), true);
        PerformAsUnderWay(Jab);
        Case.Arrange(*First, Super);
        // Taken after Arrange, because one row replaces the current node there.
        UMNNode_Move* const Before = First->CurrentNode;
        Feed({Motion});
        EXPECT_EQ(First->CurrentNode, Case.bPerformed ? Super : Before);
        // This differs from a follow-up that isn't found: there the entry stays in the buffer,
        // while a super that matched and was then refused has already consumed it.
        EXPECT_EQ(Inputs->MoveBuffer.Num(), 0) << "a refused readying still uses the input";
    }
}

// The rows of the table fill these flags by position, so the order of the fields must not change
// without changing the rows.
struct FCancelCase
{
    const char* Label;
    bool bFromSpecial;
    bool bLanded;
    bool bWindow;
    // Has an effect only while bWindow is set: the open window then counts only if an attack has
    // landed as well.
    bool bWindowNeedsLanded;
    bool bSpecialFollowUp;
    bool bCancels;
};

// The rows together give this rule: a landed attack opens the children, except from a special into
// a special; the window opens them too, unless it needs a hit and none has landed. For example,
// special into special after a hit fails without the window and works with it.
TEST_F(FKVRPawnMovesTest, AMoveCancelsIntoItsChildrenAfterAHitOrInTheSpecialCancelWindow)
{
    const FCancelCase Cases[] = {
        {"a normal, nothing landed", false, false, false, false, false, false},
        {"a normal after a hit", false, true, false, false, false, true},
        {"a normal in the window", false, false, true, false, false, true},
        {"a normal into a special after a hit", false, true, false, false, true, true},
        {"a special into a special after a hit, no window", true, true, false, false, true, false},
        {"a special into a special in the window", true, false, true, false, true, true},
        {"a window that needs a hit, none landed", true, false, true, true, true, false},
        {"a window that needs a hit, one landed", true, true, true, true, true, true},
        {"a special into a normal after a hit", true, true, false, false, false, true},
    };
    for (const FCancelCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeFighters();
        UMNNode_Move* Start =
            AddMove(Case.bFromSpecial ? QuarterCircle(EType::KVRMT_Special, EAttack::KVRIA_Light)
                                      : Normal(EAttack::KVRIA_Light));
        FKVRMove FollowUp = Case.bSpecialFollowUp ? QuarterCircle(EType::KVRMT_Special, EAttack::KVRIA_Heavy)
                                                  : Normal(EAttack::KVRIA_Heavy);
        // The child can't start a series, so it can only be reached through the link from Start.
        // If it is performed, the cancel found it and not the search of the whole list.
        FollowUp.bCantStartSeries = true;
        UMNNode_Move* Child = AddMove(FollowUp);
        Link(Start, Child);
        PerformAsUnderWay(Start);
        // These flags describe the move now running, so they are set after it has been performed.
        First->bHasLandedAttack = Case.bLanded;
        First->bSpecialCancel = Case.bWindow;
        First->bSpecialCancelRequiresAttackLanded = Case.bWindowNeedsLanded;
        Feed({Case.bSpecialFollowUp
                  ? Press(EAttack::KVRIA_Heavy, EDir::KVRID_Right, EPattern::KVRDP_QuarterCircle)
                  : Press(EAttack::KVRIA_Heavy)});
        EXPECT_EQ(First->CurrentNode, Case.bCancels ? Child : Start);
        // In the refused rows the entry stays, so a later tick could still use it if a hit lands
        // or the window opens in time.
        EXPECT_EQ(Inputs->MoveBuffer.Num(), Case.bCancels ? 0 : 1) << "an unused input waits in the buffer";
    }
}

// Other is in the network but not linked to Start. The same press is fed twice, and only bCanAct
// changes in between, so that flag alone must account for the different result.
TEST_F(FKVRPawnMovesTest, ACanActPointOpensTheWholeListDuringAMove)
{
    UMNNode_Move* Start = AddMove(Normal(EAttack::KVRIA_Light));
    UMNNode_Move* Other = AddMove(Normal(EAttack::KVRIA_Heavy));
    PerformAsUnderWay(Start);
    Feed({Press(EAttack::KVRIA_Heavy)});
    EXPECT_EQ(First->CurrentNode, Start) << "not a child, nothing landed";
    First->bCanAct = true;
    Feed({Press(EAttack::KVRIA_Heavy)});
    EXPECT_EQ(First->CurrentNode, Other);
    EXPECT_FALSE(First->bCanAct) << "the next move closes it";
}

// Three rounds with one move that allows both cancels: a single button with an upward direction
// jumps after a hit, two buttons dash inside the window, and with neither hit nor window the move
// simply goes on. Start has no children, so none of the presses finds a follow-up, even the Light
// that matches Start itself.
TEST_F(FKVRPawnMovesTest, AnInputWithoutAFollowUpBuffersTheMovesJumpOrDashCancel)
{
    FKVRMove Cancellable = Normal(EAttack::KVRIA_Light);
    Cancellable.bJumpCancel = true;
    Cancellable.bDashCancel = true;
    UMNNode_Move* Start = AddMove(Cancellable);
    PerformAsUnderWay(Start);
    First->bHasLandedAttack = true;
    // The held direction is set as well as the entry's, and both point up and right. The jump
    // speed checked below is therefore the positive, forward one.
    Inputs->DPadState = EDir::KVRID_UpRight;
    Feed({Press(EAttack::KVRIA_Light, EDir::KVRID_UpRight)});
    EXPECT_EQ(First->PawnState, EState::KVRPS_Jump) << "the tick jumps the buffered cancel at once";
    EXPECT_EQ(First->MovementComponent->XSpeed, First->JumpSpeed.X);
    EXPECT_FALSE(First->bIsPerformingMove);

    MakeFighters();
    Start = AddMove(Cancellable);
    PerformAsUnderWay(Start);
    // This round uses the window and leaves bHasLandedAttack alone, which shows that either one is
    // enough for the cancel.
    First->bSpecialCancel = true;
    Feed({Press(EAttack::KVRIA_LightMedium)});
    EXPECT_EQ(First->PawnState, EState::KVRPS_Dash) << "no direction dashes toward the opponent";
    EXPECT_EQ(First->CurrentAnimation, First->DashFW);

    // Without a landed attack or a window nothing is buffered.
    MakeFighters();
    Start = AddMove(Cancellable);
    PerformAsUnderWay(Start);
    Feed({Press(EAttack::KVRIA_LightMedium, EDir::KVRID_Up)});
    EXPECT_EQ(First->CurrentNode, Start);
    EXPECT_TRUE(First->bIsPerformingMove);
    EXPECT_EQ(First->CurrentAnimation, Start->Move.Animation);
}

// The network is empty, so no move can match and the two-button press falls through to the dash.
// The entry says Right and the pad says Left on purpose: with the opponent on the right, only
// reading the pad gives the backward dash.
TEST_F(FKVRPawnMovesTest, ATwoButtonPressThatFindsNoMoveDashesTheHeldWay)
{
    const FKVRInputMove Before = First->LastMoveInput;
    Inputs->DPadState = EDir::KVRID_Left;
    Feed({Press(EAttack::KVRIA_LightHeavy, EDir::KVRID_Right)});
    EXPECT_EQ(First->PawnState, EState::KVRPS_Dash);
    EXPECT_EQ(First->CurrentAnimation, First->DashBW) << "the direction held now, not the entry's";
    EXPECT_EQ(Inputs->MoveBuffer.Num(), 0);
    EXPECT_TRUE(KVRMoveBuffer::IsSameEntry(First->LastMoveInput, Before)) << "a dash is no move";
}

struct FThrowCase
{
    const char* Label;
    // Distance between the centres of the two fighters, placed evenly around the origin: 124 puts
    // them at -62 and 62.
    float Distance;
    bool bOpponentInTheAir;
    bool bOpponentFloored;
    bool bThrows;
};

// The reach includes its limit: 42 + 42 + 40 = 124 still throws and 125 does not. The last two
// rows stand at 100, well within reach, so only the opponent's height or state can refuse the
// throw.
TEST_F(FKVRPawnMovesTest, AThrowNeedsTheOpponentWithinReachLevelOpenAndOnTheSameFooting)
{
    // Both capsules have radius 42: the reach is 42 + 42 + 40.
    const FThrowCase Cases[] = {
        {"at the reach", 124.f, false, false, true},
        {"one unit beyond", 125.f, false, false, false},
        {"the opponent just off the ground", 100.f, true, false, false},
        {"the opponent floored", 100.f, false, true, false},
    };
    for (const FThrowCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeFighters(-Case.Distance / 2.f, Case.Distance / 2.f);
        // A directional normal matching exactly locks the list; only a throw still takes over.
        UMNNode_Move* Strike = AddMove(Normal(EAttack::KVRIA_Heavy, EMoveDir::KVRMD_Forward));
        UMNNode_Move* Throw =
            AddMove(MakeMove(EType::KVRMT_Throw, EAttack::KVRIA_Heavy, EMoveDir::KVRMD_Forward));
        if (Case.bOpponentInTheAir)
        {
            LiftIntoTheAir(*Second, 20.f);
            // The opponent has to stay in the air through the tick that Feed runs, so the floor is
            // ignored; landing first would make the throw possible again.
            Second->MovementComponent->bIgnoreFloor = true;
        }
        Second->PawnState = Case.bOpponentFloored ? EState::KVRPS_Floored : EState::KVRPS_Idle;
        Feed({Press(EAttack::KVRIA_Heavy, EDir::KVRID_Right)});
        // A refused throw gives the strike and not nothing, because both moves match the same
        // press. This tells a throw refused by its conditions from an input that matched no move
        // at all.
        EXPECT_EQ(First->CurrentNode, Case.bThrows ? Throw : Strike);
    }
}

// The fighters stand 100 apart, inside the throw's reach, the throw is linked as a child and a hit
// has landed. Everything else that could stop it is met, so the throw type itself must be what
// keeps it out of a follow-up.
TEST_F(FKVRPawnMovesTest, AThrowIsNoFollowUp)
{
    MakeFighters(-50.f, 50.f);
    UMNNode_Move* Start = AddMove(Normal(EAttack::KVRIA_Light));
    UMNNode_Move* Throw =
        AddMove(MakeMove(EType::KVRMT_Throw, EAttack::KVRIA_Heavy, EMoveDir::KVRMD_Forward));
    Link(Start, Throw);
    PerformAsUnderWay(Start);
    First->bHasLandedAttack = true;
    Feed({Press(EAttack::KVRIA_Heavy, EDir::KVRID_Right)});
    EXPECT_EQ(First->CurrentNode, Start);
}

// PerformMove is called directly on a fighter whose fields were first set to values the move has
// to change. A step left out of it therefore shows up as an old value in one of the expectations.
TEST_F(FKVRPawnMovesTest, AMoveTurnsToTheOpponentPaysItsBarsAndStopsTheOpponentsPush)
{
    FKVRMove Move = QuarterCircle(EType::KVRMT_Special, EAttack::KVRIA_Light);
    Move.RequiredBars = 2;
    UMNNode_Move* Node = AddMove(Move);
    UKVRMovementComponent& Movement = *First->MovementComponent;
    First->PawnState = EState::KVRPS_Crouch;
    // The opponent stands to the right, but this flag says left. Facing left afterwards shows that
    // the move takes the flag and does not work the side out from the positions.
    Movement.bShouldFaceRight = false;
    // Exactly the price of the move: two bars less two bars leaves 0, so the check covers a
    // fighter who can just afford it.
    First->SuperPts = 2 * AKVRPawn::SuperPointsPerBar;
    First->bCanAct = true;
    First->ChildNode = Node;
    First->BufferedJumpDir = EDir::KVRID_Up;
    Second->HitCount = 3;
    Second->MovementComponent->ApplyPush(-10.f);
    First->PerformMove(Node, false);
    EXPECT_FALSE(Movement.bIsFacingRight);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle) << "a motion move passes through Idle";
    EXPECT_EQ(Second->HitCount, 0) << "... which ends the opponent's combo";
    EXPECT_TRUE(Movement.bUseXDecel) << "a ground move slides to a stop";
    EXPECT_TRUE(First->bIsPerformingMove);
    EXPECT_FALSE(First->bCanAct);
    EXPECT_EQ(First->ChildNode, nullptr);
    EXPECT_EQ(First->BufferedJumpDir, EDir::KVRID_None);
    EXPECT_EQ(First->CurrentNode, Node);
    EXPECT_EQ(First->CurrentAnimation, Node->Move.Animation);
    EXPECT_EQ(First->SuperPts, 0);
    EXPECT_EQ(Second->MovementComponent->PushSpeed, 0.f);
}

// The fighter has exactly the one bar needed, so the animation is the only obstacle. The bar must
// still be there afterwards, which means payment may not come before the animation is known to
// play.
TEST_F(FKVRPawnMovesTest, AMoveWhoseAnimationCannotPlayDoesNotStartAndCostsNothing)
{
    FKVRMove Move = Normal(EAttack::KVRIA_Light);
    Move.RequiredBars = 1;
    UMNNode_Move* Broken = AddMove(Move);
    // Cleared after AddMove, which would otherwise put a test animation in the empty place.
    Broken->Move.Animation = nullptr;
    First->SuperPts = AKVRPawn::SuperPointsPerBar;
    Feed({Press(EAttack::KVRIA_Light)});
    EXPECT_FALSE(First->bIsPerformingMove);
    EXPECT_EQ(First->CurrentNode, nullptr);
    EXPECT_EQ(First->SuperPts, AKVRPawn::SuperPointsPerBar);
    EXPECT_EQ(First->ReadiedInputNode, nullptr) << "it is not tried again every frame";
    // The fighter is not locked out of its movement.
    First->MoveHorizontal(1.f);
    EXPECT_EQ(First->MovementComponent->XSpeed, First->GroundMovementSpeed);
    EXPECT_TRUE(First->Jump(false, false));
}

// A row prepares the fighter, builds the move, and states whether it starts and, if not, whether
// it remains readied.
struct FVetoCase
{
    const char* Label;
    /** Arranges the veto (or its absence) and returns the move to perform. */
    UMNNode_Move* (*Arrange)(FKVRPawnMovesTest& Test, AKVRPawn& Fighter);
    bool bChild;
    bool bPerformed;
    // Read only when the move is refused; in the rows where the move is performed the value is not
    // checked.
    bool bKeepsReadied;
};

// The vetoes fall into two groups. A living tagged actor drops the readied node, while too little
// height or a used-up air count leaves it readied. A tagged actor blocks when the fighter or
// nobody owns it, but not when the opponent does.
TEST_F(FKVRPawnMovesTest, PerformMoveVetoes)
{
    // The height rows use 150 and 250, which lie on either side of the limit, and a child move
    // starts even at 150. The rows on air counts lift the fighter to 250, so that height can't be
    // the reason for a refusal. Two air specials used allow a third, three refuse a fourth, and
    // one air EX refuses a second.
    const FVetoCase Cases[] = {
        {"its own tagged projectile lives",
         [](FKVRPawnMovesTest& T, AKVRPawn& F)
         {
             FKVRMove Move = Normal(EAttack::KVRIA_Special);
             Move.bBlockMoveWithActorTag = true;
             Move.BlockActorTag = "Fireball";
             T.SpawnTagged("Fireball", &F);
             return T.AddMove(Move);
         },
         false, false, false},
        {"a tagged actor nobody owns",
         [](FKVRPawnMovesTest& T, AKVRPawn&)
         {
             FKVRMove Move = Normal(EAttack::KVRIA_Special);
             Move.bBlockMoveWithActorTag = true;
             Move.BlockActorTag = "Fireball";
             T.SpawnTagged("Fireball", nullptr);
             return T.AddMove(Move);
         },
         false, false, false},
        {"only the opponent's tagged projectile",
         [](FKVRPawnMovesTest& T, AKVRPawn& F)
         {
             FKVRMove Move = Normal(EAttack::KVRIA_Special);
             Move.bBlockMoveWithActorTag = true;
             Move.BlockActorTag = "Fireball";
             T.SpawnTagged("Fireball", F.Opponent);
             return T.AddMove(Move);
         },
         false, true, false},
        {"an air move too low",
         [](FKVRPawnMovesTest& T, AKVRPawn& F)
         {
             T.LiftIntoTheAir(F, 150.f);
             FKVRMove Move = Normal(EAttack::KVRIA_Light);
             Move.bAir = true;
             return T.AddMove(Move);
         },
         false, false, true},
        {"an air move high enough",
         [](FKVRPawnMovesTest& T, AKVRPawn& F)
         {
             T.LiftIntoTheAir(F, 250.f);
             FKVRMove Move = Normal(EAttack::KVRIA_Light);
             Move.bAir = true;
             return T.AddMove(Move);
         },
         false, true, false},
        {"a child move low in the air",
         [](FKVRPawnMovesTest& T, AKVRPawn& F)
         {
             T.LiftIntoTheAir(F, 150.f);
             return T.AddMove(Normal(EAttack::KVRIA_Light));
         },
         true, true, false},
        {"a fourth air special",
         [](FKVRPawnMovesTest& T, AKVRPawn& F)
         {
             T.LiftIntoTheAir(F, 250.f);
             F.AirSpecials = 3;
             FKVRMove Move = QuarterCircle(EType::KVRMT_Special, EAttack::KVRIA_Light);
             Move.bAir = true;
             return T.AddMove(Move);
         },
         false, false, true},
        {"a third air special",
         [](FKVRPawnMovesTest& T, AKVRPawn& F)
         {
             T.LiftIntoTheAir(F, 250.f);
             F.AirSpecials = 2;
             FKVRMove Move = QuarterCircle(EType::KVRMT_Special, EAttack::KVRIA_Light);
             Move.bAir = true;
             return T.AddMove(Move);
         },
         false, true, false},
        {"a second air EX",
         [](FKVRPawnMovesTest& T, AKVRPawn& F)
         {
             T.LiftIntoTheAir(F, 250.f);
             F.AirEXs = 1;
             FKVRMove Move = QuarterCircle(EType::KVRMT_EX, EAttack::KVRIA_Light);
             Move.bAir = true;
             return T.AddMove(Move);
         },
         false, false, true},
    };
    for (const FVetoCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        TArray<AActor*> Leftovers;
        // Tagged actors stay in the world when the fighters are made anew. The unowned one of the
        // second row would veto the move of the third, which must be performed, so leftovers are
        // destroyed before each case.
        UGameplayStatics::GetAllActorsWithTag(World, "Fireball", Leftovers);
        for (AActor* Actor : Leftovers)
        {
            Actor->Destroy();
        }
        MakeFighters();
        // Arrange has to follow MakeFighters, because it lifts the new fighter and adds its node
        // to the new network.
        UMNNode_Move* Node = Case.Arrange(*this, *First);
        // Read after Arrange, since some rows set the count there. The expectation at the end is
        // relative to it: 2 becomes 3 when the special is performed, and 3 stays 3 when it is
        // refused.
        const uint8 AirSpecials = First->AirSpecials;
        // No input search runs in this test, so the readied node is set by hand to see whether a
        // veto drops or keeps it.
        First->ReadiedInputNode = Node;
        First->PerformMove(Node, Case.bChild);
        EXPECT_EQ(First->CurrentNode == Node, Case.bPerformed);
        if (!Case.bPerformed)
        {
            EXPECT_EQ(First->ReadiedInputNode == Node, Case.bKeepsReadied);
        }
        // Only an air special that was really performed raises the count. The EX move is in the
        // air too but is not counted here.
        const bool bAirSpecial = Node->Move.bAir && Node->Move.MoveType == EType::KVRMT_Special;
        EXPECT_EQ(First->AirSpecials, AirSpecials + (Case.bPerformed && bAirSpecial ? 1 : 0));
    }
}

// The fighter is in flight mode with no flight left. The move then doesn't start, yet the call
// still has effects: flight mode ends, and the controller's pending input and dash taps are
// cleared.
TEST_F(FKVRPawnMovesTest, AFlightMoveWithoutFlightLeftEndsTheFlightAndTheControllersWaitingInput)
{
    AKVRPlayerController* Human = World->SpawnActor<AKVRPlayerController>();
    Human->Possess(First);
    Human->PossessedPawn = First;
    // The pending input, its time and the tap count all get values other than their defaults, so
    // that the clearing can be seen below.
    Human->PendingInput = Press(EAttack::KVRIA_Medium, EDir::KVRID_Up);
    Human->PendingInput.Time = 3.0;
    Human->DashTapCount = 1;
    LiftIntoTheAir(*First, 300.f);
    First->MovementComponent->bFlightMode = true;
    First->bFlightAvailable = false;
    UMNNode_Move* Flight = AddMove(MakeMove(EType::KVRMT_Flight, EAttack::KVRIA_Heavy));
    First->PerformMove(Flight, false);
    EXPECT_EQ(First->CurrentNode, nullptr);
    EXPECT_FALSE(First->MovementComponent->bFlightMode);
    EXPECT_TRUE(KVRMoveBuffer::IsSameEntry(Human->PendingInput, FKVRInputMove()));
    EXPECT_EQ(Human->DashTapCount, 0);
}

// Covers the two ways hit-lag ends: cut short by a child move, and counted down by the tick. Both
// must set the same things running again, so the two lambdas stage and check the whole stopped
// state in one place each.
TEST_F(FKVRPawnMovesTest, AMoveEndsHitLagAndRestartsWhatItStopped)
{
    UParticleSystemComponent* Own = NewObject<UParticleSystemComponent>(First);
    Own->RegisterComponent();
    UNiagaraComponent* OwnNiagara = NewObject<UNiagaraComponent>(First);
    OwnNiagara->RegisterComponent();
    UParticleSystemComponent* Theirs = NewObject<UParticleSystemComponent>(Second);
    Theirs->RegisterComponent();
    // Puts the fighter into hit-lag by hand: both meshes, the movement component and the fighter's
    // own effects are stopped. The opponent's effect is slowed as well and serves as the control,
    // because it must stay slowed after First's hit-lag has ended.
    const auto StopForHitLag = [&](float Seconds)
    {
        First->HitLagTimeLeft = Seconds;
        // The casts give both pointers one type, which a braced list in a range-based for needs.
        for (USkeletalMeshComponent* Mesh : {static_cast<USkeletalMeshComponent*>(First->SkeletalMesh),
                                             static_cast<USkeletalMeshComponent*>(First->SecondaryMesh)})
        {
            Mesh->bPauseAnims = true;
            Mesh->SetComponentTickEnabled(false);
        }
        First->MovementComponent->SetComponentTickEnabled(false);
        Own->CustomTimeDilation = 0.0001f;
        OwnNiagara->SetPaused(true);
        Theirs->CustomTimeDilation = 0.0001f;
    };
    const auto ExpectRunning = [&](bool bRunning)
    {
        EXPECT_EQ(First->SkeletalMesh->bPauseAnims, !bRunning);
        EXPECT_EQ(First->SecondaryMesh->bPauseAnims, !bRunning);
        EXPECT_EQ(First->SkeletalMesh->IsComponentTickEnabled(), bRunning);
        EXPECT_EQ(First->SecondaryMesh->IsComponentTickEnabled(), bRunning);
        EXPECT_EQ(First->MovementComponent->IsComponentTickEnabled(), bRunning);
        EXPECT_EQ(Own->CustomTimeDilation, bRunning ? 1.f : 0.0001f);
        EXPECT_EQ(OwnNiagara->IsPaused(), !bRunning);
        EXPECT_EQ(Theirs->CustomTimeDilation, 0.0001f) << "the opponent's effects are its own";
    };
    // A child move performed during hit-lag cuts it short.
    StopForHitLag(0.5f);
    First->ChildNode = AddMove(Normal(EAttack::KVRIA_Light));
    EXPECT_TRUE(First->PerformChildMove());
    EXPECT_EQ(First->HitLagTimeLeft, 0.f);
    ExpectRunning(true);
    // Counted down by the tick, hit-lag ends in the tick that takes it to zero or below.
    StopForHitLag(0.03f);
    Step(1);
    ExpectRunning(false);
    Step(1);
    ExpectRunning(true);
    EXPECT_EQ(First->HitLagTimeLeft, 0.f);
}

// The waiting is done by the tick. PerformChildMove itself, when called directly in the test
// before this one, does start the move during hit-lag.
TEST_F(FKVRPawnMovesTest, AChildMoveWaitsForTheEndOfHitLagAndKeepsTheLastInput)
{
    UMNNode_Move* Child = AddMove(Normal(EAttack::KVRIA_Heavy));
    const FKVRInputMove Before = First->LastMoveInput;
    EXPECT_FALSE(First->PerformChildMove()) << "nothing prepared";
    First->ChildNode = Child;
    // Long enough that one step can't use it up, so the first tick still finds hit-lag and has to
    // leave the child waiting.
    First->HitLagTimeLeft = 0.5f;
    Step(1);
    EXPECT_EQ(First->CurrentNode, nullptr);
    First->HitLagTimeLeft = 0.f;
    Step(1);
    EXPECT_EQ(First->CurrentNode, Child);
    EXPECT_EQ(First->ChildNode, nullptr);
    EXPECT_TRUE(KVRMoveBuffer::IsSameEntry(First->LastMoveInput, Before)) << "no buffered input started it";
}

// One test walks through the shapes a graph can have. A parent without children leaves ChildNode
// untouched, while a path that leads nowhere (an empty reroute, a null child or a cycle) sets it
// to null. Callers can thus meet an old child after the first and none after the others.
TEST_F(FKVRPawnMovesTest, PrepareChildMoveFollowsFirstChildrenThroughReroutes)
{
    UMNNode_Move* Parent = AddMove(Normal(EAttack::KVRIA_Light));
    UMNNode_Move* Target = AddMove(Normal(EAttack::KVRIA_Heavy));
    UMNNode_Move* Stale = AddMove(Normal(EAttack::KVRIA_Medium));
    UMNNode_Reroute* A = AddReroute();
    UMNNode_Reroute* B = AddReroute();

    Link(Parent, A);
    Link(A, B);
    Link(B, Target);
    Link(B, Stale);
    // Stale is also the second child of B. Finding Target therefore shows both that the old value
    // was replaced and that the first child was followed, not the last.
    First->ChildNode = Stale;
    First->PrepareChildMove(Parent);
    EXPECT_EQ(First->ChildNode, Target) << "through two reroutes to the first move";

    First->PrepareChildMove(Target);
    EXPECT_EQ(First->ChildNode, Target) << "a parent without children leaves the child as it was";

    UMNNode_Move* Lonely = AddMove(Normal(EAttack::KVRIA_Light));
    Link(Lonely, AddReroute());
    // ChildNode still holds Target from the step above, so the null expected next shows that it
    // was cleared and not just never set.
    First->PrepareChildMove(Lonely);
    EXPECT_EQ(First->ChildNode, nullptr) << "a reroute without children leads nowhere";

    UMNNode_Move* Holed = AddMove(Normal(EAttack::KVRIA_Light));
    Link(Holed, nullptr);
    First->ChildNode = Stale;
    First->PrepareChildMove(Holed);
    EXPECT_EQ(First->ChildNode, nullptr) << "a null first child";

    // A cycle of reroutes in content ends the walk.
    UMNNode_Move* Looped = AddMove(Normal(EAttack::KVRIA_Light));
    UMNNode_Reroute* C = AddReroute();
    UMNNode_Reroute* D = AddReroute();
    // The links run Looped, C, D and back to C. Following first children here would never reach a
    // move, so the walk has to notice the repetition and give up with null.
    Link(Looped, C);
    Link(C, D);
    Link(D, C);
    First->ChildNode = Stale;
    First->PrepareChildMove(Looped);
    EXPECT_EQ(First->ChildNode, nullptr);

    // A move that is its own first child repeats.
    UMNNode_Move* Repeating = AddMove(Normal(EAttack::KVRIA_Light));
    // A move directly under itself is no cycle to refuse: the walk stops at the first move it
    // reaches, which here is the parent.
    Link(Repeating, Repeating);
    First->PrepareChildMove(Repeating);
    EXPECT_EQ(First->ChildNode, Repeating);
}

// Unlike PrepareChildMove, the cancel search looks at every child and not only the first. From
// Start it goes through A to B, whose first child leads back to A; it must skip that and go on to
// FollowUp, B's second child.
TEST_F(FKVRPawnMovesTest, TheCancelSearchPassesThroughReroutesAndEndsOnACycle)
{
    UMNNode_Move* Start = AddMove(Normal(EAttack::KVRIA_Light));
    FKVRMove FollowUpMove = Normal(EAttack::KVRIA_Heavy);
    // This keeps the move out of any search of the whole list, so reaching it proves the way
    // through the reroutes.
    FollowUpMove.bCantStartSeries = true;
    UMNNode_Move* FollowUp = AddMove(FollowUpMove);
    UMNNode_Reroute* A = AddReroute();
    UMNNode_Reroute* B = AddReroute();
    Link(Start, A);
    Link(A, B);
    Link(B, A);
    Link(B, FollowUp);
    PerformAsUnderWay(Start);
    First->bHasLandedAttack = true;
    Feed({Press(EAttack::KVRIA_Medium)});
    EXPECT_EQ(First->CurrentNode, Start) << "nothing matches; the search ends";
    Feed({Press(EAttack::KVRIA_Heavy)});
    EXPECT_EQ(First->CurrentNode, FollowUp);
}

// One way to ask for the chase jump, and the sign its horizontal speed should have.
struct FChaseCase
{
    const char* Label;
    EDir Held;
    EAttack Attack;
    // A factor on the whole horizontal speed: 1 toward the opponent, 0 for a jump straight up, -1
    // away from it.
    float Direction;
};

// The expected speeds are worked out here from the opponent's height, distance and speeds, then
// compared with what the pawn set. The last row holds Down, which alone refuses the jump, and
// shows that a held Special overrides it and jumps forward.
TEST_F(FKVRPawnMovesTest, TheChaseJumpAimsAtTheOpponentsApex)
{
    const FChaseCase Cases[] = {
        {"up-forward", EDir::KVRID_UpRight, EAttack::KVRIA_None, 1.f},
        {"straight up", EDir::KVRID_Up, EAttack::KVRIA_None, 0.f},
        {"up-back", EDir::KVRID_UpLeft, EAttack::KVRIA_None, -1.f},
        {"Special held", EDir::KVRID_Down, EAttack::KVRIA_MediumSpecial, 1.f},
    };
    for (const FChaseCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeFighters(-150.f, 100.f);
        LiftIntoTheAir(*Second, 200.f);
        const UKVRMovementComponent& Chased = *Second->MovementComponent;
        Second->MovementComponent->YSpeed = 6.f;
        Second->MovementComponent->XSpeed = 1.f;
        Inputs->DPadState = Case.Held;
        Inputs->AttackState = Case.Attack;
        First->bIsPerformingMove = true;
        First->TryPostLaunchJump(false);

        // Positions are in world units and speeds in the movement component's own scale. Dividing
        // the distances by the scale brings both into the same units before they are combined.
        const float Scale = Chased.OverallMovementScale;
        // The opponent's upward speed of 6 plus an allowance of 0.5 gives 6.5. The same sum stands
        // in the formulas for height and for time.
        const float Rise = 6.f + 0.5f;
        const float Up = 200.f / Scale;
        // First stands at -150 and the opponent at 100, which makes 250 to close.
        const float Across = 250.f / Scale;
        const UKVRMovementComponent& Movement = *First->MovementComponent;
        // The opponent's apex lies Up plus Rise² / (2 × Gravity) above First. The take-off speed
        // that just reaches a height h is the root of 2 × Gravity × h, which gives this
        // expression.
        EXPECT_FLOAT_EQ(Movement.YSpeed, std::sqrt(Rise * Rise + 2.f * Chased.Gravity * Up));
        // The opponent needs Rise / Gravity to reach its apex. Covering Across in that time takes
        // Across × Gravity / Rise, and the opponent's own horizontal speed of 1 is added so that
        // the jump keeps up with it.
        EXPECT_FLOAT_EQ(Movement.XSpeed, (1.f + Across * Chased.Gravity / Rise) * Case.Direction);
        EXPECT_EQ(First->PawnState, EState::KVRPS_SuperJump);
        EXPECT_FALSE(Movement.bOnGround);
        EXPECT_EQ(First->CurrentAnimation, First->SupJump);
        EXPECT_FALSE(First->bIsPerformingMove);
    }
}

// Each row spoils one condition of a jump that would otherwise take place. Forcing lifts the ban
// after a special, but it can't replace a missing opponent or a missing opponent movement
// component, since there is then nothing to aim at.
TEST_F(FKVRPawnMovesTest, TheChaseJumpIsRefusedWhereItCannotOrShouldNotAim)
{
    struct FCase
    {
        const char* Label;
        void (*Arrange)(AKVRPawn& Fighter, UKVRFighterInputs& Inputs, UMNNode_Move& Special);
        bool bForce;
        bool bJumps;
    };
    const FCase Cases[] = {
        {"Down held", [](AKVRPawn&, UKVRFighterInputs& I, UMNNode_Move&) { I.DPadState = EDir::KVRID_Down; },
         false, false},
        {"during a super",
         [](AKVRPawn& F, UKVRFighterInputs&, UMNNode_Move&) { F.bIsPerformingSuper = true; }, false, false},
        {"a flying character",
         [](AKVRPawn& F, UKVRFighterInputs&, UMNNode_Move&) { F.FlyingCharacter = true; }, false, false},
        {"after a special", [](AKVRPawn& F, UKVRFighterInputs&, UMNNode_Move& S) { F.CurrentNode = &S; },
         false, false},
        {"after a special, forced",
         [](AKVRPawn& F, UKVRFighterInputs&, UMNNode_Move& S) { F.CurrentNode = &S; }, true, true},
        {"no opponent movement",
         [](AKVRPawn& F, UKVRFighterInputs&, UMNNode_Move&) { F.Opponent->MovementComponent = nullptr; },
         true, false},
        {"no opponent", [](AKVRPawn& F, UKVRFighterInputs&, UMNNode_Move&) { F.Opponent = nullptr; }, true,
         false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        MakeFighters();
        UMNNode_Move* Special = AddMove(QuarterCircle(EType::KVRMT_Special, EAttack::KVRIA_Light));
        // Up is held before Arrange runs, so a jump is asked for in every row except the one that
        // changes the direction to Down.
        Inputs->DPadState = EDir::KVRID_Up;
        Case.Arrange(*First, *Inputs, *Special);
        First->TryPostLaunchJump(Case.bForce);
        EXPECT_EQ(First->PawnState, Case.bJumps ? EState::KVRPS_SuperJump : EState::KVRPS_Idle);
        EXPECT_EQ(First->MovementComponent->bOnGround, !Case.bJumps);
    }
}

// The two formulas of the chase jump break down here. The opponent is 500 below, which would put a
// negative number under the root, and its rise is -0.5 + 0.5 = 0, which would divide by zero. The
// speeds must come out as 0 and 2.
TEST_F(FKVRPawnMovesTest, TheChaseJumpNeverAimsThroughANegativeRootOrAStalledOpponent)
{
    // High above an opponent on the floor that neither rises nor falls: its apex is below and now.
    LiftIntoTheAir(*First, 500.f);
    First->PawnState = EState::KVRPS_Jump;
    Second->MovementComponent->YSpeed = -0.5f;
    Second->MovementComponent->XSpeed = 2.f;
    // Up-right gives the direction factor 1, so the opponent's pace of 2 is expected unchanged and
    // not cancelled or reversed.
    Inputs->DPadState = EDir::KVRID_UpRight;
    First->TryPostLaunchJump(false);
    EXPECT_EQ(First->PawnState, EState::KVRPS_SuperJump);
    EXPECT_EQ(First->MovementComponent->YSpeed, 0.f) << "no rise is needed to reach an apex below";
    EXPECT_EQ(First->MovementComponent->XSpeed, 2.f)
        << "with no time to close in it keeps the opponent's pace";
}
