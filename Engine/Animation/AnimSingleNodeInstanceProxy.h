// FAnimSingleNodeInstanceProxy: the evaluation of a single-node instance's one asset.
#pragma once

#include "Animation/AnimInstanceProxy.h"

class FAnimSingleNodeInstanceProxy : public FAnimInstanceProxy
{
public:
    USTRUCT_BODY(FAnimSingleNodeInstanceProxy)

    FAnimSingleNodeInstanceProxy() = default;
    explicit FAnimSingleNodeInstanceProxy(UAnimInstance* InAnimInstance) : FAnimInstanceProxy(InAnimInstance)
    {
    }

    /** The single-node evaluation: the current asset (played, finished or stopped) at its current time, or
     * the reference pose without one. Always true. */
    bool Evaluate(FPoseContext& Output) override;
};
