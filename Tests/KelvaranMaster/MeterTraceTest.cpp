// kvr-match's meter lines: a change of form, super bars, the transform meter's readiness and rings.
#include "kvr-match/MeterTrace.h"
#include "Support/Game/GameTestWorld.h"
#include "Support/Game/HitFixtures.h"

#include <gtest/gtest.h>

// Each call compares two snapshots, and a snapshot keeps its values when the fighter changes
// later: Start still reads 0 bars and 50 rings after Normal is altered. Equal snapshots give an
// empty string.
TEST(FMeterTraceTest, ChangesOfFormBarsReadinessAndRingsEachGetALine)
{
    AKVRTestFighter* Normal = NewObject<AKVRTestFighter>();
    AKVRTestTransformed* Twin = NewObject<AKVRTestTransformed>();
    const FMeterTraceState Start = FMeterTraceState::Of(*Normal);
    EXPECT_EQ(DescribeMeterChanges(1, "player 1", Start, Start), "");

    Normal->SuperPts = 2 * AKVRPawn::SuperPointsPerBar;
    Normal->Transform = AKVRPawn::TransformReadyPoints;
    Normal->Rings = 40;
    const FMeterTraceState Filled = FMeterTraceState::Of(*Normal);
    // The whole string is compared, so the order is pinned too: super bars, then transform meter,
    // then rings.
    EXPECT_EQ(DescribeMeterChanges(5, "player 1", Start, Filled),
              "  frame 5: player 1 super meter 0 -> 2 bars\n"
              "  frame 5: player 1 transform meter ready to transform\n"
              "  frame 5: player 1 rings 50 -> 40\n");

    // The twin keeps its own rings: the change of form is no ring change.
    Twin->SuperPts = Normal->SuperPts;
    // The super points were made equal, so no bar line appears. Going from ready to the maximum is
    // a step of its own and reads "full".
    Twin->Transform = AKVRPawn::MaxTransformPoints;
    const FMeterTraceState Transformed = FMeterTraceState::Of(*Twin);
    EXPECT_EQ(DescribeMeterChanges(9, "player 1", Filled, Transformed),
              "  frame 9: player 1 transforms into KVRTestTransformed\n"
              "  frame 9: player 1 transform meter full\n");
    // Normal still has its 2 bars, so besides the change of form only the fall from full to below
    // ready is told.
    Normal->Transform = 0;
    EXPECT_EQ(DescribeMeterChanges(12, "player 1", Transformed, FMeterTraceState::Of(*Normal)),
              "  frame 12: player 1 returns to its normal form\n"
              "  frame 12: player 1 transform meter below ready\n");

    // Apart from health, the values come from the steps above: 2000000 super points make 2 bars at
    // 1000000 each, and the rings are the twin's untouched 50.
    Twin->Health = 700;
    EXPECT_EQ(DescribeMeters(*Twin),
              "health 700, super 2000000 (2 bars), transform 500000, rings 50, transformed");
}

TEST(FMeterTraceTest, ABurstGetsALineWhenItStartsAndNoneWhileItLasts)
{
    AKVRTestBurstFighter* Burst = NewObject<AKVRTestBurstFighter>();
    AKVRTestFighter* Normal = NewObject<AKVRTestFighter>();
    const FMeterTraceState Standing = FMeterTraceState::Of(*Burst);
    // A burst is seen as the entry into this state between two snapshots, so comparing Bursting
    // with itself gives no line.
    Burst->PawnState = EKVRPawnState::KVRPS_Transform;
    const FMeterTraceState Bursting = FMeterTraceState::Of(*Burst);
    EXPECT_EQ(DescribeMeterChanges(3, "player 2", Standing, Bursting), "  frame 3: player 2 bursts\n");
    EXPECT_EQ(DescribeMeterChanges(4, "player 2", Bursting, Bursting), "");
    // A normal fighter's transformation is told by its change of form, not as a burst.
    const FMeterTraceState Idle = FMeterTraceState::Of(*Normal);
    // The state is the same as the burst fighter's, so the kind of fighter must decide whether a
    // burst is reported.
    Normal->PawnState = EKVRPawnState::KVRPS_Transform;
    EXPECT_EQ(DescribeMeterChanges(5, "player 1", Idle, FMeterTraceState::Of(*Normal)), "");
}
