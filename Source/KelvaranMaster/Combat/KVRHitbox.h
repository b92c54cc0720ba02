// UKVRHitbox: an attack's short-lived capsule, which records its overlaps with the opponent's hurtboxes and
// turns the first into one hit registration per activation; and FKVROverlapInfo, the record of one overlap.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Collision/HitResult.h"
#include "KelvaranMaster/Combat/KVRCapsuleComponent.h"
#include "KelvaranMaster/KVRHitTypes.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

class AActor;
class AKVRPawn;
class UParticleSystem;
class USoundBase;

/** One overlap of a hitbox with a hurtbox of the opponent. */
struct FKVROverlapInfo
{
    USTRUCT_BODY(FKVROverlapInfo)

    /** The fighter whose hurtbox was overlapped. */
    AActor* OtherActor = nullptr;
    UPrimitiveComponent* ThisHB = nullptr;
    UPrimitiveComponent* OtherHB = nullptr;
    /** Both scaled radii minus the distance between the two capsule axes (positive while they intersect). */
    float Penetration = 0.f;
    /** On the other capsule's surface, on the side facing this one (world space). */
    FVector ImpactPoint = FVector::ZeroVector;
};

/** Raised after every registered hit of a hitbox. */
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FHitboxCollisionDelegate, FKVROverlapInfo, OverlapInfo);

/**
 * Lives for one attack window. Its overlaps with plain hurtboxes of the owner's opponent fill HuBList; the
 * first since the list was last empty becomes FirstOverlap, which the tick registers once per activation
 * (ResetHitbox starts a new one). Grab and pull modes hold the victim while the overlap lasts.
 */
class UKVRHitbox : public UKVRHurtbox
{
    UCLASS_BODY(UKVRHitbox, UKVRHurtbox)

    UKVRHitbox();

    TArray<FKVROverlapInfo> HuBList;
    /** A disabled hitbox registers nothing. */
    bool bEnabled = true;
    FHitboxCollisionDelegate OnOpponentPostHit;

    bool bGrabMode = false;
    bool bForceGrab = false;
    FName GrabSocket = FName("TorsoSocket");
    UParticleSystem* HitParticle = nullptr;
    USoundBase* HitSound = nullptr;
    bool bBurst = false;
    int32 Damage = 50000;
    float HitStun = 0.5f;
    float BlockStun = 0.5f;
    float SelfHitLag = 0.1f;
    float OpponentHitLag = 0.1f;
    float PushFactor = 0.f;
    float Freeze = 0.f;
    bool FreezeTwitch = true;
    bool bOffTheGround = false;
    bool bOverhead = false;
    bool bAutoPerformChildMove = false;
    bool bDontCancel = false;
    bool bUnblockable = false;
    bool bAntiArmor = false;
    EKVRHitHeight HitHeight = EKVRHitHeight::KVRHH_Low;
    EKVRInputAttack AttackType = EKVRInputAttack::KVRIA_None;
    bool bForceComboExtension = false;
    bool bResetComboExtensions = false;
    EKVRLaunchType Launch = EKVRLaunchType::KVRLT_None;
    EKVRDirectionMode DirectionMode = EKVRDirectionMode::KVRDM_Directional;
    /** X along the push direction, Y up, in movement speed units. */
    FVector2D LaunchSpeed = FVector2D::ZeroVector;
    bool bForceTryPostLaunchJump = false;
    bool bAntiProjectile = false;
    bool bHasOverlap = false;
    AKVRPawn* OwnerPawn = nullptr;
    bool bHitRegistered = false;
    bool bHitLanded = false;
    FKVROverlapInfo FirstOverlap;
    bool bProjectileOwned = false;
    /** Unit direction from the hitbox to the victim in the attacker's frame (X forward, Y world up). */
    FVector2D OpponentDirection = FVector2D::ZeroVector;

    /** Stores the hit parameters; a negative HalfHeight or Radius keeps that part of the capsule size. */
    virtual void Initialize(float HalfHeight, float Radius, bool bGrab, bool bForceGrb, FName GrabSock,
                            UParticleSystem* InHitParticle, USoundBase* HitSFX, bool bBrst, int32 Dmg,
                            float HStun, float SelfHL, float OpponentHL, float BStun, float InPushFactor,
                            float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild, bool bNoCancel,
                            bool bUnBlck, bool bAntiA, bool bAntiPrj, EKVRHitHeight Height,
                            EKVRInputAttack Att, EKVRLaunchType InLaunch, bool bForceExtension,
                            bool bResetExtensions, EKVRDirectionMode Direction, FVector2D LaunchSpd,
                            bool bForceJmp);
    /** A retired hitbox back in the state of a new one of its class, ready to be attached and registered. */
    virtual void RenewAsNew();
    /**
     * Of a box of an actor the world recycles (revived with it, reflected values and engine state reset
     * already): every hit parameter and activation field back to Archetype's, its own overlap handlers bound
     * again.
     */
    void ResetForRevivedOwner(const UKVRHitbox& Archetype);
    /** Set by an owner that ends with its boxes and keeps them: ending the activation leaves the component
     *  to the owner's own end. */
    bool bEndsWithOwner = false;
    /** Ends the activation: releases a held victim and destroys the component (a fighter keeps its own for a
     *  later window). */
    virtual void DestroyHitbox();
    /** Registers the first overlap once and holds the victim in grab or pull mode. */
    virtual void ManageOverlaps(float DeltaTime);
    /** A new activation of a living hitbox: the current contacts begin again. */
    virtual void ResetHitbox();
    /**
     * Turns a contact into a hit registration: push, combo scaling, the victim's reception, meter gains,
     * hit-lag or freeze, effects and OnOpponentPostHit. A rejected contact registers nothing.
     */
    virtual void TryHit(FKVROverlapInfo& OverlapInfo);
    /** The hit-lag of a registered hit on both fighters. */
    void HitLag();
    /** The transform-meter changes of a landed or blocked hit on the owner and its opponent. */
    void SetTransformMeterOnHit(bool bBlocked, int32 InDamage, float AttackerGain, float VictimGain);

    void ReceiveHBBeginOverlaps(UPrimitiveComponent* ThisComp, AActor* OtherActor,
                                UPrimitiveComponent* OtherComp);
    void ReceiveHBEndOverlaps(UPrimitiveComponent* ThisComp, AActor* OtherActor,
                              UPrimitiveComponent* OtherComp);
    /** The overlap of this capsule with OtherComp of the owner's opponent; false when it is not one. */
    bool FindOverlapInfo(UPrimitiveComponent* ThisComp, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                         FKVROverlapInfo& OutInfo) const;
    /** Places the opponent's GrabSocket on this hitbox; returns the move's sweep result. */
    FHitResult GrabOpponent(bool bSweep, bool bInterpolate, float DeltaTime, float InterpSpeed);
    /** +1, 0 or -1: the side of the attacker the victim is pushed toward. */
    float GetDirectionToOpponent() const;
    /** A projectile's box takes its launch from the projectile's flight while the firing fighter owns it. */
    void RefreshProjectileLaunch();

    void TickComponent(float DeltaTime, ELevelTick TickType,
                       FActorComponentTickFunction* ThisTickFunction) override;

protected:
    /** The opponent of OwnerPawn, or null. */
    AKVRPawn* GetOpponent() const;
    /** Whether the tick may act on this opponent at all. */
    bool CanTouch(const AKVRPawn& Victim) const;
    /** The activation's own flags cleared and the component destroyed; nobody else is touched. */
    void DestroyComponentOnly();
    /** Push-apart back on both fighters. */
    void RestorePush(AKVRPawn& Victim) const;
    /** A hold or pull of a hit that registered (landed, or forced on a blocking victim). */
    bool IsHolding() const { return bGrabMode && (bHitLanded || bForceGrab); }
    /** Both fighters' push-apart suspended. */
    void SuspendPush(AKVRPawn& Victim) const;

private:
    /** The overlap filters both handlers share: a plain hurtbox of a fighter or of an owned actor, not ours.
     */
    bool IsCandidate(const AActor* OtherActor, const UPrimitiveComponent* OtherComp) const;
    /** The grab or pull of step 1.4 and 1.5; false when the grab broke (the hitbox is then gone). */
    bool HoldVictim(AKVRPawn& Victim, float DeltaTime);
};
