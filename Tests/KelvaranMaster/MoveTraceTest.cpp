// kvr-match's move lines: a move start is seen by a new node, a new buffered input or a move under way again,
// and the line names the node and the input.
#include "kvr-match/MoveTrace.h"
#include "MoveNetworkRuntime/MNNode.h"

#include <gtest/gtest.h>

namespace
{
FKVRInputMove DragonPunchLight(double Time)
{
    FKVRInputMove Input;
    Input.PatternType = EKVRPatternType::KVRPT_Single;
    Input.DirPattern = EKVRDirPattern::KVRDP_DragonPunch;
    Input.Direction = EKVRInputDir::KVRID_Right;
    Input.Attack = EKVRInputAttack::KVRIA_Light;
    Input.Time = Time;
    return Input;
}
} // namespace

TEST(FMoveTraceTest, AMoveStartNamesTheNodeAndItsInput)
{
    UMNNode_Move* Rising = NewObject<UMNNode_Move>(nullptr, UMNNode_Move::StaticClass(), "RisingPhoenix");
    const FMoveTraceState Idle;
    FMoveTraceState Started;
    Started.Node = Rising;
    Started.Input = DragonPunchLight(2.5);
    Started.bPerformingMove = true;
    const std::string Line = DescribeMoveStart(7, "P1", Idle, Started);
    EXPECT_EQ(Line, "  frame 7: P1 performs RisingPhoenix (input KVRPT_Single KVRDP_DragonPunch KVRID_Right "
                    "KVRIA_Light)\n");
    EXPECT_EQ(DescribeMoveStart(8, "P1", Started, Started), "") << "a move under way is not started again";

    FMoveTraceState Ended = Started;
    Ended.bPerformingMove = false;
    EXPECT_EQ(DescribeMoveStart(9, "P1", Started, Ended), "") << "the node stays after its move ends";
    EXPECT_NE(DescribeMoveStart(10, "P1", Ended, Started), "") << "the same move performed again";

    FMoveTraceState Chained = Started;
    Chained.Input.Time = 2.7;
    EXPECT_NE(DescribeMoveStart(11, "P2", Started, Chained).find("P2 performs RisingPhoenix"),
              std::string::npos)
        << "a move chained into itself comes from a new input";

    FMoveTraceState Child = Ended;
    Child.Node = NewObject<UMNNode_Move>(nullptr, UMNNode_Move::StaticClass(), "FollowUp");
    Child.Input = FKVRInputMove();
    Child.bPerformingMove = true;
    EXPECT_EQ(DescribeMoveStart(12, "P1", Ended, Child),
              "  frame 12: P1 performs FollowUp (no buffered input)\n");
}
