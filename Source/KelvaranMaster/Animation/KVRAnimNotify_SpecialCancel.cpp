// UKVRAnimNotify_SpecialCancel: registration and the fighter's cancel flags.
#include "KelvaranMaster/Animation/KVRAnimNotify_SpecialCancel.h"

#include "Animation/SkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRPawn.h"

IMPLEMENT_CLASS(UKVRAnimNotify_SpecialCancel, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(bRequiresAttackLanded, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

void UKVRAnimNotify_SpecialCancel::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                               float TotalDuration)
{
    Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    if (AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp))
    {
        Fighter->bSpecialCancel = true;
        Fighter->bSpecialCancelRequiresAttackLanded = bRequiresAttackLanded;
    }
}

void UKVRAnimNotify_SpecialCancel::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::NotifyEnd(MeshComp, Animation);
    if (AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp))
    {
        Fighter->bSpecialCancel = false;
        Fighter->bSpecialCancelRequiresAttackLanded = false;
    }
}
