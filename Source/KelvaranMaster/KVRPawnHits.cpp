// Hit registration and the fighter's launch: placeholders until hit registration and launches are built.
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/KVRPawn.h"

// PLACEHOLDER (hit registration): registers nothing, so bHitRegistered stays false and the tick retries the
// contact while the overlap lasts.
void UKVRHitbox::TryHit(FKVROverlapInfo& OverlapInfo)
{
    (void)OverlapInfo;
}

// PLACEHOLDER (launches): the throw calls this; until launches are built the fighter is not moved.
void AKVRPawn::Launch(FVector2D Speed, EKVRLaunchType Type)
{
    (void)Speed;
    (void)Type;
}
