// AKVRPawn_Burst: registration and construction; the burst itself and the ring scatter come with ring
// pickups.
#include "KelvaranMaster/KVRPawn_Burst.h"

IMPLEMENT_CLASS(AKVRPawn_Burst, "/Script/KelvaranMaster")
{
    REFLECT_FUNCTION(ScatterRings, FUNC_BlueprintCallable, "Amt");
    Builder.SetClassFlags(CLASS_Abstract);
    Builder.SetConfig("Game");
}

AKVRPawn_Burst::AKVRPawn_Burst(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

// PLACEHOLDER (ring pickups): no ring is spawned until ring pickups exist; the caller's count still drops.
void AKVRPawn_Burst::ScatterRings(int32 Amt)
{
    (void)Amt;
}
