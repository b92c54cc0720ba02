// The match trace's move lines.
#include "kvr-match/MoveTrace.h"

#include "KelvaranMaster/KVRPawn.h"
#include "MoveNetworkRuntime/MNNode.h"

namespace
{
// Turns an enum value into its reflected name. If StaticEnum yields no enum object, the plain
// number is returned instead, so a trace line still shows which value it was.
template <typename EnumType>
std::string NameOf(EnumType Value)
{
    UEnum* Enum = StaticEnum<EnumType>();
    return Enum ? Enum->GetNameStringByValue(static_cast<int64>(Value)).ToStdString()
                : std::to_string(static_cast<int64>(Value));
}

// Time is part of the comparison, so the same direction and attack buffered again at a later time
// count as a new input. That is how a move repeated on the same node still gets its own line.
bool SameInput(const FKVRInputMove& A, const FKVRInputMove& B)
{
    return A.Time == B.Time && A.PatternType == B.PatternType && A.DirPattern == B.DirPattern &&
           A.Direction == B.Direction && A.Attack == B.Attack;
}

/** Whether the fighter's current animation is Slot; an empty slot never matches. */
bool Plays(const AKVRPawn& Fighter, const UAnimationAsset* Slot)
{
    // Without the null check, a fighter with no current animation would match a slot that was
    // never filled, because both pointers would be null.
    return Slot && Fighter.CurrentAnimation == Slot;
}
} // namespace

FMoveTraceState FMoveTraceState::Of(const AKVRPawn& Fighter)
{
    FMoveTraceState State;
    State.Node = Fighter.CurrentNode;
    State.Input = Fighter.LastMoveInput;
    State.bPerformingMove = Fighter.bIsPerformingMove;
    return State;
}

std::string DescribeMoveStart(int Frame, const char* Label, const FMoveTraceState& Before,
                              const FMoveTraceState& After)
{
    // A null After.Node means nothing to report, and it also guards the GetName call below.
    // Otherwise one difference is enough: with the node and input unchanged, bPerformingMove going
    // from false to true still reports a start.
    const bool bStarted = After.Node && (After.Node != Before.Node || !SameInput(After.Input, Before.Input) ||
                                         (After.bPerformingMove && !Before.bPerformingMove));
    if (!bStarted)
    {
        return {};
    }
    std::string Line = "  frame " + std::to_string(Frame) + ": " + Label + " performs " +
                       After.Node->GetName().ToStdString();
    const FKVRInputMove& Input = After.Input;
    // PatternType and Time play no part in this test: an input counts as absent when attack,
    // directional pattern and direction are all None.
    if (Input.Attack == EKVRInputAttack::KVRIA_None && Input.DirPattern == EKVRDirPattern::KVRDP_None &&
        Input.Direction == EKVRInputDir::KVRID_None)
    {
        return Line + " (no buffered input)\n";
    }
    return Line + " (input " + NameOf(Input.PatternType) + " " + NameOf(Input.DirPattern) + " " +
           NameOf(Input.Direction) + " " + NameOf(Input.Attack) + ")\n";
}

FWallTechTraceState FWallTechTraceState::Of(const AKVRPawn& Fighter)
{
    FWallTechTraceState State;
    State.Fighter = &Fighter;
    State.bPlaysHitWall = Plays(Fighter, Fighter.HitWall);
    State.bPlaysAirComboBreak = Plays(Fighter, Fighter.AirComboBreak);
    State.WallTechTimeLeft = Fighter.WallTechTimeLeft;
    State.WallTechStart = Fighter.WallTechStart;
    State.LastThrowTechInputTime = Fighter.LastThrowTechInputTime;
    return State;
}

std::string DescribeWallAndTechs(int Frame, const char* Label, const char* OpponentLabel,
                                 const FWallTechTraceState& Before, const FWallTechTraceState& After)
{
    // A default-constructed Before has a null Fighter, so a first comparison against it prints
    // nothing. The times of two different fighters are never compared.
    if (!After.Fighter || Before.Fighter != After.Fighter)
    {
        return {};
    }
    const std::string Start = "  frame " + std::to_string(Frame) + ": " + Label + " ";
    std::string Lines;
    // Only a bounce plays the wall animation (a second bounce needs a far launch in between) or opens a
    // wall-tech window; a tech in the bounce's own frame leaves only the window's start behind.
    const bool bWindowOpened = After.WallTechStart != Before.WallTechStart;
    if ((After.bPlaysHitWall && !Before.bPlaysHitWall) || bWindowOpened)
    {
        Lines += Start + "bounces off the wall" + (bWindowOpened ? " (wall-tech window open)\n" : "\n");
    }
    // Including bWindowOpened catches a window that opened and ended between the two states, when
    // Before still shows no time left. For example, 0.02 before and -0.01 after reads as closing,
    // while 0.02 before and exactly 0 after, with the AirComboBreak animation playing, reads as a
    // tech.
    if ((Before.WallTechTimeLeft > 0.f || bWindowOpened) && After.WallTechTimeLeft <= 0.f)
    {
        // The tech closes the window at exactly zero and recovers; the countdown merely runs out.
        const bool bTeched = After.WallTechTimeLeft == 0.f && After.bPlaysAirComboBreak;
        Lines += Start + (bTeched ? "wall techs\n" : "lets the wall-tech window close\n");
    }
    // This check is independent of the two above, so one frame can add a bounce, a wall-tech and a
    // throw-tech line, in that order.
    if (After.LastThrowTechInputTime != Before.LastThrowTechInputTime)
    {
        Lines += Start + "techs " + OpponentLabel + "'s throw\n";
    }
    return Lines;
}
