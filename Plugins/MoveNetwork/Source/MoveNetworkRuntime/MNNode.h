// Move-network nodes: the base node and the move node.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "MoveNetworkRuntime/KVRMove.h"

class UMoveNetwork;

class UMNNode : public UObject
{
    UCLASS_BODY(UMNNode, UObject)

    /** The network that owns the node. */
    UMoveNetwork* Graph = nullptr;
    TArray<UMNNode*> ParentNodes;
    /** The nodes that may follow this one, in authored order. */
    TArray<UMNNode*> ChildrenNodes;
    FText NodeTitle;
};

/** A node that carries one move. */
class UMNNode_Move : public UMNNode
{
    UCLASS_BODY(UMNNode_Move, UMNNode)

    FKVRMove Move;
    FText MoveName;
    FText AdditionalNotes;
    bool bDisplayInMoveList = true;
};
