// UKVRAnimNotify_Projectile: registration and the shot, through the mesh's fighter or as a preview.
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;

/** The fighter the mesh belongs to: its owner, or that owner's owner. */
AKVRPawn* FindFighter(const USkeletalMeshComponent& MeshComp)
{
    AActor* Owner = MeshComp.GetOwner();
    if (AKVRPawn* Fighter = Cast<AKVRPawn>(Owner))
    {
        return Fighter;
    }
    return Owner ? Cast<AKVRPawn>(Owner->GetOwner()) : nullptr;
}
} // namespace

IMPLEMENT_CLASS(UKVRAnimNotify_Projectile, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(ProjectileClass, Edit);
    REFLECT_PROPERTY(NumberOfHits, Edit);
    REFLECT_PROPERTY(TimeBetweenHits, Edit);
    REFLECT_PROPERTY(Lifetime, Edit);
    REFLECT_PROPERTY(Speed, Edit);
    REFLECT_PROPERTY(Location, Edit);
    REFLECT_PROPERTY(Rotation, Edit);
    REFLECT_PROPERTY(bGrabMode, Edit);
    REFLECT_PROPERTY(bForceGrab, Edit);
    REFLECT_PROPERTY(GrabSocket, Edit);
    REFLECT_PROPERTY(HitParticle, Edit);
    REFLECT_PROPERTY(HitSound, Edit);
    REFLECT_PROPERTY(DeathParticle, Edit);
    REFLECT_PROPERTY(DeathSound, Edit);
    REFLECT_PROPERTY(Damage, Edit);
    REFLECT_PROPERTY(HitStun, Edit);
    REFLECT_PROPERTY(BlockStun, Edit);
    REFLECT_PROPERTY(SelfHitLag, Edit);
    REFLECT_PROPERTY(OpponentHitLag, Edit);
    REFLECT_PROPERTY(PushFactor, Edit);
    REFLECT_PROPERTY(Freeze, Edit);
    REFLECT_PROPERTY(FreezeTwitch, Edit);
    REFLECT_PROPERTY(bOffTheGround, Edit);
    REFLECT_PROPERTY(bOverhead, Edit);
    REFLECT_PROPERTY(bAutoPerformChildMove, Edit);
    REFLECT_PROPERTY(bDontCancel, Edit);
    REFLECT_PROPERTY(bUnblockable, Edit);
    REFLECT_PROPERTY(bAntiArmor, Edit);
    REFLECT_PROPERTY(bAntiProjectile, Edit);
    REFLECT_PROPERTY(HitHeight, Edit);
    REFLECT_PROPERTY(AttackType, Edit);
    REFLECT_PROPERTY(Launch, Edit);
    REFLECT_PROPERTY(bForceComboExtension, Edit);
    REFLECT_PROPERTY(bResetComboExtensions, Edit);
    REFLECT_PROPERTY(DirectionMode, Edit);
    REFLECT_PROPERTY(LaunchSpeed, Edit);
    REFLECT_PROPERTY(bForceTryPostLaunchJump, Edit);
}

void UKVRAnimNotify_Projectile::Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::Notify(MeshComp, Animation);
    SpawnProjectile(MeshComp);
}

AKVRProjectile* UKVRAnimNotify_Projectile::SpawnProjectile(USkeletalMeshComponent* MeshComp)
{
    if (!MeshComp)
    {
        return nullptr;
    }
    if (AKVRPawn* Fighter = FindFighter(*MeshComp))
    {
        return Fighter->AddProjectile(
            MeshComp, ProjectileClass, NumberOfHits, TimeBetweenHits, Lifetime, Speed, Location, Rotation,
            bGrabMode, bForceGrab, GrabSocket, HitParticle, HitSound, DeathParticle, DeathSound, Damage,
            HitStun, SelfHitLag, OpponentHitLag, BlockStun, PushFactor, Freeze, FreezeTwitch, bOffTheGround,
            bOverhead, bAutoPerformChildMove, bDontCancel, bUnblockable, bAntiArmor, bAntiProjectile,
            HitHeight, AttackType, Launch, bForceComboExtension, bResetComboExtensions, DirectionMode,
            LaunchSpeed, bForceTryPostLaunchJump);
    }
    return SpawnPreviewProjectile(*MeshComp);
}

AKVRProjectile* UKVRAnimNotify_Projectile::SpawnPreviewProjectile(USkeletalMeshComponent& MeshComp) const
{
    UWorld* World = MeshComp.GetWorld();
    AActor* Owner = MeshComp.GetOwner();
    if (!World || !Owner)
    {
        return nullptr;
    }
    // A character that is not a fighter shows one shot at a time.
    TArray<AActor*> Previous;
    World->GetActorsOfClass(AKVRProjectile::StaticClass(), Previous);
    for (AActor* Actor : Previous)
    {
        static_cast<AKVRProjectile*>(Actor)->DestroyWithEffects();
    }
    // Such a character faces the camera: the shot's forward is world Y, so its offset's X and Y swap.
    const FVector Relative(Location.Y, Location.X, Location.Z);
    const FVector SpawnLocation = Owner->GetActorLocation() + Relative;
    const FTransform Transform(Rotation, SpawnLocation, FVector::OneVector);
    UClass* Class = ProjectileClass.Get();
    AKVRProjectile* Projectile =
        Class ? World->SpawnActorDeferred<AKVRProjectile>(Class, Transform, Owner, nullptr) : nullptr;
    if (!Projectile)
    {
        return nullptr;
    }
    Projectile->SourceActor = Owner;
    Projectile->Initialize(NumberOfHits, TimeBetweenHits, Lifetime, Speed, FVector(0.f, 1.f, 0.f), bGrabMode,
                           bForceGrab, GrabSocket, HitParticle, HitSound, DeathParticle, DeathSound, false,
                           Damage, HitStun, SelfHitLag, OpponentHitLag, BlockStun, PushFactor, Freeze,
                           FreezeTwitch, bOffTheGround, bOverhead, bAutoPerformChildMove, bDontCancel,
                           bUnblockable, bAntiArmor, bAntiProjectile, HitHeight, AttackType, Launch,
                           bForceComboExtension, bResetComboExtensions, DirectionMode, LaunchSpeed,
                           bForceTryPostLaunchJump);
    if (UKVRHitbox* Head = Projectile->Hitbox)
    {
        Head->bDebug = true;
        Head->DebugColor = FLinearColor(FColor::Red);
        Head->DebugThickness = PreviewDebugThickness;
    }
    Projectile->InitLocation = SpawnLocation;
    Projectile->InitRelative = Relative;
    Projectile->FinishSpawning(Transform);
    return Projectile;
}
