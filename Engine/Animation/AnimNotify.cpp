// UAnimNotify: the base point notify and its native event.
#include "Animation/AnimNotify.h"

#include "Animation/AnimSequenceBase.h"
#include "Animation/SkeletalMeshComponent.h"

// Passes a point event from the virtual Notify through Received_Notify to its implementation,
// which does nothing here. A subclass can override either end, but a Notify override that doesn't
// call the base leaves Received_Notify unraised.
IMPLEMENT_CLASS(UAnimNotify, "/Script/Engine")
{
    Builder.SetClassFlags(CLASS_Abstract);
    REFLECT_EVENT(Received_Notify, "MeshComp", "Animation");
}

void UAnimNotify::Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Received_Notify(MeshComp, Animation);
}

void UAnimNotify::Received_Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    EVENT_BODY(Received_Notify, MeshComp, Animation);
}

// Empty rather than pure, so a subclass that overrides only Notify needs no body for it.
void UAnimNotify::Received_Notify_Implementation(USkeletalMeshComponent* MeshComp,
                                                 UAnimSequenceBase* Animation)
{
    (void)MeshComp;
    (void)Animation;
}

FString UAnimNotify::GetNotifyName() const
{
    return GetClass()->GetName();
}
