// The match account's hits: what each fighter landed, had blocked, countered and threw, and the damage it
// dealt, seen by comparing what both fighters show from one frame to the next.
#pragma once

#include "KelvaranMaster/KVRHitTypes.h"
#include "KelvaranMaster/KVRPawnState.h"

#include <string>

class AKVRPawn;

/** What a hit changes on a fighter, read after each frame. */
struct FHitObservation
{
    int Health = 0;
    EKVRPawnState State = EKVRPawnState::KVRPS_Idle;
    /** The animation last started, by name. */
    std::string Animation;
    /** The move under way (the current move node's name), empty when none. */
    std::string Move;
    bool bThrowMove = false;
    bool bHasMadeContact = false;
    int HitCount = 0;
    EKVRCounter Counter = EKVRCounter::KVRCT_None;
    bool bGrabbed = false;

    static FHitObservation Of(const AKVRPawn& Fighter);
};

/** One fighter's tally as an attacker. */
struct FHitTally
{
    int Hits = 0;
    int Blocked = 0;
    int Counters = 0;
    int Throws = 0;
    int Damage = 0;
    int LongestCombo = 0;
};

class FHitAccount
{
public:
    /**
     * Takes the observations of players 1 and 2 after Frame and returns a trace line for each hit, block,
     * counter and throw since the last call (the first call only remembers). A drop of health is a hit of the
     * opponent, blocked when the victim now blocks; a counter is an attacker that made contact and was
     * stunned by a victim holding a counter stance, without damage; a throw is a victim grabbed by a throw.
     * Each is named after the attacker's last move.
     */
    std::string Observe(int Frame, const FHitObservation& First, const FHitObservation& Second);

    const FHitTally& GetTally(int Player) const { return Tallies[Player == 0 ? 0 : 1]; }

    /** The account's "Hits" section: one line per player. */
    std::string Describe() const;

private:
    std::string ObserveAttacker(int Frame, int Attacker, const FHitObservation& AttackerNow,
                                const FHitObservation& VictimNow);

    bool bPrimed = false;
    FHitObservation Before[2];
    FHitTally Tallies[2];
    /** Each fighter's last move, by name. */
    std::string LastMoves[2];
};
