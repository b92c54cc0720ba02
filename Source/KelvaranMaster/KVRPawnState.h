// The fighter state and the state sets that actions test before they act.
#pragma once

#include "CoreUObject/CoreUObject.h"

/** What a fighter is doing; entered through AKVRPawn::SetPawnState or stored directly by actions and hits. */
enum class EKVRPawnState : uint8
{
    KVRPS_Idle,
    KVRPS_Jump,
    KVRPS_SuperJump,
    KVRPS_Stun,
    KVRPS_Block,
    KVRPS_CrouchBlock,
    KVRPS_Launch,
    KVRPS_Crouch,
    KVRPS_Dash,
    KVRPS_Move,
    KVRPS_Floored,
    KVRPS_SpecialMove,
    KVRPS_HyperMove,
    KVRPS_ChargeTransform,
    KVRPS_Transform,
    /** A defeat request: it sets bDefeated and is never stored as the state. */
    KVRPS_Defeat,
};
DECLARE_UENUM(EKVRPawnState)

/** Bit masks over EKVRPawnState (bit n set = state n is in the set). */
namespace KVRPawnStateSets
{
/** Walking and flight input are refused. */
inline constexpr uint32 WalkRefused = 0x1FCA;
/** Crouching and super jumps are refused. */
inline constexpr uint32 CrouchRefused = 0x1E48;
/** Jumps are refused. */
inline constexpr uint32 JumpRefused = 0x6478;
/** Dashes and transformation are refused. */
inline constexpr uint32 DashRefused = 0x0448;
/** The fighter is not available (IsAvailable); a voluntary return from the transformed form is refused. */
inline constexpr uint32 Unavailable = 0x4448;
/** The frame tick consumes no input. */
inline constexpr uint32 Busy = 0x6448;

/** The bit of one state. */
constexpr uint32 Bit(EKVRPawnState State)
{
    return 1u << static_cast<uint32>(State);
}
/** Whether State is in the set Mask. */
constexpr bool Contains(uint32 Mask, EKVRPawnState State)
{
    return (Mask & Bit(State)) != 0;
}
} // namespace KVRPawnStateSets
