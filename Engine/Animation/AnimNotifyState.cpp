// UAnimNotifyState: the base window notify and its native events.
#include "Animation/AnimNotifyState.h"

#include "Animation/AnimSequenceBase.h"
#include "Animation/SkeletalMeshComponent.h"

// Passes the begin, tick and end of a window through the same two steps: a virtual method raises
// its Received_ event, whose implementation is empty here. A subclass can override the virtual
// method or the event's implementation. Nothing is stored between the calls, so pairing begins
// with ends is up to the caller.
IMPLEMENT_CLASS(UAnimNotifyState, "/Script/Engine")
{
    Builder.SetClassFlags(CLASS_Abstract);
    REFLECT_EVENT(Received_NotifyBegin, "MeshComp", "Animation", "TotalDuration");
    REFLECT_EVENT(Received_NotifyTick, "MeshComp", "Animation", "FrameDeltaTime");
    REFLECT_EVENT(Received_NotifyEnd, "MeshComp", "Animation");
}

// An override that doesn't call the base keeps Received_NotifyBegin from being raised; tick and
// end are unaffected, as each raises its own event.
void UAnimNotifyState::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                   float TotalDuration)
{
    Received_NotifyBegin(MeshComp, Animation, TotalDuration);
}

// FrameDeltaTime goes through as given; nothing here rules out zero, which matters to an
// implementation that divides by it.
void UAnimNotifyState::NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                  float FrameDeltaTime)
{
    Received_NotifyTick(MeshComp, Animation, FrameDeltaTime);
}

void UAnimNotifyState::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Received_NotifyEnd(MeshComp, Animation);
}

void UAnimNotifyState::Received_NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                            float TotalDuration)
{
    EVENT_BODY(Received_NotifyBegin, MeshComp, Animation, TotalDuration);
}

void UAnimNotifyState::Received_NotifyBegin_Implementation(USkeletalMeshComponent* MeshComp,
                                                           UAnimSequenceBase* Animation, float TotalDuration)
{
    (void)MeshComp;
    (void)Animation;
    (void)TotalDuration;
}

void UAnimNotifyState::Received_NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                           float FrameDeltaTime)
{
    EVENT_BODY(Received_NotifyTick, MeshComp, Animation, FrameDeltaTime);
}

void UAnimNotifyState::Received_NotifyTick_Implementation(USkeletalMeshComponent* MeshComp,
                                                          UAnimSequenceBase* Animation, float FrameDeltaTime)
{
    (void)MeshComp;
    (void)Animation;
    (void)FrameDeltaTime;
}

void UAnimNotifyState::Received_NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    EVENT_BODY(Received_NotifyEnd, MeshComp, Animation);
}

// The window's length isn't passed again, so an implementation that needs it here has to keep it
// from the begin, stored per mesh outside this shared object.
void UAnimNotifyState::Received_NotifyEnd_Implementation(USkeletalMeshComponent* MeshComp,
                                                         UAnimSequenceBase* Animation)
{
    (void)MeshComp;
    (void)Animation;
}

FString UAnimNotifyState::GetNotifyName() const
{
    return GetClass()->GetName();
}
