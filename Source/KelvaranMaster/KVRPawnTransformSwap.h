// The hand-over of control, meters and links between a fighter's two pawn objects.
#pragma once

#include "Core/Math/Vector.h"

class AKVRGameMode;
class AKVRPawn;
class UKVRFighterInputs;

namespace KVRPawnTransformSwap
{
/** What the incoming pawn takes over besides the movement; each kind takes less than the one before. */
enum class ECarry
{
    /** Into the twin: meters, combo bookkeeping and the defeat flags. */
    ToTwin,
    /** Back when the form ends: meters and combo bookkeeping. */
    FormEnded,
    /** Back when the twin's own transformation animation ends: the meters only. */
    Meters,
};

/** The match's game mode when Outgoing can hand over: a world whose game mode is the match's, and a
 *  controller. Null otherwise. */
AKVRGameMode* GetSwapGameMode(const AKVRPawn& Outgoing);

/** What the hand-over remembered, for the steps after it. */
struct FHandOver
{
    /** Where the incoming pawn was parked; the outgoing pawn goes there. */
    FVector ParkingLocation;
    /** The outgoing pawn's fighter inputs before it was let go (null without any). */
    UKVRFighterInputs* OutgoingInputs = nullptr;
};

/**
 * Moves possession from Outgoing to Incoming, places Incoming where Outgoing stands (with its feet level when
 * bKeepFeetLevel), re-points the opponent, camera and game mode, wakes Incoming and copies what Carry names
 * and the movement. Outgoing must have a controller (GetSwapGameMode answered).
 */
FHandOver HandOver(AKVRPawn& Outgoing, AKVRPawn& Incoming, AKVRGameMode& Mode, ECarry Carry,
                   bool bKeepFeetLevel);

/** Puts Outgoing where the incoming pawn was parked, hidden and not ticking. */
void Park(AKVRPawn& Outgoing, const FHandOver& HandOver);

/** Defeated for good: not waiting for Idle to take a time-over defeat. */
bool IsDefeatedForGood(const AKVRPawn& Fighter);
} // namespace KVRPawnTransformSwap
