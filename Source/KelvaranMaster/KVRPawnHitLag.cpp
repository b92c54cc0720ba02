// AKVRPawn: hit-lag, the short stop of a hit, and its end, which restarts everything it held; and the freeze,
// the longer stop by time dilation and a one-shot timer.
#include "CoreUObject/UObject/ObjectIterator.h"
#include "Engine/Effects/Effects.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
/** Calls Visit for every registered effect component of Class in Fighter's world that Fighter owns (its
 *  nearest fighter outer), spawned at a socket or anywhere else. */
template <typename TComponent, typename FVisit>
void ForEachEffectOf(const AKVRPawn& Fighter, FVisit&& Visit)
{
    const UWorld* World = Fighter.GetWorld();
    for (TObjectIterator<TComponent> It; It; ++It)
    {
        TComponent* Effect = *It;
        if (Effect->IsRegistered() && Effect->GetWorld() == World &&
            Effect->template GetTypedOuter<AKVRPawn>() == &Fighter)
        {
            Visit(*Effect);
        }
    }
}

// A stopped fighter's effects nearly stop rather than stop, so that they keep their state.
constexpr float StoppedEffectDilation = 0.0001f;
// A frozen fighter's own time nearly stops, which also stops its hit-lag countdown.
constexpr float FrozenActorDilation = 0.00001f;

void StopMesh(USkeletalMeshComponent* Mesh)
{
    if (Mesh)
    {
        Mesh->bPauseAnims = true;
        Mesh->SetComponentTickEnabled(false);
    }
}

void SetEffectsStopped(const AKVRPawn& Fighter, bool bStopped)
{
    const float Dilation = bStopped ? StoppedEffectDilation : 1.f;
    ForEachEffectOf<UParticleSystemComponent>(Fighter, [Dilation](UParticleSystemComponent& Effect)
                                              { Effect.CustomTimeDilation = Dilation; });
    ForEachEffectOf<UNiagaraComponent>(Fighter,
                                       [bStopped](UNiagaraComponent& Effect) { Effect.SetPaused(bStopped); });
}

void RestartMesh(USkeletalMeshComponent* Mesh)
{
    if (Mesh)
    {
        Mesh->bPauseAnims = false;
        Mesh->SetComponentTickEnabled(true);
    }
}
} // namespace

void AKVRPawn::TryHitLagEnd()
{
    if (HitLagTimeLeft > 0.f)
    {
        return;
    }
    RestartMesh(SkeletalMesh);
    RestartMesh(SecondaryMesh);
    if (MovementComponent)
    {
        MovementComponent->SetComponentTickEnabled(true);
    }
    SetEffectsStopped(*this, false);
    HitLagTimeLeft = 0.f;
}

// The fighter's projectiles are not stopped here yet: no fighter fires projectiles so far.
void AKVRPawn::SetHitLag(float Seconds)
{
    HitLagTimeLeft = Seconds;
    StopMesh(SkeletalMesh);
    StopMesh(SecondaryMesh);
    if (MovementComponent)
    {
        MovementComponent->SetComponentTickEnabled(false);
    }
    SetEffectsStopped(*this, true);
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
    if (Duration >= 0.f)
    {
        Timers.SetTimer(FreezeTimer, this, &AKVRPawn::Unfreeze, Duration);
    }
    bFrozen = true;
    bFreezeTwitch = bTwitch;
    FrozenLocation = GetActorLocation();
    CustomTimeDilation = FrozenActorDilation;
    if (SkeletalMesh)
    {
        SkeletalMesh->SetComponentTickEnabled(false);
    }
    if (bInvincible)
    {
        bFreezeInvincible = true;
    }
    SetEffectsStopped(*this, true);
}

void AKVRPawn::Unfreeze()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    World->GetTimerManager().ClearTimer(FreezeTimer);
    bFrozen = false;
    bFreezeTwitch = false;
    CustomTimeDilation = 1.f;
    // Hit-lag that is still running keeps the meshes stopped until its own end.
    const bool bMeshesTick = HitLagTimeLeft <= 0.f;
    for (USkeletalMeshComponent* Mesh : {static_cast<USkeletalMeshComponent*>(SkeletalMesh),
                                         static_cast<USkeletalMeshComponent*>(SecondaryMesh)})
    {
        if (Mesh)
        {
            Mesh->SetComponentTickEnabled(bMeshesTick);
        }
    }
    SetEffectsStopped(*this, false);
    bFreezeInvincible = false;
}
