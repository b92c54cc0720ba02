// [AnimSequence] frame counts and key sampling: key position, interpolation, clamping and missing tracks.
#include "AnimationTestTypes.h"

#include "Animation/BonePose.h"

namespace
{
struct FSampleCase
{
    const char* Name;
    float Time;
};

/** Failure messages name the case. */
void PrintTo(const FSampleCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class FAnimSequenceTest : public FAnimationFixture, public ::testing::WithParamInterface<FSampleCase>
{
protected:
    // The base SetUp must run first, because it creates the Skeleton and the Assets package used
    // below. The key count of 3 matches the three entries in each key list.
    void SetUp() override
    {
        FAnimationFixture::SetUp();
        Bones.InitializeTo(Skeleton);
        Pose.SetBoneContainer(&Bones);
        Sequence = MakeSequence("Keys", SequenceLength, 3);
        Sequence->AddTrack("spine", Positions, Rotations, Scales);
    }

    /** The rule: key position t / length × (frames − 1), clamped; lerp and normalised quaternion lerp. */
    FTransform ExpectedSpine(float Time) const
    {
        // The factor 2 is the three frames minus one, so it has to change with the number of keys.
        // For Time 0.1: 0.1 / 0.8 × 2 = 0.25, which blends keys 0 and 1 a quarter of the way,
        // giving translation (1, 0, 10.5). For Time 0.7 the position is 1.75, between keys 1 and
        // 2, giving (4, 6, 18).
        const float KeyPosition =
            FMath::Clamp((FMath::Clamp(Time, 0.f, SequenceLength) / SequenceLength) * 2.f, 0.f, 2.f);
        const int32 Key0 = FMath::Min(FMath::FloorToInt(KeyPosition), 2);
        // At the end the key position is 2, so Key0 is 2 and Key1 would be 3. The clamp keeps it
        // at 2, and with Alpha 0 the result is exactly the last key.
        const int32 Key1 = FMath::Min(Key0 + 1, 2);
        const float Alpha = KeyPosition - static_cast<float>(Key0);
        return FTransform(FQuat::FastLerp(Rotations[Key0], Rotations[Key1], Alpha).GetNormalized(),
                          FMath::Lerp(Positions[Key0], Positions[Key1], Alpha),
                          FMath::Lerp(Scales[Key0], Scales[Key1], Alpha));
    }

    static constexpr float SequenceLength = 0.8f;
    const TArray<FVector> Positions{FVector(0.f, 0.f, 10.f), FVector(4.f, 0.f, 12.f),
                                    FVector(4.f, 8.f, 20.f)};
    const TArray<FQuat> Rotations{FQuat::Identity, FRotator(0.f, 90.f, 0.f).Quaternion(),
                                  FRotator(30.f, 180.f, 0.f).Quaternion()};
    const TArray<FVector> Scales{FVector(1.f), FVector(2.f), FVector(1.f, 1.f, 3.f)};
    // Declared before Pose, which is given a pointer to it, so that it is destroyed after Pose.
    FBoneContainer Bones;
    FCompactPose Pose;
    UAnimSequence* Sequence = nullptr;
};

// Each Name also becomes the test's name suffix, so names must be unique and use only letters,
// digits and underscores. The last two times lie outside 0 to 0.8 and must give the first and last
// key.
const FSampleCase SampleCases[] = {
    {"Start", 0.f}, {"BetweenFirstKeys", 0.1f},      {"OnTheMiddleKey", 0.4f},   {"BetweenLastKeys", 0.7f},
    {"End", 0.8f},  {"BeforeTheStartClamps", -0.3f}, {"AfterTheEndClamps", 5.f},
};
} // namespace

TEST_P(FAnimSequenceTest, SamplesKeysByTheKeyPositionRule)
{
    Sequence->GetAnimationPose(Pose, GetParam().Time);
    const FTransform Expected = ExpectedSpine(GetParam().Time);
    // Index 1 is the spine because the fixture adds root, spine and arm in that order; index 2
    // below is the arm, which has no track here.
    const FTransform& Spine = Pose[FCompactPoseBoneIndex(1)];
    EXPECT_TRUE(Spine.Translation.Equals(Expected.Translation, 1e-5f)) << Spine.ToString();
    EXPECT_TRUE(Spine.Rotation.Equals(Expected.Rotation, 1e-5f));
    EXPECT_TRUE(Spine.Scale3D.Equals(Expected.Scale3D, 1e-5f));
    EXPECT_TRUE(Spine.Rotation.IsNormalized());
    EXPECT_TRUE(Pose[FCompactPoseBoneIndex(2)].Equals(Bones.GetRefPoseTransform(FCompactPoseBoneIndex(2))))
        << "a bone without a track keeps its reference pose";
}

INSTANTIATE_TEST_SUITE_P(SampleTimes, FAnimSequenceTest, ::testing::ValuesIn(SampleCases),
                         [](const ::testing::TestParamInfo<FSampleCase>& Info) { return Info.param.Name; });

class FAnimSequenceFramesTest : public FAnimationFixture
{
};

TEST_F(FAnimSequenceFramesTest, FrameCountIsTheKeyCount)
{
    UAnimSequence* Second = MakeSequence("Second", 1.f, 31);
    EXPECT_EQ(Second->GetNumberOfFrames(), 31) << "a 1 s sequence at 30 fps has 31 keys";
    // With Keys at 0 the frame count comes from the tracks, here the four translation keys.
    UAnimSequence* Derived = MakeSequence("Derived", 1.f, 0);
    Derived->AddTrack("arm", {FVector(1.f), FVector(2.f), FVector(3.f), FVector(4.f)}, {}, {});
    EXPECT_EQ(Derived->GetNumberOfFrames(), 4) << "no key count: the longest key list";
}

TEST_F(FAnimSequenceFramesTest, MalformedTracksClampAndSkipInsteadOfFailing)
{
    FBoneContainer Bones;
    Bones.InitializeTo(Skeleton);
    FCompactPose Pose;
    Pose.SetBoneContainer(&Bones);
    UAnimSequence* Broken = MakeSequence("Broken", 1.f, 31);
    Broken->AddTrack("spine", {FVector(1.f, 2.f, 3.f), FVector(4.f, 5.f, 6.f)}, {}, {});
    Broken->AddTrack("no_such_bone", {FVector(9.f)}, {}, {});
    // Names the spine again in another case. Its single key of 7s would show up in the checks
    // below if this track replaced or overrode the first one.
    Broken->AddTrack("SPINE", {FVector(7.f)}, {}, {});
    // The key position divides by the length, so a zero length has no ratio to sample and needs
    // its own result, the first key.
    Broken->SequenceLength = 0.f;

    Broken->GetAnimationPose(Pose, 0.5f);
    EXPECT_EQ(Pose[FCompactPoseBoneIndex(1)].Translation, FVector(1.f, 2.f, 3.f))
        << "a zero length samples the first key; a repeated track is ignored";
    Broken->SequenceLength = 1.f;
    // Called because the length changed after the sequence had already been sampled once, so the
    // next sample does not rely on tracks compiled before the change.
    Broken->InvalidateCompiledTracks();
    // Time 1 of a 1 s sequence with 31 frames is key position 30, but the spine track holds only
    // keys 0 and 1, so key 1 is expected.
    Broken->GetAnimationPose(Pose, 1.f);
    EXPECT_EQ(Pose[FCompactPoseBoneIndex(1)].Translation, FVector(4.f, 5.f, 6.f))
        << "two keys for 31 frames: the key index clamps to the keys there are";
    EXPECT_EQ(Broken->ExtractRootMotion(0.f, 1.f, Bones), FVector::ZeroVector) << "no root track, no motion";
}
