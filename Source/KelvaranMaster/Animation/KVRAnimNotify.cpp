// UKVRAnimNotify and UKVRAnimNotifyState: registration and the forwarding of named points to the fighter.
#include "KelvaranMaster/Animation/KVRAnimNotify.h"

#include "Animation/AnimSequenceBase.h"
#include "Animation/SkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRPawn.h"

// Passes the animation and this notify's own NotifyName to the fighter that owns the mesh, once
// the base class has handled the notify. A mesh without a fighter forwards nothing. The window
// class adds only its registration.
IMPLEMENT_CLASS(UKVRAnimNotify, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(NotifyName, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

IMPLEMENT_CLASS(UKVRAnimNotifyState, "/Script/KelvaranMaster") {}

void UKVRAnimNotify::Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::Notify(MeshComp, Animation);
    if (AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp))
    {
        Fighter->OnKVRAnimNotify(Animation, NotifyName);
    }
}
