// The cancel table: built once per possession from a network, read each CPU tick.
#include "MoveNetworkRuntime/MNComboSet.h"

#include "MoveNetworkRuntime/MoveNetwork.h"

#include <utility>

IMPLEMENT_CLASS(UMNComboSet, "/Script/MoveNetworkRuntime") {}

UMNComboSet::~UMNComboSet() = default;

void UMNComboSet::Build(UMoveNetwork* Network)
{
    ReleaseLists();
    if (!Network)
    {
        return;
    }
    for (int32 Index = 0; Index < Network->AllNodes.Num(); ++Index)
    {
        UMNNode* Node = Network->AllNodes[Index];
        FKVRMoveCancels Cancels;
        if (Index < SpareLists.Num())
        {
            Cancels.Nodes = std::move(SpareLists[Index]);
            Cancels.Nodes.Reset();
        }
        if (Cast<UMNNode_Move>(Node))
        {
            Visited.Reset();
            CollectReachableMoves(Node->ChildrenNodes, Cancels.Nodes, Visited, Pending);
            Cancels.Nodes.Sort(&UMNNode_Move::CompareMoves);
        }
        CancelMap.Add(Node, std::move(Cancels));
    }
}

void UMNComboSet::ReleaseLists()
{
    // A CPU rebuilds at every possession, and a transformation goes back and forth between two networks:
    // the list at each place of the table lends its storage to the list at that place in the next build,
    // so that once each place has held its longest list no build allocates.
    int32 Index = 0;
    for (TPair<UMNNode*, FKVRMoveCancels>& Pair : CancelMap)
    {
        if (Index < SpareLists.Num())
        {
            SpareLists[Index] = std::move(Pair.Value.Nodes);
        }
        else
        {
            SpareLists.Add(std::move(Pair.Value.Nodes));
        }
        ++Index;
    }
    CancelMap.Reset();
}

TArray<UMNNode_Move*> UMNComboSet::GetCancels(const UMNNode* Node) const
{
    const FKVRMoveCancels* Found = Node ? CancelMap.Find(const_cast<UMNNode*>(Node)) : nullptr;
    return Found ? Found->Nodes : TArray<UMNNode_Move*>();
}

void UMNComboSet::Reset()
{
    ReleaseLists();
}

void UMNComboSet::CollectReachableMoves(const TArray<UMNNode*>& Nodes, TArray<UMNNode_Move*>& Moves,
                                        TSet<UMNNode*>& Visited, TArray<UMNNode*>& Pending)
{
    // Depth first with an explicit stack, so that a long chain of content cannot exhaust the call stack;
    // pushing children in reverse pops them in authored order, the order a recursive walk would take.
    Pending.Reset();
    for (int32 Index = Nodes.Num() - 1; Index >= 0; --Index)
    {
        Pending.Add(Nodes[Index]);
    }
    while (!Pending.IsEmpty())
    {
        UMNNode* Node = Pending.Pop();
        bool bSeen = false;
        if (!Node || (Visited.Add(Node, &bSeen), bSeen))
        {
            continue;
        }
        if (UMNNode_Move* Move = Cast<UMNNode_Move>(Node))
        {
            Moves.Add(Move);
        }
        for (int32 Index = Node->ChildrenNodes.Num() - 1; Index >= 0; --Index)
        {
            Pending.Add(Node->ChildrenNodes[Index]);
        }
    }
}
