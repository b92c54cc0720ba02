// [BlendSpace] bilinear sample weights on the grid, weighted length and blended poses.
#include "AnimationTestTypes.h"

#include "Animation/BlendSpace.h"
#include "Animation/BonePose.h"

#include <map>

namespace
{
// Checks how a blend space turns a two-axis input into sample weights, and how those weights then
// drive its play length and its pose. A case gives an input, the grid points that hold samples and
// the expected weights, and the fixture builds a blend space from those points. The parameterised
// test derives the expected length and arm position from the same expected weights, so the three
// results are held to one source. A second test plays the blend space on an actor and changes its
// input midway.
struct FWeightCase
{
    const char* Name;
    FVector Input;
    /** Sample indices present at the grid points (x, y) of a 2 × 2-cell grid over [0, 2] × [0, 2]. */
    std::vector<std::pair<int32, int32>> Samples;
    /** Expected weight by sample index, from the bilinear rule. */
    std::map<int32, float> Weights;
};

/** Failure messages name the case. */
void PrintTo(const FWeightCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The position in this list becomes the sample index: 1 is the corner at x = 1, 2 the corner at y
// = 1 and 3 the far corner (1, 1).
const std::vector<std::pair<int32, int32>> FullCell = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

const FWeightCase WeightCases[] = {
    {"InsideACell",
     FVector(0.25f, 0.5f, 0.f),
     FullCell,
     {{0, 0.75f * 0.5f}, {1, 0.25f * 0.5f}, {2, 0.75f * 0.5f}, {3, 0.25f * 0.5f}}},
    {"OnASample", FVector(1.f, 1.f, 0.f), FullCell, {{3, 1.f}}},
    {"MissingCornerRenormalises",
     FVector(0.5f, 0.5f, 0.f),
     {{0, 0}, {1, 0}, {0, 1}},
     {{0, 0.25f / 0.75f}, {1, 0.25f / 0.75f}, {2, 0.25f / 0.75f}}},
    {"InputOutsideTheAxesClamps", FVector(-5.f, 0.5f, 0.f), FullCell, {{0, 0.5f}, {2, 0.5f}}},
    {"NoSampleAroundTakesTheNearest", FVector(1.9f, 1.9f, 0.f), {{0, 0}, {1, 0}}, {{1, 1.f}}},
};

class FBlendSpaceWeightsTest : public FAnimationFixture, public ::testing::WithParamInterface<FWeightCase>
{
protected:
    UBlendSpace* MakeBlendSpace(const std::vector<std::pair<int32, int32>>& Points)
    {
        UBlendSpace* BlendSpace = NewObject<UBlendSpace>(Assets);
        BlendSpace->BlendParameters = {FBlendParameter{"X", 0.f, 2.f, 2}, FBlendParameter{"Y", 0.f, 2.f, 2}};
        for (size_t Index = 0; Index < Points.size(); ++Index)
        {
            const std::string Name = "Sample" + std::to_string(Index);
            // Sample i lasts 0.2 * (i + 1) and puts the arm at X = 10 * i, so both the length and
            // the pose reveal which samples were mixed. Sample 3 lasts 0.8 with the arm at 30.
            UAnimSequence* Sample = MakeSequence(Name.c_str(), 0.2f * static_cast<float>(Index + 1), 2);
            Sample->AddTrack("arm", {FVector(static_cast<float>(Index) * 10.f, 0.f, 0.f)}, {}, {});
            BlendSpace->SampleData.Add(
                FBlendSample{Sample, FVector(static_cast<float>(Points[Index].first),
                                             static_cast<float>(Points[Index].second), 0.f)});
        }
        return BlendSpace;
    }
};
} // namespace

TEST_P(FBlendSpaceWeightsTest, WeightsAreTheBilinearWeightsOfTheSurroundingSamples)
{
    const FWeightCase& Case = GetParam();
    UBlendSpace* BlendSpace = MakeBlendSpace(Case.Samples);
    FBlendSampleWeights Weights;
    BlendSpace->GetSamplesFromBlendInput(Case.Input, Weights);

    std::map<int32, float> Actual;
    for (int32 Index = 0; Index < Weights.Num; ++Index)
    {
        Actual[Weights.Samples[Index].SampleIndex] = Weights.Samples[Index].Weight;
    }
    // Comparing sizes first makes an extra sample fail, even one of zero weight; the loop below
    // looks up the expected samples only.
    ASSERT_EQ(Actual.size(), Case.Weights.size());
    float ExpectedLength = 0.f;
    float ExpectedArm = 0.f;
    for (const auto& [Sample, Weight] : Case.Weights)
    {
        ASSERT_TRUE(Actual.count(Sample)) << "sample " << Sample;
        EXPECT_NEAR(Actual[Sample], Weight, 1e-6f) << "sample " << Sample;
        // For InsideACell the sums come to 0.075 + 0.05 + 0.225 + 0.1 = 0.45 for the length and 0
        // + 1.25 + 7.5 + 3.75 = 12.5 for the arm.
        ExpectedLength += Weight * 0.2f * static_cast<float>(Sample + 1);
        ExpectedArm += Weight * static_cast<float>(Sample) * 10.f;
    }
    EXPECT_NEAR(BlendSpace->GetPlayLength(Case.Input), ExpectedLength, 1e-6f) << "the weighted length";

    FBoneContainer Bones;
    Bones.InitializeTo(Skeleton);
    FCompactPose Pose;
    FCompactPose Scratch;
    Pose.SetBoneContainer(&Bones);
    Scratch.SetBoneContainer(&Bones);
    // The arm tracks have a single key, so the expected X has no term for the time passed here.
    BlendSpace->GetBlendedPose(Pose, Scratch, Case.Input, 0.5f);
    EXPECT_NEAR(Pose[FCompactPoseBoneIndex(2)].Translation.X, ExpectedArm, 1e-4f) << "the weighted pose";
}

INSTANTIATE_TEST_SUITE_P(WeightCases, FBlendSpaceWeightsTest, ::testing::ValuesIn(WeightCases),
                         [](const ::testing::TestParamInfo<FWeightCase>& Info) { return Info.param.Name; });

// Shares the fixture for MakeBlendSpace but is not parameterised, so it must not call GetParam.
TEST_F(FBlendSpaceWeightsTest, PlaysAtOneNormalisedTimeAndFollowsItsInput)
{
    UBlendSpace* BlendSpace = MakeBlendSpace(FullCell);
    AAnimTestActor* Actor = SpawnMeshActor();
    Actor->Mesh->PlayAnimation(BlendSpace, true);
    UAnimSingleNodeInstance* Instance = Actor->Mesh->GetSingleNodeInstance();
    Instance->SetBlendSpaceInput(FVector(1.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(Instance->GetLength(), 0.4f) << "sample 1 alone";
    Step(6);
    EXPECT_NEAR(Instance->GetCurrentTime(), 6.f * TestStep, 1e-5f);

    // The same normalised time, now across the longer sample.
    const float Normalised = Instance->GetCurrentTime() / Instance->GetLength();
    // This input lies on sample 3, twice as long as sample 1, so the current time doubles while
    // its share of the length stays the same.
    Instance->SetBlendSpaceInput(FVector(1.f, 1.f, 0.f));
    EXPECT_FLOAT_EQ(Instance->GetLength(), 0.8f);
    EXPECT_NEAR(Instance->GetCurrentTime(), Normalised * 0.8f, 1e-5f);

    // From here a plain sequence plays, so the input set next must leave the earlier (1, 1) in
    // place.
    Actor->Mesh->SetAnimation(MakeSequence("Plain", 1.f));
    Instance->SetBlendSpaceInput(FVector(0.f, 1.f, 0.f));
    EXPECT_EQ(Instance->GetBlendSpaceInput(), FVector(1.f, 1.f, 0.f)) << "ignored unless a blend space plays";
}
