// The move network: reflection, the level walks over its graph, its move sort and its printout.
#include "MoveNetworkRuntime/MoveNetwork.h"

#include "Engine/Launch/Engine.h"

#include <utility>

DEFINE_LOG_CATEGORY(LogMoveNetwork)

namespace
{
constexpr EPropertyFlags EditDefaultsOnly = CPF_Edit | CPF_DisableEditOnInstance;
constexpr EPropertyFlags BlueprintReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;

constexpr float PrintDisplaySeconds = 15.f;

/**
 * The levels of a network, built one at a time from the roots: level k+1 holds, for every entry of level
 * k in order, each of its children in order. Every entry stands for one path from a root, so a node
 * reached along two paths stands twice. A path stops before a node already on it, which ends the walk on
 * a network with cycles and changes nothing on one without.
 */
class FLevelWalk
{
public:
    explicit FLevelWalk(const TArray<UMNNode*>& Roots)
    {
        TArray<FEntry>& First = Levels.Emplace_GetRef();
        for (UMNNode* Root : Roots)
        {
            First.Add(FEntry{Root, INDEX_NONE});
        }
    }

    bool IsEmpty() const { return Levels.Last().IsEmpty(); }
    int32 GetLevel() const { return Levels.Num() - 1; }

    /** Builds the next level; false (and no new level) when it would be empty. */
    bool Advance()
    {
        TArray<FEntry> Next;
        const TArray<FEntry>& Current = Levels.Last();
        for (int32 Index = 0; Index < Current.Num(); ++Index)
        {
            if (!Current[Index].Node)
            {
                continue;
            }
            for (UMNNode* Child : Current[Index].Node->ChildrenNodes)
            {
                if (!IsOnPath(Child, GetLevel(), Index))
                {
                    Next.Add(FEntry{Child, Index});
                }
            }
        }
        if (Next.IsEmpty())
        {
            return false;
        }
        Levels.Add(std::move(Next));
        return true;
    }

    void GetNodes(TArray<UMNNode*>& OutNodes) const
    {
        OutNodes.Reset();
        for (const FEntry& Entry : Levels.Last())
        {
            OutNodes.Add(Entry.Node);
        }
    }

private:
    struct FEntry
    {
        UMNNode* Node;
        /** The entry of the level before that this one is a child of. */
        int32 Parent;
    };

    bool IsOnPath(const UMNNode* Node, int32 Level, int32 Index) const
    {
        if (!Node)
        {
            return false;
        }
        for (; Index != INDEX_NONE; --Level)
        {
            const FEntry& Entry = Levels[Level][Index];
            if (Entry.Node == Node)
            {
                return true;
            }
            Index = Entry.Parent;
        }
        return false;
    }

    TArray<TArray<FEntry>> Levels;
};
} // namespace

IMPLEMENT_CLASS(UMoveNetwork, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(Name, EditDefaultsOnly);
    REFLECT_PROPERTY(NodeType, EditDefaultsOnly);
    REFLECT_PROPERTY(EdgeType, EditDefaultsOnly);
    REFLECT_PROPERTY(GraphTags, EditDefaultsOnly | BlueprintReadOnly);
    REFLECT_PROPERTY(RootNodes, BlueprintReadOnly);
    REFLECT_PROPERTY(AllNodes, BlueprintReadOnly);
    REFLECT_PROPERTY(bEdgeEnabled, EditDefaultsOnly | BlueprintReadOnly);
    REFLECT_FUNCTION(GetLevelNum, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetNodesByLevel, FUNC_BlueprintCallable, "Level", "Nodes");
    REFLECT_FUNCTION(GetSortedNodes, FUNC_BlueprintCallable, "Nodes");
    REFLECT_FUNCTION(Print, FUNC_BlueprintCallable, "ToConsole", "ToScreen");
}

UMoveNetwork::UMoveNetwork()
{
    NodeType = UMNNode::StaticClass();
    EdgeType = UMNEdge::StaticClass();
}

int32 UMoveNetwork::GetLevelNum() const
{
    FLevelWalk Walk(RootNodes);
    if (Walk.IsEmpty())
    {
        return 0;
    }
    while (Walk.Advance())
    {
    }
    return Walk.GetLevel() + 1;
}

void UMoveNetwork::GetNodesByLevel(int32 Level, TArray<UMNNode*>& Nodes)
{
    if (Level < 0)
    {
        Nodes.Reset();
        return;
    }
    FLevelWalk Walk(RootNodes);
    while (Walk.GetLevel() < Level)
    {
        if (!Walk.Advance())
        {
            Nodes.Reset();
            return;
        }
    }
    Walk.GetNodes(Nodes);
}

void UMoveNetwork::GetSortedNodes(TArray<UMNNode*>& Nodes)
{
    // The ordering ranks a non-move node against a move by creation order alone, which is no strict weak
    // ordering over a mixed list; so only the moves are sorted and the rest follow as authored.
    TArray<UMNNode*> Sorted;
    TArray<UMNNode*> Others;
    for (UMNNode* Node : AllNodes)
    {
        (Cast<UMNNode_Move>(Node) ? Sorted : Others).Add(Node);
    }
    Sorted.Sort(&UMNNode_Move::CompareMoves);
    Sorted.Append(std::move(Others));
    Nodes = std::move(Sorted);
}

void UMoveNetwork::Print(bool ToConsole, bool ToScreen)
{
    FLevelWalk Walk(RootNodes);
    TArray<UMNNode*> Level;
    for (bool bMore = !Walk.IsEmpty(); bMore; bMore = Walk.Advance())
    {
        Walk.GetNodes(Level);
        for (const UMNNode* Node : Level)
        {
            if (!Node)
            {
                continue;
            }
            const FString Line =
                FString::Printf("%s, Level %d", *Node->GetDescription().ToString(), Walk.GetLevel());
            if (ToConsole)
            {
                UE_LOG(LogMoveNetwork, Log, "%s", *Line);
            }
            if (ToScreen && GEngine)
            {
                GEngine->AddOnScreenDebugMessage(-1, PrintDisplaySeconds, FColor::Blue, Line, true,
                                                 FVector2D(1.f, 1.f));
            }
        }
    }
}
