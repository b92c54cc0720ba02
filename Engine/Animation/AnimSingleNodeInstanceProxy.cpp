// FAnimSingleNodeInstanceProxy: the single-node evaluation.
#include "Animation/AnimSingleNodeInstanceProxy.h"

#include "Animation/AnimInstance.h"

// Evaluates a single-node instance's pose by handing its player to EvaluateAsset, with the
// reference pose standing in when there is no instance.
IMPLEMENT_DERIVED_STRUCT(FAnimSingleNodeInstanceProxy, FAnimInstanceProxy, "/Script/Engine") {}

bool FAnimSingleNodeInstanceProxy::Evaluate(FPoseContext& Output)
{
    if (!AnimInstanceObject)
    {
        Output.ResetToRefPose();
        return true;
    }
    EvaluateAsset(Output, AnimInstanceObject->GetPlayer());
    return true;
}
