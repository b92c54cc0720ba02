// Reflection of the shared animation types and the root-motion sum.
#include "Animation/AnimTypes.h"

#include "Animation/AnimNotify.h"
#include "Animation/AnimNotifyState.h"

// Registers the shared animation enums and structs with reflection and implements the running
// root-motion sum. Accumulate adds to that sum until Clear empties it.
DEFINE_LOG_CATEGORY(LogAnimation)

IMPLEMENT_UENUM(EAnimationMode, "/Script/Engine", AnimationBlueprint, AnimationSingleNode,
                AnimationCustomMode)
IMPLEMENT_UENUM(ERootMotionMode, "/Script/Engine", NoRootMotionExtraction, IgnoreRootMotion,
                RootMotionFromEverything, RootMotionFromMontagesOnly)
IMPLEMENT_UENUM(EMontagePlayReturnType, "/Script/Engine", MontageLength, Duration)
IMPLEMENT_UENUM(EAlphaBlendOption, "/Script/Engine", Linear, Cubic, HermiteCubic, Sinusoidal)

IMPLEMENT_STRUCT(FAlphaBlend, "/Script/Engine")
{
    REFLECT_PROPERTY(BlendTime);
    REFLECT_PROPERTY(BlendOption);
}

IMPLEMENT_STRUCT(FRootMotionMovementParams, "/Script/Engine")
{
    // Blueprints may read these three fields but not write them, so the sum changes only from
    // code.
    REFLECT_PROPERTY(bHasRootMotion, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(BlendWeight, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(RootMotionTransform, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

IMPLEMENT_STRUCT(FAnimNotifyEvent, "/Script/Engine")
{
    REFLECT_PROPERTY(NotifyName);
    REFLECT_PROPERTY(TriggerTime);
    REFLECT_PROPERTY(Duration);
    REFLECT_PROPERTY(Notify, CPF_Edit | CPF_InstancedReference);
    REFLECT_PROPERTY(NotifyStateClass, CPF_Edit | CPF_InstancedReference);
}

void FRootMotionMovementParams::Accumulate(const FVector& DeltaTranslation)
{
    // Plain vector addition, leaving rotation and scale alone: (1,0,0) then (2,0,0) gives (3,0,0).
    RootMotionTransform.Translation += DeltaTranslation;
    // Set even for a zero delta, so true means motion was added, not that the root moved.
    bHasRootMotion = true;
    // Assigned rather than summed, so it stays 1 after several calls.
    BlendWeight = 1.f;
}

void FRootMotionMovementParams::Clear()
{
    bHasRootMotion = false;
    BlendWeight = 0.f;
    // Without this reset the next Accumulate would add onto the old translation.
    RootMotionTransform = FTransform::Identity;
}
