// kvr-match's move lines: a move start is seen by a new node, a new buffered input or a move under way again,
// and the line names the node and the input; and its wall and tech lines.
#include "kvr-match/MoveTrace.h"
#include "Animation/AnimSequence.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "Support/Game/GameTestWorld.h"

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

TEST(FMoveTraceTest, AWallBounceItsTechOrItsUntouchedWindowAndAThrowTechEachGetALine)
{
    AKVRTestFighter* Fighter = NewObject<AKVRTestFighter>();
    Fighter->LaunchBackFar = NewObject<UAnimSequence>();
    Fighter->HitWall = NewObject<UAnimSequence>();
    Fighter->AirComboBreak = NewObject<UAnimSequence>();
    Fighter->CurrentAnimation = Fighter->LaunchBackFar;
    const FWallTechTraceState Flying = FWallTechTraceState::Of(*Fighter);

    // A human's bounce opens the tech window; a CPU's opens none.
    Fighter->CurrentAnimation = Fighter->HitWall;
    Fighter->WallTechTimeLeft = 0.1f;
    Fighter->WallTechStart = 1.5;
    const FWallTechTraceState Bounced = FWallTechTraceState::Of(*Fighter);
    EXPECT_EQ(DescribeWallAndTechs(3, "P2", "P1", Flying, Bounced),
              "  frame 3: P2 bounces off the wall (wall-tech window open)\n");
    EXPECT_EQ(DescribeWallAndTechs(4, "P2", "P1", Bounced, Bounced), "") << "a bounce under way";
    Fighter->WallTechTimeLeft = 0.f;
    Fighter->WallTechStart = 0.0;
    EXPECT_EQ(DescribeWallAndTechs(3, "P2", "P1", Flying, FWallTechTraceState::Of(*Fighter)),
              "  frame 3: P2 bounces off the wall\n");
    Fighter->WallTechStart = 1.5;

    // The window ends by a tech, which recovers, or by running out on the wall; a tech may come in the
    // bounce's own frame.
    Fighter->CurrentAnimation = Fighter->AirComboBreak;
    const FWallTechTraceState Teched = FWallTechTraceState::Of(*Fighter);
    EXPECT_EQ(DescribeWallAndTechs(5, "P2", "P1", Bounced, Teched), "  frame 5: P2 wall techs\n");
    EXPECT_EQ(DescribeWallAndTechs(3, "P2", "P1", Flying, Teched),
              "  frame 3: P2 bounces off the wall (wall-tech window open)\n"
              "  frame 3: P2 wall techs\n");
    Fighter->CurrentAnimation = Fighter->HitWall;
    Fighter->WallTechTimeLeft = -0.004f;
    EXPECT_EQ(DescribeWallAndTechs(9, "P2", "P1", Bounced, FWallTechTraceState::Of(*Fighter)),
              "  frame 9: P2 lets the wall-tech window close\n");

    // A throw tech is a newer teching press.
    const FWallTechTraceState Before = FWallTechTraceState::Of(*Fighter);
    Fighter->LastThrowTechInputTime = 2.5;
    const FWallTechTraceState Broke = FWallTechTraceState::Of(*Fighter);
    EXPECT_EQ(DescribeWallAndTechs(12, "P1", "P2", Before, Broke), "  frame 12: P1 techs P2's throw\n");

    // A change of form compares two fighters: nothing to report.
    AKVRTestFighter* Twin = NewObject<AKVRTestFighter>();
    EXPECT_EQ(DescribeWallAndTechs(13, "P1", "P2", Broke, FWallTechTraceState::Of(*Twin)), "");
}
