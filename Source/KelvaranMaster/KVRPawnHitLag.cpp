// AKVRPawn: hit-lag, the short stop of a hit, and its end; the freeze, the longer stop by time dilation and a
// one-shot timer. Both hold the same switches, so every start and end sets them all from what still holds.
#include "Engine/Effects/Effects.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
// A stopped fighter's effects nearly stop rather than stop, so that they keep their state.
constexpr float StoppedEffectDilation = 0.0001f;
// A frozen fighter's own time nearly stops, which also stops its hit-lag countdown.
constexpr float FrozenActorDilation = 0.00001f;

/** Calls Visit for every live registered effect component in Fighter's world that Fighter owns (its nearest
 *  fighter outer), spawned at a socket or anywhere else. */
template <typename FVisit>
void ForEachEffectOf(const AKVRPawn& Fighter, FVisit&& Visit)
{
    const UWorld* World = Fighter.GetWorld();
    // The effects that exist rather than every object; the visits only set a switch each, so their order
    // does not matter.
    for (UFXSystemComponent* Effect : UFXSystemComponent::GetAllComponents())
    {
        if (!Effect->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject) && IsValid(Effect) &&
            Effect->IsRegistered() && Effect->GetWorld() == World &&
            Effect->GetTypedOuter<AKVRPawn>() == &Fighter)
        {
            Visit(*Effect);
        }
    }
}

/** The fighter's live projectiles in its world pause their meshes and slow to the stopped dilation while it
 * is in hit-lag. */
void SetProjectilesStopped(const AKVRPawn& Fighter, bool bStopped)
{
    AKVRProjectile::ForEachProjectileOwnedBy(Fighter, [bStopped](AKVRProjectile& Projectile)
                                             { Projectile.SetHitLagStopped(bStopped); });
}

void SetMeshStopped(USkeletalMeshComponent* Mesh, bool bTickOff, bool bPaused)
{
    if (Mesh)
    {
        Mesh->bPauseAnims = bPaused;
        Mesh->SetComponentTickEnabled(!bTickOff);
    }
}

void SetEffectsStopped(const AKVRPawn& Fighter, bool bStopped)
{
    const float Dilation = bStopped ? StoppedEffectDilation : 1.f;
    // One walk for both kinds of effect.
    ForEachEffectOf(Fighter,
                    [Dilation, bStopped](UFXSystemComponent& Effect)
                    {
                        if (UParticleSystemComponent* Particles = Cast<UParticleSystemComponent>(&Effect))
                        {
                            Particles->CustomTimeDilation = Dilation;
                        }
                        if (UNiagaraComponent* Niagara = Cast<UNiagaraComponent>(&Effect))
                        {
                            Niagara->SetPaused(bStopped);
                        }
                    });
}
} // namespace

bool AKVRPawn::IsInHitLag() const
{
    return HitLagTimeLeft > 0.f;
}

void AKVRPawn::ApplyHitStopSwitches()
{
    const bool bHitLag = IsInHitLag();
    const bool bStopped = bHitLag || bFrozen;
    // A freeze holds the main mesh by its tick alone; hit-lag also pauses both meshes' animations.
    SetMeshStopped(SkeletalMesh, bStopped, bHitLag);
    SetMeshStopped(SecondaryMesh, bHitLag, bHitLag);
    if (MovementComponent)
    {
        MovementComponent->SetComponentTickEnabled(!bStopped);
    }
    SetEffectsStopped(*this, bStopped);
    SetProjectilesStopped(*this, bHitLag);
    CustomTimeDilation = bFrozen ? FrozenActorDilation : 1.f;
}

void AKVRPawn::TryHitLagEnd()
{
    if (IsInHitLag())
    {
        return;
    }
    HitLagTimeLeft = 0.f;
    ApplyHitStopSwitches();
}

void AKVRPawn::SetHitLag(float Seconds)
{
    HitLagTimeLeft = Seconds;
    ApplyHitStopSwitches();
    TryHitLagEnd();
}

void AKVRPawn::Freeze(float Duration, bool bTwitch, bool bInvincible)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    FTimerManager& Timers = World->GetTimerManager();
    // A new freeze replaces every running timer of the fighter, the last freeze's among them.
    Timers.ClearAllTimersForObject(this);
    FreezeTimer.Invalidate();
    // No length (zero or negative) means no timer: only an Unfreeze ends such a freeze.
    if (Duration > 0.f)
    {
        Timers.SetTimer(FreezeTimer, this, &AKVRPawn::Unfreeze, Duration);
    }
    bFrozen = true;
    bFreezeTwitch = bTwitch;
    FrozenLocation = GetActorLocation();
    if (bInvincible)
    {
        bFreezeInvincible = true;
    }
    ApplyHitStopSwitches();
}

void AKVRPawn::Unfreeze()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    World->GetTimerManager().ClearTimer(FreezeTimer);
    FreezeTimer.Invalidate();
    bFrozen = false;
    bFreezeTwitch = false;
    bFreezeInvincible = false;
    ApplyHitStopSwitches();
}
