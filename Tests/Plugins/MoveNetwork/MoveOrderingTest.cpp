// The move ordering CompareMoves: each rule as a pair of moves, and the order it makes over many moves.
#include "MoveGraphBuilder.h"

namespace
{
using EType = EKVRMoveType;
using EPattern = EKVRDirPattern;
using EDir = EKVRMoveDir;
using EAttack = EKVRInputAttack;
using EPType = EKVRPatternType;

// Each row says that Lower must come first, so CompareMoves(Lower, Higher) has to be true and the
// swapped call false. The total order test reuses the same moves as its sample.
struct FRulePair
{
    // Streamed into both expectations, so a failure inside the loop names the row that broke.
    const char* Rule;
    FKVRMove Lower;
    FKVRMove Higher;
};

// The pattern type is fixed to Single, so two moves built here tie on category and pattern type.
// The comparison then has to be settled by motion, direction, air or attack.
FKVRMove Motion(EPattern Pattern, EDir Direction, EAttack Attack, bool bAir = false)
{
    return MakeMove(EType::KVRMT_Special, Pattern, Direction, Attack, bAir, EPType::KVRPT_Single);
}

// A normal move with no motion; the attack comes first in the parameters because the direction is
// optional. The pattern type is left to MakeMove's own default.
FKVRMove Button(EAttack Attack, EDir Direction = EDir::KVRMD_None, bool bAir = false)
{
    return MakeMove(EType::KVRMT_Normal, EPattern::KVRDP_None, Direction, Attack, bAir);
}

// The rows pin the key order: category, pattern type, motion. Motion moves then go by direction,
// air, attack, while button moves go by air, attack, direction. Many rows set a weaker key against
// the stronger one. In "direction before air" the lower move is Forward in the air and the higher
// is Back on the ground, so if air were read first the row would fail. A new key or a changed
// order needs rows of this kind.
const FRulePair RulePairs[] = {
    {"category first: Normal before Special", MakeMove(EType::KVRMT_Normal), MakeMove(EType::KVRMT_Special)},
    {"category: Super before Ultra", MakeMove(EType::KVRMT_Super), MakeMove(EType::KVRMT_Ultra)},
    {"category: Flight before Throw", MakeMove(EType::KVRMT_Flight), MakeMove(EType::KVRMT_Throw)},
    {"category outweighs every other key",
     MakeMove(EType::KVRMT_EX, EPattern::KVRDP_RagingDemon, EDir::KVRMD_DownForward,
              EAttack::KVRIA_LightMediumHeavySpecial, true, EPType::KVRPT_Double),
     MakeMove(EType::KVRMT_Super)},
    {"pattern type: None before Single", MakeMove(EType::KVRMT_Special, EPattern::KVRDP_QuarterCircle),
     MakeMove(EType::KVRMT_Special, EPattern::KVRDP_QuarterCircle, EDir::KVRMD_None, EAttack::KVRIA_None,
              false, EPType::KVRPT_Single)},
    {"pattern type: Single before Double",
     Motion(EPattern::KVRDP_Charge, EDir::KVRMD_Forward, EAttack::KVRIA_Heavy),
     MakeMove(EType::KVRMT_Special, EPattern::KVRDP_QuarterCircle, EDir::KVRMD_None, EAttack::KVRIA_None,
              false, EPType::KVRPT_Double)},
    {"pattern type outweighs the motion",
     MakeMove(EType::KVRMT_Special, EPattern::KVRDP_DragonPunch, EDir::KVRMD_Forward, EAttack::KVRIA_Heavy),
     MakeMove(EType::KVRMT_Special, EPattern::KVRDP_None, EDir::KVRMD_None, EAttack::KVRIA_None, false,
              EPType::KVRPT_Single)},
    {"motion: a plain move before a quarter circle", Button(EAttack::KVRIA_Heavy, EDir::KVRMD_DownForward),
     MakeMove(EType::KVRMT_Normal, EPattern::KVRDP_QuarterCircle)},
    {"motion: quarter circle before dragon punch",
     Motion(EPattern::KVRDP_QuarterCircle, EDir::KVRMD_Back, EAttack::KVRIA_Heavy, true),
     Motion(EPattern::KVRDP_DragonPunch, EDir::KVRMD_Forward, EAttack::KVRIA_Light)},
    {"motion: charge before the button sequence",
     Motion(EPattern::KVRDP_Charge, EDir::KVRMD_Forward, EAttack::KVRIA_Light),
     Motion(EPattern::KVRDP_RagingDemon, EDir::KVRMD_None, EAttack::KVRIA_None)},
    {"a motion move: direction before air",
     Motion(EPattern::KVRDP_QuarterCircle, EDir::KVRMD_Forward, EAttack::KVRIA_Light, true),
     Motion(EPattern::KVRDP_QuarterCircle, EDir::KVRMD_Back, EAttack::KVRIA_Light, false)},
    {"a motion move: ground before air, before the attack",
     Motion(EPattern::KVRDP_HalfCircle, EDir::KVRMD_Back, EAttack::KVRIA_Heavy, false),
     Motion(EPattern::KVRDP_HalfCircle, EDir::KVRMD_Back, EAttack::KVRIA_Light, true)},
    {"a motion move: the attack last",
     Motion(EPattern::KVRDP_FullCircle, EDir::KVRMD_Forward, EAttack::KVRIA_Light),
     Motion(EPattern::KVRDP_FullCircle, EDir::KVRMD_Forward, EAttack::KVRIA_Medium)},
    {"a button move: ground before air, before the attack",
     Button(EAttack::KVRIA_Heavy, EDir::KVRMD_None, false),
     Button(EAttack::KVRIA_Light, EDir::KVRMD_None, true)},
    {"a button move: the attack before the direction", Button(EAttack::KVRIA_Light, EDir::KVRMD_Down),
     Button(EAttack::KVRIA_Heavy, EDir::KVRMD_None)},
    {"a button move: the direction last", Button(EAttack::KVRIA_Medium, EDir::KVRMD_None),
     Button(EAttack::KVRIA_Medium, EDir::KVRMD_Down)},
    {"attacks compare as values: the last button set before the class A",
     Button(EAttack::KVRIA_LightMediumHeavySpecial), Button(EAttack::KVRIA_A)},
    {"attacks compare as values: AA before Ultra", Button(EAttack::KVRIA_AA), Button(EAttack::KVRIA_Ultra)},
};
} // namespace

TEST(MoveOrdering, EachRuleRanksTheLowerMoveFirst)
{
    for (const FRulePair& Pair : RulePairs)
    {
        FMoveGraphBuilder Graph;
        // Made first, the lower move would rank above the higher one on a tie; only its keys can put it
        // below.
        UMNNode_Move* Lower = Graph.Move("Lower", Pair.Lower);
        // Made second, this node would win a full tie, so a row whose keys were ignored would fail
        // both expectations below.
        UMNNode_Move* Higher = Graph.Move("Higher", Pair.Higher);
        EXPECT_TRUE(UMNNode_Move::CompareMoves(Lower, Higher)) << Pair.Rule;
        // The swapped call is needed as well, because a comparison that always answered true would
        // pass the first check.
        EXPECT_FALSE(UMNNode_Move::CompareMoves(Higher, Lower)) << Pair.Rule;
    }
}

// With all keys equal, creation order decides and the newest node comes first, so two separate
// nodes never compare as equal.
TEST(MoveOrdering, EqualMovesRankTheLaterMadeFirst)
{
    FMoveGraphBuilder Graph;
    const FKVRMove Same = Motion(EPattern::KVRDP_QuarterCircle, EDir::KVRMD_Forward, EAttack::KVRIA_Light);
    UMNNode_Move* Earlier = Graph.Move("Earlier", Same);
    UMNNode_Move* Later = Graph.Move("Later", Same);
    EXPECT_TRUE(UMNNode_Move::CompareMoves(Later, Earlier));
    EXPECT_FALSE(UMNNode_Move::CompareMoves(Earlier, Later));
    // A node never precedes itself. Sorting relies on this, and a "later or same" test on creation
    // order would break it.
    EXPECT_FALSE(UMNNode_Move::CompareMoves(Earlier, Earlier));
}

// The keys count only when both sides are moves. Creation here runs Throw, Reroute, Plain, Jab, so
// newest first gives Jab, Plain, Reroute, Throw, with null after them all.
TEST(MoveOrdering, NodesWithoutAMoveRankByCreationAlone)
{
    FMoveGraphBuilder Graph;
    UMNNode_Move* Throw = Graph.Move("Throw", MakeMove(EType::KVRMT_Throw));
    UMNNode_Reroute* Reroute = Graph.Reroute("Reroute");
    UMNNode* Plain = Graph.Plain("Plain");
    UMNNode_Move* Jab = Graph.Move("Jab", Button(EAttack::KVRIA_Light));
    EXPECT_TRUE(UMNNode_Move::CompareMoves(Reroute, Throw)) << "made later, whatever the move's keys";
    EXPECT_FALSE(UMNNode_Move::CompareMoves(Throw, Reroute));
    EXPECT_TRUE(UMNNode_Move::CompareMoves(Jab, Reroute));
    // Neither side is a move here, and the later made Plain still comes first.
    EXPECT_TRUE(UMNNode_Move::CompareMoves(Plain, Reroute));
    EXPECT_FALSE(UMNNode_Move::CompareMoves(Reroute, Reroute));
    EXPECT_TRUE(UMNNode_Move::CompareMoves(Jab, nullptr)) << "null ranks as if made before everything";
    EXPECT_FALSE(UMNNode_Move::CompareMoves(nullptr, Jab));
    // Two nulls tie, and a tie must answer false just as a node against itself does.
    EXPECT_FALSE(UMNNode_Move::CompareMoves(nullptr, nullptr));
}

// Checks the properties a sort depends on: no move precedes itself, two distinct moves have
// exactly one order, and the order carries over from pair to pair. The 18 rows give 36 moves and
// the twin makes 37, so the triple loop visits 37 * 37 * 37 = 50653 combinations. Added rows raise
// that cubically.
TEST(MoveOrdering, IsAStrictTotalOrderOverMoves)
{
    FMoveGraphBuilder Graph;
    TArray<UMNNode_Move*> Moves;
    for (const FRulePair& Pair : RulePairs)
    {
        // All moves share one graph, so moves from different rows with equal keys can still be
        // told apart by creation.
        Moves.Add(Graph.Move(nullptr, Pair.Lower));
        Moves.Add(Graph.Move(nullptr, Pair.Higher));
    }
    // A twin, told apart only by creation.
    Moves.Add(Graph.Move(nullptr, RulePairs[0].Lower));
    auto Less = [](const UMNNode* A, const UMNNode* B) { return UMNNode_Move::CompareMoves(A, B); };
    for (const UMNNode_Move* A : Moves)
    {
        EXPECT_FALSE(Less(A, A));
        for (const UMNNode_Move* B : Moves)
        {
            // This compares addresses, not keys, so the twin counts as a distinct move and must be
            // ordered too.
            if (A != B)
            {
                // Two unequal bools mean one true and one false, so this catches both a tie and a
                // pair where each claims to come first.
                EXPECT_NE(Less(A, B), Less(B, A)) << "exactly one of two distinct moves comes first";
            }
            for (const UMNNode_Move* C : Moves)
            {
                if (Less(A, B) && Less(B, C))
                {
                    EXPECT_TRUE(Less(A, C)) << "transitive";
                }
            }
        }
    }
}
