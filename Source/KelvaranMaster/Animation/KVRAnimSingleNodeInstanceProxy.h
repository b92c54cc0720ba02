// FKVRAnimSingleNodeInstanceProxy: the fighter's evaluation side, with its mirror table and blend progress.
#pragma once

#include "Animation/AnimSingleNodeInstanceProxy.h"

class UQTVMirrorAnimationMirrorTable;

struct FKVRAnimSingleNodeInstanceProxy : public FAnimSingleNodeInstanceProxy
{
    USTRUCT_BODY(FKVRAnimSingleNodeInstanceProxy)

    FKVRAnimSingleNodeInstanceProxy() = default;
    explicit FKVRAnimSingleNodeInstanceProxy(UAnimInstance* InAnimInstance)
        : FAnimSingleNodeInstanceProxy(InAnimInstance)
    {
    }

    /** The fighter's mirror table, handed over at its start of play. */
    UQTVMirrorAnimationMirrorTable* MirrorTable = nullptr;
    /** True while the fighter faces right; the pose of a mirrored fighter is mirrored while it is false. */
    bool bMirrorPose = true;
    /** Progress of the blend from the previous pose into the new animation; 1 means no blending. */
    float BlendAlpha = 1.f;
};
