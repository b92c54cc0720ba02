// Move networks as content files: loading, the back-links filled on load, and every malformed graph reported.
#include "MoveGraphBuilder.h"
#include "Support/Content/TempContent.h"

#include "Assets/AssetLoader.h"
#include "Core/Logging/LogMacros.h"

namespace
{
/** A network file: roots and nodes (JSON arrays' contents) around the given text. */
std::string NetworkFile(const std::string& Roots, const std::string& Nodes, const std::string& Extra = "")
{
    // Extra is pasted between the class and the roots, so it must be empty or end with a comma of
    // its own, as in "NodeType": "MNEdge", followed by a space. Empty Roots and Nodes still give
    // valid JSON with two empty arrays.
    return R"({"Class": "/Script/MoveNetworkRuntime.MoveNetwork", )" + Extra + R"("RootNodes": [)" + Roots +
           R"(], "AllNodes": [)" + Nodes + "]}";
}

// The cases join these fragments with commas into the contents of AllNodes. A reference such as
// "#Jab" finds the node by its Name within the same file.
const std::string Jab = R"({"Class": "MNNode_Move", "Name": "Jab", "Move": {"Attack": "KVRIA_Light"}})";
const std::string Strong =
    R"({"Class": "MNNode_Move", "Name": "Strong", "Move": {"Attack": "KVRIA_Medium"}})";
// Written as Other.json, this gives the graph cases a foreign node that Net.json can reach as
// /Game/Other.Other:Far.
const std::string OtherNetwork = NetworkFile(R"("#Far")", R"({"Class": "MNNode_Move", "Name": "Far"})");

/** Destroys what a case loaded, so that the next case can load files of the same names. */
void Unload()
{
    // These are the package names the cases here write as Net.json, Other.json and Node.json. A
    // case that writes a file of a new name must add it here, or its package outlives the case.
    for (const char* Package : {"/Game/Net", "/Game/Other", "/Game/Node"})
    {
        if (UPackage* Loaded = FindPackage(Package))
        {
            Loaded->MarkPendingKill();
        }
    }
    // One purge after the loop covers whatever the loop marked, so packages that refer to each
    // other go together.
    PurgePendingKillObjects();
}

class MoveNetworkContent : public ::testing::Test
{
protected:
    // GoogleTest runs this even when an ASSERT ended the test early, and before the fixture's
    // members are destroyed, so Content still exists while the packages are unloaded.
    void TearDown() override { Unload(); }
    // Gives null when the load fails, which the error cases rely on. The default path matches the
    // Net.json that the tests write.
    UMoveNetwork* Load(const char* Path = "/Game/Net") { return LoadObject<UMoveNetwork>(nullptr, Path); }

    FTempContent Content;
};
} // namespace

TEST_F(MoveNetworkContent, AWellFormedNetworkLoadsWithItsBackLinks)
{
    // The file gives neither ParentNodes nor Graph for its nodes and edge, so what the checks
    // below find in those fields was filled in by the load. "#Hub" among the roots also names a
    // node that is defined only later in the text.
    Content.Write("Net.json", NetworkFile(R"("#Jab", "#Hub")", R"(
        {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": ["#Strong", "#Hub"],
         "Edges": [["#Strong", {"Class": "MNEdge", "Name": "JabStrong", "StartNode": "#Jab", "EndNode": "#Strong"}]],
         "MoveName": "Jab", "Move": {"Attack": "KVRIA_Light", "bJumpCancel": true}},
        {"Class": "MNNode_Move", "Name": "Strong", "Move": {"Attack": "KVRIA_Medium"}},
        {"Class": "MNNode_Reroute", "Name": "Hub", "ChildrenNodes": ["#Strong"]})",
                                          R"("GraphTags": "Fighter.Test, Style.Rushdown", )"));
    // The capture has to exist before the load, or warnings raised during loading would be missed.
    FLogCapture Log;
    UMoveNetwork* Network = Load();
    ASSERT_NE(Network, nullptr) << *DescribeLoadErrors();
    EXPECT_TRUE(FContentLoader::Get().GetErrors().IsEmpty()) << *DescribeLoadErrors();
    EXPECT_TRUE(Log.GetLines().IsEmpty()) << "no warnings";

    EXPECT_EQ(Network->GraphTags.Num(), 2);
    // Only Fighter.Test was authored; asking for its parent tag Fighter must match as well.
    EXPECT_TRUE(Network->GraphTags.HasTag(FGameplayTag::RequestGameplayTag("Fighter")));
    ASSERT_EQ(Network->AllNodes.Num(), 3);
    auto* JabNode = Cast<UMNNode_Move>(Network->AllNodes[0]);
    auto* StrongNode = Cast<UMNNode_Move>(Network->AllNodes[1]);
    auto* Hub = Cast<UMNNode_Reroute>(Network->AllNodes[2]);
    // A failed cast gives null, so the test stops here before the pointers are used.
    ASSERT_TRUE(JabNode && StrongNode && Hub);
    EXPECT_EQ(Network->RootNodes, (TArray<UMNNode*>{JabNode, Hub}));
    EXPECT_EQ(JabNode->ChildrenNodes, (TArray<UMNNode*>{StrongNode, Hub}));
    EXPECT_TRUE(JabNode->Move.bJumpCancel);
    EXPECT_EQ(StrongNode->Move.Attack, EKVRInputAttack::KVRIA_Medium);
    for (const UMNNode* Node : Network->AllNodes)
    {
        EXPECT_EQ(Node->GetGraph(), Network) << "nodes of the file belong to its network";
    }
    EXPECT_EQ(StrongNode->ParentNodes, (TArray<UMNNode*>{JabNode, Hub}))
        << "parents in the order of AllNodes";
    // Jab is the one node that lists Hub, while Strong above is listed by both Jab and Hub and so
    // has two parents.
    EXPECT_EQ(Hub->ParentNodes, (TArray<UMNNode*>{JabNode}));
    EXPECT_TRUE(JabNode->ParentNodes.IsEmpty());
    UMNEdge* Edge = JabNode->GetEdge(StrongNode);
    ASSERT_NE(Edge, nullptr);
    EXPECT_EQ(Edge->GetGraph(), Network);
    EXPECT_EQ(Edge->EndNode, StrongNode);
    // Hub is a child of Jab without an entry in Edges. That is allowed: the lookup gives null and
    // the load reported nothing.
    EXPECT_EQ(JabNode->GetEdge(Hub), nullptr);
}

TEST_F(MoveNetworkContent, AuthoredBackLinksAreKept)
{
    // Jab names its own network as its graph and Strong lists its parent by hand, which are the
    // two links the load would otherwise fill in.
    Content.Write("Net.json", NetworkFile(R"("#Jab")", R"(
        {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": ["#Strong"], "Graph": "/Game/Net"},
        {"Class": "MNNode_Move", "Name": "Strong", "ParentNodes": ["#Jab"]})"));
    UMoveNetwork* Network = Load();
    ASSERT_NE(Network, nullptr) << *DescribeLoadErrors();
    EXPECT_TRUE(FContentLoader::Get().GetErrors().IsEmpty()) << *DescribeLoadErrors();
    // Exactly one entry is expected: the load must not add Jab a second time to a list that
    // already has it.
    EXPECT_EQ(Network->AllNodes[1]->ParentNodes, (TArray<UMNNode*>{Network->AllNodes[0]}));
}

namespace
{
// One file that cannot be read as a network, with the error it has to raise.
struct FMalformedCase
{
    const char* Title;
    // The whole text of Net.json, not just a fragment of it.
    std::string Text;
    // The path of the faulty value within the file, compared in full, with array indices counted
    // from 0.
    const char* Key;
    // A part of the message; the check uses Contains, so the wording around it may change.
    const char* Reason;
};
} // namespace

TEST_F(MoveNetworkContent, MalformedFilesFailWithFileAndKey)
{
    // Each text breaks one thing. In the duplicate case the first Jab keeps the name, so the error
    // stands at AllNodes[1]. The bar count 4294967296 is 2^32: cut to 32 bits it would become 0,
    // so it has to be refused rather than narrowed.
    const FMalformedCase Cases[] = {
        {"a child that names no node of the file", NetworkFile(R"("#Jab")", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": ["#Nope"]})"),
         "AllNodes[0].ChildrenNodes[0]", "no object of this file is named 'Nope'"},
        {"a root that names a missing asset", NetworkFile(R"("/Game/Gone.Gone:Jab")", Jab), "RootNodes[0]",
         "failed to load"},
        {"an unknown enumerator in a move", NetworkFile("", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "Move": {"Attack": "KVRIA_Kick"}})"),
         "AllNodes[0].Move.Attack", "unknown enumerator 'KVRIA_Kick'"},
        {"an unknown field in a move", NetworkFile("", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "Move": {"Damage": 5}})"),
         "AllNodes[0].Move.Damage", "unknown field"},
        {"an edge among the nodes", NetworkFile("", R"({"Class": "MNEdge", "Name": "E"})"),
         "AllNodes[0].Class", "is not a MNNode"},
        {"a node of a class that is no node", NetworkFile("", R"({"Class": "MoveNetwork", "Name": "N"})"),
         "AllNodes[0].Class", "is not a MNNode"},
        {"a node class that does not exist", NetworkFile("", R"({"Class": "MNNode_Kick", "Name": "K"})"),
         "AllNodes[0].Class", "unknown class 'MNNode_Kick'"},
        {"roots that are not an array", R"({"Class": "MoveNetwork", "RootNodes": "#Jab"})", "RootNodes",
         "expected an array"},
        {"an edge map entry that is not a pair", NetworkFile("", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "Edges": [["#Jab"]]})"),
         "AllNodes[0].Edges[0]", "[key, value] pair"},
        {"two nodes of one name", NetworkFile("", Jab + ", " + Jab), "AllNodes[1].Name",
         "duplicate name 'Jab'"},
        {"a node type that is no node class", NetworkFile("", "", R"("NodeType": "MNEdge", )"), "NodeType",
         "is not a MNNode"},
        {"a required-bars count out of range", NetworkFile("", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "Move": {"RequiredBars": 4294967296}})"),
         "AllNodes[0].Move.RequiredBars", "out of range"},
    };
    for (const FMalformedCase& Case : Cases)
    {
        // Made anew for each case, so no file of an earlier case is left over. It is destroyed at
        // the end of the loop body, after Unload has run.
        FTempContent Scratch;
        Scratch.Write("Net.json", Case.Text);
        EXPECT_EQ(Load(), nullptr) << Case.Title;
        const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Net");
        // Guards the use of Errors[0] below. Only the first error is checked, so a malformed file
        // may report more than one.
        ASSERT_FALSE(Errors.IsEmpty()) << Case.Title;
        EXPECT_TRUE(Errors[0].File.EndsWith("Net.json")) << Case.Title << ": " << *DescribeLoadErrors(Errors);
        EXPECT_TRUE(Errors[0].Key.Equals(Case.Key)) << Case.Title << ": " << *DescribeLoadErrors(Errors);
        EXPECT_TRUE(Errors[0].Reason.Contains(Case.Reason))
            << Case.Title << ": " << *DescribeLoadErrors(Errors);
        // TearDown runs once after the whole table, too late for the next case, which loads the
        // same package name again.
        Unload();
    }
}

namespace
{
// Same shape as the malformed cases, but here the JSON and its values can be read and the fault
// lies in how the nodes are connected.
struct FGraphCase
{
    const char* Title;
    std::string Text;
    const char* Key;
    const char* Reason;
};
} // namespace

TEST_F(MoveNetworkContent, InconsistentGraphsAreErrorsNamingFileAndKey)
{
    // A file whose top object is a node without a network around it. It takes its name from the
    // file, hence 'Node' in the expected message.
    const std::string NodeAsset = R"({"Class": "MNNode_Move", "Move": {"Attack": "KVRIA_Heavy"}})";
    // Where Strong is put in front, Jab becomes the second node, so those keys begin with
    // AllNodes[1]. A node or edge that already names /Game/Other as its graph must keep that and
    // be reported, not be quietly moved to the network that lists it.
    const FGraphCase Cases[] = {
        {"a child of another network", NetworkFile(R"("#Jab")", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": ["/Game/Other.Other:Far"]})"),
         "AllNodes[0].ChildrenNodes[0]", "'Far' belongs to another network (/Game/Other.Other)"},
        {"a child missing from AllNodes", NetworkFile(R"("#Jab")", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": [{"Class": "MNNode_Move", "Name": "Hidden"}]})"),
         "AllNodes[0].ChildrenNodes[0]", "'Hidden' is not in AllNodes"},
        {"a child that is a node asset of its own", NetworkFile(R"("#Jab")", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": ["/Game/Node"]})"),
         "AllNodes[0].ChildrenNodes[0]", "'Node' belongs to no network"},
        {"a root missing from AllNodes", NetworkFile(R"({"Class": "MNNode_Move", "Name": "Loose"})", Jab),
         "RootNodes[0]", "'Loose' is not in AllNodes"},
        {"a node of another network in AllNodes", NetworkFile("", R"("/Game/Other.Other:Far")"),
         "AllNodes[0]", "'Far' belongs to another network (/Game/Other.Other)"},
        {"a node that names another network as its graph", NetworkFile("", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "Graph": "/Game/Other"})"),
         "AllNodes[0]", "'Jab' belongs to another network (/Game/Other.Other)"},
        {"a parent of another network", NetworkFile("", R"(
            {"Class": "MNNode_Move", "Name": "Jab", "ParentNodes": ["/Game/Other.Other:Far"]})"),
         "AllNodes[0].ParentNodes[0]", "'Far' belongs to another network"},
        {"an edge filed under a node that is not a child", NetworkFile("", Strong + R"(,
            {"Class": "MNNode_Move", "Name": "Jab", "Edges": [["#Strong", null]]})"),
         "AllNodes[1].Edges[0]", "'Strong' is not a child of 'Jab'"},
        {"an edge that runs elsewhere", NetworkFile("", Strong + R"(,
            {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": ["#Strong"],
             "Edges": [["#Strong", {"Class": "MNEdge", "Name": "E", "StartNode": "#Strong", "EndNode": "#Jab"}]]})"),
         "AllNodes[1].Edges[0]", "the edge 'E' runs from 'Strong' to 'Jab'"},
        {"an edge of another network", NetworkFile("", Strong + R"(,
            {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": ["#Strong"],
             "Edges": [["#Strong", {"Class": "MNEdge", "Name": "E", "Graph": "/Game/Other",
                                    "StartNode": "#Jab", "EndNode": "#Strong"}]]})"),
         "AllNodes[1].Edges[0]", "the edge 'E' belongs to another network"},
    };
    for (const FGraphCase& Case : Cases)
    {
        FTempContent Scratch;
        // Other.json and Node.json are written for every case, though only some refer to them, so
        // a case can use them without any setup of its own.
        Scratch.Write("Other.json", OtherNetwork);
        Scratch.Write("Node.json", NodeAsset);
        Scratch.Write("Net.json", Case.Text);
        EXPECT_EQ(Load(), nullptr) << Case.Title << ": an inconsistent network fails to load";
        const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Net");
        // One fault must give one error. The child 'Far', for example, is reported as belonging to
        // another network and not a second time as missing from AllNodes.
        ASSERT_EQ(Errors.Num(), 1) << Case.Title << ": " << *DescribeLoadErrors(Errors);
        // The leading slash makes the match cover the whole file name, not just the end of a
        // longer one.
        EXPECT_TRUE(Errors[0].File.EndsWith("/Net.json"))
            << Case.Title << ": " << *DescribeLoadErrors(Errors);
        EXPECT_TRUE(Errors[0].Key.Equals(Case.Key)) << Case.Title << ": " << *DescribeLoadErrors(Errors);
        EXPECT_TRUE(Errors[0].Reason.Contains(Case.Reason))
            << Case.Title << ": " << *DescribeLoadErrors(Errors);
        Unload();
    }
}

TEST_F(MoveNetworkContent, ToleratedSlipsAreWarningsNamingFileAndKey)
{
    // Strong causes two warnings about parents: it names Odd, which does not list it, and leaves
    // out Jab, which does. The null edge is only a warning because Strong is a child of Jab; under
    // a node that is no child the entry would be an error.
    Content.Write("Net.json", NetworkFile(R"("#Jab", null)", R"(
        {"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": ["#Strong", null, "#Strong"],
         "Edges": [["#Strong", null]]},
        {"Class": "MNNode_Move", "Name": "Strong", "ParentNodes": ["#Odd"]},
        {"Class": "MNNode_Move", "Name": "Odd"},
        null, "#Odd")"));
    FLogCapture Log;
    ASSERT_NE(Load(), nullptr);
    EXPECT_TRUE(FContentLoader::Get().GetErrors().IsEmpty()) << *DescribeLoadErrors();
    // The order matters, as lines are compared by position: roots first, then the entries of
    // AllNodes by index, and within a node its children, edges and parents. Strong stands at
    // children 0 and 2, so the repeat is reported at 2 and points back to 0.
    const char* Expected[] = {
        "Net.json: RootNodes[1]: null root",
        "Net.json: AllNodes[0].ChildrenNodes[1]: null child",
        "Net.json: AllNodes[0].ChildrenNodes[2]: 'Strong' is listed again (first at ChildrenNodes[0])",
        "Net.json: AllNodes[0].Edges[0]: null edge",
        "Net.json: AllNodes[1].ParentNodes[0]: 'Odd' does not list 'Strong' among its children",
        "Net.json: AllNodes[1].ParentNodes: leaves out 'Jab', which lists it as a child",
        "Net.json: AllNodes[3]: null node",
        "Net.json: AllNodes[4]: 'Odd' is listed again (first at AllNodes[2])",
    };
    // Equal counts are required first, because the loop below uses the log's index to read
    // Expected.
    ASSERT_EQ(Log.GetLines().Num(), static_cast<int32>(std::size(Expected)));
    for (int32 Index = 0; Index < Log.GetLines().Num(); ++Index)
    {
        const FLogLine& Line = Log.GetLines()[Index];
        EXPECT_EQ(Line.Verbosity, ELogVerbosity::Warning);
        // Only the end is compared, since the text before the file name is not fixed by this test.
        EXPECT_TRUE(Line.Text.EndsWith(Expected[Index])) << *Line.Text;
    }
}

TEST_F(MoveNetworkContent, AHugeListIsCheckedInOnePassAndItsProblemsCounted)
{
    // Large enough that comparing each entry with all earlier ones would show: about 1.25 billion
    // comparisons for one list of 50000.
    constexpr int32 Children = 50000;
    std::string Many;
    for (int32 Index = 0; Index < Children; ++Index)
    {
        // The comma goes in front of every entry but the first, so the list has no trailing comma.
        Many += Index ? R"(, "#Jab")" : R"("#Jab")";
    }
    // Jab is both its own child and its own parent, so the first entry of each list is consistent
    // and only the repeats are problems.
    Content.Write("Net.json",
                  NetworkFile("", R"({"Class": "MNNode_Move", "Name": "Jab", "ChildrenNodes": [)" + Many +
                                      R"(], "ParentNodes": [)" + Many + "]}"));
    FLogCapture Log;
    ASSERT_NE(Load(), nullptr);
    // Every repeat after the first is a problem of each list: far more than are worth listing one by one.
    constexpr int32 Listed = 64;
    // 64 problems are written out and one last line counts the rest, which makes 65 lines.
    ASSERT_EQ(Log.GetLines().Num(), Listed + 1);
    // Each list has 49999 repeats, together 99998; less the 64 listed, the last line must say
    // 99934.
    EXPECT_TRUE(Log.GetLines().Last().Text.EndsWith(FString::Printf(
        "Net.json: %d more problems of this network are not listed", 2 * (Children - 1) - Listed)))
        << *Log.GetLines().Last().Text;
    EXPECT_TRUE(FContentLoader::Get().GetErrors().IsEmpty()) << "repeats are tolerated";
}

TEST_F(MoveNetworkContent, ANetworkBuiltInCodeHasNoProblems)
{
    FMoveGraphBuilder Graph;
    UMNNode_Move* A = Graph.Move("A");
    UMNNode_Reroute* R = Graph.Reroute("R");
    // Link records both directions, so the cycle A to R to A has matching children and parents
    // without any load to fill them in.
    Graph.Root(A).Link(A, R).Link(R, A);
    EXPECT_TRUE(Graph.Network->FindGraphProblems().IsEmpty()) << "a cycle is no inconsistency";
    // Made directly instead of through the builder, so it lies inside the network but is not added
    // to AllNodes.
    UMNNode_Move* Stray = NewObject<UMNNode_Move>(Graph.Network, "Stray");
    Graph.Link(R, Stray);
    const TArray<FMoveNetworkProblem> Problems = Graph.Network->FindGraphProblems();
    ASSERT_EQ(Problems.Num(), 1);
    EXPECT_TRUE(Problems[0].bError);
    // R was made second and already has A as its first child, so Stray is entry 1 of node 1.
    EXPECT_TRUE(Problems[0].Key.Equals("AllNodes[1].ChildrenNodes[1]")) << *Problems[0].Key;
    EXPECT_TRUE(Problems[0].Reason.Equals("'Stray' is not in AllNodes")) << *Problems[0].Reason;
}
