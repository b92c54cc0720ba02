// UMoveNetwork: a fighter's moves as a directed graph asset.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UMNNode;

class UMoveNetwork : public UObject
{
    UCLASS_BODY(UMoveNetwork, UObject)

    FString Name;
    /** The graph's entry nodes, in authored order. */
    TArray<UMNNode*> RootNodes;
    /** Every node of the network, in authored order. */
    TArray<UMNNode*> AllNodes;
};
