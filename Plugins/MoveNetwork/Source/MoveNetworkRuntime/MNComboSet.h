// UMNComboSet: the cancel table of a move network, the moves that may follow each move node.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "MoveNetworkRuntime/KVRMove.h"

class UMNNode;
class UMNNode_Move;
class UMoveNetwork;

class UMNComboSet : public UObject
{
    UCLASS_BODY(UMNComboSet, UObject)

    ~UMNComboSet() override;

    /**
     * Rebuilds the table for Network: one entry per entry of its AllNodes, holding for a move node every
     * move reachable from its children (through moves and reroutes alike, each once), sorted by the move
     * ordering; an empty list for any other node. A null network leaves the table empty.
     */
    void Build(UMoveNetwork* Network);
    /** A copy of the list stored for Node; empty when Node is null or has no entry. */
    TArray<UMNNode_Move*> GetCancels(const UMNNode* Node) const;
    /** Empties the table. */
    void Reset();

    const TMap<UMNNode*, FKVRMoveCancels>& GetCancelMap() const { return CancelMap; }

private:
    /**
     * Appends to Moves every move node reachable from Nodes, depth first, each node once (Visited is shared
     * by the whole walk, which ends it on cycles). Pending is the walk's stack.
     */
    static void CollectReachableMoves(const TArray<UMNNode*>& Nodes, TArray<UMNNode_Move*>& Moves,
                                      TSet<UMNNode*>& Visited, TArray<UMNNode*>& Pending);

    TMap<UMNNode*, FKVRMoveCancels> CancelMap;
    /** Empties the table, keeping its lists' storage in SpareLists by their places in the table. */
    void ReleaseLists();

    /** Storage kept between builds: the last table's lists by place, and the walk's visited set and stack. */
    TArray<TArray<UMNNode_Move*>> SpareLists;
    TSet<UMNNode*> Visited;
    TArray<UMNNode*> Pending;
};
