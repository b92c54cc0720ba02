// The match trace's move lines: which move a fighter starts and the buffered input that started it.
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
