// UMotionProcessor: the base of the processors that read one special-move motion from direction changes and
// attack presses.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "KelvaranMaster/Input/KVRInput.h"

#include <span>

class UKVRFighterInputs;

/** A circle motion in facing-relative directions: the direction it starts from and the steps after it. */
struct FKVRCirclePattern
{
    /** Leaving this direction starts an attempt. */
    EKVRMoveDir Start;
    /** Entering the n-th of these advances an attempt from step n to n + 1. */
    std::span<const EKVRMoveDir> Steps;

    /** Start and every step reached, then the attack. */
    int32 CompletedMotionIndex() const { return static_cast<int32>(Steps.size()) + 2; }
};

/**
 * Reads one pattern in one direction. Up to MaxProgress attempts are open at once, oldest first; an attempt
 * advances a step per matching input, and only the oldest one can be completed by an attack. A completed
 * attempt waits for the fighter inputs' tick to move CompletedMove into the move buffer.
 */
class UMotionProcessor : public UObject
{
    UCLASS_BODY(UMotionProcessor, UObject)

    UMotionProcessor();

    /** Seconds an attempt may take before the fighter inputs' tick drops it. */
    static constexpr float DefaultMotionWindowSeconds = 0.25f;
    static constexpr int32 DefaultMaxProgress = 5;

    /** Most attempts kept at once. */
    int32 MaxProgress = DefaultMaxProgress;
    /** The direction the pattern is read in. */
    EKVRInputDir Direction = EKVRInputDir::KVRID_None;
    /** Attack releases also reach AttackInput. */
    bool bUsesReleases = true;
    /** The entry built when the first attempt completes; kept until the next completion. */
    FKVRInputMove CompletedMove;

    /** Advances the started attempts' step times and the completed ones' hold times. */
    virtual void Tick(float DeltaTime);
    /** A change of the held direction. */
    virtual void CheckDirPatterns(EKVRInputDir /*Old*/, EKVRInputDir /*New*/)
        PURE_VIRTUAL(UMotionProcessor::CheckDirPatterns, );
    /** An attack press, or a release for processors that use releases. */
    virtual void AttackInput(EKVRInputAttack Attack);
    virtual void SetDirection(EKVRInputDir Dir);
    /** The step an attempt reaches when an attack completes it. */
    virtual int32 CompletedMotionIndex() const
        PURE_VIRTUAL(UMotionProcessor::CompletedMotionIndex, return 0;);
    virtual bool IsMotionComplete(FMotionProgress Progress) const;
    virtual EKVRPatternType GetPatternType() const
        PURE_VIRTUAL(UMotionProcessor::GetPatternType, return EKVRPatternType::KVRPT_None;);
    virtual EKVRDirPattern GetPattern() const
        PURE_VIRTUAL(UMotionProcessor::GetPattern, return EKVRDirPattern::KVRDP_None;);
    /** Seconds an attempt may take. */
    virtual float MotionWindow() const { return DefaultMotionWindowSeconds; }

    /** Starts an attempt, unless a completed one is waiting to be pushed. */
    void AddProgress();
    /** Neighbour arithmetic on the direction ring; None for None or a value off the ring. */
    EKVRInputDir GetNeighbor(EKVRInputDir Dir, EKVRInputNeighbor Kind) const;

    /** The open attempts, oldest first. */
    const TArray<FMotionProgress>& GetInputProgress() const { return InputProgress; }

protected:
    /** Every attempt at Step advances one step. */
    void AdvanceAttemptsAt(int32 Step);
    /** Circle reading, for Direction Right or Left: leaving the start direction starts an attempt. */
    void StartCircle(EKVRInputDir Old, const FKVRCirclePattern& Pattern);
    /** Circle reading: every attempt whose next step is New advances. */
    void AdvanceCircle(EKVRInputDir New, const FKVRCirclePattern& Pattern);
    /** A facing-relative direction of a circle pattern on the screen for Direction. */
    EKVRInputDir CircleScreenDir(EKVRMoveDir Dir) const;

    TArray<FMotionProgress> InputProgress;

private:
    // The fighter inputs' tick expires stale attempts and removes the pushed one.
    friend class UKVRFighterInputs;
};

/** The facing a circle processor reads its pattern in: Left stays Left, anything else is Right. */
EKVRInputDir CircleFacingOf(EKVRInputDir Dir);
