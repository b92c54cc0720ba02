// AKVRPawn: firing projectiles from the fighter's mesh.
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
/** Hidden unless the fighter shows its hitboxes; the rest of the debug look comes from the fighter. */
void ApplyFighterDebugLook(UKVRHitbox* Box, const AKVRPawn& Fighter)
{
    // AddProjectile passes its boxes in without testing them, so a projectile lacking one is
    // accepted here.
    if (!Box)
    {
        return;
    }
    Box->SetHiddenInGame(!Fighter.bDebugHitboxes, true);
    Box->bDebug = Fighter.bDebugHitboxes;
    Box->DebugColor = FLinearColor(Fighter.HitboxDebugColor);
    Box->DebugThickness = AKVRProjectile::DebugThickness;
}
} // namespace

// Spawns the projectile deferred, fills it in and only then finishes the spawn, so its BeginPlay
// already sees the settings. Returns null without a world, fighter mesh or class, or when the
// spawn fails; callers must check.
AKVRProjectile* AKVRPawn::AddProjectile(
    USkeletalMeshComponent* InMesh, TSubclassOf<AKVRProjectile> Class, int32 NumberOfHits, float HitTime,
    float Lifetime, FVector2D Speed, FVector Offset, FRotator Rotation, bool bGrab, bool bForceGrab,
    FName GrabSock, UParticleSystem* HitParticle, USoundBase* HitSound, UParticleSystem* DeathParticle,
    USoundBase* DeathSound, int32 Damage, float HitStun, float SelfHitLag, float OpponentHitLag,
    float BlockStun, float PushFactor, float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild,
    bool bDontCancel, bool bUnblockable, bool bAntiArmor, bool bAntiProjectile, EKVRHitHeight HitHeight,
    EKVRInputAttack Attack, EKVRLaunchType Launch, bool bForceComboExtension, bool bResetComboExtensions,
    EKVRDirectionMode Direction, FVector2D LaunchSpd, bool bForceTryPostLaunchJump)
{
    UWorld* World = GetWorld();
    if (!World || !SkeletalMesh)
    {
        return nullptr;
    }
    // InMesh only changes where the projectile starts. The fighter's own mesh is required above
    // even when another one is given.
    const USkeletalMeshComponent* Base = InMesh ? InMesh : static_cast<USkeletalMeshComponent*>(SkeletalMesh);
    // The offset is given for a fighter facing right.
    const bool bFacingLeft = MovementComponent && !MovementComponent->bIsFacingRight;
    // Only X is mirrored: an offset of (50, 0, 80) becomes (-50, 0, 80) facing left. It is added
    // along the world axes, unaffected by the mesh's rotation, and Rotation and Speed are passed
    // on unmirrored.
    const FVector Mirrored(bFacingLeft ? -Offset.X : Offset.X, Offset.Y, Offset.Z);
    const FVector Location = Base->GetComponentLocation() + Mirrored;
    const FTransform Transform(Rotation, Location, FVector::OneVector);
    UClass* ProjectileClass = Class.Get();
    if (!ProjectileClass)
    {
        return nullptr;
    }
    AKVRProjectile* Projectile =
        World->SpawnActorDeferred<AKVRProjectile>(ProjectileClass, Transform, this, this);
    if (!Projectile)
    {
        return nullptr;
    }
    Projectile->SourceActor = this;
    const USceneComponent* Root = GetRootComponent();
    // World +X stands in when the fighter has no root component.
    const FVector Forward = Root ? Root->GetForwardVector() : FVector(1.f, 0.f, 0.f);
    Projectile->Initialize(NumberOfHits, HitTime, Lifetime, Speed, Forward, bGrab, bForceGrab, GrabSock,
                           HitParticle, HitSound, DeathParticle, DeathSound, false, Damage, HitStun,
                           SelfHitLag, OpponentHitLag, BlockStun, PushFactor, Frz, FrzTw, bOTG, bOH,
                           bAutoChild, bDontCancel, bUnblockable, bAntiArmor, bAntiProjectile, HitHeight,
                           Attack, Launch, bForceComboExtension, bResetComboExtensions, Direction, LaunchSpd,
                           bForceTryPostLaunchJump);
    ApplyFighterDebugLook(Projectile->Hitbox, *this);
    Projectile->InitLocation = Location;
    if (Projectile->bIsBeam)
    {
        if (Projectile->bLockBeam)
        {
            // A locked beam stores the offset already mirrored, matching the side it was fired
            // toward.
            Projectile->InitRelative = Mirrored;
        }
        ApplyFighterDebugLook(Projectile->BeamBox, *this);
        if (Projectile->Hitbox)
        {
            // A beam works through BeamBox, so the ordinary hitbox is switched off to keep it from
            // acting as well.
            Projectile->Hitbox->bEnabled = false;
        }
    }
    else if (Projectile->BeamBox)
    {
        Projectile->BeamBox->SetHiddenInGame(true, true);
    }
    // Takes the same transform as the deferred spawn. Anything the projectile needs at BeginPlay
    // must be set above this call.
    Projectile->FinishSpawning(Transform);
    return Projectile;
}
