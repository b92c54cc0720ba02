// The mirror node of animation graphs: its input pose mirrored through a mirror table.
#pragma once

#include "Animation/AnimNodeBase.h"

class UQTVMirrorAnimationMirrorTable;

/**
 * Mirrors the pose it is given as the fighter's own mirrored playback does, but leaves the scales of bone
 * pairs where they are. Nothing is cached between evaluations: bones are looked up by name every time, and an
 * entry naming a bone the pose or its reference pose lacks (a reduced pose, say) is skipped.
 */
struct FQTVMirrorAnimationAnimNodeMirrorAnimation : public FAnimNode_Base
{
    USTRUCT_BODY(FQTVMirrorAnimationAnimNodeMirrorAnimation)

    FQTVMirrorAnimationAnimNodeMirrorAnimation() = default;
    FQTVMirrorAnimationAnimNodeMirrorAnimation(const FQTVMirrorAnimationAnimNodeMirrorAnimation&) = default;
    FQTVMirrorAnimationAnimNodeMirrorAnimation&
    operator=(const FQTVMirrorAnimationAnimNodeMirrorAnimation&) = default;
    ~FQTVMirrorAnimationAnimNodeMirrorAnimation() override;

    /** The pose to mirror. */
    FPoseLink InputPose;
    /** Off, the input pose passes through. */
    bool Enabled = true;
    /** Without a table the input pose passes through. */
    UQTVMirrorAnimationMirrorTable* MirrorTable = nullptr;

    void Initialize_AnyThread(const FAnimationInitializeContext& Context) override;
    void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context) override;
    /** Refreshes the values bound to the node's pins, then updates the input. */
    void Update_AnyThread(const FAnimationUpdateContext& Context) override;
    void Evaluate_AnyThread(FPoseContext& Output) override;
    /** Adds no line of its own. */
    void GatherDebugData(FNodeDebugData& DebugData) override;

    /** Mirrors Pose in place: single bones first, then the pairs, each reading what the entries before left.
     */
    static void MirrorPose(const UQTVMirrorAnimationMirrorTable& Table, FPoseContext& Pose);
};
