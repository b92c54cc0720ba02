// AKVRPawn: the end of hit-lag, which restarts everything the stop of a hit held.
#include "CoreUObject/UObject/ObjectIterator.h"
#include "Engine/Effects/Effects.h"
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
    ForEachEffectOf<UParticleSystemComponent>(*this, [](UParticleSystemComponent& Effect)
                                              { Effect.CustomTimeDilation = 1.f; });
    ForEachEffectOf<UNiagaraComponent>(*this, [](UNiagaraComponent& Effect) { Effect.SetPaused(false); });
    HitLagTimeLeft = 0.f;
}
