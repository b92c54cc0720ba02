// AKVRPawn_Transformed: a fighter's stronger second form, parked beside its normal form for the whole match.
#pragma once

#include "KelvaranMaster/KVRPawn.h"

class AKVRPawn_Transformed : public AKVRPawn
{
    UCLASS_BODY(AKVRPawn_Transformed, AKVRPawn)

    explicit AKVRPawn_Transformed(const FObjectInitializer& ObjectInitializer);

    /** The normal form this one belongs to; set by match set-up. */
    TObjectPtr<AKVRPawn> Normal;
    /** Seconds between two regeneration steps of this form. */
    float TransformDrainInterval = 0.2f;
    /** Kept for content; the game does not read it. */
    int32 TransformDrainAmount = 50;
    UParticleSystem* DetransformParticle = nullptr;
    USoundBase* DetransformSound = nullptr;
    /** Kept for content; the game does not read it. */
    UAnimationAsset* Detransform = nullptr;
    /** Seconds since the last regeneration step. */
    float TransformDrainTimer = 0.f;

    /** Regenerates health up to Regen and ends the form when its meter is empty, then the fighter's frame. */
    void Tick(float DeltaSeconds) override;
    /** The twin never charges. */
    void TransformPressed() override;
    /** The player's return to the normal form, at a cost and with a cooldown after it. */
    void TransformReleased() override;
    /** Holds the twin in Transform until the animation playing now ends. */
    void StartTransform() override;
    /** Back to the normal form in Idle. */
    void FinishTransform() override;
    /** Hands control back to Normal: chosen by the player (bVoluntary) or forced by an empty meter. */
    void QuitTransform(bool bVoluntary);

private:
    /** FinishTransform's return, telling whether it happened. */
    bool ReturnToNormal();
};
