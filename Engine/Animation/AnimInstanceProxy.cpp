// FAnimInstanceProxy: update bookkeeping and the evaluation of what an instance plays.
#include "Animation/AnimInstanceProxy.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "Animation/BlendSpace.h"
#include "Animation/SkeletalMeshComponent.h"

// Keeps what evaluation needs from an instance, namely its pointer, the current delta and the
// mesh's bones, and turns what the instance's player holds into a pose. Initialize and PreUpdate
// both refresh the bones through PreEvaluateAnimation, so one of them has to run before
// GetRequiredBones reports the mesh's bones. Evaluate hands the player to EvaluateAsset only while
// a montage is active and otherwise resets the pose.
IMPLEMENT_STRUCT(FAnimInstanceProxy, "/Script/Engine") {}

namespace
{
const FBoneContainer& EmptyBones()
{
    // Static, because GetRequiredBones returns a reference that must outlive the call.
    static const FBoneContainer Empty;
    return Empty;
}
} // namespace

void FAnimInstanceProxy::Initialize(UAnimInstance* InAnimInstance)
{
    AnimInstanceObject = InAnimInstance;
    PreEvaluateAnimation(InAnimInstance);
}

void FAnimInstanceProxy::PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds)
{
    AnimInstanceObject = InAnimInstance;
    CurrentDeltaSeconds = DeltaSeconds;
    PreEvaluateAnimation(InAnimInstance);
}

void FAnimInstanceProxy::Update(float DeltaSeconds)
{
    (void)DeltaSeconds;
}

void FAnimInstanceProxy::PreEvaluateAnimation(UAnimInstance* InAnimInstance)
{
    const USkeletalMeshComponent* Mesh = InAnimInstance ? InAnimInstance->GetSkelMeshComponent() : nullptr;
    // Only the address is kept, so the container must outlive its use here. A null instance or
    // mesh clears it, and GetRequiredBones then falls back to the empty container.
    RequiredBones = Mesh ? &Mesh->GetBoneContainer() : nullptr;
}

const FBoneContainer& FAnimInstanceProxy::GetRequiredBones() const
{
    return RequiredBones ? *RequiredBones : EmptyBones();
}

USkeletalMeshComponent* FAnimInstanceProxy::GetSkelMeshComponent() const
{
    return AnimInstanceObject ? AnimInstanceObject->GetSkelMeshComponent() : nullptr;
}

USkeleton* FAnimInstanceProxy::GetSkeleton() const
{
    return const_cast<USkeleton*>(GetRequiredBones().GetSkeletonAsset());
}

const FPoseSnapshot* FAnimInstanceProxy::GetPoseSnapshot(FName SnapshotName) const
{
    return AnimInstanceObject ? AnimInstanceObject->GetPoseSnapshot(SnapshotName) : nullptr;
}

bool FAnimInstanceProxy::Evaluate(FPoseContext& Output)
{
    if (AnimInstanceObject && AnimInstanceObject->GetCurrentActiveMontage())
    {
        EvaluateAsset(Output, AnimInstanceObject->GetPlayer());
        return true;
    }
    Output.ResetToRefPose();
    return true;
}

void FAnimInstanceProxy::EvaluateAsset(FPoseContext& Output, const FAnimAssetPlayer& Player)
{
    const UAnimationAsset* Asset = Player.GetAsset();
    if (const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(Asset))
    {
        Sequence->GetAnimationPose(Output.Pose, Player.GetPosition());
    }
    else if (const UBlendSpaceBase* BlendSpace = Cast<UBlendSpaceBase>(Asset))
    {
        // The scratch poses must use the output's bones before samples are blended.
        BlendScratch.SetBoneContainer(&Output.GetBoneContainer());
        BlendSpace->GetBlendedPose(Output.Pose, BlendScratch, Player.BlendSpaceInput,
                                   Player.GetNormalizedTime());
    }
    else
    {
        Output.ResetToRefPose();
    }
    // Runs after whichever branch filled the pose, so that extracted motion does not also show in
    // it. Bone 0 exists only when the pose has bones; its rotation and scale stay as animated.
    if (Output.Pose.GetNumBones() > 0 && AnimInstanceObject &&
        AnimInstanceObject->ShouldExtractRootMotion(Asset))
    {
        const FCompactPoseBoneIndex Root(0);
        Output.Pose[Root].Translation = Output.GetBoneContainer().GetRefPoseTransform(Root).Translation;
    }
}
