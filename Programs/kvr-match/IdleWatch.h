// The match account's idle stretch: the longest run of frames of play in which neither fighter did anything
// to be seen, the sign of a match that hangs with both sides waiting.
#pragma once

#include "KelvaranMaster/KVRPawnState.h"

#include <string>

class AKVRPawn;
class UAnimationAsset;

/** What a fighter shows when it acts: where it stands, where it faces, its state and the animation it last
 *  started. A fighter whose activity is the same after a frame as before it did nothing in that frame. */
struct FActivity
{
    float X = 0.f;
    float Z = 0.f;
    bool bFacingRight = true;
    EKVRPawnState State = EKVRPawnState::KVRPS_Idle;
    const UAnimationAsset* Animation = nullptr;

    static FActivity Of(const AKVRPawn& Fighter);
    bool operator==(const FActivity& Other) const = default;
};

class FIdleWatch
{
public:
    /** Takes both fighters' activity after Frame. bInPlay is false while no one is meant to act (between
     *  rounds, after the result): such a frame ends a stretch and starts none. */
    void Observe(int Frame, const FActivity& First, const FActivity& Second, bool bInPlay);

    /** The longest stretch so far, in frames, and the first frame of it (0 when there was none). */
    int GetLongest() const { return Longest; }
    int GetLongestStart() const { return LongestStart; }

    /** The account's "Idle" section: one line with the longest stretch. */
    std::string Describe() const;

private:
    FActivity Before[2];
    bool bHasBefore = false;
    int Current = 0;
    int CurrentStart = 0;
    int Longest = 0;
    int LongestStart = 0;
};
