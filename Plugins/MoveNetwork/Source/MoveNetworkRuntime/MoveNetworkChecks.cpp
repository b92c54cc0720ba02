// The move network's load checks: back-links content may leave out, and the graph's inconsistencies.
#include "MoveNetworkRuntime/MoveNetwork.h"

#include "Assets/AssetLoader.h"

#include <utility>

namespace
{
/** The network an object belongs to: the one its Graph names, else the one it lives in. */
const UMoveNetwork* OwnerOf(const UObject* Object, const UMoveNetwork* Graph)
{
    // Graph wins even when the object lives inside a different network; CheckListedNode looks for
    // that mismatch separately. The result is null when Graph is null and no outer is a network.
    return Graph ? Graph : Object->GetTypedOuter<UMoveNetwork>();
}

/** A hostile file can hold a problem per list entry; past this many, one line counts the rest. */
constexpr int32 MaxReportedProblems = 64;

/** Errors fail the network's asset and name its file; tolerated slips go only to the log. */
void Report(const UMoveNetwork& Network, const FLoadError& Problem, bool bError)
{
    if (bError)
    {
        // Only the key and the reason are passed on, since the loader is given the network itself
        // to find the asset by.
        FContentLoader::Get().ReportAssetError(&Network, Problem.Key, Problem.Reason);
    }
    else
    {
        UE_LOG(LogMoveNetwork, Warning, "%s", *Problem.ToString());
    }
}

FString Quoted(const UObject* Object)
{
    return "'" + Object->GetName() + "'";
}

FString QuotedOrNull(const UObject* Object)
{
    return Object ? Quoted(Object) : FString("null");
}

using FNodeSet = TSet<const UMNNode*>;

/**
 * Collects the problems of one network; each names the key it was found at. Hostile files may hold lists
 * of the loader's maximum length, so every membership test goes through a set.
 */
class FGraphChecker
{
public:
    // Builds the lookup tables in two passes. The first must finish before the second, which walks
    // FirstIndex so that a node listed twice contributes its links once. The checker keeps a
    // reference, so the network must outlive it.
    explicit FGraphChecker(const UMoveNetwork& InNetwork) : Network(InNetwork)
    {
        for (int32 Index = 0; Index < Network.AllNodes.Num(); ++Index)
        {
            const UMNNode* Node = Network.AllNodes[Index];
            // Keeps the lowest index: for AllNodes = [A, B, A], A maps to 0, and index 2 is later
            // recognised as the repeat.
            if (Node && !FirstIndex.Contains(Node))
            {
                FirstIndex.Add(Node, Index);
            }
        }
        for (const auto& Pair : FirstIndex)
        {
            // Nodes of other networks add no links, so their child lists never create an
            // expectation about parents here.
            if (!IsOwn(Pair.Key))
            {
                continue;
            }
            // This reference stays valid through the loop below because the loop adds keys to
            // ParentsOf only, never to ChildrenOf.
            FNodeSet& Children = ChildrenOf.FindOrAdd(Pair.Key);
            for (const UMNNode* Child : Pair.Key->ChildrenNodes)
            {
                // Null children are stored too, which is why CheckEdges tests for a null key
                // before it asks HasChild.
                Children.Add(Child);
                ParentsOf.FindOrAdd(Child).Add(Pair.Key);
            }
        }
    }

    // Lists root problems first, then those of each node in AllNodes order. The result is moved
    // out of the checker, so call this once per instance.
    TArray<FMoveNetworkProblem> Run()
    {
        CheckRoots();
        for (int32 Index = 0; Index < Network.AllNodes.Num(); ++Index)
        {
            CheckListedNode(Index);
        }
        return std::move(Problems);
    }

private:
    bool IsOwn(const UMNNode* Node) const { return OwnerOf(Node, Node->Graph) == &Network; }

    bool HasChild(const UMNNode* Parent, const UMNNode* Child) const
    {
        // A parent without an entry, such as one outside AllNodes or of another network, counts as
        // having no children.
        const FNodeSet* Children = ChildrenOf.Find(Parent);
        return Children && Children->Contains(Child);
    }

    /** Why Node cannot stand in this network's graph, or empty when it can. */
    FString WhyNotMember(const UMNNode* Node) const
    {
        // Ownership is tested before listing, so a foreign node is reported as foreign whether or
        // not AllNodes contains it.
        if (const UMoveNetwork* Owner = OwnerOf(Node, Node->Graph); Owner != &Network)
        {
            return Owner ? Quoted(Node) + " belongs to another network (" + Owner->GetPathName() + ")"
                         : Quoted(Node) + " belongs to no network";
        }
        if (!FirstIndex.Contains(Node))
        {
            return Quoted(Node) + " is not in AllNodes";
        }
        return FString();
    }

    void Add(const FString& Key, const FString& Reason, bool bError)
    {
        Problems.Add(FMoveNetworkProblem{Key, Reason, bError});
    }

    /** A reference to a node: null is tolerated, a node outside the graph is an error. */
    void CheckReference(const FString& Key, const UMNNode* Node, const char* What)
    {
        if (!Node)
        {
            Add(Key, FString::Printf("null %s", What), false);
        }
        else if (const FString Why = WhyNotMember(Node); !Why.IsEmpty())
        {
            Add(Key, Why, true);
        }
    }

    void CheckRoots()
    {
        for (int32 Index = 0; Index < Network.RootNodes.Num(); ++Index)
        {
            CheckReference(FString::Printf("RootNodes[%d]", Index), Network.RootNodes[Index], "root");
        }
    }

    void CheckListedNode(int32 Index)
    {
        const FString Key = FString::Printf("AllNodes[%d]", Index);
        const UMNNode* Node = Network.AllNodes[Index];
        if (!Node)
        {
            Add(Key, "null node", false);
            return;
        }
        // Every non-null listed node has an entry in FirstIndex, so a 0 from FindRef is a real
        // index and not the default for a missing key.
        if (const int32 First = FirstIndex.FindRef(Node); First != Index)
        {
            Add(Key, Quoted(Node) + FString::Printf(" is listed again (first at AllNodes[%d])", First),
                false);
            // The node's own lists were handled at its first index; going on would report their
            // problems twice.
            return;
        }
        if (!IsOwn(Node))
        {
            // The node is in AllNodes, so the reason returned here is about ownership. Its links
            // are not examined, as they belong to another graph.
            Add(Key, WhyNotMember(Node), true);
            return;
        }
        // Reached only when the node's Graph or its outer names this network, so a different Home
        // means that Graph and outer disagree. The node's links are still checked afterwards.
        if (const UMoveNetwork* Home = Node->GetTypedOuter<UMoveNetwork>(); Home && Home != &Network)
        {
            Add(Key + ".Graph", Quoted(Node) + " lives in " + Home->GetPathName() + " but names this network",
                true);
        }
        CheckChildren(Key, *Node);
        CheckParents(Key, *Node);
        CheckEdges(Key, *Node);
    }

    void CheckChildren(const FString& NodeKey, const UMNNode& Node)
    {
        TMap<const UMNNode*, int32> Seen;
        for (int32 Index = 0; Index < Node.ChildrenNodes.Num(); ++Index)
        {
            const FString Key = NodeKey + FString::Printf(".ChildrenNodes[%d]", Index);
            const UMNNode* Child = Node.ChildrenNodes[Index];
            CheckReference(Key, Child, "child");
            if (!Child)
            {
                // Each null entry has been reported by now; skipping it keeps nulls out of Seen,
                // so they are not also called duplicates.
                continue;
            }
            if (const int32* First = Seen.Find(Child))
            {
                Add(Key,
                    Quoted(Child) + FString::Printf(" is listed again (first at ChildrenNodes[%d])", *First),
                    false);
            }
            else
            {
                Seen.Add(Child, Index);
            }
        }
    }

    /** Parent lists are left alone when empty (PostLoad fills those); listed ones must mirror the children.
     */
    void CheckParents(const FString& NodeKey, const UMNNode& Node)
    {
        if (Node.ParentNodes.IsEmpty())
        {
            return;
        }
        FNodeSet Listed;
        for (int32 Index = 0; Index < Node.ParentNodes.Num(); ++Index)
        {
            const FString Key = NodeKey + FString::Printf(".ParentNodes[%d]", Index);
            const UMNNode* Parent = Node.ParentNodes[Index];
            bool bListedBefore = false;
            Listed.Add(Parent, &bListedBefore);
            CheckReference(Key, Parent, "parent");
            // A repeated parent gets just this message, because the mirror test below was already
            // made at its first entry.
            if (Parent && bListedBefore)
            {
                Add(Key, Quoted(Parent) + " is listed again", false);
            }
            else if (Parent && WhyNotMember(Parent).IsEmpty() && !HasChild(Parent, &Node))
            {
                // Only valid members get this far; a foreign or unlisted parent has no entry in
                // ChildrenOf and would otherwise collect a second, misleading report.
                Add(Key, Quoted(Parent) + " does not list " + Quoted(&Node) + " among its children", false);
            }
        }
        // The opposite direction: if A and B both list this node as a child but ParentNodes holds
        // only A, B is reported as left out.
        if (const FNodeSet* Parents = ParentsOf.Find(&Node))
        {
            for (const UMNNode* Parent : *Parents)
            {
                if (!Listed.Contains(Parent))
                {
                    Add(NodeKey + ".ParentNodes",
                        "leaves out " + Quoted(Parent) + ", which lists it as a child", false);
                }
            }
        }
    }

    void CheckEdges(const FString& NodeKey, const UMNNode& Node)
    {
        int32 Index = 0;
        for (const auto& Pair : Node.Edges)
        {
            // The index is the pair's position in map iteration. It advances here, ahead of the
            // continue statements, so skipped pairs still count.
            const FString Key = NodeKey + FString::Printf(".Edges[%d]", Index++);
            const UMNNode* Child = Pair.Key;
            const UMNEdge* Edge = Pair.Value;
            if (!Child || !HasChild(&Node, Child))
            {
                Add(Key, QuotedOrNull(Child) + " is not a child of " + Quoted(&Node), true);
                // Without a valid child there is no expected end to compare the edge with, so its
                // remaining checks are skipped.
                continue;
            }
            if (!Edge)
            {
                Add(Key, "null edge", false);
                continue;
            }
            if (OwnerOf(Edge, Edge->Graph) != &Network)
            {
                Add(Key, "the edge " + Quoted(Edge) + " belongs to another network", true);
            }
            // Tested even after an ownership error, so one edge can produce two problems under the
            // same key.
            if (Edge->StartNode != &Node || Edge->EndNode != Child)
            {
                Add(Key,
                    "the edge " + Quoted(Edge) + " runs from " + QuotedOrNull(Edge->StartNode) + " to " +
                        QuotedOrNull(Edge->EndNode),
                    true);
            }
        }
    }

    const UMoveNetwork& Network;
    // Holds each non-null node of AllNodes, foreign ones included; presence here means listed, not
    // owned.
    TMap<const UMNNode*, int32> FirstIndex;
    TMap<const UMNNode*, FNodeSet> ChildrenOf;
    // The inverse of ChildrenOf, built from the same links; its keys may include children that
    // AllNodes lacks.
    TMap<const UMNNode*, FNodeSet> ParentsOf;
    TArray<FMoveNetworkProblem> Problems;
};
} // namespace

TArray<FMoveNetworkProblem> UMoveNetwork::FindGraphProblems() const
{
    return FGraphChecker(*this).Run();
}

void UMoveNetwork::PostLoad()
{
    Super::PostLoad();
    // Runs before the report so that the checks see the back-links as the game will use them.
    AdoptInnerObjects();
    ReportGraphProblems();
}

void UMoveNetwork::AdoptInnerObjects()
{
    // Judges by outer rather than by Graph, so the fields filled in below are only ever those of
    // objects living inside this network.
    auto IsInner = [this](const UObject* Object) { return Object->GetTypedOuter<UMoveNetwork>() == this; };
    // Keys are the nodes whose parent list was empty before filling began. This must be settled
    // first, since a list stops being empty once its first parent is added. Each value holds the
    // parents added so far.
    TMap<UMNNode*, TSet<UMNNode*>> WithoutParents;
    for (UMNNode* Node : AllNodes)
    {
        if (!Node || !IsInner(Node))
        {
            continue;
        }
        if (!Node->Graph)
        {
            Node->Graph = this;
        }
        for (auto& Pair : Node->Edges)
        {
            if (Pair.Value && !Pair.Value->Graph && IsInner(Pair.Value))
            {
                Pair.Value->Graph = this;
            }
        }
        if (Node->ParentNodes.IsEmpty())
        {
            WithoutParents.FindOrAdd(Node);
        }
    }
    // The editor keeps parent lists as mirrors of the children; content files usually leave them out.
    for (UMNNode* Node : AllNodes)
    {
        // Follows Graph, which the first loop has set for inner nodes; a node that names another
        // network does not become a parent here.
        if (!Node || Node->Graph != this)
        {
            continue;
        }
        for (UMNNode* Child : Node->ChildrenNodes)
        {
            TSet<UMNNode*>* Added = Child ? WithoutParents.Find(Child) : nullptr;
            // Starts as true so that a null child, or one with an authored parent list, is left
            // alone. If A lists C twice, the first Add clears the flag and the second sets it, so
            // A is added once.
            bool bAlreadyAdded = true;
            if (Added)
            {
                Added->Add(Node, &bAlreadyAdded);
            }
            if (!bAlreadyAdded)
            {
                Child->ParentNodes.Add(Node);
            }
        }
    }
}

void UMoveNetwork::ReportGraphProblems() const
{
    FContentLoader& Loader = FContentLoader::Get();
    const FString Package = GetOutermost()->GetName();
    FString File = Loader.AssetPathToFile(Package);
    if (File.IsEmpty())
    {
        // Falls back to the package name so that the message still says where the problem is.
        File = Package;
    }
    const TArray<FMoveNetworkProblem> Problems = FindGraphProblems();
    // With 70 problems, 64 are reported one by one and the summary line counts the other 6.
    const int32 Listed = FMath::Min(Problems.Num(), MaxReportedProblems);
    for (int32 Index = 0; Index < Listed; ++Index)
    {
        Report(*this, FLoadError{File, Problems[Index].Key, Problems[Index].Reason}, Problems[Index].bError);
    }
    if (Problems.Num() > Listed)
    {
        // The summary counts as an error if any unlisted problem is one. Otherwise 64 tolerated
        // slips ahead of a real error would hide it and the asset would not fail.
        bool bErrorsLeft = false;
        for (int32 Index = Listed; Index < Problems.Num(); ++Index)
        {
            bErrorsLeft = bErrorsLeft || Problems[Index].bError;
        }
        const FString More =
            FString::Printf("%d more problems of this network are not listed", Problems.Num() - Listed);
        // The key is empty because the line speaks for the whole network, not for one entry.
        Report(*this, FLoadError{File, FString(), More}, bErrorsLeft);
    }
}
