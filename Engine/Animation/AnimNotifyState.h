// UAnimNotifyState: a window of an animation asset, with a begin, a tick per mesh update and an end.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UAnimSequenceBase;
class USkeletalMeshComponent;

/**
 * One object per authored window, owned by its asset and shared by every mesh that plays the asset, so a
 * subclass keeps per-mesh state outside itself (keyed by the mesh or its owner). Every begin gets exactly
 * one end, also when the animation is interrupted, replaced or stopped, its instance replaced or its mesh
 * destroyed.
 */
class UAnimNotifyState : public UObject
{
    UCLASS_BODY(UAnimNotifyState, UObject)

    /** The window became active. TotalDuration is its length in seconds of Animation, the asset that holds
     *  it. The base raises Received_NotifyBegin. */
    virtual void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                             float TotalDuration);
    /** Once per mesh update while active, with the mesh's delta without the global time dilation. The base
     *  raises Received_NotifyTick. */
    virtual void NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                            float FrameDeltaTime);
    /** The window is over. The base raises Received_NotifyEnd. */
    virtual void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation);

    /** Native events raised by the base bodies; empty by default. */
    void Received_NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                              float TotalDuration);
    virtual void Received_NotifyBegin_Implementation(USkeletalMeshComponent* MeshComp,
                                                     UAnimSequenceBase* Animation, float TotalDuration);
    void Received_NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                             float FrameDeltaTime);
    virtual void Received_NotifyTick_Implementation(USkeletalMeshComponent* MeshComp,
                                                    UAnimSequenceBase* Animation, float FrameDeltaTime);
    void Received_NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation);
    virtual void Received_NotifyEnd_Implementation(USkeletalMeshComponent* MeshComp,
                                                   UAnimSequenceBase* Animation);

    /** The name shown for the window: the class name without its type letter. */
    virtual FString GetNotifyName() const;
};
