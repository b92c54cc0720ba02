// The hit vocabulary: heights, launch types and push directions of hits, the counter stance and the grab
// type.
#pragma once

#include "CoreUObject/CoreUObject.h"

/** The counter stance a fighter has open (set and cleared by the counter notify). */
enum class EKVRCounter : uint8
{
    KVRCT_None,
    KVRCT_Low,
    KVRCT_Mid,
    KVRCT_High,
    KVRCT_Super,
    KVRCT_Projectile,
    KVRCT_SuperProjectile,
};
DECLARE_UENUM(EKVRCounter)

/** Which victims an attacker's hits may touch while a grab-type window runs. */
enum class EKVRGrab : uint8
{
    KVRGR_Any,
    KVRGR_Ground,
    KVRGR_Air,
};
DECLARE_UENUM(EKVRGrab)

/** The height class of a hit, which blocking and the hit reactions read. */
enum class EKVRHitHeight : uint8
{
    KVRHH_Low,
    KVRHH_Mid,
    KVRHH_High,
};
DECLARE_UENUM(EKVRHitHeight)

/** How a landed hit launches its victim; each type but None has its own animation. */
enum class EKVRLaunchType : uint8
{
    KVRLT_None,
    KVRLT_UpShort,
    KVRLT_UpFar,
    KVRLT_DownFaceDown,
    KVRLT_DownFaceUp,
    KVRLT_BackShort,
    KVRLT_BackFar,
    KVRLT_Crumble,
    KVRLT_ForcedUp,
    KVRLT_ForcedDown,
    KVRLT_Spiral,
};
DECLARE_UENUM(EKVRLaunchType)

/** Which way a hit pushes and launches its victim. */
enum class EKVRDirectionMode : uint8
{
    /** Along the attacker's facing. */
    KVRDM_Directional,
    /** Away from the hitbox, on whichever side of it the victim stands. */
    KVRDM_TwoSided,
    /** From the hitbox toward the victim; a negative push factor pulls the victim in and holds it. */
    KVRDM_Gravitational,
};
DECLARE_UENUM(EKVRDirectionMode)
