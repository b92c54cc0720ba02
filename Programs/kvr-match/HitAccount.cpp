// The match account's hits.
#include "kvr-match/HitAccount.h"

#include "Animation/AnimationAsset.h"
#include "KelvaranMaster/KVRPawn.h"
#include "MoveNetworkRuntime/MNNode.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Works out hits, blocks, throws and counters by comparing each fighter's snapshot with the one
// from the previous call; the fighters do not report these events themselves. Of takes a snapshot
// of a pawn, and Observe runs the comparison once with each fighter as the attacker, then keeps
// the new snapshots for the next call. Each comparison updates the running tallies and returns
// text lines for what happened, and Describe prints the totals. Index 0 is the first fighter
// throughout, in Labels, Before, LastMoves and Tallies alike.
const char* const Labels[2] = {"P1", "P2"};

bool IsBlocking(EKVRPawnState State)
{
    return State == EKVRPawnState::KVRPS_Block || State == EKVRPawnState::KVRPS_CrouchBlock;
}

std::string StateName(EKVRPawnState State)
{
    // Without a reflected enumeration the state is shown as its number.
    UEnum* Enum = StaticEnum<EKVRPawnState>();
    return Enum ? Enum->GetNameStringByValue(static_cast<int64>(State)).ToStdString()
                : std::to_string(static_cast<int>(State));
}

std::string Reaction(const FHitObservation& Fighter)
{
    return StateName(Fighter.State) + " [" + (Fighter.Animation.empty() ? "none" : Fighter.Animation) + "]";
}

std::string FrameLine(int Frame)
{
    return "  frame " + std::to_string(Frame) + ": ";
}
} // namespace

FHitObservation FHitObservation::Of(const AKVRPawn& Fighter)
{
    FHitObservation Observation;
    Observation.Health = Fighter.Health;
    Observation.State = Fighter.PawnState;
    Observation.Animation = Fighter.CurrentAnimation ? Fighter.CurrentAnimation->GetName().ToStdString() : "";
    // Move is filled only while a move is being performed and its node is set. An empty Move
    // therefore means no move in progress, which the account uses to keep the last known name.
    if (Fighter.bIsPerformingMove && Fighter.CurrentNode)
    {
        Observation.Move = Fighter.CurrentNode->GetName().ToStdString();
        Observation.bThrowMove = Fighter.CurrentNode->Move.MoveType == EKVRMoveType::KVRMT_Throw;
    }
    Observation.bHasMadeContact = Fighter.bHasMadeContact;
    Observation.HitCount = Fighter.HitCount;
    Observation.Counter = Fighter.Counter;
    Observation.bGrabbed = Fighter.bGrabbed;
    return Observation;
}

std::string FHitAccount::Observe(int Frame, const FHitObservation& First, const FHitObservation& Second)
{
    std::string Lines;
    // The first call has nothing to compare with, so it only stores the snapshots and returns no
    // lines.
    if (bPrimed)
    {
        Lines += ObserveAttacker(Frame, 0, First, Second);
        Lines += ObserveAttacker(Frame, 1, Second, First);
    }
    // Both comparisons need the old snapshots, so these are replaced only after the two have run.
    // That way a trade, where both fighters lose health in the same frame, is counted for both.
    Before[0] = First;
    Before[1] = Second;
    bPrimed = true;
    return Lines;
}

std::string FHitAccount::ObserveAttacker(int Frame, int Attacker, const FHitObservation& AttackerNow,
                                         const FHitObservation& VictimNow)
{
    const int Victim = 1 - Attacker;
    const FHitObservation& AttackerBefore = Before[Attacker];
    const FHitObservation& VictimBefore = Before[Victim];
    FHitTally& Tally = Tallies[Attacker];
    std::string Lines;
    // A hit is named after the attacker's last move: a throw's damage lands when the thrown victim hits the
    // floor, after the throw ended, and a move may end in the very frame its hit lands.
    if (!AttackerNow.Move.empty())
    {
        LastMoves[Attacker] = AttackerNow.Move;
    }
    const std::string Move = LastMoves[Attacker].empty() ? "no move" : LastMoves[Attacker];
    // Only the change from not grabbed to grabbed counts, so a hold lasting many frames is one
    // throw. The attacker's earlier snapshot is checked too, in case the throw move is no longer
    // current in the frame the grab shows.
    if (VictimNow.bGrabbed && !VictimBefore.bGrabbed && (AttackerNow.bThrowMove || AttackerBefore.bThrowMove))
    {
        ++Tally.Throws;
        Lines += FrameLine(Frame) + Labels[Attacker] + " throws " + Labels[Victim] + " with " + Move + "\n";
    }
    // Damage is the health lost since the last call, so several hits between two calls count as
    // one. A rise in health gives a negative value and no hit.
    const int Damage = VictimBefore.Health - VictimNow.Health;
    if (Damage > 0)
    {
        // Chip damage is included in the damage total. If a blocking victim drops from 100 to 97,
        // the attacker gains 3 damage and one blocked, but no hit.
        Tally.Damage += Damage;
        if (IsBlocking(VictimNow.State))
        {
            ++Tally.Blocked;
            Lines += FrameLine(Frame) + Labels[Victim] + " blocks " + Labels[Attacker] + "'s " + Move +
                     " (chip " + std::to_string(Damage) + ", " + Labels[Victim] + " " + Reaction(VictimNow) +
                     ")\n";
        }
        else
        {
            ++Tally.Hits;
            Lines += FrameLine(Frame) + Labels[Attacker] + " hits " + Labels[Victim] + " with " + Move +
                     " for " + std::to_string(Damage) + " (" + Labels[Victim] + " " + Reaction(VictimNow) +
                     ")\n";
        }
    }
    else if (IsBlocking(VictimNow.State) && !IsBlocking(VictimBefore.State))
    {
        // A block that the chip could not show (no health left to chip is not a block, so this is rare).
        ++Tally.Blocked;
        Lines += FrameLine(Frame) + Labels[Victim] + " blocks " + Labels[Attacker] + "'s " + Move + " (" +
                 Labels[Victim] + " " + Reaction(VictimNow) + ")\n";
    }
    // A counter stance turns the striker's contact into its own stun, without damage to the stance holder.
    if (VictimBefore.Counter != EKVRCounter::KVRCT_None && AttackerNow.State == EKVRPawnState::KVRPS_Stun &&
        AttackerBefore.State != EKVRPawnState::KVRPS_Stun && AttackerNow.bHasMadeContact && Damage <= 0)
    {
        // The counter is credited to the stance holder, who is the victim in this comparison. The
        // stance is read from the earlier snapshot, and the stun must be new, so one long stun is
        // counted once.
        ++Tallies[Victim].Counters;
        Lines += FrameLine(Frame) + Labels[Victim] + " counters " + Labels[Attacker] + "'s " + Move + " (" +
                 Labels[Attacker] + " " + Reaction(AttackerNow) + ")\n";
    }
    // Taking the maximum on every call keeps the peak after HitCount falls back.
    Tally.LongestCombo = std::max(Tally.LongestCombo, AttackerNow.HitCount);
    return Lines;
}

std::string FHitAccount::Describe() const
{
    std::string Out = "Hits\n";
    for (int Player = 0; Player < 2; ++Player)
    {
        const FHitTally& Tally = Tallies[Player];
        char Line[256];
        // Six integers and the fixed text fit well within 256 characters, and snprintf would cut a
        // longer line rather than overrun the buffer.
        std::snprintf(
            Line, sizeof(Line),
            "  %s: %d hits, %d blocked, %d counters, %d throws, %d damage dealt, longest combo %d\n",
            Labels[Player], Tally.Hits, Tally.Blocked, Tally.Counters, Tally.Throws, Tally.Damage,
            Tally.LongestCombo);
        Out += Line;
    }
    return Out;
}
