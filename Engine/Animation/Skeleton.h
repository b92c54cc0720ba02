// USkeleton and FReferenceSkeleton: the bone hierarchy and its reference pose, and how content writes them.
#pragma once

#include "CoreUObject/CoreUObject.h"

/**
 * A rotation as content writes it: a rotator in degrees ({"Yaw": 90}) or a quaternion ({"X": 0, "Y": 0,
 * "Z": 0.7071, "W": 0.7071}). Fields left out are zero; giving both forms is an error.
 */
struct FBoneRotation
{
    USTRUCT_BODY(FBoneRotation)

    float Pitch = 0.f;
    float Yaw = 0.f;
    float Roll = 0.f;
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;
    float W = 0.f;

    static FBoneRotation FromRotator(const FRotator& Rotator);
    static FBoneRotation FromQuat(const FQuat& Quat);

    bool IsQuaternion() const { return X != 0.f || Y != 0.f || Z != 0.f || W != 0.f; }
    bool IsRotator() const { return Pitch != 0.f || Yaw != 0.f || Roll != 0.f; }
    /** The unit quaternion it stands for; false with OutReason (and the identity) when it is malformed. */
    bool ToQuat(FQuat& OutQuat, FString& OutReason) const;
    bool operator==(const FBoneRotation&) const = default;
};

/** One bone as content writes it; Parent names an earlier bone, or is empty for the root. */
struct FSkeletonBone
{
    USTRUCT_BODY(FSkeletonBone)

    FName Name;
    FName Parent;
    FVector Translation = FVector::ZeroVector;
    FBoneRotation Rotation;
    FVector Scale = FVector::OneVector;

    bool operator==(const FSkeletonBone&) const = default;
};

struct FMeshBoneInfo
{
    FName Name;
    /** INDEX_NONE for the root. */
    int32 ParentIndex = INDEX_NONE;
};

/** The bones in order (parents before children, the root first) with their local reference transforms. */
class FReferenceSkeleton
{
public:
    int32 GetNum() const { return BoneInfo.Num(); }
    int32 GetRawBoneNum() const { return BoneInfo.Num(); }
    bool IsValidIndex(int32 BoneIndex) const { return BoneInfo.IsValidIndex(BoneIndex); }
    /** NAME_None for an index out of range. */
    FName GetBoneName(int32 BoneIndex) const;
    /** INDEX_NONE for the root or an index out of range. */
    int32 GetParentIndex(int32 BoneIndex) const;
    /** The local (parent-space) reference transforms, by bone index. */
    const TArray<FTransform>& GetRefBonePose() const { return RefBonePose; }
    const TArray<FMeshBoneInfo>& GetRefBoneInfo() const { return BoneInfo; }
    /** The bone's index, ignoring case; INDEX_NONE when absent or none. */
    int32 FindBoneIndex(FName BoneName) const;

    /**
     * Appends a bone. False, and nothing added, for a none or duplicate name, or a parent that is not an
     * earlier bone (INDEX_NONE is allowed only for the first bone).
     */
    bool Add(FName BoneName, int32 ParentIndex, const FTransform& LocalRefPose);
    void Empty();

private:
    /** Rebuilds NameSlots for the bones there are. */
    void RebuildNameSlots();

    TArray<FMeshBoneInfo> BoneInfo;
    TArray<FTransform> RefBonePose;
    /**
     * Bone indices by name, for the lookups of every frame: an open-addressed table (a power of two in size,
     * at most half full, INDEX_NONE in the empty slots) probed from the name's hash.
     */
    TArray<int32> NameSlots;
};

/**
 * The bone hierarchy animations and meshes share. Content lists "Bones" in order; the reference skeleton is
 * built from them on first use, reporting and leaving out bones that are unnamed, repeated, or whose parent
 * is not listed before them.
 */
class USkeleton : public UObject
{
    UCLASS_BODY(USkeleton, UObject)

    /** The bones as authored. After editing them directly, call InvalidateReferenceSkeleton. */
    TArray<FSkeletonBone> Bones;

    const FReferenceSkeleton& GetReferenceSkeleton() const;
    /** Appends a bone (code-built skeletons); INDEX_NONE, and nothing added, when the bone is not valid. */
    int32 AddBone(FName BoneName, FName ParentName, const FTransform& LocalRefPose);
    /** Rebuilds the reference skeleton from Bones at its next use. */
    void InvalidateReferenceSkeleton();
    /** Changes every time the reference skeleton is rebuilt (for caches keyed by skeleton). */
    uint32 GetReferenceSkeletonSerial() const;

    void PostLoad() override;

private:
    void BuildReferenceSkeleton() const;

    mutable FReferenceSkeleton ReferenceSkeleton;
    mutable bool bReferenceSkeletonBuilt = false;
    mutable uint32 ReferenceSkeletonSerial = 0;
};
