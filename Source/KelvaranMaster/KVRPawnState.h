// The fighter state and the state sets that actions test before they act.
#pragma once

#include "CoreUObject/CoreUObject.h"

#include <initializer_list>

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

/** Sets of fighter states, each built from the states it names (bit n set = state n is in the set). */
namespace KVRPawnStateSets
{
/** The bit of one state. */
constexpr uint32 Bit(EKVRPawnState State)
{
    return 1u << static_cast<uint32>(State);
}
/** The set of the listed states. */
constexpr uint32 Of(std::initializer_list<EKVRPawnState> States)
{
    uint32 Set = 0;
    for (const EKVRPawnState State : States)
    {
        Set |= Bit(State);
    }
    return Set;
}
/** Whether State is in Set. */
constexpr bool Contains(uint32 Set, EKVRPawnState State)
{
    return (Set & Bit(State)) != 0;
}

using enum EKVRPawnState;

/** A move of any kind is under way: an ordinary, special or hyper move. */
inline constexpr uint32 MoveStates = Of({KVRPS_Move, KVRPS_SpecialMove, KVRPS_HyperMove});
/** Hit reactions the fighter cannot act out of: hit-stun, a launch or lying on the floor. */
inline constexpr uint32 HitReactions = Of({KVRPS_Stun, KVRPS_Launch, KVRPS_Floored});
/** Walking and flight input wait while jumping, crouching, dashing, in a hit reaction or a move. */
inline constexpr uint32 WalkRefused = Of({KVRPS_Jump, KVRPS_Stun, KVRPS_Launch, KVRPS_Crouch, KVRPS_Dash,
                                          KVRPS_Move, KVRPS_Floored, KVRPS_SpecialMove, KVRPS_HyperMove});
/** Crouching and super jumps wait for a hit reaction or a move to end. */
inline constexpr uint32 CrouchRefused = HitReactions | MoveStates;
/** No jump out of a hit reaction, blocking or transforming. */
inline constexpr uint32 JumpRefused = Of({KVRPS_Stun, KVRPS_Block, KVRPS_CrouchBlock, KVRPS_Launch,
                                          KVRPS_Floored, KVRPS_ChargeTransform, KVRPS_Transform});
/** The frame tick consumes no input during a hit reaction or a transformation. */
inline constexpr uint32 Busy = HitReactions | Of({KVRPS_ChargeTransform, KVRPS_Transform});
} // namespace KVRPawnStateSets
