// UKVRSkeletalMeshComponent: the custom instance and the playback of fighter animations.
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"

#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstance.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "KelvaranMaster/KVRPawn.h"

// Plays fighter animations through a custom single-node instance and starts the blend that its
// proxy carries out. PlayAnimation first makes sure that instance is running, then sets the
// proxy's BlendAlpha and last starts the asset; later evaluations raise BlendAlpha back to 1.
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

bool UKVRSkeletalMeshComponent::IsRunningCustomAnimInstance() const
{
    // A valid CustomAnimInstance is not enough, since the mode or the active instance may have
    // changed after it was stored.
    return GetAnimationMode() == EAnimationMode::AnimationCustomMode && IsValid(CustomAnimInstance) &&
           GetAnimInstance() == CustomAnimInstance.Get();
}

FKVRAnimSingleNodeInstanceProxy* UKVRSkeletalMeshComponent::GetCustomProxy()
{
    if (!IsValid(CustomAnimInstance))
    {
        return nullptr;
    }
    // Waits for a parallel evaluation in flight and completes it, so the caller can write the
    // proxy's fields without racing a worker thread.
    HandleExistingParallelEvaluationTask(true, true);
    return &CustomAnimInstance->GetProxyOnGameThread<FKVRAnimSingleNodeInstanceProxy>();
}

void UKVRSkeletalMeshComponent::PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping,
                                              bool bDisableBlending)
{
    if (!IsRunningCustomAnimInstance())
    {
        // A fighter's instance must reach its state machine: a bare new instance would drop the montage ends.
        AKVRPawn* Fighter = Cast<AKVRPawn>(GetOwner());
        if (Fighter && Fighter->SkeletalMesh == this)
        {
            Fighter->EnsureCustomAnimInstance();
        }
        else
        {
            SetCustomAnimInstance();
        }
    }
    if (FKVRAnimSingleNodeInstanceProxy* Proxy = GetCustomProxy())
    {
        if (bDisableBlending)
        {
            Proxy->BlendAlpha = 1.f;
        }
        else
        {
            // Taken before SetAnimation, so the snapshot holds the outgoing pose. From 0,
            // BlendAlpha gains 10 per second and the blend ends after 0.1 s.
            CustomAnimInstance->SavePoseSnapshot(FKVRAnimSingleNodeInstanceProxy::BlendPoseSnapshotName);
            Proxy->BlendAlpha = 0.f;
        }
    }
    SetAnimation(NewAnimToPlay);
    Play(bLooping);
}
