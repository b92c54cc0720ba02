// UKVRHitbox_Grab: the throw hitbox, which holds its victim from first contact and deals the throw's damage
// at the end of the throw animation or, for a launching throw, when the thrown victim hits a wall or the
// floor.
#pragma once

#include "KelvaranMaster/Combat/KVRHitbox.h"

/**
 * Idle -> held (bThrowStarted: victim stunned and pinned each tick) -> at DestroyHitbox either the damage
 * and the end (no launch) or the launch (bThrown), after which the box lives on until the victim reports its
 * collision. A throw that never started deals nothing and touches nothing of the victim.
 */
class UKVRHitbox_Grab : public UKVRHitbox
{
    UCLASS_BODY(UKVRHitbox_Grab, UKVRHitbox)

    UKVRHitbox_Grab() = default;

    /** Seconds the victim's held animation is stretched to; the throw ends long before. */
    static constexpr float HeldAnimationSeconds = 5.f;

    bool bThrowStarted = false;
    bool bThrown = false;
    bool bBrokeOut = false;
    float ThrowDirection = 0.f;
    FVector2D ThrowSpeed = FVector2D::ZeroVector;
    EKVRLaunchType ThrowLaunch = EKVRLaunchType::KVRLT_None;

    /** As the hitbox's, but a throw has no stun, cannot be blocked, breaks armour and never hits projectiles.
     */
    void Initialize(float HalfHeight, float Radius, bool bGrab, bool bForceGrb, FName GrabSock,
                    UParticleSystem* InHitParticle, USoundBase* HitSFX, bool bBrst, int32 Dmg, float HStun,
                    float SelfHL, float OpponentHL, float BStun, float InPushFactor, float Frz, bool FrzTw,
                    bool bOTG, bool bOH, bool bAutoChild, bool bNoCancel, bool bUnBlck, bool bAntiA,
                    bool bAntiPrj, EKVRHitHeight Height, EKVRInputAttack Att, EKVRLaunchType InLaunch,
                    bool bForceExtension, bool bResetExtensions, EKVRDirectionMode Direction,
                    FVector2D LaunchSpd, bool bForceJmp) override;
    /** The end of the throw animation: damage now, or the launch of a launching throw. */
    void RenewAsNew() override;
    void DestroyHitbox() override;
    /** Starts the throw at first contact, then pins the victim every tick. */
    void ManageOverlaps(float DeltaTime) override;
    void ResetHitbox() override;

    /** The thrown victim hit a wall or the floor (or escaped, bBrokeOut). */
    void OnOpponentThrowCollided(bool bInBrokeOut, FVector InImpactPoint);

private:
    /** First contact: the victim is taken and stunned. */
    void StartThrow(AKVRPawn& Victim);
    /** The victim's flags of the hold cleared and push-apart back on both fighters. */
    void ReleaseVictim(AKVRPawn& Victim) const;
    /** A launched throw ends without its damage (the victim got away some other way). */
    void AbandonThrow();
};
