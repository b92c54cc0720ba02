// The hit vocabulary a fighter keeps between hits: the counter stance open and the grab type in effect.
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
