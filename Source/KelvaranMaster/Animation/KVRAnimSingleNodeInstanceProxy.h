// FKVRAnimSingleNodeInstanceProxy: the fighter's evaluation side: the mirrored pose of a left-facing
// mirrored fighter, and the blend from the previous pose into a new animation.
#pragma once

#include "Animation/AnimSingleNodeInstanceProxy.h"

class UQTVMirrorAnimationMirrorTable;

/**
 * Written only by the game thread (after waiting for the mesh's evaluation), read by the evaluation. Nothing
 * here allocates: bone indices are looked up by name in the pose's bone container on every evaluation, and
 * every index is checked against the pose, the reference pose and the snapshot before it is used.
 */
struct FKVRAnimSingleNodeInstanceProxy : public FAnimSingleNodeInstanceProxy
{
    USTRUCT_BODY(FKVRAnimSingleNodeInstanceProxy)

    FKVRAnimSingleNodeInstanceProxy() = default;
    explicit FKVRAnimSingleNodeInstanceProxy(UAnimInstance* InAnimInstance)
        : FAnimSingleNodeInstanceProxy(InAnimInstance)
    {
    }
    ~FKVRAnimSingleNodeInstanceProxy() override;

    /** Blend progress gained per second of animation time: a blend lasts 0.1 s. */
    static constexpr float BlendRatePerSecond = 10.f;
    /** The name of the snapshot a new animation blends from. */
    static const FName BlendPoseSnapshotName;

    /** The fighter's mirror table, handed over at its start of play. */
    UQTVMirrorAnimationMirrorTable* MirrorTable = nullptr;
    /** True while the fighter faces right; the pose of a mirrored fighter is mirrored while it is false. */
    bool bMirrorPose = true;
    /** Progress of the blend from the previous pose into the new animation; 1 means no blending. */
    float BlendAlpha = 1.f;

    /** The single-node pose, mirrored when a table is set and bMirrorPose is false, then blended from the
     *  snapshot "FDBlendPose" while BlendAlpha is below 1. Always true. */
    bool Evaluate(FPoseContext& Output) override;
    /** Mirrors Output in place through MirrorTable: single bones first, then the pairs, which also exchange
     *  their scales. Entries naming a bone the pose or its reference pose lacks are skipped. */
    void MirrorPose(FPoseContext& Output);

private:
    /** Advances BlendAlpha by this update's delta and eases Output out of the snapshot. */
    void BlendFromSnapshot(FPoseContext& Output);
};
