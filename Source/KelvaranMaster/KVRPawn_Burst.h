// AKVRPawn_Burst: a fighter whose transformation is a burst, and the one fighter that loses rings.
#pragma once

#include "KelvaranMaster/KVRPawn.h"

class AKVRPawn_Burst : public AKVRPawn
{
    UCLASS_BODY(AKVRPawn_Burst, AKVRPawn)

    explicit AKVRPawn_Burst(const FObjectInitializer& ObjectInitializer);

    /** Spawns Amt rings around the fighter; the caller takes them off Rings. */
    void ScatterRings(int32 Amt);
};
