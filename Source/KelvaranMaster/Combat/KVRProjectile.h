// AKVRProjectile: a shot or beam a fighter fires. It carries two hitboxes, flies in the fight plane, hits a
// set number of times with a pause between hits, clashes with other projectiles and anti-projectile attacks,
// and takes part in freezes and hit-lag.
#pragma once

#include "Animation/AnimNotify.h"
#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/Timer/TimerManager.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"

class AKVRPawn;
class UParticleSystem;
class USoundBase;

/**
 * The head hitbox (the root) moves with the projectile; a beam hits only with its BeamBox, which every tick
 * is stretched from the beam's root point to the head. A contact or clash starts RearmTimer, after which the
 * hitboxes may register again and a stopped projectile flies on.
 */
class AKVRProjectile : public AActor
{
    UCLASS_BODY(AKVRProjectile, AActor)

    explicit AKVRProjectile(const FObjectInitializer& ObjectInitializer);

    /** Particle components and the actor run this slowly while frozen or in the owner's hit-lag. */
    static constexpr float StoppedDilation = 0.0001f;
    /** Re-arm delay of a projectile whose Initialize was given none. */
    static constexpr float MinTimeBetweenHits = 0.0001f;
    /** Outline thickness of the projectile's boxes when they are drawn. */
    static constexpr float DebugThickness = 0.5f;

    UKVRHitbox* Hitbox = nullptr;
    UKVRHitbox* BeamBox = nullptr;
    bool bPawnVelocityLaunch = false;
    bool bPrjXLaunch = false;
    float PrjXLaunchMultiplier = 1.f;
    bool bPrjYLaunch = false;
    float PrjYLaunchMultiplier = 1.f;
    bool bIsBeam = false;
    FVector InitLocation = FVector::ZeroVector;
    /** The beam root's offset: from the owner's mesh for a locked beam, from InitLocation otherwise. */
    FVector InitRelative = FVector::ZeroVector;
    FVector BeamRoot = FVector::ZeroVector;
    /** World units per second: X along TravelDirection, Y along world up. */
    FVector2D Speed = FVector2D::ZeroVector;
    FVector2D OGSpeed = FVector2D::ZeroVector;
    bool bLockBeam = false;
    /** Clashes and anti-projectile contacts neither use up hits nor destroy it. */
    bool bProtected = false;
    int32 TimesHit = 0;
    bool bIsSuper = false;

    AActor* SourceActor = nullptr;
    /** SourceActor when it is a fighter. */
    AKVRPawn* OwnerPawn = nullptr;
    FVector TravelDirection = FVector(1.f, 0.f, 0.f);
    /** Hits left; a negative count never runs out. */
    int32 NumberOfHits = 0;
    float TimeBetweenHits = MinTimeBetweenHits;
    UParticleSystem* HitParticle = nullptr;
    USoundBase* HitSound = nullptr;
    UParticleSystem* DeathParticle = nullptr;
    USoundBase* DeathSound = nullptr;
    FTimerHandle RearmTimer;
    FTimerHandle LifetimeTimer;
    FTimerHandle FreezeTimer;
    bool bFrozen = false;
    /** The push factor the hitboxes were given; a launch that follows the projectile's speed signs it. */
    float BasePushFactor = 0.f;

    /** Stores the flight, the lifetime and the hit parameters and arms both hitboxes; bBrst is ignored. */
    void Initialize(int32 NHits, float HitTime, float Lifetime, FVector2D Spd, FVector FW, bool bGrab,
                    bool bForceGrab, FName GrabSock, UParticleSystem* InHitParticle, USoundBase* HitSFX,
                    UParticleSystem* InDeathParticle, USoundBase* InDeathSound, bool bBrst, int32 Damage,
                    float HitStun, float SelfHitLag, float OpponentHitLag, float BlockStun, float PushFactor,
                    float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild, bool bDontCancel,
                    bool bUnblockable, bool bAntiArmor, bool bAntiProjectile, EKVRHitHeight Height,
                    EKVRInputAttack Att, EKVRLaunchType Launch, bool bForceExtension, bool bResetExtensions,
                    EKVRDirectionMode Direction, FVector2D LaunchSpd, bool bForceTryPostLaunchJump);
    /** A projectile fired from this one, at Offset from its root; null without a world or a valid class. */
    AKVRProjectile* SpawnChild(TSubclassOf<AKVRProjectile> Class, int32 NHits, float HitTime, float Lifetime,
                               FVector2D Spd, FVector Offset, FRotator Rotation, bool bGrab, bool bForceGrab,
                               FName GrabSock, UParticleSystem* InHitParticle, USoundBase* InHitSound,
                               UParticleSystem* InDeathParticle, USoundBase* InDeathSound, int32 Damage,
                               float HitStun, float SelfHitLag, float OpponentHitLag, float BlockStun,
                               float PushFactor, float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild,
                               bool bDontCancel, bool bUnblockable, bool bAntiArmor, bool bAntiProjectile,
                               EKVRHitHeight HitHeight, EKVRInputAttack Attack, EKVRLaunchType Launch,
                               bool bForceComboExtension, bool bResetComboExtensions,
                               EKVRDirectionMode Direction, FVector2D LaunchSpd,
                               bool bForceTryPostLaunchJump);
    /** Restarts the lifetime at NewLifetime seconds; a non-positive value keeps the running one. */
    void ResetLifetime(float NewLifetime);

    /** ProjectileDeath, the death effects, the hitboxes' end, then the actor's. */
    void DestroyWithEffects();
    /** After every registered hit of either hitbox: uses up one hit, or ends the projectile on its last. */
    void OnContact(FKVROverlapInfo OverlapInfo);
    /** The head meets another projectile or an anti-projectile hitbox of the other side. */
    void ProjectileBeginOverlap(UPrimitiveComponent* ThisComp, AActor* OtherActor,
                                UPrimitiveComponent* OtherComp);

    void ProjectileTimeOut();
    /** The hitboxes may register again. */
    void ResetProjectileHit();
    /** Stops the projectile, its timers and its effects for Duration seconds (until Unfreeze when negative).
     */
    void Freeze(float Duration);
    void Unfreeze();
    /** The owner's hit-lag: the projectile and its meshes nearly stop, or run again. */
    void SetHitLagStopped(bool bStopped);

    // Native events (content overrides them; the _Implementation bodies are the defaults).
    void ProjectileDeath();
    virtual void ProjectileDeath_Implementation();
    void OnOpponentHit(FKVROverlapInfo OverlapInfo);
    virtual void OnOpponentHit_Implementation(FKVROverlapInfo OverlapInfo);
    void OnTimeOut();
    virtual void OnTimeOut_Implementation();

    void Tick(float DeltaSeconds) override;
    /** A projectile of this class alone, whose boxes hold only their debug materials, is kept for the next
     *  shot. */
    bool CanBeRecycled() const override;
    void ResetUnreflectedState() override;

    /** The live projectiles whose owner actor is Owner (its own shots, not their children). */
    static TArray<AKVRProjectile*> GetProjectilesOwnedBy(const AActor& Owner);
    /** Visit(Projectile) for each of GetProjectilesOwnedBy(Owner), in the same order, without making the
     *  list: Visit must not spawn or destroy actors. */
    template <typename VisitorType>
    static void ForEachProjectileOwnedBy(const AActor& Owner, VisitorType&& Visit)
    {
        if (const TArray<AActor*>* Actors = GetActorsOfWorld(Owner))
        {
            for (AActor* Actor : *Actors)
            {
                if (AKVRProjectile* Projectile = AsLiveProjectileOf(Actor, Owner))
                {
                    Visit(*Projectile);
                }
            }
        }
    }

protected:
    /** The first clash or anti-projectile contact destroys it. */
    bool bOneHitKO = false;
    /** Speed is never reset to OGSpeed: content slows the projectile itself. */
    bool bDeceleration = false;

private:
    /** The actors of Owner's world; null without one. */
    static const TArray<AActor*>* GetActorsOfWorld(const AActor& Owner);
    /** Actor as a projectile of Owner's that is not being destroyed, else null. */
    static AKVRProjectile* AsLiveProjectileOf(AActor* Actor, const AActor& Owner);
    /** Moves the beam's body between its root and the head. */
    void StretchBeam();
    /** A clash or anti-projectile contact that does not end the projectile: effects, then the re-arm. */
    void PlayClashEffects() const;
    void StartRearm();
    /** A clash or anti-projectile contact ends an unprotected projectile on its last hit or with
     *  bOneHitKO; true when it ended. */
    bool EndsOnClash();
};

/** The shot of a move's animation: asks the fighter of the mesh to fire ProjectileClass. */
class UKVRAnimNotify_Projectile : public UAnimNotify
{
    UCLASS_BODY(UKVRAnimNotify_Projectile, UAnimNotify)

    UKVRAnimNotify_Projectile() = default;

    static constexpr float PreviewDebugThickness = 0.5f;

    TSubclassOf<AKVRProjectile> ProjectileClass;
    int32 NumberOfHits = 1;
    float TimeBetweenHits = 0.1f;
    float Lifetime = 2.f;
    FVector2D Speed = FVector2D(2.f, 0.f);
    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    bool bGrabMode = false;
    bool bForceGrab = false;
    FName GrabSocket;
    UParticleSystem* HitParticle = nullptr;
    USoundBase* HitSound = nullptr;
    UParticleSystem* DeathParticle = nullptr;
    USoundBase* DeathSound = nullptr;
    int32 Damage = 50000;
    float HitStun = 0.5f;
    float BlockStun = 0.5f;
    float SelfHitLag = 0.1f;
    float OpponentHitLag = 0.1f;
    float PushFactor = 1.f;
    float Freeze = 0.f;
    bool FreezeTwitch = true;
    bool bOffTheGround = false;
    bool bOverhead = false;
    bool bAutoPerformChildMove = false;
    bool bDontCancel = false;
    bool bUnblockable = false;
    bool bAntiArmor = false;
    bool bAntiProjectile = false;
    EKVRHitHeight HitHeight = EKVRHitHeight::KVRHH_High;
    EKVRInputAttack AttackType = EKVRInputAttack::KVRIA_Light;
    EKVRLaunchType Launch = EKVRLaunchType::KVRLT_None;
    bool bForceComboExtension = false;
    bool bResetComboExtensions = false;
    EKVRDirectionMode DirectionMode = EKVRDirectionMode::KVRDM_Directional;
    FVector2D LaunchSpeed = FVector2D(2.f, 2.f);
    bool bForceTryPostLaunchJump = false;

    void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
    /** Fires through the mesh's fighter, or, for a mesh without one, as a preview shot of its owner. */
    AKVRProjectile* SpawnProjectile(USkeletalMeshComponent* MeshComp);

private:
    AKVRProjectile* SpawnPreviewProjectile(USkeletalMeshComponent& MeshComp) const;
};
