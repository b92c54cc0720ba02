// Helpers the fighter's own source files share; not part of AKVRPawn's interface.
#pragma once

#include "KelvaranMaster/KVRPawnState.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

namespace KVRPawnPrivate
{
/** Seconds the charge loop blends in and out, so that charging eases in rather than snapping. */
inline constexpr float ChargeBlendSeconds = 0.1f;

/** In a move of any kind. */
constexpr bool IsMoveState(EKVRPawnState State)
{
    return KVRPawnStateSets::Contains(KVRPawnStateSets::MoveStates, State);
}

/** One of the three upward directions. */
constexpr bool IsUpDirection(EKVRInputDir Direction)
{
    return Direction == EKVRInputDir::KVRID_UpRight || Direction == EKVRInputDir::KVRID_Up ||
           Direction == EKVRInputDir::KVRID_UpLeft;
}
} // namespace KVRPawnPrivate
