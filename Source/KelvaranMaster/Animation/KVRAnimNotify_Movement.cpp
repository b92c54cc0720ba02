// UKVRAnimNotify_Movement: registration and the speeds, gravity and push of the window's begin and end.
#include "KelvaranMaster/Animation/KVRAnimNotify_Movement.h"

#include "Animation/SkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
constexpr EPropertyFlags NotifyPropertyFlags = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
} // namespace

IMPLEMENT_CLASS(UKVRAnimNotify_Movement, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Speed, NotifyPropertyFlags);
    REFLECT_PROPERTY(bAir, NotifyPropertyFlags);
    REFLECT_PROPERTY(bKeepMovement, NotifyPropertyFlags);
    REFLECT_PROPERTY(bAddMovement, NotifyPropertyFlags);
    REFLECT_PROPERTY(bDisablePush, NotifyPropertyFlags);
    REFLECT_PROPERTY(bUseXDecelerationAtStart, NotifyPropertyFlags);
    REFLECT_PROPERTY(bUseXDecelerationAtEnd, NotifyPropertyFlags);
    REFLECT_PROPERTY(bUseYDecelerationAtStart, NotifyPropertyFlags);
    REFLECT_PROPERTY(bUseYDecelerationAtEnd, NotifyPropertyFlags);
    REFLECT_PROPERTY(bAllowGravity, NotifyPropertyFlags);
    REFLECT_PROPERTY(bStopAtEnd, NotifyPropertyFlags);
}

void UKVRAnimNotify_Movement::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                          float TotalDuration)
{
    Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp);
    if (!Fighter)
    {
        return;
    }
    // Taken over even when the rest is skipped, so an older window's end cannot undo this animation's state.
    Fighter->ActiveMovementNotify = this;
    UKVRMovementComponent* Movement = Fighter->MovementComponent;
    AKVRPawn* Opponent = Fighter->Opponent.Get();
    UKVRMovementComponent* OpponentMovement = Opponent ? Opponent->MovementComponent : nullptr;
    if (!Movement || !OpponentMovement || Fighter->bIgnoreMovementNotifies)
    {
        return;
    }
    Movement->bDoNotPush = bDisablePush;
    OpponentMovement->bDoNotPush = bDisablePush;
    Movement->bUseXDecel = bUseXDecelerationAtStart;
    Movement->bUseYDecel = bUseYDecelerationAtStart;
    Movement->bUseGravity = bAllowGravity;
    if (bAir)
    {
        Movement->bOnGround = false;
    }
    const float Facing = Movement->bIsFacingRight ? 1.f : -1.f;
    if (bAddMovement)
    {
        Movement->XSpeed += Facing * Speed.X;
        Movement->YSpeed += Speed.Y;
    }
    else if (!bKeepMovement)
    {
        Movement->XSpeed = Facing * Speed.X;
        Movement->YSpeed = Speed.Y;
    }
}

void UKVRAnimNotify_Movement::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::NotifyEnd(MeshComp, Animation);
    AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp);
    if (!Fighter || Fighter->ActiveMovementNotify != this)
    {
        return;
    }
    if (UKVRMovementComponent* Movement = Fighter->MovementComponent)
    {
        // The opponent's push flag keeps what the begin gave it.
        Movement->bDoNotPush = false;
        Movement->bUseXDecel = bUseXDecelerationAtEnd;
        Movement->bUseYDecel = bUseYDecelerationAtEnd;
        Movement->bUseGravity = !Fighter->FlyingCharacter;
        if (bStopAtEnd)
        {
            Movement->XSpeed = 0.f;
            Movement->YSpeed = 0.f;
        }
    }
    Fighter->ActiveMovementNotify = nullptr;
}
