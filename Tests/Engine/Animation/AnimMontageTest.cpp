// [AnimMontage] dynamic montages, frame counts, blend-out positions and segments.
#include "AnimationTestTypes.h"

#include "Animation/BonePose.h"

class FAnimMontageTest : public FAnimationFixture
{
};

TEST_F(FAnimMontageTest, DynamicMontageWrapsTheWholeSequenceOnce)
{
    // 0.75 has an exact binary form, so the length checks below can use EXPECT_EQ without a
    // tolerance.
    UAnimSequence* Sequence = MakeSequence("Punch", 0.75f);
    Sequence->bEnableRootMotion = true;
    AddPoint(Sequence, "Hit", 0.3f);
    // The numbers start with blend-in 0.1 s, blend-out 0.2 s, rate 2, loop count 3 and trigger
    // time 0.05 s. They all differ, so a value stored in the wrong field fails a check below.
    UAnimMontage* Montage = UAnimMontage::CreateSlotAnimationAsDynamicMontage(Sequence, "Default", 0.1f, 0.2f,
                                                                              2.f, 3, 0.05f, 0.4f);
    ASSERT_NE(Montage, nullptr);
    EXPECT_TRUE(Montage->IsDynamicMontage());
    EXPECT_TRUE(Montage->HasAnyFlags(RF_Transient));
    // The next checks index element 0, so a wrong count has to stop the test here.
    ASSERT_EQ(Montage->SlotAnimTracks.Num(), 1);
    EXPECT_EQ(Montage->SlotAnimTracks[0].SlotName, FName("Default"));
    const TArray<FAnimSegment>& Segments = Montage->SlotAnimTracks[0].AnimTrack.AnimSegments;
    ASSERT_EQ(Segments.Num(), 1) << "the whole sequence once, whatever the loop count";
    EXPECT_EQ(Segments[0].AnimReference, Sequence);
    EXPECT_EQ(Segments[0].AnimStartTime, 0.f);
    EXPECT_EQ(Segments[0].AnimEndTime, 0.75f);
    // Neither the loop count nor the rate changes this length: three loops don't make it 2.25 s,
    // and the rate is kept apart in RateScale.
    EXPECT_EQ(Montage->GetPlayLength(), 0.75f);
    EXPECT_EQ(Montage->RateScale, 2.f);
    EXPECT_EQ(Montage->BlendIn.GetBlendTime(), 0.1f);
    EXPECT_EQ(Montage->BlendOut.GetBlendTime(), 0.2f);
    EXPECT_EQ(Montage->BlendOutTriggerTime, 0.05f);
    EXPECT_EQ(Montage->GetSkeleton(), Skeleton);
    EXPECT_TRUE(Montage->HasRootMotion()) << "root motion comes from the sequence";
    EXPECT_TRUE(Montage->Notifies.IsEmpty()) << "notifies stay on the sequence, which dispatches them";

    EXPECT_EQ(UAnimMontage::CreateSlotAnimationAsDynamicMontage(nullptr, "Default"), nullptr);
    EXPECT_EQ(UAnimMontage::CreateSlotAnimationAsDynamicMontage(Montage, "Default"), nullptr)
        << "a montage is not a sequence";
    Montage->MarkPendingKill();
}

// The expected count is the rounded number of 1/30 s intervals plus one for the closing frame. An
// empty clip has 1 frame, while 0.51 s and 0.5 s both have 16, since 15.3 rounds to 15.
TEST_F(FAnimMontageTest, FrameCountIsTheLengthAtThirtyFramesPerSecondBothEndsIncluded)
{
    int32 Index = 0;
    for (const float Length : {1.f, 0.51f, 0.5f, 0.f, 2.34f})
    {
        const std::string Name = "Clip" + std::to_string(Index++);
        UAnimMontage* Montage = MakeMontage(MakeSequence(Name.c_str(), Length));
        EXPECT_EQ(Montage->GetNumberOfFrames(), FMath::RoundToInt(Length * 30.f) + 1) << Length;
        Montage->MarkPendingKill();
    }
}

TEST_F(FAnimMontageTest, BlendOutPositionIsTheBlendTimeOrTheTriggerTimeBeforeTheEnd)
{
    // The trigger time stays as MakeMontage leaves it, so the blend time decides: 1 - 0.25 = 0.75
    // s.
    UAnimMontage* Montage = MakeMontage(MakeSequence("Clip", 1.f), 0.25f);
    EXPECT_FLOAT_EQ(Montage->GetBlendOutTriggerPosition(), 0.75f);
    Montage->BlendOutTriggerTime = 0.4f;
    EXPECT_FLOAT_EQ(Montage->GetBlendOutTriggerPosition(), 0.6f);
    // 1 - 3 gives -2 s, which lies before the start, so the position is held at 0.
    Montage->BlendOutTriggerTime = 3.f;
    EXPECT_FLOAT_EQ(Montage->GetBlendOutTriggerPosition(), 0.f) << "clamped to the montage";
    Montage->MarkPendingKill();
}

TEST_F(FAnimMontageTest, SegmentsPlayInTurnAndTheirSequencesDispatchTheirOwnNotifies)
{
    UAnimSequence* Wind = MakeSequence("Wind", 0.21f, 2);
    Wind->AddTrack("arm", {FVector(1.f, 0.f, 0.f), FVector(2.f, 0.f, 0.f)}, {}, {});
    UTestPointNotify* WindEnd = AddPoint(Wind, "WindEnd", 0.21f);
    UAnimSequence* Strike = MakeSequence("Strike", 0.4f, 2);
    Strike->AddTrack("arm", {FVector(10.f, 0.f, 0.f), FVector(20.f, 0.f, 0.f)}, {}, {});
    // WindEnd sits at the end of its segment and this point at the start of the span the montage
    // plays. Both therefore fall at montage time 0.21 s, where a boundary could drop or double one
    // of them.
    UTestPointNotify* StrikeStart = AddPoint(Strike, "StrikeStart", 0.1f);
    UAnimMontage* Montage = NewObject<UAnimMontage>(Assets, UAnimMontage::StaticClass(), "Combo");
    FAnimTrack& Track = Montage->SlotAnimTracks.Emplace_GetRef().AnimTrack;
    Track.AnimSegments.Add(FAnimSegment{Wind, 0.f, 0.f, 0.21f, 1.f, 1});
    // The strike from 0.1 s to 0.3 s, at half speed, twice.
    Track.AnimSegments.Add(FAnimSegment{Strike, 0.f, 0.1f, 0.3f, 0.5f, 2});
    // Both segments were added with 0 as their second value, yet the checks expect the strike to
    // start at 0.21 s. The refresh therefore comes after the last Add and before a length or pose
    // is read.
    Montage->RefreshSegments();
    // One loop covers 0.2 s of the strike and lasts 0.4 s at half speed, so two loops bring the
    // total to 1.01 s.
    EXPECT_FLOAT_EQ(Montage->GetPlayLength(), 0.21f + 0.2f * 2.f / 0.5f);

    FBoneContainer Bones;
    Bones.InitializeTo(Skeleton);
    FCompactPose Pose;
    Pose.SetBoneContainer(&Bones);
    Montage->GetAnimationPose(Pose, 0.1f);
    EXPECT_TRUE(
        Pose[FCompactPoseBoneIndex(2)].Translation.Equals(FVector(1.f + 0.1f / 0.21f, 0.f, 0.f), 1e-4f));
    // 0.7 s into the strike segment is 0.35 s of the strike at half speed: 0.15 s into its second loop, which
    // starts at 0.1 s, so 0.25 s into the sequence.
    Montage->GetAnimationPose(Pose, 0.21f + 0.7f);
    // The keys span the full 0.4 s of the strike, not the 0.1 s to 0.3 s that the segment uses, so
    // X is 10 + 10 * 0.625 = 16.25.
    EXPECT_TRUE(Pose[FCompactPoseBoneIndex(2)].Translation.Equals(
        FVector(10.f + 10.f * (0.25f / 0.4f), 0.f, 0.f), 1e-4f));

    AAnimTestActor* Actor = SpawnMeshActor();
    Actor->Mesh->PlayAnimation(Montage, false);
    // The two extra frames would bring a late or repeated notify into the log.
    Step(FrameReaching(Montage->GetPlayLength()) + 2);
    EXPECT_EQ(WindEnd->LastAnimation, Wind);
    EXPECT_EQ(StrikeStart->LastAnimation, Strike);
    EXPECT_EQ(AnimLog(),
              (std::vector<std::string>{std::to_string(FrameCovering(0.21f)) + ":Notify:WindEnd",
                                        std::to_string(FrameCovering(0.21f)) + ":Notify:StrikeStart",
                                        std::to_string(FrameCovering(0.21f + 0.4f)) + ":Notify:StrikeStart"}))
        << "the end of the first segment, then the start of each loop of the second";
}
