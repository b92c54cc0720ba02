// UAnimNotify: a point event of an animation asset, fired when playback passes its time.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UAnimSequenceBase;
class USkeletalMeshComponent;

/**
 * One object per authored event, owned by its asset and shared by every mesh that plays the asset, so a
 * subclass keeps no per-mesh state in itself.
 */
class UAnimNotify : public UObject
{
    UCLASS_BODY(UAnimNotify, UObject)

    /** Called when playback passes the event. Animation is the asset that holds the event. The base raises
     *  Received_Notify. */
    virtual void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation);

    /** Native event raised by the base Notify; empty by default. */
    void Received_Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation);
    virtual void Received_Notify_Implementation(USkeletalMeshComponent* MeshComp,
                                                UAnimSequenceBase* Animation);

    /** The name shown for the event: the class name without its type letter. */
    virtual FString GetNotifyName() const;
};
