// UKVRSkeletalMeshComponent: the custom instance and the playback of fighter animations.
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"

#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstance.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"

namespace
{
// The pose the next animation blends from.
const FName BlendPoseSnapshotName("FDBlendPose");
} // namespace

IMPLEMENT_CLASS(UKVRSkeletalMeshComponent, "/Script/KelvaranMaster")
{
    Builder.SetConfig("Engine");
}

void UKVRSkeletalMeshComponent::SetCustomAnimInstance()
{
    SetAnimationMode(EAnimationMode::AnimationCustomMode);
    UKVRAnimSingleNodeInstance* Instance = NewObject<UKVRAnimSingleNodeInstance>(this);
    AnimScriptInstance = Instance;
    if (Instance)
    {
        Instance->InitializeAnimation();
    }
    CustomAnimInstance = Instance;
}

FKVRAnimSingleNodeInstanceProxy* UKVRSkeletalMeshComponent::GetCustomProxy()
{
    if (!IsValid(CustomAnimInstance))
    {
        return nullptr;
    }
    HandleExistingParallelEvaluationTask(true, true);
    return &CustomAnimInstance->GetProxyOnGameThread<FKVRAnimSingleNodeInstanceProxy>();
}

void UKVRSkeletalMeshComponent::PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping,
                                              bool bDisableBlending)
{
    if (GetAnimationMode() != EAnimationMode::AnimationCustomMode || !IsValid(CustomAnimInstance))
    {
        SetCustomAnimInstance();
    }
    if (FKVRAnimSingleNodeInstanceProxy* Proxy = GetCustomProxy())
    {
        if (bDisableBlending)
        {
            Proxy->BlendAlpha = 1.f;
        }
        else
        {
            CustomAnimInstance->SavePoseSnapshot(BlendPoseSnapshotName);
            Proxy->BlendAlpha = 0.f;
        }
    }
    SetAnimation(NewAnimToPlay);
    Play(bLooping);
}
