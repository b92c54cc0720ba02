// Poses: FBoneContainer (which bones a pose holds and their reference transforms) and FCompactPose.
#pragma once

#include "Animation/Skeleton.h"

/** A bone's index in a compact pose. Poses hold every bone in reference order, so it is also the skeleton
 *  index; code still checks it against the sizes of the arrays it indexes. */
struct FCompactPoseBoneIndex
{
    FCompactPoseBoneIndex() = default;
    explicit constexpr FCompactPoseBoneIndex(int32 InIndex) : Index(InIndex) {}

    int32 GetInt() const { return Index; }
    bool IsValid() const { return Index != INDEX_NONE; }
    bool IsRootBone() const { return Index == 0; }
    bool operator==(const FCompactPoseBoneIndex&) const = default;
    FCompactPoseBoneIndex& operator++()
    {
        ++Index;
        return *this;
    }

private:
    int32 Index = INDEX_NONE;
};

/** The bones a pose holds: every bone of a skeleton, in reference order, with a copy of its reference pose.
 */
class FBoneContainer
{
public:
    /** Takes every bone of Skeleton (empty for null). Allocates only when the bone count grows. */
    void InitializeTo(const USkeleton* InSkeleton);
    /** True when it was built from Skeleton as that skeleton is now. */
    bool IsBuiltFrom(const USkeleton* InSkeleton) const;
    bool IsValid() const { return GetNumBones() > 0; }

    int32 GetNumBones() const { return ReferenceSkeleton.GetNum(); }
    /** The pose index of the bone (ignoring case); INDEX_NONE when absent or none. */
    int32 GetPoseBoneIndexForBoneName(FName BoneName) const
    {
        return ReferenceSkeleton.FindBoneIndex(BoneName);
    }
    const TArray<FTransform>& GetRefPoseArray() const { return ReferenceSkeleton.GetRefBonePose(); }
    /** The bone's local reference transform; the identity for an index out of range. */
    const FTransform& GetRefPoseTransform(FCompactPoseBoneIndex BoneIndex) const;
    /** The bone's index in the skeleton; INDEX_NONE for an index out of range. */
    int32 GetSkeletonIndex(FCompactPoseBoneIndex BoneIndex) const;
    FCompactPoseBoneIndex GetParentBoneIndex(FCompactPoseBoneIndex BoneIndex) const;
    const FReferenceSkeleton& GetReferenceSkeleton() const { return ReferenceSkeleton; }
    const USkeleton* GetSkeletonAsset() const { return Skeleton.Get(); }
    /** Identifies the skeleton and its build, for caches of bone indices. */
    uint64 GetSkeletonKey() const { return SkeletonKey; }

private:
    TWeakObjectPtr<USkeleton> Skeleton;
    uint64 SkeletonKey = 0;
    FReferenceSkeleton ReferenceSkeleton;
};

/** Local (parent-space) transforms of the bones of a bone container. */
class FCompactPose
{
public:
    /** Iterates the pose's bone indices in order. */
    struct FBoneIndexRange
    {
        struct FIterator
        {
            int32 Index;
            FCompactPoseBoneIndex operator*() const { return FCompactPoseBoneIndex(Index); }
            FIterator& operator++()
            {
                ++Index;
                return *this;
            }
            bool operator!=(const FIterator& Other) const { return Index != Other.Index; }
        };
        int32 Num;
        FIterator begin() const { return FIterator{0}; }
        FIterator end() const { return FIterator{Num}; }
    };

    /** Points the pose at Container and sizes it (its values are then undefined until reset or filled). */
    void SetBoneContainer(const FBoneContainer* InBoneContainer);
    /** The container the pose was sized for; an empty one when none. */
    const FBoneContainer& GetBoneContainer() const;
    /** Every bone at its reference transform. */
    void ResetToRefPose();
    /** Normalises every rotation (after blending). */
    void NormalizeRotations();

    int32 GetNumBones() const { return Bones.Num(); }
    bool IsValidIndex(FCompactPoseBoneIndex BoneIndex) const
    {
        return Bones.IsValidIndex(BoneIndex.GetInt());
    }
    FBoneIndexRange ForEachBoneIndex() const { return FBoneIndexRange{Bones.Num()}; }
    FTransform& operator[](FCompactPoseBoneIndex BoneIndex) { return Bones[BoneIndex.GetInt()]; }
    const FTransform& operator[](FCompactPoseBoneIndex BoneIndex) const { return Bones[BoneIndex.GetInt()]; }
    const TArray<FTransform>& GetBones() const { return Bones; }
    TArray<FTransform>& GetMutableBones() { return Bones; }
    /** Copies Other's bones (and container), reusing this pose's storage. */
    void CopyBonesFrom(const FCompactPose& Other);

private:
    const FBoneContainer* BoneContainer = nullptr;
    TArray<FTransform> Bones;
};
