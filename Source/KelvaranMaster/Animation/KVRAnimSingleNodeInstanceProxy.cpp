// FKVRAnimSingleNodeInstanceProxy: registration, the mirrored pose and the blend from the previous pose.
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"

#include "Animation/AnimInstance.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"

IMPLEMENT_DERIVED_STRUCT(FKVRAnimSingleNodeInstanceProxy, FAnimSingleNodeInstanceProxy,
                         "/Script/KelvaranMaster")
{
}

const FName FKVRAnimSingleNodeInstanceProxy::BlendPoseSnapshotName("FDBlendPose");

namespace
{
/** The transform between A and B as the engine's transform lerp makes it in quaternion mode: both rotations
 *  normalised, then translation and scale lerped and the rotation the normalised quaternion lerp. */
FTransform LerpTransform(const FTransform& A, const FTransform& B, float Alpha)
{
    FTransform NormalizedA = A;
    FTransform NormalizedB = B;
    NormalizedA.NormalizeRotation();
    NormalizedB.NormalizeRotation();
    FTransform Result;
    Result.Blend(NormalizedA, NormalizedB, Alpha);
    return Result;
}

/** The index of a bone the pose and the reference pose both hold, or INDEX_NONE. */
int32 FindMirroredBone(const FBoneContainer& Bones, const TArray<FTransform>& Pose,
                       const TArray<FTransform>& Reference, FName BoneName)
{
    const int32 Index = Bones.GetPoseBoneIndexForBoneName(BoneName);
    return Pose.IsValidIndex(Index) && Reference.IsValidIndex(Index) ? Index : INDEX_NONE;
}
} // namespace

FKVRAnimSingleNodeInstanceProxy::~FKVRAnimSingleNodeInstanceProxy() = default;

bool FKVRAnimSingleNodeInstanceProxy::Evaluate(FPoseContext& Output)
{
    FAnimSingleNodeInstanceProxy::Evaluate(Output);
    if (MirrorTable && !bMirrorPose)
    {
        MirrorPose(Output);
    }
    if (BlendAlpha < 1.f)
    {
        BlendFromSnapshot(Output);
    }
    return true;
}

void FKVRAnimSingleNodeInstanceProxy::BlendFromSnapshot(FPoseContext& Output)
{
    BlendAlpha = FMath::Min(BlendAlpha + GetDeltaSeconds() * BlendRatePerSecond, 1.f);
    const FPoseSnapshot* Snapshot = GetPoseSnapshot(BlendPoseSnapshotName);
    if (!Snapshot)
    {
        return;
    }
    // Eases out: most of the way in the first frames, then settling into the new pose.
    const float Remaining = 1.f - BlendAlpha;
    const float Weight = 1.f - Remaining * Remaining;
    const FBoneContainer& Bones = Output.GetBoneContainer();
    const TArray<FTransform>& Saved = Snapshot->LocalTransforms;
    TArray<FTransform>& Pose = Output.Pose.GetMutableBones();
    for (int32 Bone = 0; Bone < Pose.Num(); ++Bone)
    {
        // A snapshot of another skeleton, or of fewer bones, leaves the bones it lacks as they are.
        const int32 SkeletonIndex = Bones.GetSkeletonIndex(FCompactPoseBoneIndex(Bone));
        if (Saved.IsValidIndex(SkeletonIndex))
        {
            Pose[Bone] = LerpTransform(Saved[SkeletonIndex], Pose[Bone], Weight);
        }
    }
}

void FKVRAnimSingleNodeInstanceProxy::MirrorPose(FPoseContext& Output)
{
    const UQTVMirrorAnimationMirrorTable* Table = MirrorTable;
    if (!Table)
    {
        return;
    }
    const FBoneContainer& Bones = Output.GetBoneContainer();
    const TArray<FTransform>& Reference = Bones.GetRefPoseArray();
    TArray<FTransform>& Pose = Output.Pose.GetMutableBones();
    for (const FQTVMirrorAnimationSingleBoneConfig& Config : Table->SingleBoneConfig)
    {
        if (Config.BoneName.IsNone())
        {
            continue;
        }
        const int32 Index = FindMirroredBone(Bones, Pose, Reference, Config.BoneName);
        if (Index == INDEX_NONE)
        {
            continue;
        }
        FTransform& Bone = Pose[Index];
        const FTransform& RefBone = Reference[Index];
        Bone.Rotation = Table->MirrorRotation(Bone.Rotation, RefBone.Rotation, Config);
        if (Table->MirrorLocationData)
        {
            Bone.Translation =
                Table->MirrorLocation(Bone.Translation, RefBone.Translation, RefBone.Rotation, Config);
        }
    }
    for (const FQTVMirrorAnimationDoubleBoneConfig& Config : Table->DoubleBoneConfig)
    {
        if (Config.BoneAName.IsNone() || Config.BoneBName.IsNone())
        {
            continue;
        }
        const int32 A = FindMirroredBone(Bones, Pose, Reference, Config.BoneAName);
        const int32 B = FindMirroredBone(Bones, Pose, Reference, Config.BoneBName);
        // A pair never involves the root.
        if (A <= 0 || B <= 0)
        {
            continue;
        }
        // Both sides are read before either is written, so the two bones really exchange their poses.
        const FTransform PoseA = Pose[A];
        const FTransform PoseB = Pose[B];
        const FTransform& RefA = Reference[A];
        const FTransform& RefB = Reference[B];
        Pose[A].Rotation =
            Table->MirrorRotationToOtherPose(PoseB.Rotation, RefB.Rotation, RefA.Rotation, Config);
        Pose[B].Rotation =
            Table->MirrorRotationToOtherPose(PoseA.Rotation, RefA.Rotation, RefB.Rotation, Config);
        Pose[A].Translation = Table->MirrorLocationToOtherPose(
            PoseB.Translation, RefB.Translation, RefB.Rotation, RefA.Translation, RefA.Rotation, Config);
        Pose[B].Translation = Table->MirrorLocationToOtherPose(
            PoseA.Translation, RefA.Translation, RefA.Rotation, RefB.Translation, RefB.Rotation, Config);
        Pose[A].Scale3D = PoseB.Scale3D;
        Pose[B].Scale3D = PoseA.Scale3D;
    }
}
