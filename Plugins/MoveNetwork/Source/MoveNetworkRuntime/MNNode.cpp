// Move-network nodes: their reflection, edges, descriptions and input directions.
#include "MoveNetworkRuntime/MNNode.h"

#include "MoveNetworkRuntime/MNEdge.h"
#include "MoveNetworkRuntime/MoveNetwork.h"

namespace
{
// These name the usual engine specifiers. The two DefaultsOnly sets show a property on class
// defaults but not on placed instances, and CPF_EditConst locks the displayed value.
constexpr EPropertyFlags EditDefaultsOnly = CPF_Edit | CPF_DisableEditOnInstance;
constexpr EPropertyFlags VisibleDefaultsOnly = CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance;
constexpr EPropertyFlags BlueprintReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
constexpr EFunctionFlags BlueprintPure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
} // namespace

IMPLEMENT_CLASS(UMNNode, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(Graph, VisibleDefaultsOnly);
    REFLECT_PROPERTY(ParentNodes, BlueprintReadOnly);
    REFLECT_PROPERTY(ChildrenNodes, BlueprintReadOnly);
    REFLECT_PROPERTY(Edges, BlueprintReadOnly);
    REFLECT_PROPERTY(NodeTitle, EditDefaultsOnly | BlueprintReadOnly);
    REFLECT_FUNCTION(GetEdge, FUNC_BlueprintCallable, "ChildNode");
    // Must stay ahead of the FindFunctionByName lookup at the end of this block, which
    // dereferences the function registered here.
    REFLECT_EVENT(GetDescription);
    REFLECT_FUNCTION(GetGraph, BlueprintPure);
    REFLECT_FUNCTION(IsLeafNode, BlueprintPure);
    // A description has no side effects, so Blueprint graphs may call it without an execution pin.
    Builder.GetClass()->FindFunctionByName("GetDescription")->FunctionFlags |= FUNC_BlueprintPure;
}

IMPLEMENT_CLASS(UMNNode_Move, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(Move);
    REFLECT_PROPERTY(MoveName, EditDefaultsOnly | BlueprintReadOnly);
    REFLECT_PROPERTY(AdditionalNotes, EditDefaultsOnly | BlueprintReadOnly);
    REFLECT_PROPERTY(bDisplayInMoveList, EditDefaultsOnly | BlueprintReadOnly);
}

IMPLEMENT_CLASS(UMNNode_Reroute, "/Script/MoveNetworkRuntime") {}

UMNNode::~UMNNode() = default;

UMNEdge* UMNNode::GetEdge(UMNNode* ChildNode)
{
    // FindRef yields a null pointer for a missing key, so an unknown child and an entry that holds
    // no edge look the same to the caller.
    return ChildNode ? Edges.FindRef(ChildNode) : nullptr;
}

FText UMNNode::GetDescription() const
{
    // Dispatches through reflection so that a Blueprint override runs when there is one; otherwise
    // GetDescription_Implementation supplies the text.
    EVENT_BODY(GetDescription);
}

FText UMNNode::GetDescription_Implementation() const
{
    return NSLOCTEXT("MoveNetworkNode", "NodeDesc", "Move Network Node");
}

EKVRInputDir UMNNode_Move::GetInputDir() const
{
    // The facing is fixed to the right, so the result does not change with the side a fighter
    // currently stands on.
    return MoveDirToInputDir(Move.Direction, true);
}
