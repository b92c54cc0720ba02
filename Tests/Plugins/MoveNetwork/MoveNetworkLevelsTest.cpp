// The level walks of a move network: GetLevelNum, GetNodesByLevel and Print over small graphs.
#include "MoveGraphBuilder.h"

#include "Core/Logging/LogMacros.h"
#include "Engine/Launch/Engine.h"

#include <sstream>

namespace
{
using FLevels = std::vector<std::vector<std::string>>;

// Words are split at any run of blanks, and an empty text gives no words. That is how a case says
// it has no edges or no roots.
std::vector<std::string> Split(const std::string& Text)
{
    std::vector<std::string> Words;
    std::istringstream Stream(Text);
    for (std::string Word; Stream >> Word;)
    {
        Words.push_back(Word);
    }
    return Words;
}

/** Nodes "A B C", edges "A>B B>C" ("A>-" a null child), roots "A -" ("-" a null root). */
void Build(FMoveGraphBuilder& Graph, const std::string& Nodes, const std::string& Edges,
           const std::string& Roots)
{
    // Nodes have to be made first, because edges and roots look them up by name.
    for (const std::string& Name : Split(Nodes))
    {
        Graph.Move(Name.c_str());
    }
    for (const std::string& Edge : Split(Edges))
    {
        // For "A>B" the arrow is at 1, which gives "A" and "B". Each edge needs its arrow, and the
        // parent must be a real node because Link writes to it; only the child may be "-".
        const SIZE_T Arrow = Edge.find('>');
        Graph.Link(Graph.Find(Edge.substr(0, Arrow)), Graph.Find(Edge.substr(Arrow + 1)));
    }
    for (const std::string& Root : Split(Roots))
    {
        Graph.Root(Graph.Find(Root));
    }
}

struct FWalkCase
{
    const char* Title;
    const char* Nodes;
    const char* Edges;
    const char* Roots;
    // The outer index is the level, and the inner list holds the names in the order the walk must
    // return them.
    FLevels Levels;
};

// The walk follows paths rather than nodes, so a node stands once for each path that reaches it:
// with A>B A>C B>D C>D, D is reached through B and through C and appears twice on level 2. A path
// ends where the next node is already on it. With A>B B>C C>B C>D, the path A, B, C drops B but
// goes on to D, which gives four levels.
const FWalkCase WalkCases[] = {
    {"no roots", "A B", "A>B", "", {}},
    {"roots without children", "A B", "", "A B", {{"A", "B"}}},
    {"a chain with a branch", "A B C D", "A>B A>C B>D", "A", {{"A"}, {"B", "C"}, {"D"}}},
    {"two roots with one child: the child and its children stand twice",
     "R1 R2 C D",
     "R1>C R2>C C>D",
     "R1 R2",
     {{"R1", "R2"}, {"C", "C"}, {"D", "D"}}},
    {"a root that is also a child stands on both levels", "A B", "A>B", "A B", {{"A", "B"}, {"B"}}},
    {"a two-node cycle: the path stops before the root again", "A B", "A>B B>A", "A", {{"A"}, {"B"}}},
    {"a node that is its own child", "A", "A>A", "A", {{"A"}}},
    {"a cycle below the root: the other branch goes on",
     "A B C D",
     "A>B B>C C>B C>D",
     "A",
     {{"A"}, {"B"}, {"C"}, {"D"}}},
    {"two roots into a cycle: each path stops on its own",
     "R1 R2 X Y",
     "R1>X R2>X X>Y Y>X",
     "R1 R2",
     {{"R1", "R2"}, {"X", "X"}, {"Y", "Y"}}},
    {"a node on two paths is no cycle", "A B C D", "A>B A>C B>D C>D", "A", {{"A"}, {"B", "C"}, {"D", "D"}}},
    {"null entries stand where they are and have no children",
     "A B",
     "A>- A>B",
     "A -",
     {{"A", "-"}, {"-", "B"}}},
};
} // namespace

TEST(MoveNetworkLevels, WalksFollowEveryPathAndEndOnCycles)
{
    for (const FWalkCase& Case : WalkCases)
    {
        // A new network for each case, as the cases reuse the same node names.
        FMoveGraphBuilder Graph;
        Build(Graph, Case.Nodes, Case.Edges, Case.Roots);
        const int32 Count = static_cast<int32>(Case.Levels.size());
        EXPECT_EQ(Graph.Network->GetLevelNum(), Count) << Case.Title;
        for (int32 Level = 0; Level < Count; ++Level)
        {
            TArray<UMNNode*> Nodes;
            Graph.Network->GetNodesByLevel(Level, Nodes);
            EXPECT_EQ(NamesOf(Nodes), Case.Levels[static_cast<SIZE_T>(Level)])
                << Case.Title << ", level " << Level;
        }
        // Count is the first level past the last one. For the case without roots it is 0, so even
        // level 0 has to come back empty.
        for (const int32 Outside : {-1, -100, Count, Count + 5})
        {
            // The array starts with an entry so that a call which returns without touching it
            // fails the check. Each case has at least one node, so AllNodes[0] exists.
            TArray<UMNNode*> Nodes = {Graph.Network->AllNodes[0]};
            Graph.Network->GetNodesByLevel(Outside, Nodes);
            EXPECT_TRUE(Nodes.IsEmpty()) << Case.Title << ", level " << Outside << " replaces what was there";
        }
    }
}

namespace
{
/** A network printed with an engine to print to; move nodes describe themselves by their move name. */
class MoveNetworkPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GEngine = NewObject<UEngine>();
        // The body writes its result through Parms, where the returned text is stored. It is set
        // for move nodes only, so reroute nodes still print the built-in description.
        UMNNode_Move::StaticClass()->SetEventBody(
            "GetDescription", [](UObject* Self, void* Parms, const TFunction<void()>&)
            { *static_cast<FText*>(Parms) = Cast<UMNNode_Move>(Self)->MoveName; });
    }
    void TearDown() override
    {
        // The body belongs to the class, not to this fixture, so leaving it in place would change
        // descriptions in later tests.
        UMNNode_Move::StaticClass()->RemoveEventBody("GetDescription");
        GEngine->MarkPendingKill();
        // PrintWithoutRootsOrEngineDoesNothing requires that no engine is left behind.
        GEngine = nullptr;
    }

    // Name identifies the node object, while MoveName is what gets printed; the two may differ.
    UMNNode_Move* Named(const char* Name, const char* MoveName)
    {
        UMNNode_Move* Node = Graph.Move(Name);
        Node->MoveName = FText::FromString(MoveName);
        return Node;
    }

    std::vector<std::string> ScreenLines() const
    {
        std::vector<std::string> Lines;
        for (const FScreenMessageRecord& Message : GEngine->GetScreenMessages())
        {
            Lines.push_back(Message.Text.ToStdString());
        }
        return Lines;
    }

    // Constructed before SetUp and destroyed after TearDown, so each test starts with an empty
    // network.
    FMoveGraphBuilder Graph;
};
} // namespace

TEST_F(MoveNetworkPrint, OneLinePerEntryOfEveryLevelWithTheOverriddenDescription)
{
    UMNNode_Move* Jab = Named("Jab", "Jab");
    UMNNode_Move* Strong = Named("Strong", "Strong");
    UMNNode_Move* Sweep = Named("Sweep", "Sweep");
    UMNNode_Reroute* Hub = Graph.Reroute("Hub");
    // Hub is reached from Jab and from Sweep, so Hub and the Strong below it are each printed
    // twice, on levels 1 and 2.
    Graph.Root(Jab).Root(Sweep).Root(nullptr).Link(Jab, Hub).Link(Sweep, Hub).Link(Hub, Strong);

    // The first argument is for the console and the second for the screen.
    Graph.Network->Print(false, true);

    EXPECT_EQ(ScreenLines(),
              (std::vector<std::string>{"Jab, Level 0", "Sweep, Level 0", "Move Network Node, Level 1",
                                        "Move Network Node, Level 1", "Strong, Level 2", "Strong, Level 2"}))
        << "null roots are skipped; a node reached twice prints twice";
    for (const FScreenMessageRecord& Message : GEngine->GetScreenMessages())
    {
        EXPECT_EQ(Message.Key, static_cast<uint64>(-1)) << "every line is a new message";
        EXPECT_FLOAT_EQ(Message.TimeToDisplay, 15.f);
        EXPECT_EQ(Message.DisplayColor, FColor::Blue);
        EXPECT_TRUE(Message.bNewerOnTop);
        EXPECT_EQ(Message.TextScale, FVector2D(1.f, 1.f));
    }
}

TEST_F(MoveNetworkPrint, DescriptionsAreTextNeverAFormat)
{
    // Used as a format string, this name would make %s and %d read arguments that were never
    // passed. The blank name checks that an empty description still gets its line.
    Graph.Root(Named("Odd", "100% %s%d%n"));
    Graph.Root(Named("Blank", ""));
    Graph.Network->Print(false, true);
    EXPECT_EQ(ScreenLines(), (std::vector<std::string>{"100% %s%d%n, Level 0", ", Level 0"}));
}

TEST_F(MoveNetworkPrint, ScreenAndConsoleAreChosenSeparately)
{
    Graph.Root(Named("Jab", "Jab"));
    {
        // Each block has its own capture, so the second one starts without the line logged by the
        // first. The console call comes first because the screen messages stay in the engine, and
        // the later count of 1 depends on none being there yet.
        FLogCapture Log;
        Graph.Network->Print(true, false);
        EXPECT_TRUE(GEngine->GetScreenMessages().IsEmpty());
        EXPECT_TRUE(Log.Contains("Jab, Level 0"));
    }
    {
        FLogCapture Log;
        Graph.Network->Print(false, true);
        EXPECT_EQ(GEngine->GetScreenMessages().Num(), 1);
        EXPECT_TRUE(Log.GetLines().IsEmpty());
    }
}

// A plain TEST without the print fixture, so that no engine is set up.
TEST(MoveNetworkLevels, PrintWithoutRootsOrEngineDoesNothing)
{
    FMoveGraphBuilder Graph;
    Graph.Move("Lonely");
    FLogCapture Log;
    // Lonely is in AllNodes but is not a root, so the walk never reaches it.
    Graph.Network->Print(true, true);
    EXPECT_TRUE(Log.GetLines().IsEmpty());
    Graph.Root(Graph.Find("Lonely"));
    // The next call tests nothing if an earlier test left an engine behind, so this is checked
    // first.
    ASSERT_EQ(GEngine, nullptr);
    Graph.Network->Print(false, true); // nothing to show it on: must return quietly
    EXPECT_TRUE(Log.GetLines().IsEmpty());
}
