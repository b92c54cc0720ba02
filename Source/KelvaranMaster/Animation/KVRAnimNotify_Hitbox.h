// The attack notifies: UKVRAnimNotify_Hitbox makes the attack's hitbox for its window, and
// UKVRAnimNotify_MultiHitbox renews it at even intervals over its window (multi-hit attacks).
#pragma once

#include "Animation/AnimNotifyState.h"
#include "CoreUObject/CoreUObject.h"
#include "KelvaranMaster/KVRHitTypes.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

class AKVRPawn;
class UKVRHitbox;
class UParticleSystem;
class USoundBase;

/**
 * The notify object is shared by every fighter that plays its animation, so the hitbox it made is kept per
 * PlayerIndex. A mesh without a fighter (an animation preview) gets a visible red box in player 1's slot, but
 * only in a preview world: a game world never makes boxes for meshes that are not fighters.
 */
class UKVRAnimNotify_Hitbox : public UAnimNotifyState
{
    UCLASS_BODY(UKVRAnimNotify_Hitbox, UAnimNotifyState)

    UKVRAnimNotify_Hitbox();

    /** Player 1 and player 2 each have a slot. */
    static constexpr int32 PlayerSlotCount = 2;
    static constexpr float PreviewDebugThickness = 0.5f;

    TSubclassOf<UKVRHitbox> HitboxType;
    float Radius = 20.f;
    float HalfHeight = 20.f;
    bool bGrabMode = false;
    bool bForceGrab = false;
    FName GrabSocket = FName("TorsoSocket");
    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    FName SocketName;
    UParticleSystem* HitParticle = nullptr;
    USoundBase* HitSound = nullptr;
    bool bBurst = false;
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

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;

    /** Makes the hitbox for the mesh's fighter (a live box still in its slot goes first). */
    void SpawnHitbox(USkeletalMeshComponent* MeshComp);
    /** Ends the hitbox in the slot of the mesh's fighter and empties the slot. */
    void DestroyHitbox(USkeletalMeshComponent* MeshComp);

    /** The live hitbox in a slot, or null. */
    UKVRHitbox* GetSlotHitbox(int32 Slot) const;

protected:
    /** The slot of the mesh's fighter (player 1's for a mesh without one); INDEX_NONE for other indices. */
    static int32 FindSlot(const AKVRPawn* Fighter);

private:
    /** The preview path: a box on a mesh that belongs to no fighter. */
    UKVRHitbox* SpawnPreviewHitbox(USkeletalMeshComponent& MeshComp) const;

    /** Held weakly: a box destroyed elsewhere reads as an empty slot. */
    TWeakObjectPtr<UKVRHitbox> Slots[PlayerSlotCount];
};

/** Renews the hitbox every TotalDuration / NumHitboxes of animation time while the window runs. */
class UKVRAnimNotify_MultiHitbox : public UKVRAnimNotify_Hitbox
{
    UCLASS_BODY(UKVRAnimNotify_MultiHitbox, UKVRAnimNotify_Hitbox)

    UKVRAnimNotify_MultiHitbox() = default;

    int32 NumHitboxes = 4;

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                    float FrameDeltaTime) override;

private:
    /** A new hitbox in the slot of the mesh's fighter. */
    void RenewHitbox(USkeletalMeshComponent* MeshComp);

    /** Seconds of notify length per hitbox. */
    float Interval = 0.f;
    /** Per slot: animation seconds counted by this notify, never reset. */
    float Clock[PlayerSlotCount] = {};
    float LastSpawn[PlayerSlotCount] = {};
    int32 Count[PlayerSlotCount] = {};
};
