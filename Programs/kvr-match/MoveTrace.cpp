// The match trace's move lines.
#include "kvr-match/MoveTrace.h"

#include "KelvaranMaster/KVRPawn.h"
#include "MoveNetworkRuntime/MNNode.h"

namespace
{
template <typename EnumType>
std::string NameOf(EnumType Value)
{
    UEnum* Enum = StaticEnum<EnumType>();
    return Enum ? Enum->GetNameStringByValue(static_cast<int64>(Value)).ToStdString()
                : std::to_string(static_cast<int64>(Value));
}

bool SameInput(const FKVRInputMove& A, const FKVRInputMove& B)
{
    return A.Time == B.Time && A.PatternType == B.PatternType && A.DirPattern == B.DirPattern &&
           A.Direction == B.Direction && A.Attack == B.Attack;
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
    const bool bStarted = After.Node && (After.Node != Before.Node || !SameInput(After.Input, Before.Input) ||
                                         (After.bPerformingMove && !Before.bPerformingMove));
    if (!bStarted)
    {
        return {};
    }
    std::string Line = "  frame " + std::to_string(Frame) + ": " + Label + " performs " +
                       After.Node->GetName().ToStdString();
    const FKVRInputMove& Input = After.Input;
    if (Input.Attack == EKVRInputAttack::KVRIA_None && Input.DirPattern == EKVRDirPattern::KVRDP_None &&
        Input.Direction == EKVRInputDir::KVRID_None)
    {
        return Line + " (no buffered input)\n";
    }
    return Line + " (input " + NameOf(Input.PatternType) + " " + NameOf(Input.DirPattern) + " " +
           NameOf(Input.Direction) + " " + NameOf(Input.Attack) + ")\n";
}
