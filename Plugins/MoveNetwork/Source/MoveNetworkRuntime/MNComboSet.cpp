// The cancel table: built once per possession from a network, read each CPU tick.
#include "MoveNetworkRuntime/MNComboSet.h"

#include "MoveNetworkRuntime/MoveNetwork.h"

#include <utility>

IMPLEMENT_CLASS(UMNComboSet, "/Script/MoveNetworkRuntime") {}

UMNComboSet::~UMNComboSet() = default;

void UMNComboSet::Build(UMoveNetwork* Network)
{
    // A CPU rebuilds at every possession: the lists of the last build lend their storage to this one.
    for (TPair<UMNNode*, FKVRMoveCancels>& Pair : CancelMap)
    {
        SpareLists.Add(std::move(Pair.Value.Nodes));
    }
    CancelMap.Reset();
    if (!Network)
    {
        return;
    }
    for (int32 Index = 0; Index < Network->AllNodes.Num(); ++Index)
    {
        UMNNode* Node = Network->AllNodes[Index];
        FKVRMoveCancels Cancels;
        if (!SpareLists.IsEmpty())
        {
            Cancels.Nodes = SpareLists.Pop();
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

TArray<UMNNode_Move*> UMNComboSet::GetCancels(const UMNNode* Node) const
{
    const FKVRMoveCancels* Found = Node ? CancelMap.Find(const_cast<UMNNode*>(Node)) : nullptr;
    return Found ? Found->Nodes : TArray<UMNNode_Move*>();
}

void UMNComboSet::Reset()
{
    CancelMap.Empty();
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
