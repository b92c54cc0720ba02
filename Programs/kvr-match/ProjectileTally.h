// The projectile part of a match account: the shots each player fired, the hits they registered and the
// clashes they took part in.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"

#include <string>

class AKVRPawn;
class AKVRProjectile;
class UWorld;

/** Listens to the projectiles of two fighters as they appear. */
class UKVRProjectileTally : public UObject
{
    UCLASS_BODY(UKVRProjectileTally, UObject)

    static constexpr int32 PlayerCount = 2;

    int32 Fired[PlayerCount] = {};
    int32 Landed[PlayerCount] = {};
    int32 Clashed[PlayerCount] = {};

    /** Starts listening to the projectiles of World not seen before; Players index the counts. */
    void Watch(UWorld& World, const AKVRPawn* First, const AKVRPawn* Second);
    /** "Projectiles" and a line per player. */
    std::string Describe() const;

    void OnPostHit(FKVROverlapInfo Info);
    void OnHeadOverlap(UPrimitiveComponent* ThisComp, AActor* OtherActor, UPrimitiveComponent* OtherComp);

private:
    /** The player index of Projectile's fighter, or -1. */
    int32 SideOf(const AKVRProjectile* Projectile) const;

    TSet<const AKVRProjectile*> Seen;
    const AKVRPawn* Players[PlayerCount] = {};
};
