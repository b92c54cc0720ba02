// FBoneContainer and FCompactPose.
#include "Animation/BonePose.h"

namespace
{
// Lets a pose without a container still return a reference, to one that lives as long as the
// program.
const FBoneContainer& EmptyBoneContainer()
{
    static const FBoneContainer Empty;
    return Empty;
}

// Puts the object's id in the upper 32 bits and the reference skeleton's serial below it, so a
// change of either changes the key. Id 3 and serial 5 give 0x0000000300000005.
uint64 MakeSkeletonKey(const USkeleton* Skeleton)
{
    return Skeleton
               ? (static_cast<uint64>(Skeleton->GetUniqueID()) << 32) | Skeleton->GetReferenceSkeletonSerial()
               : 0;
}
} // namespace

// Stores the key along with the bones, so that IsBuiltFrom can later tell whether the skeleton's
// id or serial has changed.
void FBoneContainer::InitializeTo(const USkeleton* InSkeleton)
{
    Skeleton = InSkeleton;
    SkeletonKey = MakeSkeletonKey(InSkeleton);
    if (!InSkeleton)
    {
        ReferenceSkeleton.Empty();
        return;
    }
    ReferenceSkeleton = InSkeleton->GetReferenceSkeleton();
}

bool FBoneContainer::IsBuiltFrom(const USkeleton* InSkeleton) const
{
    // The same skeleton object with a new serial does not match; the container then needs
    // InitializeTo again.
    return Skeleton.Get() == InSkeleton && SkeletonKey == MakeSkeletonKey(InSkeleton);
}

const FTransform& FBoneContainer::GetRefPoseTransform(FCompactPoseBoneIndex BoneIndex) const
{
    const TArray<FTransform>& RefPose = ReferenceSkeleton.GetRefBonePose();
    return RefPose.IsValidIndex(BoneIndex.GetInt()) ? RefPose[BoneIndex.GetInt()] : FTransform::Identity;
}

int32 FBoneContainer::GetSkeletonIndex(FCompactPoseBoneIndex BoneIndex) const
{
    // Compact and skeleton indices are the same number here, so only the range is checked.
    return ReferenceSkeleton.IsValidIndex(BoneIndex.GetInt()) ? BoneIndex.GetInt() : INDEX_NONE;
}

FCompactPoseBoneIndex FBoneContainer::GetParentBoneIndex(FCompactPoseBoneIndex BoneIndex) const
{
    return FCompactPoseBoneIndex(ReferenceSkeleton.GetParentIndex(BoneIndex.GetInt()));
}

// Keeps a pointer to the container, which must outlive its use by this pose. Bones are only
// resized here; ResetToRefPose fills them.
void FCompactPose::SetBoneContainer(const FBoneContainer* InBoneContainer)
{
    BoneContainer = InBoneContainer;
    Bones.SetNum(InBoneContainer ? InBoneContainer->GetNumBones() : 0);
}

const FBoneContainer& FCompactPose::GetBoneContainer() const
{
    return BoneContainer ? *BoneContainer : EmptyBoneContainer();
}

void FCompactPose::ResetToRefPose()
{
    const TArray<FTransform>& RefPose = GetBoneContainer().GetRefPoseArray();
    // Sizes the pose as well as filling it, so without a container it ends up with no bones.
    Bones.SetNum(RefPose.Num());
    for (int32 Index = 0; Index < RefPose.Num(); ++Index)
    {
        Bones[Index] = RefPose[Index];
    }
}

void FCompactPose::NormalizeRotations()
{
    for (FTransform& Bone : Bones)
    {
        Bone.NormalizeRotation();
    }
}

void FCompactPose::CopyBonesFrom(const FCompactPose& Other)
{
    // The container goes along with the bones, so an index means the same bone in both poses.
    BoneContainer = Other.BoneContainer;
    Bones.SetNum(Other.Bones.Num());
    for (int32 Index = 0; Index < Other.Bones.Num(); ++Index)
    {
        Bones[Index] = Other.Bones[Index];
    }
}
