// The attack-property notifies: a counter stance, the rotation of a grabbed opponent, a grab-type
// restriction and super armour, each set on the attacking fighter for the notify's window.
#pragma once

#include "Animation/AnimNotifyState.h"
#include "CoreUObject/CoreUObject.h"
#include "KelvaranMaster/KVRHitTypes.h"

/** The fighter holds a counter stance for the window. */
class UKvRAnimNotify_Counter : public UAnimNotifyState
{
    UCLASS_BODY(UKvRAnimNotify_Counter, UAnimNotifyState)

    EKVRCounter Counter = EKVRCounter::KVRCT_None;

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};

/** The fighter turns the opponent it holds for the window (the frame tick applies it). */
class UKvRAnimNotify_GrabRotate : public UAnimNotifyState
{
    UCLASS_BODY(UKvRAnimNotify_GrabRotate, UAnimNotifyState)

    float InterpSpeed = 20.f;
    /** Follow the rotation of SocketName of the fighter's mesh. */
    bool SocketRotation = false;
    FName SocketName;
    FRotator RotOffset = FRotator::ZeroRotator;

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};

/** The fighter's hits only touch victims on the ground, or in the air, for the window. */
class UKvRAnimNotify_GrabType : public UAnimNotifyState
{
    UCLASS_BODY(UKvRAnimNotify_GrabType, UAnimNotifyState)

    EKVRGrab GrabType = EKVRGrab::KVRGR_Any;

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};

/** The fighter absorbs ArmoredHits hits during the window; what is left is gone at its end. */
class UKvRAnimNotify_SuperArmor : public UAnimNotifyState
{
    UCLASS_BODY(UKvRAnimNotify_SuperArmor, UAnimNotifyState)

    int32 ArmoredHits = 1;

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};
