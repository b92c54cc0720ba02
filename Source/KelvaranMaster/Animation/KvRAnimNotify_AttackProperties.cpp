// The attack-property notifies: each sets one property of the attacking fighter for its window.
#include "KelvaranMaster/Animation/KvRAnimNotify_AttackProperties.h"

#include "Animation/SkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
constexpr EPropertyFlags Edit = CPF_Edit;

AKVRPawn* FighterOf(USkeletalMeshComponent* MeshComp)
{
    return MeshComp ? UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp) : nullptr;
}
} // namespace

IMPLEMENT_CLASS(UKvRAnimNotify_Counter, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Counter, Edit);
}

IMPLEMENT_CLASS(UKvRAnimNotify_GrabRotate, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(InterpSpeed, Edit);
    REFLECT_PROPERTY(SocketRotation, Edit);
    REFLECT_PROPERTY(SocketName, Edit);
    REFLECT_PROPERTY(RotOffset, Edit);
}

IMPLEMENT_CLASS(UKvRAnimNotify_GrabType, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(GrabType, Edit);
}

IMPLEMENT_CLASS(UKvRAnimNotify_SuperArmor, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(ArmoredHits, Edit);
}

void UKvRAnimNotify_Counter::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                         float TotalDuration)
{
    (void)Animation;
    (void)TotalDuration;
    if (AKVRPawn* Fighter = FighterOf(MeshComp))
    {
        Fighter->Counter = Counter;
    }
}

void UKvRAnimNotify_Counter::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    (void)Animation;
    if (AKVRPawn* Fighter = FighterOf(MeshComp))
    {
        Fighter->Counter = EKVRCounter::KVRCT_None;
    }
}

void UKvRAnimNotify_GrabRotate::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                            float TotalDuration)
{
    (void)Animation;
    (void)TotalDuration;
    AKVRPawn* Fighter = FighterOf(MeshComp);
    if (!Fighter)
    {
        return;
    }
    Fighter->bGrabRotate = true;
    Fighter->InterpSpd = InterpSpeed;
    Fighter->RotOffset = RotOffset;
    if (SocketRotation)
    {
        Fighter->GrabSocket = SocketName;
        Fighter->SocketRot = true;
    }
}

void UKvRAnimNotify_GrabRotate::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    (void)Animation;
    if (AKVRPawn* Fighter = FighterOf(MeshComp))
    {
        Fighter->bGrabRotate = false;
        Fighter->SocketRot = false;
        Fighter->RotOffset = FRotator::ZeroRotator;
    }
}

void UKvRAnimNotify_GrabType::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                          float TotalDuration)
{
    (void)Animation;
    (void)TotalDuration;
    if (AKVRPawn* Fighter = FighterOf(MeshComp))
    {
        Fighter->GrabType = GrabType;
    }
}

void UKvRAnimNotify_GrabType::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    (void)Animation;
    if (AKVRPawn* Fighter = FighterOf(MeshComp))
    {
        Fighter->GrabType = EKVRGrab::KVRGR_Any;
    }
}

void UKvRAnimNotify_SuperArmor::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                            float TotalDuration)
{
    (void)Animation;
    (void)TotalDuration;
    if (AKVRPawn* Fighter = FighterOf(MeshComp))
    {
        Fighter->SuperArmor = ArmoredHits;
    }
}

void UKvRAnimNotify_SuperArmor::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    (void)Animation;
    if (AKVRPawn* Fighter = FighterOf(MeshComp))
    {
        Fighter->SuperArmor = 0;
    }
}
