// UKVRAnimNotify_Movement: a window of an attack animation that drives the fighter's speeds and gravity.
#pragma once

#include "Animation/AnimNotifyState.h"
#include "Core/Math/Vector2D.h"

/**
 * Only the latest window to begin is in effect for a fighter (AKVRPawn::ActiveMovementNotify); an end acts
 * only for the window in effect, so overlapping windows hand over cleanly and an interrupted animation
 * (PlayAnim clears the field) never reaches its end effects.
 */
class UKVRAnimNotify_Movement : public UAnimNotifyState
{
    UCLASS_BODY(UKVRAnimNotify_Movement, UAnimNotifyState)

    /** Movement units: X along the side the fighter faces, Y upward. */
    FVector2D Speed = FVector2D(0.f, 0.f);
    /** The fighter leaves the ground at the begin. */
    bool bAir = false;
    /** Keeps the speeds the fighter already has (adds to them with bAddMovement). */
    bool bKeepMovement = false;
    bool bAddMovement = false;
    /** Both fighters stop pushing each other apart for the window. */
    bool bDisablePush = false;
    bool bUseXDecelerationAtStart = false;
    bool bUseXDecelerationAtEnd = false;
    bool bUseYDecelerationAtStart = false;
    bool bUseYDecelerationAtEnd = false;
    /** Without gravity the fighter keeps its height through the window. */
    bool bAllowGravity = true;
    bool bStopAtEnd = true;

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};
