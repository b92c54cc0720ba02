// FKVRMove: one move's definition as a move node carries it; FKVRMoveCancels: a sorted list of follow-ups.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

class UAnimationAsset;
class UFrameData;
class UMNNode_Move;

struct FKVRMove
{
    USTRUCT_BODY(FKVRMove)

    /** With no follow-up found, an upward input during this move buffers a jump that way. */
    bool bJumpCancel = false;
    /** With no follow-up found, a two-button input during this move buffers a dash. */
    bool bDashCancel = false;
    /** The move is refused while an actor tagged BlockActorTag is present. */
    bool bBlockMoveWithActorTag = false;
    FName BlockActorTag;
    /** Frame data of the move; stored, not read by the game. */
    UFrameData* AttackFrameData = nullptr;
    /** Played when the move is performed. */
    UAnimationAsset* Animation = nullptr;
    /** Played when the fighter lands during the move (unless bDontBreakOnLanding); the move goes on. */
    UAnimationAsset* LandingAnim = nullptr;
    /** Stored, not read by the game. */
    bool bAllowLandingBuffer = true;
    /** Landing during the move changes nothing. */
    bool bDontBreakOnLanding = false;
    /** Found only as a follow-up of the move being performed, never as the start of a series. */
    bool bCantStartSeries = false;
    /** Matches only in the air (ground moves only on the ground). */
    bool bAir = false;
    EKVRMoveType MoveType = EKVRMoveType::KVRMT_Normal;
    /** Full super bars needed and spent. */
    int32 RequiredBars = 0;
    EKVRPatternType PatternType = EKVRPatternType::KVRPT_None;
    EKVRDirPattern DirPattern = EKVRDirPattern::KVRDP_None;
    EKVRMoveDir Direction = EKVRMoveDir::KVRMD_None;
    EKVRInputAttack Attack = EKVRInputAttack::KVRIA_None;
    /** Stored, not read by the game. */
    TArray<int32> AllowedNextMoves;

    bool operator==(const FKVRMove&) const = default;
};

struct FKVRMoveCancels
{
    USTRUCT_BODY(FKVRMoveCancels)

    /** Follow-up moves, sorted by the move ordering. */
    TArray<UMNNode_Move*> Nodes;

    bool operator==(const FKVRMoveCancels&) const = default;
};
