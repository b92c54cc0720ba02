// The move-network classes: their reflected interface, node functions and the network's sort.
#include "MoveGraphBuilder.h"

#include "MoveNetworkRuntime/MNComboSet.h"

#include <algorithm>

namespace
{
// The property check compares only these flags, so other flags a property carries do not matter.
constexpr EPropertyFlags AccessMask =
    CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
// These sets stand for the property specifiers of the same names. The Defaults forms add
// CPF_DisableEditOnInstance, and the Visible forms add CPF_EditConst to the Edit ones.
constexpr EPropertyFlags EditDefaultsOnly = CPF_Edit | CPF_DisableEditOnInstance;
constexpr EPropertyFlags VisibleDefaultsOnly = CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance;
constexpr EPropertyFlags VisibleAnywhere = CPF_Edit | CPF_EditConst;
constexpr EPropertyFlags EditAnywhere = CPF_Edit;
constexpr EPropertyFlags BlueprintReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
// Differs from BlueprintReadOnly only by the missing read-only flag, so a property that turns
// read-only fails the check.
constexpr EPropertyFlags BlueprintReadWrite = CPF_BlueprintVisible;

struct FPropertyCase
{
    // The address of the class's StaticClass function, which is called only when the case runs.
    UClass* (*Class)();
    const char* Name;
    // The exact access within AccessMask: a flag too many fails just as a missing one does.
    EPropertyFlags Access;
};

struct FFunctionCase
{
    UClass* (*Class)();
    const char* Name;
    // Flags the function must have; further ones are accepted.
    EFunctionFlags Flags;
    // Parameter names in declaration order, with the result, if there is one, last as ReturnValue.
    std::vector<const char*> Parms;
};
} // namespace

TEST(MoveNetworkClasses, PropertiesCarryTheirAccess)
{
    // RootNodes and AllNodes are listed without an edit flag, so making either editable in the
    // details panel fails here, even if Blueprint access stays the same.
    const FPropertyCase Cases[] = {
        {&UMoveNetwork::StaticClass, "Name", EditDefaultsOnly},
        {&UMoveNetwork::StaticClass, "NodeType", EditDefaultsOnly},
        {&UMoveNetwork::StaticClass, "EdgeType", EditDefaultsOnly},
        {&UMoveNetwork::StaticClass, "GraphTags", EditDefaultsOnly | BlueprintReadOnly},
        {&UMoveNetwork::StaticClass, "RootNodes", BlueprintReadOnly},
        {&UMoveNetwork::StaticClass, "AllNodes", BlueprintReadOnly},
        {&UMoveNetwork::StaticClass, "bEdgeEnabled", EditDefaultsOnly | BlueprintReadOnly},
        {&UMNNode::StaticClass, "Graph", VisibleDefaultsOnly},
        {&UMNNode::StaticClass, "ParentNodes", BlueprintReadOnly},
        {&UMNNode::StaticClass, "ChildrenNodes", BlueprintReadOnly},
        {&UMNNode::StaticClass, "Edges", BlueprintReadOnly},
        {&UMNNode::StaticClass, "NodeTitle", EditDefaultsOnly | BlueprintReadOnly},
        {&UMNNode_Move::StaticClass, "Move", EditAnywhere | BlueprintReadWrite},
        {&UMNNode_Move::StaticClass, "MoveName", EditDefaultsOnly | BlueprintReadOnly},
        {&UMNNode_Move::StaticClass, "AdditionalNotes", EditDefaultsOnly | BlueprintReadOnly},
        {&UMNNode_Move::StaticClass, "bDisplayInMoveList", EditDefaultsOnly | BlueprintReadOnly},
        {&UMNEdge::StaticClass, "Graph", VisibleAnywhere},
        {&UMNEdge::StaticClass, "StartNode", BlueprintReadOnly},
        {&UMNEdge::StaticClass, "EndNode", BlueprintReadOnly},
    };
    for (const FPropertyCase& Case : Cases)
    {
        const FProperty* Property = Case.Class()->FindPropertyByName(Case.Name);
        ASSERT_NE(Property, nullptr) << Case.Class()->GetName().ToStdString() << "." << Case.Name;
        EXPECT_EQ(Property->GetPropertyFlags() & AccessMask, Case.Access)
            << Case.Class()->GetName().ToStdString() << "." << Case.Name;
    }
    // Only members a class declares itself are looked at, so what these classes inherit does not
    // count.
    EXPECT_TRUE(UMNNode_Reroute::StaticClass()->GetOwnProperties().IsEmpty());
    EXPECT_TRUE(UMNComboSet::StaticClass()->GetOwnProperties().IsEmpty());
    EXPECT_TRUE(UMNComboSet::StaticClass()->GetOwnFunctions().IsEmpty());
}

TEST(MoveNetworkClasses, PropertiesAreStoredInTheirOrder)
{
    std::vector<std::string> Names;
    for (const FProperty* Property : UMoveNetwork::StaticClass()->GetOwnProperties())
    {
        Names.push_back(Property->GetName().ToStdString());
    }
    // The whole list is compared, so a property that is added, removed or moved in UMoveNetwork
    // has to be changed here too.
    EXPECT_EQ(Names, (std::vector<std::string>{"Name", "NodeType", "EdgeType", "GraphTags", "RootNodes",
                                               "AllNodes", "bEdgeEnabled"}));
}

TEST(MoveNetworkClasses, FunctionsAreCallableFromBlueprintWithTheirParameters)
{
    // The const getters share these flags; the functions that fill an array or print are listed as
    // callable only.
    const EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const;
    const FFunctionCase Cases[] = {
        {&UMoveNetwork::StaticClass, "GetLevelNum", Pure, {"ReturnValue"}},
        {&UMoveNetwork::StaticClass, "GetNodesByLevel", FUNC_BlueprintCallable, {"Level", "Nodes"}},
        {&UMoveNetwork::StaticClass, "GetSortedNodes", FUNC_BlueprintCallable, {"Nodes"}},
        {&UMoveNetwork::StaticClass, "Print", FUNC_BlueprintCallable, {"ToConsole", "ToScreen"}},
        {&UMNNode::StaticClass, "GetDescription", Pure | FUNC_NativeEvent, {"ReturnValue"}},
        {&UMNNode::StaticClass, "GetEdge", FUNC_BlueprintCallable, {"ChildNode", "ReturnValue"}},
        {&UMNNode::StaticClass, "GetGraph", Pure, {"ReturnValue"}},
        {&UMNNode::StaticClass, "IsLeafNode", Pure, {"ReturnValue"}},
        {&UMNEdge::StaticClass, "GetGraph", Pure, {"ReturnValue"}},
    };
    for (const FFunctionCase& Case : Cases)
    {
        const std::string Title = Case.Class()->GetName().ToStdString() + "::" + Case.Name;
        const UFunction* Function = Case.Class()->FindFunctionByName(Case.Name);
        // Stops before the null function would be used, with the class and function name in the
        // message.
        ASSERT_NE(Function, nullptr) << Title;
        // Masking with the expected flags makes this a test for missing flags only. An unexpected
        // one passes, which is why the const flag is checked separately below.
        EXPECT_EQ(Function->FunctionFlags & Case.Flags, Case.Flags) << Title;
        std::vector<std::string> Parms;
        for (const FProperty* Parm : Function->GetOwnProperties())
        {
            Parms.push_back(Parm->GetName().ToStdString());
        }
        EXPECT_EQ(Parms, std::vector<std::string>(Case.Parms.begin(), Case.Parms.end())) << Title;
    }
    // Index 1 is safe to read here only because Level and Nodes are the two parameters listed in
    // the table above.
    EXPECT_TRUE(UMoveNetwork::StaticClass()
                    ->FindFunctionByName("GetNodesByLevel")
                    ->GetOwnProperties()[1]
                    ->HasAnyPropertyFlags(CPF_OutParm))
        << "Nodes is an out parameter";
    // The table cannot show that a flag is absent, so this states that GetNodesByLevel is not
    // const.
    EXPECT_FALSE(
        UMoveNetwork::StaticClass()->FindFunctionByName("GetNodesByLevel")->HasAnyFunctionFlags(FUNC_Const));
}

TEST(MoveNetworkClasses, DefaultsAreThoseOfAFreshAsset)
{
    // The class default object holds the values that new objects of the class start from.
    const UMoveNetwork* Network = GetDefault<UMoveNetwork>();
    EXPECT_TRUE(Network->Name.IsEmpty());
    EXPECT_EQ(Network->NodeType.Get(), UMNNode::StaticClass());
    EXPECT_EQ(Network->EdgeType.Get(), UMNEdge::StaticClass());
    EXPECT_TRUE(Network->GraphTags.IsEmpty());
    EXPECT_TRUE(Network->RootNodes.IsEmpty());
    EXPECT_TRUE(Network->AllNodes.IsEmpty());
    EXPECT_TRUE(Network->bEdgeEnabled);
    const UMNNode_Move* Node = GetDefault<UMNNode_Move>();
    EXPECT_EQ(Node->Graph, nullptr);
    EXPECT_EQ(Node->Move, FKVRMove());
    EXPECT_TRUE(Node->MoveName.IsEmpty());
    EXPECT_TRUE(Node->bDisplayInMoveList);
    // A node without children counts as a leaf, so a fresh one is a leaf.
    EXPECT_TRUE(Node->IsLeafNode());
    const UMNEdge* Edge = GetDefault<UMNEdge>();
    EXPECT_EQ(Edge->Graph, nullptr);
    EXPECT_EQ(Edge->StartNode, nullptr);
    EXPECT_EQ(Edge->EndNode, nullptr);
}

TEST(MoveNetworkNodes, EdgesGraphLeavesAndDescription)
{
    FMoveGraphBuilder Graph;
    UMNNode_Move* Parent = Graph.Move("Parent");
    UMNNode_Move* Child = Graph.Move("Child");
    UMNNode_Reroute* Stranger = Graph.Reroute("Stranger");
    Graph.Link(Parent, Child);
    UMNEdge* Edge = NewObject<UMNEdge>(Graph.Network);
    Edge->Graph = Graph.Network;
    Edge->StartNode = Parent;
    Edge->EndNode = Child;
    // Link fills only children and parents, so the edge is made by hand and filed in the parent's
    // map under the child it leads to.
    Parent->Edges.Add(Child, Edge);

    EXPECT_EQ(Parent->GetEdge(Child), Edge);
    EXPECT_EQ(Parent->GetEdge(Stranger), nullptr) << "not a child";
    EXPECT_EQ(Parent->GetEdge(nullptr), nullptr);
    // Child has Parent among its parents, but its own map has no entry, so the reverse lookup
    // finds nothing.
    EXPECT_EQ(Child->GetEdge(Parent), nullptr) << "edges run one way";
    EXPECT_EQ(Child->GetGraph(), Graph.Network);
    EXPECT_EQ(Edge->GetGraph(), Graph.Network);
    EXPECT_FALSE(Parent->IsLeafNode());
    EXPECT_TRUE(Child->IsLeafNode());
    EXPECT_EQ(Stranger->GetDescription().ToString(), FString("Move Network Node"));
}

TEST(MoveNetworkNodes, DescriptionIsRaisedThroughTheEvent)
{
    FMoveGraphBuilder Graph;
    UMNNode_Move* Move = Graph.Move("Jab");
    UMNNode_Reroute* Reroute = Graph.Reroute("Hub");
    // The body is set on the move class alone; the reroute node made beside it shows that sibling
    // classes are not affected.
    UMNNode_Move::StaticClass()->SetEventBody("GetDescription",
                                              [](UObject*, void* Parms, const TFunction<void()>& CallParent)
                                              {
                                                  // The parent has to run first: it leaves the
                                                  // built-in text in Parms, which the next lines read
                                                  // and put the prefix in front of. Called last, it
                                                  // would overwrite the result.
                                                  CallParent();
                                                  FText& Result = *static_cast<FText*>(Parms);
                                                  Result =
                                                      FText::FromString("Overridden " + Result.ToString());
                                              });
    EXPECT_EQ(Move->GetDescription().ToString(), FString("Overridden Move Network Node"));
    EXPECT_EQ(Reroute->GetDescription().ToString(), FString("Move Network Node"))
        << "only the class overridden";
    // The checks above are EXPECTs, so this line is reached even when one fails and the body does
    // not stay on the class for later tests.
    UMNNode_Move::StaticClass()->RemoveEventBody("GetDescription");
    EXPECT_EQ(Move->GetDescription().ToString(), FString("Move Network Node"));
}

TEST(MoveNetworkNodes, InputDirectionIsTheMoveDirectionFacingRight)
{
    // 0 means no direction, and 1 to 8 go counterclockwise from right: 3 is up, 5 is left, 7 is
    // down. 9 and 255 lie past the last direction and must give none rather than read beyond the
    // mapping.
    const std::pair<uint8, EKVRInputDir> Cases[] = {
        {0, EKVRInputDir::KVRID_None},      {1, EKVRInputDir::KVRID_Right},
        {2, EKVRInputDir::KVRID_UpRight},   {3, EKVRInputDir::KVRID_Up},
        {4, EKVRInputDir::KVRID_UpLeft},    {5, EKVRInputDir::KVRID_Left},
        {6, EKVRInputDir::KVRID_DownLeft},  {7, EKVRInputDir::KVRID_Down},
        {8, EKVRInputDir::KVRID_DownRight}, {9, EKVRInputDir::KVRID_None},
        {255, EKVRInputDir::KVRID_None},
    };
    FMoveGraphBuilder Graph;
    UMNNode_Move* Node = Graph.Move("Node");
    for (const auto& [Direction, Expected] : Cases)
    {
        // The number is cast straight to the enum so that values outside 1 to 8 can be tried as
        // well.
        Node->Move.Direction = static_cast<EKVRMoveDir>(Direction);
        EXPECT_EQ(Node->GetInputDir(), Expected) << "direction " << static_cast<int>(Direction);
    }
}

TEST(MoveNetworkSort, MovesByPriorityThenTheOtherNodesAsAuthored)
{
    FMoveGraphBuilder Graph;
    Graph.Reroute("R1");
    Graph.Move("Special", MakeMove(EKVRMoveType::KVRMT_Special, EKVRDirPattern::KVRDP_QuarterCircle));
    // Added directly to the list because the builder only makes real nodes.
    Graph.Network->AllNodes.Add(nullptr);
    Graph.Move("Normal", MakeMove(EKVRMoveType::KVRMT_Normal));
    Graph.Plain("Plain");
    Graph.Move("Super", MakeMove(EKVRMoveType::KVRMT_Super));
    Graph.Reroute("R2");
    // A copy taken before sorting, to show afterwards that the call did not reorder the network
    // itself.
    const TArray<UMNNode*> Authored = Graph.Network->AllNodes;

    // Starts with a leftover entry: if the call appended instead of replacing, Plain would come
    // first.
    TArray<UMNNode*> Sorted = {Graph.Find("Plain")};
    Graph.Network->GetSortedNodes(Sorted);
    // The three moves come out by type although Special was authored before Normal. The rest, R1,
    // the null entry, Plain and R2, follow in the order they had in AllNodes, so a null entry is
    // kept and not dropped.
    EXPECT_EQ(NamesOf(Sorted),
              (std::vector<std::string>{"Normal", "Special", "Super", "R1", "-", "Plain", "R2"}));
    EXPECT_EQ(Graph.Network->AllNodes, Authored) << "the network's own list is left as authored";

    // Here the output is the very array being read. Emptying the output before the nodes were
    // taken from it would lose them all.
    Graph.Network->GetSortedNodes(Graph.Network->AllNodes);
    EXPECT_EQ(NamesOf(Graph.Network->AllNodes), NamesOf(Sorted)) << "sorting the list into itself";
}

TEST(MoveNetworkSort, EqualMovesSortByCreationWhateverTheAuthoredOrder)
{
    FMoveGraphBuilder Graph;
    const FKVRMove Same = MakeMove(EKVRMoveType::KVRMT_Normal, EKVRDirPattern::KVRDP_None,
                                   EKVRMoveDir::KVRMD_None, EKVRInputAttack::KVRIA_Light);
    // The order of creation is what decides between these three, as their moves are identical.
    for (const char* Name : {"First", "Second", "Third"})
    {
        Graph.Move(Name, Same);
    }
    // Made last but with a different attack, so it shows that creation order only settles ties: by
    // creation alone Heavy would come first.
    Graph.Move("Heavy", MakeMove(EKVRMoveType::KVRMT_Normal, EKVRDirPattern::KVRDP_None,
                                 EKVRMoveDir::KVRMD_None, EKVRInputAttack::KVRIA_Heavy));
    // Ties go to the later-made move first, so the earliest-made of equal moves ranks highest.
    const std::vector<std::string> Expected = {"Third", "Second", "First", "Heavy"};
    // std::next_permutation reaches every order only when it starts from the ascending one, here
    // ascending by pointer. Four nodes give 24 orders.
    std::sort(Graph.Network->AllNodes.begin(), Graph.Network->AllNodes.end());
    // The loop tests before it advances, so the starting order is covered too. It ends when
    // next_permutation returns false after the last order.
    do
    {
        TArray<UMNNode*> Sorted;
        Graph.Network->GetSortedNodes(Sorted);
        EXPECT_EQ(NamesOf(Sorted), Expected)
            << "authored as " << ::testing::PrintToString(NamesOf(Graph.Network->AllNodes));
    } while (std::next_permutation(Graph.Network->AllNodes.begin(), Graph.Network->AllNodes.end()));
}
