// The animation-graph node base: contexts, pose links, exposed values and debug data.
#include "Animation/AnimNodeBase.h"

#include "Animation/AnimInstanceProxy.h"

// Carries initialise, bone caching, update and evaluation calls through an animation graph. Pose
// links forward each call to the node they point at, and contexts give a step the proxy's bones
// and delta. FExposedValueHandler copies bound values into node fields when Execute is called, and
// FNodeDebugData gathers indented lines from its branches into one shared list.
IMPLEMENT_STRUCT(FPoseLink, "/Script/Engine") {}

IMPLEMENT_STRUCT(FAnimNode_Base, "/Script/Engine") {}

namespace
{
const FBoneContainer& EmptyContainer()
{
    static const FBoneContainer Empty;
    return Empty;
}
} // namespace

const FBoneContainer& FAnimationBaseContext::GetBoneContainer() const
{
    return AnimInstanceProxy ? AnimInstanceProxy->GetRequiredBones() : EmptyContainer();
}

float FAnimationBaseContext::GetDeltaSeconds() const
{
    return AnimInstanceProxy ? AnimInstanceProxy->GetDeltaSeconds() : 0.f;
}

FPoseContext::FPoseContext(FAnimInstanceProxy* InAnimInstanceProxy)
    : FAnimationBaseContext(InAnimInstanceProxy)
{
    Pose.SetBoneContainer(InAnimInstanceProxy ? &InAnimInstanceProxy->GetRequiredBones() : nullptr);
}

// Resolves the names once to raw addresses, so SourceObject and the node must stay in place as
// long as Execute may run. Record.Copy stays null, which makes Execute copy through the property.
bool FExposedValueHandler::BindProperty(const UObject* SourceObject, FName SourcePropertyName,
                                        const UScriptStruct* NodeStruct, void* NodeData,
                                        FName NodePropertyName)
{
    if (!SourceObject || !NodeStruct || !NodeData)
    {
        return false;
    }
    const FProperty* Source = SourceObject->GetClass()->FindPropertyByName(SourcePropertyName);
    const FProperty* Dest = NodeStruct->FindPropertyByName(NodePropertyName);
    if (!Source || !Dest || Source->GetCPPType() != Dest->GetCPPType())
    {
        return false;
    }
    FCopyRecord Record;
    Record.Dest = Dest->ContainerPtrToValuePtr(NodeData);
    Record.Source = Source->ContainerPtrToValuePtr(static_cast<const void*>(SourceObject));
    // One property does the copying for both sides, which relies on the equal C++ types checked
    // above.
    Record.Property = Dest;
    Copies.Add(Record);
    return true;
}

void FExposedValueHandler::Execute(const FAnimationBaseContext& Context) const
{
    (void)Context;
    for (const FCopyRecord& Record : Copies)
    {
        if (Record.Copy)
        {
            Record.Copy(Record.Dest, Record.Source);
        }
        else if (Record.Property)
        {
            Record.Property->CopyCompleteValue(Record.Dest, Record.Source);
        }
    }
}

const FExposedValueHandler& FExposedValueHandler::GetEmpty()
{
    static const FExposedValueHandler Empty;
    return Empty;
}

void FNodeDebugData::AddDebugItem(const FString& Text, float InWeight)
{
    Lines->Add(FLine{Indent, InWeight * Weight, Text});
}

// Weights multiply down the tree: 0.5 inside a branch of 0.5 gives 0.25. The label takes the
// child's indent, and lines keep the order of the calls because the branches share one list.
FNodeDebugData& FNodeDebugData::BranchFlow(float InWeight, const FString& Text)
{
    const float BranchWeight = Weight * InWeight;
    if (!Text.IsEmpty())
    {
        Lines->Add(FLine{Indent + 1, BranchWeight, Text});
    }
    // Held by pointer, so the returned reference stays valid when Branches grows.
    Branches.Add(std::unique_ptr<FNodeDebugData>(new FNodeDebugData(Lines, Indent + 1, BranchWeight)));
    return *Branches.Last();
}

void FPoseLinkBase::Initialize(const FAnimationInitializeContext& Context)
{
    if (LinkedNode)
    {
        LinkedNode->Initialize_AnyThread(Context);
    }
}

void FPoseLinkBase::CacheBones(const FAnimationCacheBonesContext& Context)
{
    if (LinkedNode)
    {
        LinkedNode->CacheBones_AnyThread(Context);
    }
}

void FPoseLinkBase::Update(const FAnimationUpdateContext& Context)
{
    if (LinkedNode)
    {
        LinkedNode->Update_AnyThread(Context);
    }
}

void FPoseLinkBase::GatherDebugData(FNodeDebugData& DebugData)
{
    if (LinkedNode)
    {
        LinkedNode->GatherDebugData(DebugData);
    }
}

void FPoseLink::Evaluate(FPoseContext& Output)
{
    if (LinkedNode)
    {
        LinkedNode->Evaluate_AnyThread(Output);
        return;
    }
    // A new pose's values are undefined until filled, so an unlinked input must still write one,
    // whereas the other link calls simply do nothing.
    Output.ResetToRefPose();
}
