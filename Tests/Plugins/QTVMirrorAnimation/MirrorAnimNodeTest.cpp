// The mirror node of animation graphs: pass-through, singles, pairs, skipped entries, short poses, and the
// same mirror as the fighter's own playback apart from the scales of pairs.
#include "Animation/Skeleton.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationAnimNodeMirrorAnimation.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"

#include <gtest/gtest.h>

namespace
{
/** Gives a fixed pose and counts the graph steps that reach it. */
struct FFixedPoseNode : FAnimNode_Base
{
    // Read anew at each evaluation, so a test may change it after the node has been linked.
    TArray<FTransform> Bones;
    int32 Initialized = 0;
    int32 CachedBones = 0;
    int32 Updated = 0;

    void Initialize_AnyThread(const FAnimationInitializeContext&) override { ++Initialized; }
    void CacheBones_AnyThread(const FAnimationCacheBonesContext&) override { ++CachedBones; }
    void Update_AnyThread(const FAnimationUpdateContext&) override { ++Updated; }
    // Replaces the whole bone array, so the pose ends up exactly as long as Bones. The short-pose
    // test depends on this to hand over fewer bones than the skeleton has.
    void Evaluate_AnyThread(FPoseContext& Output) override { Output.Pose.GetMutableBones() = Bones; }
    void GatherDebugData(FNodeDebugData& DebugData) override { DebugData.AddDebugItem("Fixed"); }
};

// Indices into the skeleton, the poses and RefTranslation. They must follow the order of the
// AddBone calls in MakeSkeleton. The enum is unscoped so that its values index arrays directly,
// and NumBones gives the count.
enum EBone : int32
{
    Root,
    Spine,
    ArmL,
    ArmR,
    HandL,
    NumBones
};

// Offsets from the parent bone, not from the component. The arms sit at +20 and -20 on X, so each
// is the other's mirror image across X.
const FVector RefTranslation[NumBones] = {{0, 0, 0}, {0, 0, 90}, {20, 0, 30}, {-20, 0, 30}, {0, 0, -25}};

/** Reference rotations are the identity, so the mirrored values below follow from the rule at sight. */
USkeleton* MakeSkeleton()
{
    // Parents are added before their children, and the order must match EBone.
    USkeleton* Skeleton = NewObject<USkeleton>();
    Skeleton->AddBone("root", NAME_None, FTransform(RefTranslation[Root]));
    Skeleton->AddBone("spine", "root", FTransform(RefTranslation[Spine]));
    Skeleton->AddBone("arm_l", "spine", FTransform(RefTranslation[ArmL]));
    Skeleton->AddBone("arm_r", "spine", FTransform(RefTranslation[ArmR]));
    Skeleton->AddBone("hand_l", "arm_l", FTransform(RefTranslation[HandL]));
    return Skeleton;
}

// Every seed gives a different rotation, translation and X scale, so data that ends up on the
// wrong bone is noticed. Seed 2 (ArmL) has translation (3, 4, -3) and X scale 1.5; seed 3 (ArmR)
// has (4, 6, -3) and 1.75.
FTransform PoseBone(float Seed)
{
    const FQuat Rotation(0.1f * Seed, 0.2f + 0.05f * Seed, -0.3f, 0.9f);
    return FTransform(Rotation, FVector(1.f + Seed, 2.f * Seed, -3.f), FVector(1.f + 0.25f * Seed, 1.f, 2.f));
}

/** The pose the input gives: each bone off its reference by a different amount. */
TArray<FTransform> InputBones()
{
    TArray<FTransform> Bones;
    for (int32 Bone = 0; Bone < NumBones; ++Bone)
    {
        FTransform Transform = PoseBone(static_cast<float>(Bone));
        // Adding the reference makes PoseBone's translation the bone's offset from its reference,
        // which is the part that gets mirrored. ArmL becomes (3, 4, -3) + (20, 0, 30) = (23, 4,
        // 27).
        Transform.Translation = Transform.Translation + RefTranslation[Bone];
        Bones.Add(Transform);
    }
    return Bones;
}

// Reflecting across the plane normal to X keeps the turn about X and reverses the turns about Y
// and Z. Applied twice it gives back the original, which the test with two chained pairs uses.
FQuat MirroredAcrossX(const FQuat& Q)
{
    return FQuat(Q.X, -Q.Y, -Q.Z, Q.W);
}
// For a vector it is the other way round: only the X component changes sign. Callers pass offsets
// from the reference, not whole translations.
FVector MirroredAcrossX(const FVector& V)
{
    return FVector(-V.X, V.Y, V.Z);
}

void ExpectSameTransform(const FTransform& Actual, const FTransform& Expected, const char* What)
{
    EXPECT_EQ(Actual.Rotation, Expected.Rotation) << What;
    EXPECT_EQ(Actual.Translation, Expected.Translation) << What;
    EXPECT_EQ(Actual.Scale3D, Expected.Scale3D) << What;
}

void ExpectSamePose(const TArray<FTransform>& Actual, const TArray<FTransform>& Expected, const char* What)
{
    // Stops before the loop could index past the shorter array. The assertion leaves only this
    // helper; the calling test carries on.
    ASSERT_EQ(Actual.Num(), Expected.Num()) << What;
    for (int32 Bone = 0; Bone < Actual.Num(); ++Bone)
    {
        ExpectSameTransform(Actual[Bone], Expected[Bone], What);
    }
}

// Each test gets a fixture of its own, so changes to the table, the input or the node do not reach
// other tests. Container and Input are declared before Node, so they outlive it.
class MirrorAnimNodeTest : public ::testing::Test
{
protected:
    MirrorAnimNodeTest()
    {
        Skeleton = MakeSkeleton();
        Container.InitializeTo(Skeleton);
        Input.Bones = InputBones();
        Node.InputPose.SetLinkNode(&Input);
        Table = NewObject<UQTVMirrorAnimationMirrorTable>();
        // These table-wide axes serve pairs that name no axis, like those below. Each single
        // brings its own axis.
        Table->LocationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisX;
        Table->RotationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisX;
        // The last two entries name no bone of the skeleton and must be skipped. Their axis is Y
        // while the expected values are mirrored across X, so an entry landing on a real bone
        // would show.
        Table->SingleBoneConfig = {{"root", EQTVMirrorAnimationAxis::AxisX},
                                   {"spine", EQTVMirrorAnimationAxis::AxisX},
                                   {NAME_None, EQTVMirrorAnimationAxis::AxisY},
                                   {"tail", EQTVMirrorAnimationAxis::AxisY}};
        // Only the first pair takes effect. The second names the root, which is mirrored as a
        // single, and the third names hand_r, which the skeleton does not have.
        Table->DoubleBoneConfig = {{"arm_l", "arm_r"}, {"root", "hand_l"}, {"hand_l", "hand_r"}};
        Node.MirrorTable = Table;
    }

    TArray<FTransform> Evaluate()
    {
        // Each call starts with a fresh pose. The container has to be set before evaluating, since
        // the mirroring needs the reference pose and the bone indices. Returning by value lets the
        // result outlive Output.
        FPoseContext Output;
        Output.SetBoneContainer(&Container);
        Node.Evaluate_AnyThread(Output);
        return Output.Pose.GetBones();
    }

    USkeleton* Skeleton = nullptr;
    FBoneContainer Container;
    FFixedPoseNode Input;
    UQTVMirrorAnimationMirrorTable* Table = nullptr;
    FQTVMirrorAnimationAnimNodeMirrorAnimation Node;
};
} // namespace

TEST_F(MirrorAnimNodeTest, DefaultsAndPassThrough)
{
    const FQTVMirrorAnimationAnimNodeMirrorAnimation Fresh;
    EXPECT_TRUE(Fresh.Enabled);
    EXPECT_EQ(Fresh.MirrorTable, nullptr);
    EXPECT_EQ(Fresh.InputPose.GetLinkNode(), nullptr);

    // The two ways to pass through are tried one at a time: first disabled with the table still
    // set, then enabled without a table.
    Node.Enabled = false;
    ExpectSamePose(Evaluate(), Input.Bones, "disabled");
    Node.Enabled = true;
    Node.MirrorTable = nullptr;
    ExpectSamePose(Evaluate(), Input.Bones, "without a table");
}

TEST_F(MirrorAnimNodeTest, MirrorsSinglesInPlaceAndExchangesPairs)
{
    const TArray<FTransform> In = Input.Bones;
    const TArray<FTransform> Out = Evaluate();
    ASSERT_EQ(Out.Num(), NumBones);
    for (EBone Single : {Root, Spine})
    {
        SCOPED_TRACE(Single);
        EXPECT_EQ(Out[Single].Rotation, MirroredAcrossX(In[Single].Rotation))
            << "the root is mirrored as a single";
        // For the spine, the input (2, 2, 87) lies (2, 2, -3) off its reference (0, 0, 90).
        // Mirrored, the offset is (-2, 2, -3), which gives (-2, 2, 87). Mirroring the whole
        // translation would differ for a bone whose reference is off the X plane.
        EXPECT_EQ(Out[Single].Translation,
                  RefTranslation[Single] + MirroredAcrossX(In[Single].Translation - RefTranslation[Single]));
        EXPECT_EQ(Out[Single].Scale3D, In[Single].Scale3D);
    }
    // Each arm takes the other's offset from its reference, mirrored; the scales stay with their bones.
    EXPECT_EQ(Out[ArmL].Rotation, MirroredAcrossX(In[ArmR].Rotation));
    EXPECT_EQ(Out[ArmR].Rotation, MirroredAcrossX(In[ArmL].Rotation));
    // With numbers: arm_r's offset (4, 6, -3) mirrors to (-4, 6, -3), and added to arm_l's own
    // reference (20, 0, 30) it gives (16, 6, 27). The other way, (3, 4, -3) becomes (-3, 4, -3),
    // and arm_r ends at (-23, 4, 27).
    EXPECT_EQ(Out[ArmL].Translation,
              RefTranslation[ArmL] + MirroredAcrossX(In[ArmR].Translation - RefTranslation[ArmR]));
    EXPECT_EQ(Out[ArmR].Translation,
              RefTranslation[ArmR] + MirroredAcrossX(In[ArmL].Translation - RefTranslation[ArmL]));
    EXPECT_EQ(Out[ArmL].Scale3D, In[ArmL].Scale3D);
    EXPECT_EQ(Out[ArmR].Scale3D, In[ArmR].Scale3D);
    // The pair naming the root and the pair naming a bone the skeleton lacks are skipped whole.
    ExpectSameTransform(Out[HandL], In[HandL], "hand_l");
}

TEST_F(MirrorAnimNodeTest, LocationDataSwitchesOnlyTheSingles)
{
    // Without location data a single keeps its translation and only its rotation is mirrored. The
    // arm pair still exchanges mirrored translations, because the flag does not govern pairs.
    Table->MirrorLocationData = false;
    const TArray<FTransform> In = Input.Bones;
    const TArray<FTransform> Out = Evaluate();
    EXPECT_EQ(Out[Spine].Translation, In[Spine].Translation);
    EXPECT_EQ(Out[Spine].Rotation, MirroredAcrossX(In[Spine].Rotation));
    EXPECT_EQ(Out[ArmL].Translation,
              RefTranslation[ArmL] + MirroredAcrossX(In[ArmR].Translation - RefTranslation[ArmR]));
}

TEST_F(MirrorAnimNodeTest, ABoneInTwoPairsIsRewrittenByEachInTurn)
{
    // Without the singles, whatever changes comes from the two pairs alone.
    Table->SingleBoneConfig.Reset();
    Table->DoubleBoneConfig = {{"arm_l", "arm_r"}, {"arm_r", "hand_l"}};
    const TArray<FTransform> In = Input.Bones;
    const TArray<FTransform> Out = Evaluate();
    // The second pair reads arm_r as the first pair left it: arm_l's mirrored rotation.
    EXPECT_EQ(Out[HandL].Rotation, MirroredAcrossX(MirroredAcrossX(In[ArmL].Rotation)));
    // arm_r ends with hand_l's input rotation mirrored once, while hand_l gets arm_l's rotation
    // back after two mirrors. The order of the pairs matters: reversed, hand_l would hold arm_r's
    // mirrored rotation instead.
    EXPECT_EQ(Out[ArmR].Rotation, MirroredAcrossX(In[HandL].Rotation));
}

TEST_F(MirrorAnimNodeTest, AShortPoseMirrorsOnlyTheBonesItHolds)
{
    // A pose holding fewer bones than the skeleton (a reduced level of detail, say).
    Input.Bones.SetNum(ArmR);
    // ArmR is 3, so used as a length it keeps root, spine and arm_l and cuts off arm_r. The copy
    // is taken after the cut, so In and Out have the same length.
    const TArray<FTransform> In = Input.Bones;
    const TArray<FTransform> Out = Evaluate();
    ASSERT_EQ(Out.Num(), ArmR) << "nothing is written beyond the pose";
    EXPECT_EQ(Out[Spine].Rotation, MirroredAcrossX(In[Spine].Rotation));
    ExpectSameTransform(Out[ArmL], In[ArmL], "its counterpart is beyond the pose");
}

TEST_F(MirrorAnimNodeTest, MirrorsAsTheFightersPlaybackDoesButKeepsPairScales)
{
    // Turned reference rotations and per-pair axes, so every term of the rule counts.
    USkeleton* Turned = NewObject<USkeleton>();
    Turned->AddBone("root", NAME_None, FTransform(FQuat(FVector(0, 0, 1), 0.3f), FVector(1, 2, 3)));
    Turned->AddBone("spine", "root", FTransform(FQuat(FVector(1, 0, 0), 0.7f), FVector(0, 0, 90)));
    Turned->AddBone("arm_l", "spine", FTransform(FQuat(FVector(0, 1, 0), 0.4f), FVector(20, 0, 30)));
    Turned->AddBone("arm_r", "spine", FTransform(FQuat(FVector(0, 1, 0), -0.4f), FVector(-20, 0, 30)));
    // The axis (1, 1, 0) is not of unit length, and building a rotation from axis and angle needs
    // one that is.
    Turned->AddBone("hand_l", "arm_l",
                    FTransform(FQuat(FVector(1, 1, 0).GetSafeNormal(), 1.1f), FVector(0, 0, -25)));
    // Re-initializing swaps the reference pose under the same node. The new skeleton has the same
    // five bones in the same order, so EBone and Input.Bones still fit.
    Container.InitializeTo(Turned);
    Table->SingleBoneConfig = {{"root", EQTVMirrorAnimationAxis::AxisZ},
                               {"spine", EQTVMirrorAnimationAxis::AxisY}};
    FQTVMirrorAnimationDoubleBoneConfig ByZ("arm_l", "arm_r");
    ByZ.RotationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisZ;
    Table->DoubleBoneConfig = {ByZ, {"root", "hand_l"}, {"hand_l", "hand_r"}};

    const TArray<FTransform> Out = Evaluate();
    FKVRAnimSingleNodeInstanceProxy Proxy;
    Proxy.MirrorTable = Table;
    FPoseContext Fighter;
    Fighter.SetBoneContainer(&Container);
    // The fighter's playback mirrors a pose in place, so it is handed the same input that the node
    // reads through its link.
    Fighter.Pose.GetMutableBones() = Input.Bones;
    Proxy.MirrorPose(Fighter);
    const TArray<FTransform>& Expected = Fighter.Pose.GetBones();

    ASSERT_EQ(Out.Num(), Expected.Num());
    for (int32 Bone = 0; Bone < Out.Num(); ++Bone)
    {
        SCOPED_TRACE(Bone);
        // Scales are left out of this loop because the two mirrors differ there; they are compared
        // below.
        EXPECT_EQ(Out[Bone].Rotation, Expected[Bone].Rotation);
        EXPECT_EQ(Out[Bone].Translation, Expected[Bone].Translation);
    }
    // The comparison above would also hold if neither side mirrored anything, so this checks that
    // arm_l really changed.
    EXPECT_NE(Out[ArmL].Rotation, Input.Bones[ArmL].Rotation);
    // In X the fighter's arm_l takes arm_r's scale 1.75, while the node leaves it at 1.5.
    EXPECT_EQ(Expected[ArmL].Scale3D, Input.Bones[ArmR].Scale3D) << "the fighter's playback exchanges them";
    EXPECT_EQ(Out[ArmL].Scale3D, Input.Bones[ArmL].Scale3D) << "the node keeps them";
    EXPECT_EQ(Out[ArmR].Scale3D, Input.Bones[ArmR].Scale3D);
}

TEST_F(MirrorAnimNodeTest, GraphStepsReachTheInputAndPinValuesRefreshOnUpdate)
{
    FAnimationInitializeContext Initialize;
    Node.Initialize_AnyThread(Initialize);
    Node.CacheBones_AnyThread(FAnimationCacheBonesContext());
    // Differs from the node's default of true, so a false Enabled after the update can only have
    // come through the handler.
    bool bBoundEnabled = false;
    FExposedValueHandler Handler;
    // The handler is given the addresses of the node's field and of the local variable, so both
    // must still exist when Update runs.
    Handler.AddCopy(&Node.Enabled, &bBoundEnabled);
    Node.SetExposedValueHandler(&Handler);
    Node.Update_AnyThread(FAnimationUpdateContext(nullptr, 1.f / 60.f));
    // Each count is exactly one: the node passes every step on to its input, and does so once.
    EXPECT_EQ(Input.Initialized, 1);
    EXPECT_EQ(Input.CachedBones, 1);
    EXPECT_EQ(Input.Updated, 1);
    EXPECT_FALSE(Node.Enabled) << "the bound value reached the node before its input updated";
    ExpectSamePose(Evaluate(), Input.Bones, "disabled through its pin");

    FNodeDebugData Debug;
    Node.GatherDebugData(Debug);
    ASSERT_EQ(Debug.GetLines().Num(), 1) << "the node adds no line of its own";
    EXPECT_TRUE(Debug.GetLines()[0].Text.Equals("Fixed"));
    // The input's line sits one level below the node at full weight, although the node writes no
    // line itself.
    EXPECT_EQ(Debug.GetLines()[0].Indent, 1);
    EXPECT_EQ(Debug.GetLines()[0].Weight, 1.f);

    const UScriptStruct* Struct = FQTVMirrorAnimationAnimNodeMirrorAnimation::StaticStruct();
    EXPECT_EQ(Struct->GetSuperStruct(), FAnimNode_Base::StaticStruct());
    // The fields must be findable by these names, because the module's renames lead the former
    // names _MirrorTable and _Enabled to them.
    for (const char* Field : {"InputPose", "Enabled", "MirrorTable"})
    {
        EXPECT_NE(Struct->FindPropertyByName(Field), nullptr) << Field;
    }
}
