// AVersusGameMode: the demo's fighting game mode: a timed best-of-three of rounds decided by knock-out or by
// the health left at time over, with the fighters reset between rounds.
#pragma once

#include "Engine/Collision/CollisionTypes.h"
#include "KelvaranMaster/Match/KVRGameMode.h"

class AController;
class AKVRPawn;

/** How a round ended. */
enum class EVersusRoundEnd : uint8
{
    /** The round is not over. */
    None,
    /** A fighter was defeated or killed (both at once: a draw). */
    KnockOut,
    /** The timer ran out; the health left decides (equal health: a draw). */
    TimeOver,
};

class AVersusGameMode : public AKVRGameMode
{
    UCLASS_BODY(AVersusGameMode, AKVRGameMode)

    /** The input display is the HUD; the mode ticks to run the round timer. */
    AVersusGameMode();

    static constexpr int32 PlayerCount = 2;
    /** The winner index of a drawn round or match. */
    static constexpr int32 NoWinner = -1;

    /** Seconds of a round's timer, which stands still while a fighter asks it to. */
    float RoundSeconds = 99.f;
    /** Round wins that take the match; a drawn round counts for both players. */
    int32 RoundsToWin = 2;
    /** Seconds from the end of a round to the start of the next. */
    float RoundEndSeconds = 3.f;

    // Where the match stands (0 rounds outside a round flow, as in training).
    /** The round being played, from 1. */
    int32 Round = 0;
    int32 RoundWins[PlayerCount] = {0, 0};
    /** Frames the timer has run in this round. */
    int32 RoundFrames = 0;
    /** Frames since the first round started (pauses between rounds included), up to the end of the deciding
     *  round. */
    int32 MatchFrames = 0;
    bool bRoundOver = false;
    EVersusRoundEnd LastRoundEnd = EVersusRoundEnd::None;
    /** Player index of the last round's winner, or NoWinner. */
    int32 LastRoundWinner = NoWinner;
    /** The deciding round is over; MatchWinner and MatchFrames are final. */
    bool bMatchOver = false;
    /** Player index of the match's winner, or NoWinner for a draw. */
    int32 MatchWinner = NoWinner;

    /** Lets both fighters (and their transformed forms) fight and starts the first round, outside training.
     */
    void Initialized_Implementation() override;
    void Tick(float DeltaSeconds) override;

    /** Whole seconds left on the round's timer, rounded up. */
    int32 GetSecondsLeft() const;

private:
    int32 GetRoundLengthFrames() const;
    /** Either fighter stops the clock (a knock-out, a super or ultra, the walk-only phase). */
    bool IsTimerStopped(const AKVRPawn& First, const AKVRPawn& Second) const;
    void EndByKnockOut(AKVRPawn& First, AKVRPawn& Second);
    /** The fighter with less health loses with a time-over defeat; equal health defeats both. */
    void EndByTimeOver(AKVRPawn& First, AKVRPawn& Second);
    /** Counts the round, lets go of the fighters and decides the match once a player has the wins. */
    void EndRound(int32 Winner, EVersusRoundEnd How, AKVRPawn& First, AKVRPawn& Second);
    /** The second fighter's defeat stops the first one's walk, which stands a grounded loser up in Idle: it
     *  takes its defeat pose again (TimeOverDefeat at time over, else Crumble unless its defeat is its own).
     */
    void RestoreDefeatPoses(EVersusRoundEnd How, AKVRPawn& First, AKVRPawn& Second) const;
    /** The winner's victory, then the next round once the pause is over. */
    void TickRoundEnd(AKVRPawn& First, AKVRPawn& Second);
    /** Plays Victory once the winner stands idle on the ground. */
    void TryPlayVictory(AKVRPawn& Winner);
    void StartNextRound(AKVRPawn& First, AKVRPawn& Second);
    /** Full health, no defeat or move, back at the start facing the other side, with its controller. */
    void ResetFighter(AKVRPawn& Fighter, int32 Index) const;
    /** Undoes a kill: collision, the floor, the camera's framing and the kill pose. */
    void Revive(AKVRPawn& Fighter, int32 Index) const;

    /** Each player's controller and start location as the match began. */
    TWeakObjectPtr<AController> StartControllers[PlayerCount];
    FVector StartLocations[PlayerCount] = {FVector::ZeroVector, FVector::ZeroVector};
    /** Each player's capsule collision as the match began, given back after a kill took it away. */
    ECollisionEnabled::Type StartCollision[PlayerCount] = {ECollisionEnabled::QueryAndPhysics,
                                                           ECollisionEnabled::QueryAndPhysics};
    int32 RoundEndFrames = 0;
    bool bVictoryPlayed = false;
};
