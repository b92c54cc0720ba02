// UKVRAnimNotify_FreezeOpponent: registration and the hold on the opponent, projectiles and rings.
#include "KelvaranMaster/Animation/KVRAnimNotify_FreezeOpponent.h"

#include "Animation/AnimSequenceBase.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/Combat/KVRVeskoRing.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRPawn.h"

IMPLEMENT_CLASS(UKVRAnimNotify_FreezeOpponent, "/Script/KelvaranMaster") {}

namespace
{
/** The opponent of the mesh's fighter, when it is a live fighter of the mesh's own world. */
AKVRPawn* FrozenOpponentOf(USkeletalMeshComponent* MeshComp)
{
    const UWorld* World = MeshComp ? MeshComp->GetWorld() : nullptr;
    const AKVRPawn* Fighter = World ? UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp) : nullptr;
    AKVRPawn* Opponent = Fighter ? Fighter->Opponent : nullptr;
    if (!IsValid(Opponent) || Opponent->IsActorBeingDestroyed() || Opponent->GetWorld() != World)
    {
        return nullptr;
    }
    return Opponent;
}

/** Calls Visit on every live projectile and ring pickup of World. */
template <typename TVisit>
void ForEachProjectileAndRing(const UWorld& World, TVisit&& Visit)
{
    for (AActor* Actor : World.GetActors())
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
        {
            continue;
        }
        if (AKVRProjectile* Projectile = Cast<AKVRProjectile>(Actor))
        {
            Visit(*Projectile);
        }
        else if (AKVRVeskoRing* Ring = Cast<AKVRVeskoRing>(Actor))
        {
            Visit(*Ring);
        }
    }
}

/** The window also freezes every projectile and ring pickup of the mesh's world for Duration. */
void FreezeProjectilesAndRings(const UWorld& World, float Duration)
{
    ForEachProjectileAndRing(World, [Duration](auto& Actor) { Actor.Freeze(Duration); });
}

/** The window's end releases them. */
void UnfreezeProjectilesAndRings(const UWorld& World)
{
    ForEachProjectileAndRing(World, [](auto& Actor) { Actor.Unfreeze(); });
}
} // namespace

float UKVRAnimNotify_FreezeOpponent::WindowLength(const USkeletalMeshComponent& MeshComp,
                                                  const UAnimSequenceBase* Animation) const
{
    float Length = -1.f;
    if (!MeshComp.GetSingleNodeInstance() || !Animation)
    {
        return Length;
    }
    for (const FAnimNotifyEvent& Event : Animation->Notifies)
    {
        if (Event.NotifyStateClass == this)
        {
            Length = Event.GetDuration();
        }
    }
    return Length;
}

// Neither body calls the base class: this notify raises no Blueprint notify events.
void UKVRAnimNotify_FreezeOpponent::NotifyBegin(USkeletalMeshComponent* MeshComp,
                                                UAnimSequenceBase* Animation, float TotalDuration)
{
    (void)TotalDuration;
    const UWorld* World = MeshComp ? MeshComp->GetWorld() : nullptr;
    if (!World)
    {
        return;
    }
    const float Duration = WindowLength(*MeshComp, Animation);
    if (AKVRPawn* Opponent = FrozenOpponentOf(MeshComp))
    {
        Opponent->Freeze(Duration, false, true);
    }
    FreezeProjectilesAndRings(*World, Duration);
}

void UKVRAnimNotify_FreezeOpponent::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    (void)Animation;
    const UWorld* World = MeshComp ? MeshComp->GetWorld() : nullptr;
    if (!World)
    {
        return;
    }
    if (AKVRPawn* Opponent = FrozenOpponentOf(MeshComp))
    {
        Opponent->Unfreeze();
    }
    UnfreezeProjectilesAndRings(*World);
}
