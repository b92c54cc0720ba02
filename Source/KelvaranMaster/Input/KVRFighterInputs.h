// UKVRFighterInputs: what a controller holds for its fighter to read: the move buffer and the held input.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "KelvaranMaster/Input/KVRInput.h"

class AKVRPlayerController;

class UKVRFighterInputs : public UObject
{
    UCLASS_BODY(UKVRFighterInputs, UObject)

    /** The human controller that owns this object; null when a CPU controller owns it. */
    AKVRPlayerController* Owner = nullptr;
    /** Recognised inputs, newest at index 0. */
    TArray<FKVRInputMove> MoveBuffer;
    /** The direction as the controller last set it. */
    EKVRInputDir DPadState = EKVRInputDir::KVRID_None;
    /** Attack buttons held, as a bit set. */
    EKVRInputAttack AttackState = EKVRInputAttack::KVRIA_None;
    /** Platform-clock seconds of the last Down press. */
    double LastDownTime = 0.0;

    /** Creates the motion processors. */
    void SetMotionProcessors();
    /** An attack press: every processor hears it, then the bits join AttackState. */
    void AttackPressed(EKVRInputAttack InputAttack);
    /** An attack release: the processors that use releases hear it, then the bits leave AttackState. */
    void AttackReleased(EKVRInputAttack InputAttack);
    /** A direction change, passed to every processor; DPadState is the caller's to set. */
    void CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New);
    /** Expires stale motion attempts and moves completed motions into the move buffer. */
    void Tick(float DeltaTime);
};
