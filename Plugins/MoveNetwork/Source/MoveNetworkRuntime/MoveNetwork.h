// UMoveNetwork: a fighter's moves as a directed graph asset, with its level walks, sort and load checks.
#pragma once

#include "Core/Logging/LogMacros.h"
#include "CoreUObject/CoreUObject.h"
#include "Engine/GameplayTags/GameplayTagContainer.h"
#include "MoveNetworkRuntime/MNEdge.h"
#include "MoveNetworkRuntime/MNNode.h"

/** Printouts of networks and the warnings of their load checks. */
DECLARE_LOG_CATEGORY_EXTERN(LogMoveNetwork, Log, All)

/** One inconsistency of a network's graph: where in the asset it is and what is wrong. */
struct FMoveNetworkProblem
{
    /** The key's path in the asset, e.g. "AllNodes[3].ChildrenNodes[1]". */
    FString Key;
    FString Reason;
    /**
     * True when the graph is wrong for the game (a node of another network, a node missing from AllNodes,
     * an edge that is not the edge it is filed under); false for slips the game tolerates (null entries,
     * duplicates, parent lists that do not mirror the children).
     */
    bool bError = true;
};

class UMoveNetwork : public UObject
{
    UCLASS_BODY(UMoveNetwork, UObject)

    UMoveNetwork();

    /** Display name of the network. */
    FString Name;
    /** Class the editor creates for new nodes. */
    TSubclassOf<UMNNode> NodeType;
    /** Class the editor creates for new edges. */
    TSubclassOf<UMNEdge> EdgeType;
    /** Tags of the network. */
    FGameplayTagContainer GraphTags;
    /** The graph's entry nodes, in authored order. */
    TArray<UMNNode*> RootNodes;
    /** Every node of the network, in authored order. */
    TArray<UMNNode*> AllNodes;
    /** Whether the editor creates edge objects. */
    bool bEdgeEnabled = true;

    /** The number of nodes on the longest path from a root; 0 without roots. */
    int32 GetLevelNum() const;
    /**
     * The nodes Level steps from the roots, one entry per path (a node reached along two paths stands
     * twice); level 0 is the roots; empty for a negative Level or one beyond the last.
     */
    void GetNodesByLevel(int32 Level, TArray<UMNNode*>& Nodes);
    /** Every node: the move nodes from lowest to highest priority, then the others in authored order. */
    void GetSortedNodes(TArray<UMNNode*>& Nodes);
    /** Writes "<description>, Level <k>" for every node of every level to the log and/or the screen. */
    void Print(bool ToConsole, bool ToScreen);

    /** Every inconsistency between the roots, the node list, the children, parents and edges. */
    TArray<FMoveNetworkProblem> FindGraphProblems() const;

    /** Fills the back-links content may leave out, then reports the graph's problems to the loader. */
    void PostLoad() override;

private:
    /** Sets the Graph of the network's own nodes and edges and the ParentNodes that content left empty. */
    void AdoptInnerObjects();
    void ReportGraphProblems() const;
};
