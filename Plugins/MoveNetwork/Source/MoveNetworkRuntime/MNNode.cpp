// Reflection of the move-network nodes.
#include "MoveNetworkRuntime/MNNode.h"

#include "MoveNetworkRuntime/MoveNetwork.h"

IMPLEMENT_CLASS(UMNNode, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(Graph, CPF_Edit | CPF_EditConst);
    REFLECT_PROPERTY(ParentNodes, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(ChildrenNodes, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(NodeTitle, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

IMPLEMENT_CLASS(UMNNode_Move, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(Move);
    REFLECT_PROPERTY(MoveName, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(AdditionalNotes, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(bDisplayInMoveList, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}
