// UAnimGraphInstance and its proxy: initialise, cache bones, update and evaluate the root link.
#include "Animation/AnimGraphInstance.h"

// Drives a node graph from its root link. The proxy finds that link through the instance that made
// it, and its update and evaluation bring the graph up to date in PrepareGraph before calling the
// root. A montage that is active takes over evaluation, while updates still reach the graph.
IMPLEMENT_CLASS(UAnimGraphInstance, "/Script/Engine") {}

IMPLEMENT_DERIVED_STRUCT(FAnimGraphInstanceProxy, FAnimInstanceProxy, "/Script/Engine") {}

FAnimInstanceProxy* UAnimGraphInstance::CreateAnimInstanceProxy()
{
    return new FAnimGraphInstanceProxy(this);
}

FPoseLink* FAnimGraphInstanceProxy::GetRoot() const
{
    UAnimGraphInstance* Graph = Cast<UAnimGraphInstance>(AnimInstanceObject);
    return Graph ? &Graph->Root : nullptr;
}

void FAnimGraphInstanceProxy::PrepareGraph()
{
    FPoseLink* Root = GetRoot();
    if (!Root)
    {
        return;
    }
    if (!bInitialized)
    {
        bInitialized = true;
        Root->Initialize(FAnimationInitializeContext(this));
    }
    // Comes after Initialize, so nodes are set up before they cache bones; later calls repeat only
    // this part, when the key differs from the stored one.
    const uint64 SkeletonKey = GetRequiredBones().GetSkeletonKey();
    if (SkeletonKey != CachedSkeletonKey)
    {
        CachedSkeletonKey = SkeletonKey;
        Root->CacheBones(FAnimationCacheBonesContext(this));
    }
}

void FAnimGraphInstanceProxy::Update(float DeltaSeconds)
{
    PrepareGraph();
    if (FPoseLink* Root = GetRoot())
    {
        Root->Update(FAnimationUpdateContext(this, DeltaSeconds));
    }
}

bool FAnimGraphInstanceProxy::Evaluate(FPoseContext& Output)
{
    // Falls to the base proxy until the montage has ended, blend-out included.
    if (AnimInstanceObject && AnimInstanceObject->GetCurrentActiveMontage())
    {
        return FAnimInstanceProxy::Evaluate(Output);
    }
    PrepareGraph();
    FPoseLink* Root = GetRoot();
    if (!Root)
    {
        Output.ResetToRefPose();
        return true;
    }
    Root->Evaluate(Output);
    return true;
}

void FAnimGraphInstanceProxy::GatherDebugData(FNodeDebugData& DebugData)
{
    if (FPoseLink* Root = GetRoot())
    {
        Root->GatherDebugData(DebugData);
    }
}
