// UKVRAnimNotify_Invincibility: registration and the fighter's invincibility window.
#include "KelvaranMaster/Animation/KVRAnimNotify_Invincibility.h"

#include "Animation/SkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRPawn.h"

IMPLEMENT_CLASS(UKVRAnimNotify_Invincibility, "/Script/KelvaranMaster") {}

void UKVRAnimNotify_Invincibility::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                               float TotalDuration)
{
    Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    if (AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp))
    {
        Fighter->bNotifyInvincible = true;
        Fighter->bInvincibilityEnding = false;
    }
}

void UKVRAnimNotify_Invincibility::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::NotifyEnd(MeshComp, Animation);
    // The flag itself falls at the fighter's next tick, so the window covers the frame it ends in.
    if (AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp))
    {
        Fighter->bInvincibilityEnding = true;
    }
}
