// Collision channels, responses and enabled states, and the per-channel response table of a primitive.
#pragma once

#include "CoreUObject/CoreUObject.h"

/** The object type of a primitive, and the channel a trace or another primitive asks about. */
enum ECollisionChannel : uint8
{
    ECC_WorldStatic = 0,
    ECC_WorldDynamic = 1,
    ECC_Pawn = 2,
    ECC_Visibility = 3,
    ECC_Camera = 4,
    ECC_PhysicsBody = 5,
    ECC_Vehicle = 6,
    ECC_Destructible = 7,
    ECC_EngineTraceChannel1 = 8,
    ECC_EngineTraceChannel2 = 9,
    ECC_EngineTraceChannel3 = 10,
    ECC_EngineTraceChannel4 = 11,
    ECC_EngineTraceChannel5 = 12,
    ECC_EngineTraceChannel6 = 13,
    ECC_GameTraceChannel1 = 14,
    ECC_GameTraceChannel2 = 15,
    ECC_GameTraceChannel3 = 16,
    ECC_GameTraceChannel4 = 17,
    ECC_GameTraceChannel5 = 18,
    ECC_GameTraceChannel6 = 19,
    ECC_GameTraceChannel7 = 20,
    ECC_GameTraceChannel8 = 21,
    ECC_GameTraceChannel9 = 22,
    ECC_GameTraceChannel10 = 23,
    ECC_GameTraceChannel11 = 24,
    ECC_GameTraceChannel12 = 25,
    ECC_GameTraceChannel13 = 26,
    ECC_GameTraceChannel14 = 27,
    ECC_GameTraceChannel15 = 28,
    ECC_GameTraceChannel16 = 29,
    ECC_GameTraceChannel17 = 30,
    ECC_GameTraceChannel18 = 31,
    /** The number of channels; not a channel. */
    ECC_MAX = 32,
};
DECLARE_UENUM(ECollisionChannel)

/** How a primitive reacts to a channel; ordered, so the weaker of two responses is their minimum. */
enum ECollisionResponse : uint8
{
    ECR_Ignore = 0,
    ECR_Overlap = 1,
    ECR_Block = 2,
    ECR_MAX = 3,
};
DECLARE_UENUM(ECollisionResponse)

namespace ECollisionEnabled
{
/** Whether a primitive takes part in queries (traces, sweeps, overlaps) and in physics. */
enum Type : uint8
{
    NoCollision = 0,
    QueryOnly = 1,
    PhysicsOnly = 2,
    QueryAndPhysics = 3,
};
} // namespace ECollisionEnabled
DECLARE_UENUM(ECollisionEnabled::Type)

/** True when the state takes part in traces, sweeps and overlaps. */
inline bool CollisionEnabledHasQuery(const ECollisionEnabled::Type Enabled)
{
    return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

/** The bit of a channel in an object-type mask. */
#define ECC_TO_BITFIELD(Channel) (1u << static_cast<uint32>(Channel))

/** One response per channel. */
struct FCollisionResponseContainer
{
    FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
    explicit FCollisionResponseContainer(const ECollisionResponse Response) { SetAllChannels(Response); }

    void SetResponse(const ECollisionChannel Channel, const ECollisionResponse Response)
    {
        if (Channel < ECC_MAX)
        {
            EnumArray[Channel] = Response;
        }
    }
    void SetAllChannels(const ECollisionResponse Response)
    {
        for (ECollisionResponse& Entry : EnumArray)
        {
            Entry = Response;
        }
    }
    /** Every channel now answering From answers To. */
    void ReplaceChannels(ECollisionResponse From, ECollisionResponse To);
    ECollisionResponse GetResponse(const ECollisionChannel Channel) const
    {
        return Channel < ECC_MAX ? EnumArray[Channel] : ECR_Ignore;
    }
    bool operator==(const FCollisionResponseContainer& Other) const;
    bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }

    /** The weaker of the two responses on every channel. */
    static FCollisionResponseContainer CreateMinContainer(const FCollisionResponseContainer& A,
                                                          const FCollisionResponseContainer& B);

    ECollisionResponse EnumArray[ECC_MAX];
};
