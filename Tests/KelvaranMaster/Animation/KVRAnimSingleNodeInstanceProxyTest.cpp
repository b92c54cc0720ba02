// FKVRAnimSingleNodeInstanceProxy: blending from the last pose, and the mirroring of a pose through a table,
// on a small rig.
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/BonePose.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstance.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <cmath>

namespace
{
// Checks the poses a fighter's mesh ends up showing, by comparing them bone by bone with poses
// worked out separately. SetUp spawns the fighters, gives the first one a small rig and makes two
// poses to switch between. The blend tests play an animation, advance frames and compare the shown
// pose with a blend from the copied last pose to the sampled target. Most mirror tests skip
// playback: they fill a pose context, set the proxy's table and call MirrorPose on it. This
// tolerance applies to the pose comparisons.
constexpr float PoseTolerance = 1e-5f;

/** The blend of two local transforms, written out from the rule: translation and scale move Weight of the
 *  way; the rotation is the normalised lerp of the two unit rotations, the second taken on the side nearer
 *  the first (q and -q are the same rotation). */
FTransform Blended(const FTransform& From, const FTransform& To, float Weight)
{
    const auto Unit = [](const FQuat& Q)
    {
        const float Length = std::sqrt(Q.X * Q.X + Q.Y * Q.Y + Q.Z * Q.Z + Q.W * Q.W);
        return FQuat(Q.X / Length, Q.Y / Length, Q.Z / Length, Q.W / Length);
    };
    const FQuat A = Unit(From.Rotation);
    FQuat B = Unit(To.Rotation);
    if (A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W < 0.f)
    {
        B = FQuat(-B.X, -B.Y, -B.Z, -B.W);
    }
    const auto Mix = [Weight](float X, float Y) { return X + (Y - X) * Weight; };
    const FQuat Rotation = Unit(FQuat(Mix(A.X, B.X), Mix(A.Y, B.Y), Mix(A.Z, B.Z), Mix(A.W, B.W)));
    const auto MixVector = [&Mix](const FVector& X, const FVector& Y)
    { return FVector(Mix(X.X, Y.X), Mix(X.Y, Y.Y), Mix(X.Z, Y.Z)); };
    return FTransform(Rotation, MixVector(From.Translation, To.Translation),
                      MixVector(From.Scale3D, To.Scale3D));
}

/** A bone's local transform mirrored in place across the mesh's X axis (the mid plane X = 0): X of the
 *  translation negated, the rotation's axis reflected (its Y and Z parts negated), the scale kept. */
FTransform MirroredInPlace(const FTransform& Local)
{
    const FQuat& Q = Local.Rotation;
    const FVector& T = Local.Translation;
    return FTransform(FQuat(Q.X, -Q.Y, -Q.Z, Q.W), FVector(-T.X, T.Y, T.Z), Local.Scale3D);
}

void ExpectSamePose(const TArray<FTransform>& Actual, const TArray<FTransform>& Expected, const char* What)
{
    // The count is checked first because the loop indexes both arrays. A failure here leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(Actual.Num(), Expected.Num()) << What;
    for (int32 Bone = 0; Bone < Actual.Num(); ++Bone)
    {
        EXPECT_TRUE(Actual[Bone].Equals(Expected[Bone], PoseTolerance))
            << What << ": bone " << Bone << " is " << Actual[Bone].ToString() << ", expected "
            << Expected[Bone].ToString();
    }
}
} // namespace

class FKVRAnimProxyTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        // Order matters: the fighter must exist before it gets the rig's mesh, and sampling later
        // relies on the bones of that mesh.
        SpawnFighters();
        Rig = FTestRig::Make();
        First->SkeletalMesh->SetSkeletalMesh(Rig.Mesh);
        Still = Rig.MakePose({{"spine", FTransform(FRotator(0.f, -30.f, 0.f), FVector(0.f, 0.f, 58.f))},
                              {"arm_l", FTransform(FRotator(-20.f, 0.f, 0.f), FVector(20.f, 0.f, 30.f))}});
        Lopsided = Rig.MakeLopsidedPose();
    }

    /** The local pose Sequence holds, sampled by the engine for the fighter's bones. */
    TArray<FTransform> SampledPose(const UAnimSequence* Sequence) const
    {
        FCompactPose Pose;
        // The bone container tells the pose which bones it has, so it is set before the reset. The
        // reference pose then supplies values for bones the sequence may not cover.
        Pose.SetBoneContainer(&First->SkeletalMesh->GetBoneContainer());
        Pose.ResetToRefPose();
        Sequence->GetAnimationPose(Pose, 0.f);
        return Pose.GetBones();
    }

    // This is a reference to the component's live array. A test that needs a pose from before a
    // step must copy it, as the blend tests do with Last.
    const TArray<FTransform>& ShownPose() const { return First->SkeletalMesh->GetBoneSpaceTransforms(); }
    // Looked up on each call, since a test may replace the mesh's animation instance and its proxy
    // with it. The result is dereferenced unchecked, so an instance must exist.
    FKVRAnimSingleNodeInstanceProxy& Proxy() const { return *First->SkeletalMesh->GetCustomProxy(); }

    FTestRig Rig;
    UAnimSequence* Still = nullptr;
    UAnimSequence* Lopsided = nullptr;
};

TEST_F(FKVRAnimProxyTest, ANewAnimationEasesOutOfTheLastPoseOverATenthOfASecond)
{
    // The final true turns blending off, so this first pose shows in full and makes a known
    // starting point.
    ASSERT_TRUE(First->PlayAnim(Still, true, -1.f, 0.f, 0.f, false, true));
    Step(1);
    const TArray<FTransform> Last = ShownPose();
    ExpectSamePose(Last, SampledPose(Still), "the first pose, unblended");
    const TArray<FTransform> Target = SampledPose(Lopsided);

    ASSERT_TRUE(First->PlayAnim(Lopsided, true, -1.f, 0.f, 0.f, false, false));
    // With blending on, playing only resets the alpha to 0; the pose itself changes with the
    // following updates.
    EXPECT_EQ(Proxy().BlendAlpha, 0.f);
    float Alpha = 0.f;
    for (int32 Update = 1; Update <= 6; ++Update)
    {
        SCOPED_TRACE("update " + std::to_string(Update));
        Step(1);
        // Each update adds a sixth, and the cap keeps rounding from taking the sum past 1.
        Alpha = FMath::Min(Alpha + GameTestStep * FKVRAnimSingleNodeInstanceProxy::BlendRatePerSecond, 1.f);
        EXPECT_EQ(Proxy().BlendAlpha, Alpha);
        // The weight rises fast and then levels off. The first update has alpha 1/6 and weight 1 -
        // 25/36, about 0.31; the third has alpha 1/2 and weight 0.75.
        const float Weight = 1.f - (1.f - Alpha) * (1.f - Alpha);
        if (Update == 1)
        {
            EXPECT_NEAR(Weight, 1.f - (5.f / 6.f) * (5.f / 6.f), 1e-6f);
        }
        TArray<FTransform> Expected;
        for (int32 Bone = 0; Bone < Target.Num(); ++Bone)
        {
            // Each update blends from the same starting pose and not from the pose shown one frame
            // earlier. Blending from the latter would reach the target sooner than the weight
            // says.
            Expected.Add(Blended(Last[Bone], Target[Bone], Weight));
        }
        ExpectSamePose(ShownPose(), Expected, "blending");
    }
    EXPECT_EQ(Alpha, 1.f) << "the sixth update ends the blend";
    Step(1);
    ExpectSamePose(ShownPose(), Target, "after the blend");
}

TEST_F(FKVRAnimProxyTest, WithBlendingOffTheNewPoseShowsAtOnce)
{
    ASSERT_TRUE(First->PlayAnim(Still, true, -1.f, 0.f, 0.f, false, true));
    Step(1);
    ASSERT_TRUE(First->PlayAnim(Lopsided, true, -1.f, 0.f, 0.f, false, true));
    // With blending off the alpha starts at 1, so there is no blend left to run.
    EXPECT_EQ(Proxy().BlendAlpha, 1.f);
    Step(1);
    ExpectSamePose(ShownPose(), SampledPose(Lopsided), "the new pose");
}

TEST_F(FKVRAnimProxyTest, WithoutASnapshotTheBlendOnlyAdvances)
{
    // A fresh instance has no snapshot of the blend pose yet.
    First->SkeletalMesh->SetCustomAnimInstance();
    First->EnsureCustomAnimInstance();
    // The animation is set on the mesh directly. Going through PlayAnim, as the other tests do,
    // would not leave the proxy without a snapshot.
    First->SkeletalMesh->SetAnimation(Lopsided);
    First->SkeletalMesh->Play(true);
    // Forces the state of a blend that has just begun, so that only the missing snapshot keeps the
    // pose from being blended.
    Proxy().BlendAlpha = 0.f;
    Step(1);
    EXPECT_EQ(Proxy().BlendAlpha, GameTestStep * FKVRAnimSingleNodeInstanceProxy::BlendRatePerSecond);
    // The alpha moves on by one update while the target already shows at full strength.
    ExpectSamePose(ShownPose(), SampledPose(Lopsided), "nothing to blend from");
}

TEST_F(FKVRAnimProxyTest, ASnapshotOfFewerBonesBlendsOnlyTheBonesItHolds)
{
    // The last pose was of a smaller skeleton: its three bones are all the snapshot has.
    USkeleton* Small = NewObject<USkeleton>();
    // These are the rig's first three bones in the same order, so an index means the same bone in
    // both skeletons.
    Small->AddBone("root", NAME_None, FTransform::Identity);
    Small->AddBone("spine", "root", FTransform(FVector(0.f, 0.f, 40.f)));
    Small->AddBone("arm_l", "spine", FTransform(FRotator(0.f, 0.f, 45.f), FVector(10.f, 0.f, 10.f)));
    USkeletalMesh* SmallMesh = NewObject<USkeletalMesh>();
    SmallMesh->Skeleton = Small;
    First->SkeletalMesh->SetSkeletalMesh(SmallMesh);
    // One step makes the mesh show the small skeleton's pose, which then becomes the pose to blend
    // from.
    Step(1);
    const TArray<FTransform> Last = ShownPose();
    ASSERT_EQ(Last.Num(), 3);
    ASSERT_TRUE(First->PlayAnim(Lopsided, true, -1.f, 0.f, 0.f, false, false));
    // Changed without a pose refresh, so the next update is the blend's first.
    First->SkeletalMesh->SetSkeletalMesh(Rig.Mesh, false);
    Step(1);
    const TArray<FTransform> Target = SampledPose(Lopsided);
    const float Alpha = GameTestStep * FKVRAnimSingleNodeInstanceProxy::BlendRatePerSecond;
    const float Weight = 1.f - (1.f - Alpha) * (1.f - Alpha);
    // Starts from the target, so the bones past the snapshot's three are expected unblended. The
    // loop then replaces only the first three.
    TArray<FTransform> Expected = Target;
    for (int32 Bone = 0; Bone < Last.Num(); ++Bone)
    {
        Expected[Bone] = Blended(Last[Bone], Target[Bone], Weight);
    }
    ExpectSamePose(ShownPose(), Expected, "blended where the snapshot has bones");
}

class FKVRMirrorPoseTest : public FKVRAnimProxyTest
{
protected:
    /** A pose context of the rig holding the lopsided pose. */
    FPoseContext LopsidedContext() const
    {
        // The context is filled by hand, so MirrorPose can be tested on a known pose without an
        // animation update in between.
        FPoseContext Context;
        Context.SetBoneContainer(&First->SkeletalMesh->GetBoneContainer());
        Context.ResetToRefPose();
        Lopsided->GetAnimationPose(Context.Pose, 0.f);
        return Context;
    }
    // Finds a bone's index by name, so the mirror tests need not know the rig's bone order.
    int32 Bone(const char* Name) const { return First->SkeletalMesh->GetBoneIndex(Name); }
};

TEST_F(FKVRMirrorPoseTest, PairsTradeTheirScalesWhileSingleBonesKeepTheirs)
{
    FPoseContext Context = LopsidedContext();
    // MirrorPose works in place, so the original pose is copied before the call.
    const TArray<FTransform> Before = Context.Pose.GetBones();
    Proxy().MirrorTable = Rig.MirrorTable;
    Proxy().MirrorPose(Context);
    const TArray<FTransform>& After = Context.Pose.GetBones();
    // The two hands need different scales for this to show anything, which is why the lopsided
    // pose is used.
    EXPECT_EQ(After[Bone("hand_l")].Scale3D, Before[Bone("hand_r")].Scale3D);
    EXPECT_EQ(After[Bone("hand_r")].Scale3D, Before[Bone("hand_l")].Scale3D);
    EXPECT_EQ(After[Bone("spine")].Scale3D, Before[Bone("spine")].Scale3D);
    // The spine, mirrored in place across X, moves to the other side of the mid plane.
    EXPECT_NEAR(After[Bone("spine")].Translation.X, -Before[Bone("spine")].Translation.X, PoseTolerance);
}

TEST_F(FKVRMirrorPoseTest, WithoutLocationDataSingleBonesKeepTheirTranslation)
{
    FPoseContext Context = LopsidedContext();
    const TArray<FTransform> Before = Context.Pose.GetBones();
    // The table is the one held by the rig, and the change is made before the proxy uses it.
    Rig.MirrorTable->MirrorLocationData = false;
    Proxy().MirrorTable = Rig.MirrorTable;
    Proxy().MirrorPose(Context);
    EXPECT_EQ(Context.Pose.GetBones()[Bone("spine")].Translation, Before[Bone("spine")].Translation);
    // Turning the location data off affects only the translation; the spine's rotation is still
    // mirrored.
    EXPECT_FALSE(Context.Pose.GetBones()[Bone("spine")].Rotation.Equals(Before[Bone("spine")].Rotation));
    // Pairs carry their translations over whatever the table says about single bones.
    EXPECT_NEAR(Context.Pose.GetBones()[Bone("arm_l")].Translation.X, -Before[Bone("arm_r")].Translation.X,
                PoseTolerance);
}

TEST_F(FKVRMirrorPoseTest, EntriesNamingNoBoneOfThePoseAreSkipped)
{
    UQTVMirrorAnimationMirrorTable* Table = NewObject<UQTVMirrorAnimationMirrorTable>();
    Table->SingleBoneConfig = {{NAME_None, EQTVMirrorAnimationAxis::AxisX},
                               {"tail", EQTVMirrorAnimationAxis::AxisY}};
    // A pair with the root is not a pair of sides, and a pair with an unknown or empty name has no partner.
    Table->DoubleBoneConfig = {{"root", "spine"}, {"arm_l", "wing_r"}, {"hand_l", NAME_None}};
    // Both axes are set, so the unchanged pose comes from the bone names being skipped and not
    // from mirroring being switched off.
    Table->LocationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisX;
    Table->RotationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisX;
    FPoseContext Context = LopsidedContext();
    const TArray<FTransform> Before = Context.Pose.GetBones();
    Proxy().MirrorTable = Table;
    Proxy().MirrorPose(Context);
    ExpectSamePose(Context.Pose.GetBones(), Before, "nothing mirrored");
}

TEST_F(FKVRMirrorPoseTest, APoseShorterThanItsReferenceIsMirroredOnlyWhereItHasBones)
{
    FPoseContext Context = LopsidedContext();
    Proxy().MirrorTable = Rig.MirrorTable;
    // Only root, spine and the left arm: the hands and the right arm are beyond the pose's end.
    TArray<FTransform>& Short = Context.Pose.GetMutableBones();
    Short.SetNum(3);
    const TArray<FTransform> Before = Short;
    ASSERT_FALSE(MirroredInPlace(Before[1]).Equals(Before[1], PoseTolerance))
        << "the lopsided spine is off the mid plane, so the check below means something";
    Proxy().MirrorPose(Context);
    ASSERT_EQ(Context.Pose.GetNumBones(), 3);
    EXPECT_TRUE(Short[0].Equals(MirroredInPlace(Before[0]), PoseTolerance)) << "the root is mirrored";
    EXPECT_TRUE(Short[1].Equals(MirroredInPlace(Before[1]), PoseTolerance))
        << "the spine is mirrored: " << Short[1].ToString() << " vs "
        << MirroredInPlace(Before[1]).ToString();
    EXPECT_TRUE(Short[2].Equals(Before[2])) << "the arm's partner is missing, so the pair is skipped";
}

TEST_F(FKVRMirrorPoseTest, AFighterFacingRightIsNotMirrored)
{
    First->bMirrored = true;
    First->MirrorTable = Rig.MirrorTable;
    // The facing is refreshed after both fields are set and before the animation plays, so the
    // update already works with them.
    First->RefreshFacing();
    ASSERT_TRUE(First->PlayAnim(Lopsided, true, -1.f, 0.f, 0.f, false, true));
    Step(1);
    // The flag is true while the shown pose equals the sampled one. It must therefore not be read
    // as a sign that the pose on screen is mirrored.
    EXPECT_TRUE(Proxy().bMirrorPose);
    ExpectSamePose(ShownPose(), SampledPose(Lopsided), "facing right");
}
