// The mirror node: registration, graph steps and the mirroring of the evaluated pose.
#include "QTVMirrorAnimation/QTVMirrorAnimationAnimNodeMirrorAnimation.h"

#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"

// Passes each graph step on to InputPose and alters the result only during evaluation.
// Evaluate_AnyThread lets the input write its pose into Output, and MirrorPose then rewrites that
// same pose in place, leaving the axis maths to the mirror table. Both the current pose and the
// reference pose come from Output, so the node carries nothing from one evaluation to the next
// except its three properties. Update_AnyThread refreshes those properties, so it has to run
// before an evaluation that should see new values.
IMPLEMENT_DERIVED_STRUCT(FQTVMirrorAnimationAnimNodeMirrorAnimation, FAnimNode_Base,
                         "/Script/QTVMirrorAnimation")
{
    REFLECT_PROPERTY(InputPose, CPF_BlueprintReadWrite);
    REFLECT_PROPERTY(Enabled, CPF_BlueprintReadWrite);
    REFLECT_PROPERTY(MirrorTable, CPF_BlueprintReadWrite);
}

FQTVMirrorAnimationAnimNodeMirrorAnimation::~FQTVMirrorAnimationAnimNodeMirrorAnimation() = default;

void FQTVMirrorAnimationAnimNodeMirrorAnimation::Initialize_AnyThread(
    const FAnimationInitializeContext& Context)
{
    FAnimNode_Base::Initialize_AnyThread(Context);
    InputPose.Initialize(Context);
}

void FQTVMirrorAnimationAnimNodeMirrorAnimation::CacheBones_AnyThread(
    const FAnimationCacheBonesContext& Context)
{
    InputPose.CacheBones(Context);
}

void FQTVMirrorAnimationAnimNodeMirrorAnimation::Update_AnyThread(const FAnimationUpdateContext& Context)
{
    // Comes before the input's update so that Enabled and MirrorTable already hold this update's
    // values when Evaluate_AnyThread reads them.
    GetEvaluateGraphExposedInputs().Execute(Context);
    InputPose.Update(Context);
}

void FQTVMirrorAnimationAnimNodeMirrorAnimation::Evaluate_AnyThread(FPoseContext& Output)
{
    // The input has to fill Output first, because MirrorPose mirrors whatever it finds there.
    InputPose.Evaluate(Output);
    if (!Enabled || !MirrorTable)
    {
        return;
    }
    MirrorPose(*MirrorTable, Output);
}

void FQTVMirrorAnimationAnimNodeMirrorAnimation::GatherDebugData(FNodeDebugData& DebugData)
{
    InputPose.GatherDebugData(DebugData.BranchFlow(1.f));
}

namespace
{
/** The reference-skeleton index of a bone that both the pose and the reference pose hold, or INDEX_NONE. */
int32 FindBone(const FBoneContainer& Bones, const TArray<FTransform>& Pose,
               const TArray<FTransform>& Reference, FName BoneName)
{
    if (BoneName.IsNone())
    {
        return INDEX_NONE;
    }
    const int32 Index = Bones.GetPoseBoneIndexForBoneName(BoneName);
    // One index serves both arrays, so it must be in range in both. A name the container does not
    // know gives INDEX_NONE, which fails the range check and is returned as such.
    return Pose.IsValidIndex(Index) && Reference.IsValidIndex(Index) ? Index : INDEX_NONE;
}
} // namespace

void FQTVMirrorAnimationAnimNodeMirrorAnimation::MirrorPose(const UQTVMirrorAnimationMirrorTable& Table,
                                                            FPoseContext& Output)
{
    const FBoneContainer& Bones = Output.GetBoneContainer();
    const TArray<FTransform>& Reference = Bones.GetRefPoseArray();
    TArray<FTransform>& Pose = Output.Pose.GetMutableBones();
    // A bone listed twice with the same axis is mirrored twice, which brings it back to where it
    // started.
    for (const FQTVMirrorAnimationSingleBoneConfig& Config : Table.SingleBoneConfig)
    {
        // The root may be mirrored in place.
        const int32 Index = FindBone(Bones, Pose, Reference, Config.BoneName);
        if (Index == INDEX_NONE)
        {
            continue;
        }
        FTransform& Bone = Pose[Index];
        const FTransform& Ref = Reference[Index];
        Bone.SetRotation(Table.MirrorRotation(Bone.GetRotation(), Ref.GetRotation(), Config));
        // The table's MirrorLocationData governs single bones only; the pairs below exchange their
        // translations whether it is set or not.
        if (Table.MirrorLocationData)
        {
            Bone.SetTranslation(
                Table.MirrorLocation(Bone.GetTranslation(), Ref.GetTranslation(), Ref.GetRotation(), Config));
        }
    }
    for (const FQTVMirrorAnimationDoubleBoneConfig& Config : Table.DoubleBoneConfig)
    {
        const int32 A = FindBone(Bones, Pose, Reference, Config.BoneAName);
        const int32 B = FindBone(Bones, Pose, Reference, Config.BoneBName);
        // A pair never moves the root.
        if (A <= 0 || B <= 0)
        {
            // One unusable side is enough to leave both bones alone, since half an exchange would
            // give two bones the same side's motion.
            continue;
        }
        // Both sides read the pose as it was before the exchange.
        const FTransform PoseA = Pose[A];
        const FTransform PoseB = Pose[B];
        const FTransform& RefA = Reference[A];
        const FTransform& RefB = Reference[B];
        // A gets B's departure from B's reference, mirrored and laid on A's own reference, so a
        // pair resting in its reference pose stays there even if the two references differ.
        Pose[A].SetRotation(Table.MirrorRotationToOtherPose(PoseB.GetRotation(), RefB.GetRotation(),
                                                            RefA.GetRotation(), Config));
        Pose[B].SetRotation(Table.MirrorRotationToOtherPose(PoseA.GetRotation(), RefA.GetRotation(),
                                                            RefB.GetRotation(), Config));
        Pose[A].SetTranslation(Table.MirrorLocationToOtherPose(PoseB.GetTranslation(), RefB.GetTranslation(),
                                                               RefB.GetRotation(), RefA.GetTranslation(),
                                                               RefA.GetRotation(), Config));
        Pose[B].SetTranslation(Table.MirrorLocationToOtherPose(PoseA.GetTranslation(), RefA.GetTranslation(),
                                                               RefA.GetRotation(), RefB.GetTranslation(),
                                                               RefB.GetRotation(), Config));
    }
}
