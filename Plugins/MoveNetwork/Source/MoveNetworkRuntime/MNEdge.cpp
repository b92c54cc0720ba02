// Reflection of the move-network edge.
#include "MoveNetworkRuntime/MNEdge.h"

#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"

// Registers the edge class and its fields: Graph is shown but locked, and Blueprint can read both
// ends without being able to rewire them.
IMPLEMENT_CLASS(UMNEdge, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(Graph, CPF_VisibleAnywhere);
    REFLECT_PROPERTY(StartNode, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(EndNode, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_FUNCTION(GetGraph, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}
