// Move-network nodes: the base node, the move node with the move ordering, and the reroute node.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "MoveNetworkRuntime/KVRMove.h"

class UMNEdge;
class UMoveNetwork;

/** A node of a move network; an edge to a child means the child may follow this node. */
class UMNNode : public UObject
{
    UCLASS_BODY(UMNNode, UObject)

    ~UMNNode() override;

    /** The network that owns the node. */
    UMoveNetwork* Graph = nullptr;
    /** The nodes with an edge to this one. */
    TArray<UMNNode*> ParentNodes;
    /** The nodes that may follow this one, in authored order. */
    TArray<UMNNode*> ChildrenNodes;
    /** The edge object to each child. */
    TMap<UMNNode*, UMNEdge*> Edges;
    FText NodeTitle;

    /** The edge stored for ChildNode, or null when there is none. */
    virtual UMNEdge* GetEdge(UMNNode* ChildNode);

    /** A text naming the node; Blueprint may override it. */
    FText GetDescription() const;
    virtual FText GetDescription_Implementation() const;

    UMoveNetwork* GetGraph() const { return Graph; }
    /** True when the node has no children. */
    bool IsLeafNode() const { return ChildrenNodes.IsEmpty(); }
};

/** A node that carries one move. */
class UMNNode_Move : public UMNNode
{
    UCLASS_BODY(UMNNode_Move, UMNNode)

    FKVRMove Move;
    /** Name for move lists. */
    FText MoveName;
    /** Notes for move lists. */
    FText AdditionalNotes;
    bool bDisplayInMoveList = true;

    /**
     * The move ordering, lowest priority first: true when A comes before B. Over move nodes it is a strict
     * total order (category, pattern type, motion, then direction, air and attack, then creation order);
     * a null or non-move node is ordered against anything by creation order alone.
     */
    static bool CompareMoves(const UMNNode* A, const UMNNode* B);

    /** The move's facing-relative direction as the screen direction of a fighter facing right. */
    EKVRInputDir GetInputDir() const;
};

/** A pass-through point with no move: a search that reaches it continues with its children. */
class UMNNode_Reroute : public UMNNode
{
    UCLASS_BODY(UMNNode_Reroute, UMNNode)
};
