// Reflection of the move network.
#include "MoveNetworkRuntime/MoveNetwork.h"

#include "MoveNetworkRuntime/MNNode.h"

IMPLEMENT_CLASS(UMoveNetwork, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(Name, CPF_Edit);
    REFLECT_PROPERTY(RootNodes, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(AllNodes, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}
