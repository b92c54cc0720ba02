// Animation content as JSON: skeletons, meshes, sequences, montages and blend spaces load by property name,
// and malformed ones are reported with file, key and reason and fail to load.
#include "AnimationTestTypes.h"
#include "Support/Content/TempContent.h"

#include "Animation/BlendSpace.h"
#include "Animation/BonePose.h"
#include "Assets/AssetLoader.h"

namespace
{
// Covers both rotation forms: the spine uses Euler angles, and the arm uses a quaternion that is
// also a 90 degree yaw. The arm's parent is written "SPINE" to check that the lookup ignores case.
// The class is given by full path here, while the other assets use the short name.
const char* const SkeletonJson = R"({
    "Class": "/Script/Engine.Skeleton",
    "Bones": [
        {"Name": "root", "Parent": ""},
        {"Name": "spine", "Parent": "root", "Translation": [0, 0, 10], "Rotation": {"Yaw": 90}},
        {"Name": "arm", "Parent": "SPINE", "Translation": [10, 0, 0],
         "Rotation": {"X": 0, "Y": 0, "Z": 0.70710678, "W": 0.70710678}, "Scale": [2, 2, 2]}
    ]
})";

// The bounds give no sphere radius, so the loader has to derive it: sqrt(30² + 30² + 50²), about
// 65.57.
const char* const MeshJson = R"({
    "Class": "SkeletalMesh",
    "Skeleton": "/Game/Anim/Skel",
    "Sockets": [{"SocketName": "hand", "BoneName": "arm", "RelativeLocation": [5, 0, 0],
                 "RelativeRotation": {"Yaw": 45}}],
    "Bounds": {"Origin": [0, 0, 50], "BoxExtent": [30, 30, 50]}
})";

// Three keys over 1 s sit at 0, 0.5 and 1 s. The arm's single scale key is accepted although the
// sequence has three, whereas the KeysDoNotMatchFrames case below rejects two keys for three
// frames.
const char* const SequenceJson = R"({
    "Class": "AnimSequence",
    "Skeleton": "/Game/Anim/Skel",
    "SequenceLength": 1.0,
    "NumberOfKeys": 3,
    "RateScale": 1.5,
    "bEnableRootMotion": true,
    "Tracks": [
        {"BoneName": "spine", "PosKeys": [[0, 0, 10], [0, 0, 12], [0, 0, 14]],
         "RotKeys": [{"Yaw": 0}, {"Yaw": 45}, {"Yaw": 90}]},
        {"BoneName": "arm", "ScaleKeys": [[1, 1, 1]]}
    ],
    "Notifies": [
        {"TriggerTime": 0.25, "Duration": 0.5,
         "NotifyStateClass": {"Class": "/Script/AnimationTests.TestStateNotify", "Name": "Window"}},
        {"TriggerTime": 0.5, "Notify": {"Class": "/Script/AnimationTests.TestPointNotify"}}
    ]
})";

const char* const MontageJson = R"({
    "Class": "AnimMontage",
    "BlendOut": {"BlendTime": 0.3},
    "BlendOutTriggerTime": -1,
    "SlotAnimTracks": [{"SlotName": "Default", "AnimTrack": {"AnimSegments": [
        {"AnimReference": "/Game/Anim/Walk"},
        {"AnimReference": "/Game/Anim/Walk", "AnimStartTime": 0.5, "AnimEndTime": 1.0, "AnimPlayRate": 2,
         "LoopingCount": 2}
    ]}}]
})";

const char* const BlendSpaceJson = R"({
    "Class": "BlendSpace",
    "Skeleton": "/Game/Anim/Skel",
    "BlendParameters": [{"DisplayName": "Speed", "Min": 0, "Max": 100, "GridNum": 2},
                        {"DisplayName": "Height", "Min": -1, "Max": 1, "GridNum": 1}],
    "SampleData": [{"Animation": "/Game/Anim/Walk", "SampleValue": [0, -1, 0]},
                   {"Animation": "/Game/Anim/Walk", "SampleValue": [100, 1, 0]}]
})";

class FAnimationContentTest : public FAnimationFixture
{
protected:
    // The files are only written here; each test decides what to load, so it can still replace one
    // of them first. Clearing the errors keeps reports from earlier tests out of this test's
    // checks.
    void SetUp() override
    {
        FAnimationFixture::SetUp();
        FContentLoader::Get().ClearErrors();
        Content.Write("Anim/Skel.json", SkeletonJson);
        Content.Write("Anim/Mesh.json", MeshJson);
        Content.Write("Anim/Walk.json", SequenceJson);
        Content.Write("Anim/Combo.json", MontageJson);
        Content.Write("Anim/Locomotion.json", BlendSpaceJson);
    }
    void TearDown() override
    {
        // Loaded packages outlive the loader's cache; the next test loads the same paths again.
        for (TObjectIterator<UPackage> Package; Package; ++Package)
        {
            // Marking has to come before the base TearDown, which purges the objects marked for
            // destruction. Otherwise the next test could be handed an object loaded from this
            // test's files.
            if (Package->GetName().StartsWith("/Game/Anim/"))
            {
                Package->MarkPendingKill();
            }
        }
        FContentLoader::Get().ClearErrors();
        FAnimationFixture::TearDown();
    }

    FTempContent Content;
};
} // namespace

TEST_F(FAnimationContentTest, HandWrittenAssetsLoadWithTheirValues)
{
    USkeleton* Loaded = LoadObject<USkeleton>(nullptr, "/Game/Anim/Skel");
    USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, "/Game/Anim/Mesh");
    UAnimSequence* Walk = LoadObject<UAnimSequence>(nullptr, "/Game/Anim/Walk");
    UAnimMontage* Combo = LoadObject<UAnimMontage>(nullptr, "/Game/Anim/Combo");
    UBlendSpace* Locomotion = LoadObject<UBlendSpace>(nullptr, "/Game/Anim/Locomotion");
    // Stops the test if one asset is missing, since the pointers are dereferenced from here on.
    // The error list is then checked separately, because an asset could load and still leave a
    // report.
    ASSERT_TRUE(Loaded && Mesh && Walk && Combo && Locomotion) << *DescribeLoadErrors();
    EXPECT_TRUE(FContentLoader::Get().GetErrors().IsEmpty()) << *DescribeLoadErrors();

    const FReferenceSkeleton& Reference = Loaded->GetReferenceSkeleton();
    ASSERT_EQ(Reference.GetNum(), 3);
    EXPECT_EQ(Reference.GetParentIndex(0), INDEX_NONE);
    // Bone 2 is the arm, whose parent "SPINE" must resolve to bone 1, "spine".
    EXPECT_EQ(Reference.GetParentIndex(2), 1) << "parent names ignore case";
    EXPECT_EQ(Reference.FindBoneIndex("Arm"), 2);
    EXPECT_TRUE(Reference.GetRefBonePose()[1].Rotation.Equals(FRotator(0.f, 90.f, 0.f).Quaternion()));
    EXPECT_TRUE(Reference.GetRefBonePose()[2].Rotation.Equals(FQuat(0.f, 0.f, 0.70710678f, 0.70710678f)));
    EXPECT_EQ(Reference.GetRefBonePose()[2].Scale3D, FVector(2.f));

    EXPECT_EQ(Mesh->Skeleton, Loaded);
    ASSERT_NE(Mesh->FindSocket("HAND"), nullptr);
    EXPECT_EQ(Mesh->FindSocket("hand")->RelativeRotation, FRotator(0.f, 45.f, 0.f));
    EXPECT_FLOAT_EQ(Mesh->GetBounds().SphereRadius, FVector(30.f, 30.f, 50.f).Size())
        << "derived from the box";

    EXPECT_EQ(Walk->GetNumberOfFrames(), 3);
    EXPECT_EQ(Walk->RateScale, 1.5f);
    EXPECT_TRUE(Walk->bEnableRootMotion);
    ASSERT_EQ(Walk->Notifies.Num(), 2);
    ASSERT_NE(Walk->Notifies[0].NotifyStateClass, nullptr);
    EXPECT_EQ(Walk->Notifies[0].NotifyStateClass->GetOuter(), Walk) << "notify objects belong to their asset";
    EXPECT_EQ(Walk->Notifies[0].GetDuration(), 0.5f);
    EXPECT_EQ(Walk->Notifies[1].GetDuration(), 0.f) << "a point has no duration";

    // This is 1.5 s. Walk's own RateScale of 1.5 does not enter into it: the first segment counts
    // as a full second.
    EXPECT_FLOAT_EQ(Combo->GetPlayLength(), 1.f + 0.5f * 2.f / 2.f) << "segments play in turn";
    EXPECT_FLOAT_EQ(Combo->GetBlendOutTriggerPosition(), Combo->GetPlayLength() - 0.3f);
    EXPECT_TRUE(Combo->HasRootMotion());
    // Both samples use Walk, so the blended length is 1 s whatever weights the point (50, 0) gives
    // them.
    EXPECT_FLOAT_EQ(Locomotion->GetPlayLength(FVector(50.f, 0.f, 0.f)), 1.f);

    // Sampled as authored: halfway is the middle key.
    FBoneContainer Bones;
    // Built from the loaded skeleton, not the fixture's. The two have the same bone names, but
    // their reference poses differ.
    Bones.InitializeTo(Loaded);
    FCompactPose Pose;
    Pose.SetBoneContainer(&Bones);
    // 0.5 / 1.0 × (3 − 1) = 1, exactly the middle key: height 12 and yaw 45, with no
    // interpolation.
    Walk->GetAnimationPose(Pose, 0.5f);
    EXPECT_TRUE(Pose[FCompactPoseBoneIndex(1)].Translation.Equals(FVector(0.f, 0.f, 12.f)));
    EXPECT_TRUE(Pose[FCompactPoseBoneIndex(1)].Rotation.Equals(FRotator(0.f, 45.f, 0.f).Quaternion(), 1e-5f));
}

namespace
{
// Name serves as the file name, the asset name and the test's name suffix, so it must be unique
// and valid as all three. Key must equal the reported key exactly, while Reason only has to occur
// within the reported text.
struct FBadAnimationCase
{
    const char* Name;
    std::string Json;
    const char* Key;
    const char* Reason;
};

/** Failure messages name the case. */
void PrintTo(const FBadAnimationCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Wraps Fields in an otherwise valid 1 s sequence. The fixed part ends with a comma, so Fields
// must hold at least one property and no trailing comma. Cases that change the length or leave out
// the skeleton spell out their whole JSON instead.
std::string Sequence(const std::string& Fields)
{
    return R"({"Class": "AnimSequence", "Skeleton": "/Game/Anim/Skel", "SequenceLength": 1, )" + Fields + "}";
}

const FBadAnimationCase BadCases[] = {
    {"ParentAfterChild",
     R"({"Class": "Skeleton", "Bones": [{"Name": "root"}, {"Name": "hand", "Parent": "arm"},
                                       {"Name": "arm", "Parent": "root"}]})",
     "Bones[1].Parent", "is listed after 'hand'"},
    {"UnknownParent",
     R"({"Class": "Skeleton", "Bones": [{"Name": "root"}, {"Name": "arm", "Parent": "torso"}]})",
     "Bones[1].Parent", "unknown parent bone 'torso'"},
    {"DuplicateBone",
     R"({"Class": "Skeleton", "Bones": [{"Name": "root"}, {"Name": "arm", "Parent": "root"},
                                       {"Name": "ARM", "Parent": "root"}]})",
     "Bones[2].Name", "duplicate bone"},
    {"SecondRoot", R"({"Class": "Skeleton", "Bones": [{"Name": "root"}, {"Name": "other"}]})",
     "Bones[1].Parent", "only the first bone is the root"},
    {"BothRotationForms",
     R"({"Class": "Skeleton", "Bones": [{"Name": "root", "Rotation": {"Yaw": 10, "W": 1}}]})",
     "Bones[0].Rotation", "not both"},
    {"KeysDoNotMatchFrames",
     Sequence(R"("NumberOfKeys": 3, "Tracks": [{"BoneName": "spine", "PosKeys": [[0, 0, 1], [0, 0, 2]]}])"),
     "Tracks[0].PosKeys", "2 keys for 3 frames"},
    {"UnknownTrackBone", Sequence(R"("Tracks": [{"BoneName": "tail", "PosKeys": [[0, 0, 1]]}])"),
     "Tracks[0].BoneName", "unknown bone 'tail'"},
    {"ZeroQuaternionKey",
     Sequence(
         R"("NumberOfKeys": 2, "Tracks": [{"BoneName": "spine", "RotKeys": [{"W": 1}, {"X": 0.000001}]}])"),
     "Tracks[0].RotKeys[1]", "too close to zero"},
    {"NegativeLength", R"({"Class": "AnimSequence", "Skeleton": "/Game/Anim/Skel", "SequenceLength": -2})",
     "SequenceLength", "0 or more"},
    {"NegativeTriggerTime",
     Sequence(
         R"("Notifies": [{"TriggerTime": -0.5, "Notify": {"Class": "/Script/AnimationTests.TestPointNotify"}}])"),
     "Notifies[0].TriggerTime", "negative"},
    {"WindowPastTheEnd", Sequence(R"("Notifies": [{"TriggerTime": 0.8, "Duration": 0.5,
                   "NotifyStateClass": {"Class": "/Script/AnimationTests.TestStateNotify"}}])"),
     "Notifies[0].Duration", "past the end"},
    {"EventWithoutNotify", Sequence(R"("Notifies": [{"TriggerTime": 0.5}])"), "Notifies[0]", "neither"},
    {"NoSkeleton", R"({"Class": "AnimSequence", "SequenceLength": 1})", "Skeleton", "needs the skeleton"},
    {"SocketOnUnknownBone",
     R"({"Class": "SkeletalMesh", "Skeleton": "/Game/Anim/Skel", "Sockets": [{"SocketName": "s", "BoneName": "x"}]})",
     "Sockets[0].BoneName", "unknown bone 'x'"},
    {"SegmentWithoutSequence",
     R"({"Class": "AnimMontage", "SlotAnimTracks": [{"AnimTrack": {"AnimSegments": [{"AnimPlayRate": 1}]}}]})",
     "SlotAnimTracks[0].AnimTrack.AnimSegments[0].AnimReference", "needs a sequence"},
    {"TwoSamplesOnOneGridPoint",
     R"({"Class": "BlendSpace", "BlendParameters": [{"Min": 0, "Max": 1, "GridNum": 1}, {"Min": 0, "Max": 1,
         "GridNum": 1}], "SampleData": [{"Animation": "/Game/Anim/Walk", "SampleValue": [0, 0, 0]},
                                        {"Animation": "/Game/Anim/Walk", "SampleValue": [0.1, 0.1, 0]}]})",
     "SampleData[1].SampleValue", "already has sample 0"},
};

// Derives from the content fixture so that the good skeleton and Walk files exist. A case that
// refers to them then fails for its own mistake and not for a missing reference.
class FBadAnimationContentTest : public FAnimationContentTest,
                                 public ::testing::WithParamInterface<FBadAnimationCase>
{
};
} // namespace

TEST_P(FBadAnimationContentTest, IsReportedWithFileKeyAndReasonAndLoadsNothing)
{
    const FBadAnimationCase& Case = GetParam();
    // The file is named after the case, which makes both the asset path and the expected error
    // file follow from Name.
    Content.Write(std::string("Anim/") + Case.Name + ".json", Case.Json);
    const FString Path = FString("/Game/Anim/") + Case.Name;
    // Loads as plain UObject because the cases cover several asset classes; a narrower class could
    // make the load fail for the wrong reason.
    EXPECT_EQ(StaticLoadObject(UObject::StaticClass(), nullptr, Path), nullptr);
    // The object in a package carries the package's short name, so the full path is
    // "/Game/Anim/X.X". Finding it would mean that a half-loaded asset was left behind.
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, Path + "." + Case.Name), nullptr) << "nothing of it loads";

    const TArray<FLoadError>& Errors = FContentLoader::Get().GetErrors();
    const FString File = FString(Case.Name) + ".json";
    // Looks for one error that matches file, key and reason together. Further errors are allowed,
    // so a case does not fail because the loader reports more than one problem.
    const bool bFound = Errors.ContainsByPredicate(
        [&](const FLoadError& Error)
        {
            return Error.File.EndsWith(File) && Error.Key == FString(Case.Key) &&
                   Error.Reason.Contains(FString(Case.Reason));
        });
    EXPECT_TRUE(bFound) << "expected " << Case.Key << ": " << Case.Reason << "\ngot\n"
                        << *DescribeLoadErrors();
}

TEST_F(FAnimationContentTest, AnimationOfABrokenSkeletonFailsWithIt)
{
    // Replaces the good skeleton written by SetUp. This must happen before the first load, while
    // nothing has read the old file yet.
    Content.Write("Anim/Skel.json",
                  R"({"Class": "Skeleton", "Bones": [{"Name": "root"}, {"Name": "root"}]})");
    // Still.json is valid by itself, so its failure can only come from the skeleton it refers to.
    Content.Write("Anim/Still.json",
                  R"({"Class": "AnimSequence", "Skeleton": "/Game/Anim/Skel", "SequenceLength": 1})");
    EXPECT_EQ(LoadObject<UAnimSequence>(nullptr, "/Game/Anim/Still"), nullptr);
    // The broken skeleton has its own error; this one must be filed under the animation and name
    // the skeleton path, so that the reader can follow the chain.
    const bool bReferrerNamed = FContentLoader::Get().GetErrors().ContainsByPredicate(
        [](const FLoadError& Error)
        { return Error.File.EndsWith("Still.json") && Error.Reason.Contains("/Game/Anim/Skel"); });
    EXPECT_TRUE(bReferrerNamed) << *DescribeLoadErrors();
}

INSTANTIATE_TEST_SUITE_P(BadCases, FBadAnimationContentTest, ::testing::ValuesIn(BadCases),
                         [](const ::testing::TestParamInfo<FBadAnimationCase>& Info)
                         { return Info.param.Name; });
