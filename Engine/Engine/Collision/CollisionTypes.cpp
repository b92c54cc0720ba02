// Reflection of the collision enumerations, and the response table's operations.
#include "Engine/Collision/CollisionTypes.h"

// Registers the channel, response and enabled-state enumerations with the reflection system, then
// implements the response table's bulk edit, comparison and merge. The registered lists leave out
// ECC_MAX and ECR_MAX, which are bounds rather than values. The table operations visit every
// channel from 0 to ECC_MAX - 1 and keep no state outside the tables they are given.
IMPLEMENT_UENUM(ECollisionChannel, "/Script/Engine", ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn,
                ECC_Visibility, ECC_Camera, ECC_PhysicsBody, ECC_Vehicle, ECC_Destructible,
                ECC_EngineTraceChannel1, ECC_EngineTraceChannel2, ECC_EngineTraceChannel3,
                ECC_EngineTraceChannel4, ECC_EngineTraceChannel5, ECC_EngineTraceChannel6,
                ECC_GameTraceChannel1, ECC_GameTraceChannel2, ECC_GameTraceChannel3, ECC_GameTraceChannel4,
                ECC_GameTraceChannel5, ECC_GameTraceChannel6, ECC_GameTraceChannel7, ECC_GameTraceChannel8,
                ECC_GameTraceChannel9, ECC_GameTraceChannel10, ECC_GameTraceChannel11, ECC_GameTraceChannel12,
                ECC_GameTraceChannel13, ECC_GameTraceChannel14, ECC_GameTraceChannel15,
                ECC_GameTraceChannel16, ECC_GameTraceChannel17, ECC_GameTraceChannel18)

IMPLEMENT_UENUM(ECollisionResponse, "/Script/Engine", ECR_Ignore, ECR_Overlap, ECR_Block)

// The enumeration lives in a namespace, as the engine spells it, and registers under the namespace's name.
IMPLEMENT_UENUM_NAMED(ECollisionEnabled::Type, ECollisionEnabled, "/Script/Engine", NoCollision, QueryOnly,
                      PhysicsOnly, QueryAndPhysics)

void FCollisionResponseContainer::ReplaceChannels(const ECollisionResponse From, const ECollisionResponse To)
{
    // Not reversible in general: replacing Block by Overlap turns Block, Overlap, Ignore into
    // Overlap, Overlap, Ignore, and replacing Overlap by Block afterwards gives Block, Block,
    // Ignore.
    for (ECollisionResponse& Entry : EnumArray)
    {
        if (Entry == From)
        {
            Entry = To;
        }
    }
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
    // One differing channel is enough to make the tables unequal; operator!= is the negation of
    // this result.
    for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
    {
        if (EnumArray[Channel] != Other.EnumArray[Channel])
        {
            return false;
        }
    }
    return true;
}

FCollisionResponseContainer
FCollisionResponseContainer::CreateMinContainer(const FCollisionResponseContainer& A,
                                                const FCollisionResponseContainer& B)
{
    FCollisionResponseContainer Result;
    for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
    {
        // Depends on the numeric order Ignore 0, Overlap 1, Block 2: Block against Overlap gives
        // min(2, 1) = Overlap, and Ignore on either side gives Ignore.
        Result.EnumArray[Channel] = FMath::Min(A.EnumArray[Channel], B.EnumArray[Channel]);
    }
    return Result;
}
