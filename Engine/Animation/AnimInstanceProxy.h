// FAnimInstanceProxy: the evaluation side of an animation instance, which fills the pose from what it plays.
#pragma once

#include "Animation/AnimNodeBase.h"
#include "Animation/PoseSnapshot.h"

class UAnimInstance;
class USkeletalMeshComponent;
class USkeleton;
class FAnimAssetPlayer;

/**
 * Made by its instance on first use (UAnimInstance::CreateAnimInstanceProxy) and destroyed with it. Each pose
 * update runs PreUpdate and Update, then Evaluate fills the pose. Subclasses override Evaluate to work on the
 * pose after the base evaluation (call it first). Everything runs on the game thread.
 */
class FAnimInstanceProxy
{
public:
    USTRUCT_BODY(FAnimInstanceProxy)

    FAnimInstanceProxy() = default;
    explicit FAnimInstanceProxy(UAnimInstance* InAnimInstance) : AnimInstanceObject(InAnimInstance) {}
    FAnimInstanceProxy(const FAnimInstanceProxy&) = default;
    FAnimInstanceProxy& operator=(const FAnimInstanceProxy&) = default;
    virtual ~FAnimInstanceProxy() = default;

    /** Called once, after the instance made the proxy. */
    virtual void Initialize(UAnimInstance* InAnimInstance);
    /** Before each update: takes the update's delta (0 for a forced pose refresh). */
    virtual void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds);
    /** The update of graph nodes, after the instance advanced what it plays; the base has no graph. */
    virtual void Update(float DeltaSeconds);
    /** Fills Output: a playing montage, else the reference pose. Returns true when Output is a pose. */
    virtual bool Evaluate(FPoseContext& Output);
    /** Before each evaluation: points the proxy at the mesh's bones. */
    virtual void PreEvaluateAnimation(UAnimInstance* InAnimInstance);

    /** The delta of the current update, in seconds. */
    float GetDeltaSeconds() const { return CurrentDeltaSeconds; }
    /** The bones poses are evaluated for (the mesh's); empty without a mesh. */
    const FBoneContainer& GetRequiredBones() const;
    UAnimInstance* GetAnimInstanceObject() const { return AnimInstanceObject; }
    USkeletalMeshComponent* GetSkelMeshComponent() const;
    USkeleton* GetSkeleton() const;
    /** The instance's snapshot of this name, or null. */
    const FPoseSnapshot* GetPoseSnapshot(FName SnapshotName) const;

protected:
    /**
     * Fills Output with what Player plays at its position (a sequence, montage or blend space; the reference
     * pose for nothing) and keeps the root bone at its reference translation when its root motion is
     * extracted.
     */
    void EvaluateAsset(FPoseContext& Output, const FAnimAssetPlayer& Player);

    UAnimInstance* AnimInstanceObject = nullptr;
    float CurrentDeltaSeconds = 0.f;
    const FBoneContainer* RequiredBones = nullptr;
    /** Per-sample poses of blend spaces; sized once. */
    FCompactPose BlendScratch;
};
