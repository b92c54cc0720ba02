// The match trace's move lines: which move a fighter starts and the buffered input that started it; and its
// wall bounces and techs.
#pragma once

#include "KelvaranMaster/Input/KVRInput.h"

#include <string>

class AKVRPawn;
class UMNNode_Move;

/** What a fighter's move selection last did, compared frame to frame to see a move start. */
struct FMoveTraceState
{
    const UMNNode_Move* Node = nullptr;
    FKVRInputMove Input;
    bool bPerformingMove = false;

    static FMoveTraceState Of(const AKVRPawn& Fighter);
};

/**
 * "frame F: P1 performs NODE (input PATTERN-TYPE DIR-PATTERN DIRECTION ATTACK)" when a move started between
 * Before and After (a new node, a new buffered input, or a move under way again), else empty. A move started
 * without a buffered input (a child move) reads "(no buffered input)".
 */
std::string DescribeMoveStart(int Frame, const char* Label, const FMoveTraceState& Before,
                              const FMoveTraceState& After);

/** What the walls and the techs did to a fighter, compared frame to frame. */
struct FWallTechTraceState
{
    /** The fighter read, so that a form swap is not taken for a bounce or a tech. */
    const AKVRPawn* Fighter = nullptr;
    bool bPlaysHitWall = false;
    bool bPlaysAirComboBreak = false;
    float WallTechTimeLeft = 0.f;
    /** When the last wall-tech window opened: a new value is a new window, even one teched in its frame. */
    double WallTechStart = 0.0;
    double LastThrowTechInputTime = 0.0;

    static FWallTechTraceState Of(const AKVRPawn& Fighter);
};

/**
 * The wall and tech lines between Before and After, each "  frame F: LABEL ...\n": "bounces off the wall"
 * (with "(wall-tech window open)" when it may tech out), "wall techs", "lets the wall-tech window close",
 * and "techs OPPONENT's throw"; empty when none happened.
 */
std::string DescribeWallAndTechs(int Frame, const char* Label, const char* OpponentLabel,
                                 const FWallTechTraceState& Before, const FWallTechTraceState& After);
