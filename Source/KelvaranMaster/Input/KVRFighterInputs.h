// UKVRFighterInputs: what a controller holds for its fighter to read: the move buffer and the held input.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "KelvaranMaster/Input/KVRInput.h"

class AKVRPlayerController;
class UMotionProcessor;

/**
 * Owned by every controller that drives a fighter: the controller writes directions and attacks into it, its
 * motion processors turn them into special-move motions, and the fighter consumes the move buffer.
 */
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
    /** The motion processors, in creation order. */
    TArray<UMotionProcessor*> MotionProcessors;

    /** Replaces the motion processors with a fresh set: each circle motion facing right and left, the charge
     * and the button sequence towards each of the eight directions. */
    void SetMotionProcessors();
    /** An attack press: every processor hears it, then the bits join AttackState. */
    void AttackPressed(EKVRInputAttack InputAttack);
    /** An attack release: the processors that use releases hear it, then the bits leave AttackState. */
    void AttackReleased(EKVRInputAttack InputAttack);
    /** A direction change, passed to every processor; DPadState is the caller's to set. */
    void CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New);
    /**
     * Drops motion attempts that ran out of time, advances the processors, and moves each motion whose
     * completion hold has passed to the front of the move buffer, where it takes the place of the owner's
     * pending attack input.
     */
    void Tick(float DeltaTime);

private:
    void ExpireAttempts();
    /** Moves Processor's completed motion into the buffer once its hold has passed; true when it did. */
    bool HarvestCompletedMotion(UMotionProcessor& Processor);
    /** The pushed motion replaces the button input waiting for the owner's attack window. */
    void CancelOwnerPendingAttack();
};
