// UMNEdge: the edge object from a parent node to a child node of a move network.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UMNNode;
class UMoveNetwork;

class UMNEdge : public UObject
{
    UCLASS_BODY(UMNEdge, UObject)

    /** The network that owns the edge. */
    UMoveNetwork* Graph = nullptr;
    /** The parent end. */
    UMNNode* StartNode = nullptr;
    /** The child end. */
    UMNNode* EndNode = nullptr;

    UMoveNetwork* GetGraph() const { return Graph; }
};
