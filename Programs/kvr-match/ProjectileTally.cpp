// UKVRProjectileTally: counting the shots, their registered hits and their clashes.
#include "kvr-match/ProjectileTally.h"

#include "Engine/World/World.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/KVRPawn.h"

#include <cstdio>
#include <utility>

IMPLEMENT_CLASS(UKVRProjectileTally, "/Script/KvrMatch")
{
    REFLECT_FUNCTION(OnPostHit, FUNC_None, "Info");
    REFLECT_FUNCTION(OnHeadOverlap, FUNC_None, "ThisComp", "OtherActor", "OtherComp");
}

int32 UKVRProjectileTally::SideOf(const AKVRProjectile* Projectile) const
{
    for (int32 Index = 0; Index < PlayerCount; ++Index)
    {
        if (Projectile && Players[Index] && Projectile->SourceActor == Players[Index])
        {
            return Index;
        }
    }
    return -1;
}

void UKVRProjectileTally::Watch(UWorld& World, const AKVRPawn* First, const AKVRPawn* Second)
{
    // Shots count for the fighter that fired them while it is the player's fighter.
    Players[0] = First;
    Players[1] = Second;
    // Only the shots alive at the last look are remembered: a new shot may take the memory of a gone one.
    TSet<const AKVRProjectile*> Alive;
    for (AActor* Actor : World.GetActors())
    {
        AKVRProjectile* Projectile = Cast<AKVRProjectile>(Actor);
        if (!Projectile || Projectile->IsActorBeingDestroyed())
        {
            continue;
        }
        Alive.Add(Projectile);
        if (Seen.Contains(Projectile))
        {
            continue;
        }
        const int32 Side = SideOf(Projectile);
        if (Side < 0)
        {
            continue;
        }
        ++Fired[Side];
        for (UKVRHitbox* Box : {Projectile->Hitbox, Projectile->BeamBox})
        {
            if (Box)
            {
                Box->OnOpponentPostHit.AddUniqueDynamic(this, &UKVRProjectileTally::OnPostHit);
            }
        }
        if (Projectile->Hitbox)
        {
            Projectile->Hitbox->OnComponentBeginOverlap.AddUniqueDynamic(this,
                                                                         &UKVRProjectileTally::OnHeadOverlap);
        }
    }
    Seen = std::move(Alive);
}

void UKVRProjectileTally::OnPostHit(FKVROverlapInfo Info)
{
    const int32 Side = SideOf(Info.ThisHB ? Cast<AKVRProjectile>(Info.ThisHB->GetOwner()) : nullptr);
    if (Side >= 0)
    {
        ++Landed[Side];
    }
}

void UKVRProjectileTally::OnHeadOverlap(UPrimitiveComponent* ThisComp, AActor* OtherActor,
                                        UPrimitiveComponent* OtherComp)
{
    // A clash is the head meeting the striking box of a shot of the other player.
    const int32 Side = SideOf(ThisComp ? Cast<AKVRProjectile>(ThisComp->GetOwner()) : nullptr);
    const int32 OtherSide = SideOf(Cast<AKVRProjectile>(OtherActor));
    const UKVRHitbox* OtherBox = Cast<UKVRHitbox>(OtherComp);
    if (Side >= 0 && OtherSide >= 0 && Side != OtherSide && OtherBox && OtherBox->bEnabled)
    {
        ++Clashed[Side];
    }
}

std::string UKVRProjectileTally::Describe() const
{
    std::string Out = "Projectiles\n";
    for (int32 Index = 0; Index < PlayerCount; ++Index)
    {
        char Line[128];
        std::snprintf(Line, sizeof(Line), "  player %d: %d fired, %d clashed, %d landed\n", Index + 1,
                      Fired[Index], Clashed[Index], Landed[Index]);
        Out += Line;
    }
    return Out + "\n";
}
