// The cancel table UMNComboSet built from small graphs: what follows each move, sorted, each once.
#include "MoveGraphBuilder.h"

#include "MoveNetworkRuntime/MNComboSet.h"

#include <pthread.h>

namespace
{
using FNames = std::vector<std::string>;

/** A table and a graph to build it from; moves are Normal, Special or Super so their order is plain. */
class MNComboSetTest : public ::testing::Test
{
protected:
    // The fixture is made anew for each test and its table with it, so each test gives up its own
    // table here and must not do so itself.
    void TearDown() override { ComboSet->MarkPendingKill(); }

    // Normals made with the same attack have the same keys; pass another attack where the order
    // between two normals matters.
    UMNNode_Move* Normal(const char* Name, EKVRInputAttack Attack = EKVRInputAttack::KVRIA_Light)
    {
        return Graph.Move(Name, MakeMove(EKVRMoveType::KVRMT_Normal, EKVRDirPattern::KVRDP_None,
                                         EKVRMoveDir::KVRMD_None, Attack));
    }
    UMNNode_Move* Special(const char* Name)
    {
        return Graph.Move(Name, MakeMove(EKVRMoveType::KVRMT_Special, EKVRDirPattern::KVRDP_QuarterCircle,
                                         EKVRMoveDir::KVRMD_Forward, EKVRInputAttack::KVRIA_Light, false,
                                         EKVRPatternType::KVRPT_Single));
    }
    UMNNode_Move* Super(const char* Name) { return Graph.Move(Name, MakeMove(EKVRMoveType::KVRMT_Super)); }

    // Names keep the order of the list and make a failed comparison readable.
    FNames Cancels(const UMNNode* Node) const { return NamesOf(ComboSet->GetCancels(Node)); }

    FMoveGraphBuilder Graph;
    UMNComboSet* ComboSet = NewObject<UMNComboSet>();
};
} // namespace

TEST_F(MNComboSetTest, AChainListsEverythingBelowInMoveOrder)
{
    UMNNode_Move* A = Normal("A");
    UMNNode_Move* B = Super("B");
    UMNNode_Move* C = Special("C");
    Graph.Link(A, B).Link(B, C);
    ComboSet->Build(Graph.Network);
    EXPECT_EQ(Cancels(A), (FNames{"C", "B"})) << "the grandchild too, and the Special before the Super";
    EXPECT_EQ(Cancels(B), (FNames{"C"}));
    EXPECT_EQ(Cancels(C), (FNames{}));
    // C has nothing below it, yet it counts: a move without cancels has an entry with an empty
    // list.
    EXPECT_EQ(ComboSet->GetCancelMap().Num(), 3);
}

TEST_F(MNComboSetTest, RerouteAndPlainNodesPassTheWalkOnButListNothing)
{
    UMNNode_Move* A = Normal("A");
    UMNNode_Reroute* R = Graph.Reroute("R");
    UMNNode* P = Graph.Plain("P");
    UMNNode_Move* C = Special("C");
    UMNNode_Move* D = Super("D");
    // Two paths leave A, one through the reroute to C and one through the plain node to D. Each
    // adds only the move at its end.
    Graph.Link(A, R).Link(R, C).Link(A, P).Link(P, D);
    ComboSet->Build(Graph.Network);
    EXPECT_EQ(Cancels(A), (FNames{"C", "D"}));
    EXPECT_EQ(Cancels(R), (FNames{})) << "a reroute gets an empty list although it has a child";
    EXPECT_EQ(Cancels(P), (FNames{}));
    EXPECT_TRUE(ComboSet->GetCancelMap().Contains(R)) << "every node of the network has an entry";
}

TEST_F(MNComboSetTest, AMoveReachedTwiceIsListedOnce)
{
    UMNNode_Move* A = Normal("A");
    UMNNode_Reroute* R = Graph.Reroute("R");
    UMNNode_Move* B = Special("B");
    UMNNode_Move* C = Super("C");
    // B is reached over the doubled link from A and again through R, and C through both B and R.
    // Each must still appear once.
    Graph.Link(A, B).Link(A, R).Link(R, B).Link(A, B).Link(B, C).Link(R, C);
    ComboSet->Build(Graph.Network);
    EXPECT_EQ(Cancels(A), (FNames{"B", "C"}));
}

TEST_F(MNComboSetTest, CyclesEndAndListTheStartWhenItIsOnOne)
{
    UMNNode_Move* A = Normal("A");
    UMNNode_Move* B = Special("B");
    UMNNode_Move* Self = Super("Self");
    UMNNode_Move* Tail = Normal("Tail", EKVRInputAttack::KVRIA_Heavy);
    // From A the walk meets B, then A again and Tail. Sorted, that gives the light normal A, the
    // heavy normal Tail and the special B. B lies on the same cycle and so gets the same list.
    Graph.Link(A, B).Link(B, A).Link(Self, Self).Link(B, Tail);
    ComboSet->Build(Graph.Network);
    EXPECT_EQ(Cancels(A), (FNames{"A", "Tail", "B"}));
    EXPECT_EQ(Cancels(B), (FNames{"A", "Tail", "B"}));
    EXPECT_EQ(Cancels(Self), (FNames{"Self"}));
    EXPECT_EQ(Cancels(Tail), (FNames{}));
}

TEST_F(MNComboSetTest, NullsAndNodesOutsideTheNetworkHaveNoList)
{
    UMNNode_Move* A = Normal("A");
    // Made directly instead of through Graph, so it has the network as its outer but is not in
    // AllNodes.
    UMNNode_Move* Outside = NewObject<UMNNode_Move>(Graph.Network, "Outside");
    Outside->Move = MakeMove(EKVRMoveType::KVRMT_Throw);
    Graph.Link(A, nullptr).Link(A, Outside);
    Graph.Network->AllNodes.Add(nullptr);
    Graph.Network->AllNodes.Add(A);
    ComboSet->Build(Graph.Network);
    EXPECT_EQ(Cancels(A), (FNames{"Outside"})) << "null children are skipped; the walk follows any child";
    EXPECT_EQ(Cancels(Outside), (FNames{})) << "not in AllNodes, so no entry";
    EXPECT_FALSE(ComboSet->GetCancelMap().Contains(Outside));
    EXPECT_EQ(Cancels(nullptr), (FNames{}));
    EXPECT_EQ(ComboSet->GetCancelMap().Num(), 2) << "A once although listed twice, and the null entry";
}

TEST_F(MNComboSetTest, BuildReplacesResetEmptiesAndListsAreCopies)
{
    UMNNode_Move* A = Normal("A");
    UMNNode_Move* B = Special("B");
    Graph.Link(A, B);
    ComboSet->Build(Graph.Network);

    // Held as a separate array, so that emptying it would show in the table if the two shared
    // storage.
    TArray<UMNNode_Move*> Copy = ComboSet->GetCancels(A);
    Copy.Reset();
    EXPECT_EQ(Cancels(A), (FNames{"B"})) << "changing a returned list leaves the table alone";

    UMNNode_Move* C = Super("C");
    Graph.Link(B, C);
    EXPECT_EQ(Cancels(A), (FNames{"B"})) << "a network changed after Build is not seen";
    ComboSet->Build(Graph.Network);
    EXPECT_EQ(Cancels(A), (FNames{"B", "C"}));

    FMoveGraphBuilder Other;
    UMNNode_Move* Lone = Other.Move("Lone");
    // Built without a Reset in between, so Build itself has to drop the entries of the first
    // network.
    ComboSet->Build(Other.Network);
    EXPECT_EQ(ComboSet->GetCancelMap().Num(), 1) << "a new build forgets the old network";
    EXPECT_FALSE(ComboSet->GetCancelMap().Contains(A));
    EXPECT_TRUE(ComboSet->GetCancelMap().Contains(Lone));

    ComboSet->Reset();
    EXPECT_TRUE(ComboSet->GetCancelMap().IsEmpty());
    // Fills the table first; otherwise the null build would start from an empty one and prove
    // nothing.
    ComboSet->Build(Graph.Network);
    ComboSet->Build(nullptr);
    EXPECT_TRUE(ComboSet->GetCancelMap().IsEmpty()) << "a null network builds an empty table";
    EXPECT_EQ(Cancels(A), (FNames{}));
}

TEST_F(MNComboSetTest, AChainLongerThanTheCallStackIsWalked)
{
    // On a thread with a small stack a walk that recursed once per node would overflow long before the end.
    constexpr SIZE_T StackBytes = 512 * 1024;
    // Spread over 20000 nested calls, the 512 KiB stack would leave about 26 bytes for each.
    constexpr int32 Length = 20000;
    UMNNode_Move* Head = Normal("Head");
    UMNNode* Previous = Head;
    // The nodes are linked as children but never added to AllNodes, so only Head gets a list. With
    // an entry for every node the lists would hold about 200 million moves in all.
    for (int32 Index = 0; Index < Length; ++Index)
    {
        UMNNode_Move* Next = NewObject<UMNNode_Move>(Graph.Network);
        Previous->ChildrenNodes.Add(Next);
        Previous = Next;
    }
    // Carries both pointers through the single argument of a thread. It lives on this test's
    // stack, so the thread must be joined before the test returns.
    struct FJob
    {
        UMNComboSet* ComboSet;
        UMoveNetwork* Network;
    } Job{ComboSet, Graph.Network};
    pthread_attr_t Attributes;
    pthread_attr_init(&Attributes);
    pthread_attr_setstacksize(&Attributes, StackBytes);
    pthread_t Thread;
    // Captures nothing, which lets it convert to the plain function pointer that pthread_create
    // takes.
    auto Run = [](void* Argument) -> void*
    {
        FJob* Work = static_cast<FJob*>(Argument);
        Work->ComboSet->Build(Work->Network);
        return nullptr;
    };
    // Must stop the test on failure, as there would be no valid thread to join.
    ASSERT_EQ(pthread_create(&Thread, &Attributes, Run, &Job), 0);
    // The table may be read only after the join, when the build has finished.
    pthread_join(Thread, nullptr);
    pthread_attr_destroy(&Attributes);
    // Every node after Head is listed; Head itself is not, because the chain never returns to it.
    EXPECT_EQ(ComboSet->GetCancels(Head).Num(), Length);
}

TEST_F(MNComboSetTest, TablesBuiltInTurnFromTwoNetworksHoldOnlyTheirOwnLists)
{
    // Each build takes its lists' storage from the last table's: none may keep what it held there.
    UMNNode_Move* A = Normal("A");
    UMNNode_Move* B = Special("B");
    UMNNode_Move* C = Super("C");
    Graph.Link(A, B).Link(A, C).Link(B, C);
    FMoveGraphBuilder Other;
    UMNNode_Move* X = Other.Move("X", MakeMove(EKVRMoveType::KVRMT_Normal));
    UMNNode_Move* Y = Other.Move("Y", MakeMove(EKVRMoveType::KVRMT_Normal));
    Other.Link(Y, X);
    // The first turn starts from a new table, the later two from one filled by the other network.
    // Within a turn Other is built after a Reset, while the next turn builds Graph straight over
    // Other's lists, so both ways of reusing storage are covered.
    for (int32 Turn = 0; Turn < 3; ++Turn)
    {
        ComboSet->Build(Graph.Network);
        EXPECT_EQ(Cancels(A), (FNames{"B", "C"}));
        EXPECT_EQ(Cancels(B), (FNames{"C"}));
        EXPECT_EQ(Cancels(C), (FNames{}));
        ComboSet->Reset();
        EXPECT_EQ(Cancels(A), (FNames{}));
        ComboSet->Build(Other.Network);
        EXPECT_EQ(Cancels(X), (FNames{}));
        EXPECT_EQ(Cancels(Y), (FNames{"X"}));
        // X and Y only; an entry left over from A, B or C would raise the count.
        EXPECT_EQ(ComboSet->GetCancelMap().Num(), 2);
    }
}
