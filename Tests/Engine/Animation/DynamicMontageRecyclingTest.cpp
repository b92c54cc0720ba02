// Recycled dynamic montages: a reused object is a new montage to everything that knew the old one, and an
// object still played is never handed out again.
#include "AnimationTestTypes.h"

namespace
{
// Both times fall inside a frame, so rounding cannot shift the expected frame. With a step of 1/60
// s, 0.51 lies between step 30 (0.5) and step 31 (0.5167), and the blend-out point 0.41 between
// step 24 (0.4) and step 25 (0.4167).
constexpr float Length = 0.51f;
constexpr float BlendOutTime = 0.1f;

class FDynamicMontageRecyclingTest : public FAnimationFixture
{
protected:
    void SetUp() override
    {
        FAnimationFixture::SetUp();
        Actor = SpawnMeshActor();
        Actor->Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
        Listener = NewObject<UTestMontageListener>(Assets);
        // Binds to the instance the component has at this moment, so the animation mode has to be
        // set first. Only this actor is listened to; events of other actors never come through
        // this listener.
        Listener->Listen(Actor->Mesh->GetAnimInstance());
        FirstSequence = MakeSequence("Swing", Length);
        SecondSequence = MakeSequence("Recover", Length);
        IdleSequence = MakeSequence("Idle", 1.f);
    }

    /** Plays Montage for a frame, then lets it go; after the next frame it waits to be reused. */
    void PlayAndRelease(USkeletalMeshComponent* Mesh, UAnimMontage* Montage)
    {
        // No explicit release is needed: replacing the montage with the idle sequence makes the
        // instance let go of it.
        Mesh->PlayAnimation(Montage, false);
        Step();
        Mesh->PlayAnimation(IdleSequence, false);
        Step();
    }

    // Builds a log line as the listener writes it: frame 26, "BlendOut", name X and false give
    // "26:BlendOut:X:Natural".
    static std::string Line(int32 Frame, const char* Kind, const FString& Name, bool bInterrupted)
    {
        return std::to_string(Frame) + ":" + Kind + ":" + std::string(*Name) +
               (bInterrupted ? ":Interrupted" : ":Natural");
    }

    AAnimTestActor* Actor = nullptr;
    UTestMontageListener* Listener = nullptr;
    UAnimSequence* FirstSequence = nullptr;
    UAnimSequence* SecondSequence = nullptr;
    UAnimSequence* IdleSequence = nullptr;
};
} // namespace

TEST_F(FDynamicMontageRecyclingTest, ReusedMontageIsANewObjectToWhatHeldTheOldOne)
{
    UAnimMontage* Old = MakeMontage(FirstSequence, BlendOutTime);
    // A value the next play does not use, so a field left over from the old play would show up
    // below.
    Old->RateScale = 3.f;
    const FName OldName = Old->GetFName();
    const uint32 OldId = Old->GetUniqueID();
    // Both references are taken while the montage is live, so they carry the old identity into the
    // reuse.
    const TWeakObjectPtr<UAnimMontage> Weak(Old);
    const TObjectPtr<UAnimMontage> Field(Old);
    PlayAndRelease(Actor->Mesh, Old);
    EXPECT_FALSE(Weak.IsValid()) << "released";
    EXPECT_FALSE(IsValid(Old)) << "a released montage reads as destroyed";
    EXPECT_EQ(FindObject<UAnimMontage>(GetTransientPackage(), *OldName.ToString()), nullptr);

    // Each argument differs from what the old montage had or from its neighbours, so a stale or
    // swapped field fails a check below.
    UAnimMontage* New = UAnimMontage::CreateSlotAnimationAsDynamicMontage(SecondSequence, "Upper", 0.05f,
                                                                          0.2f, 1.5f, 1, 0.3f);
    // From here Old and New are the same address, so comparing raw pointers cannot tell the plays
    // apart; the unique ID and the weak pointer can.
    ASSERT_EQ(New, Old) << "the released object is reused";
    EXPECT_TRUE(IsValid(New));
    EXPECT_FALSE(Weak.IsValid()) << "a weak pointer to the released montage stays null";
    EXPECT_TRUE(Weak.IsStale());
    EXPECT_EQ(Field.Get(), nullptr) << "an object field that held it reads null";
    EXPECT_GT(New->GetUniqueID(), OldId);
    EXPECT_EQ(New->GetFName(), OldName) << "it keeps its unique name";
    EXPECT_EQ(FindObject<UAnimMontage>(GetTransientPackage(), *OldName.ToString()), New);
    EXPECT_TRUE(TWeakObjectPtr<UAnimMontage>(New).IsValid());

    // Every field is the new play's, none the old one's.
    EXPECT_TRUE(New->IsDynamicMontage());
    EXPECT_FALSE(New->IsHeld());
    EXPECT_EQ(New->GetFlags(), RF_Transient);
    ASSERT_EQ(New->SlotAnimTracks.Num(), 1);
    EXPECT_EQ(New->SlotAnimTracks[0].SlotName, FName("Upper"));
    ASSERT_EQ(New->SlotAnimTracks[0].AnimTrack.AnimSegments.Num(), 1);
    const FAnimSegment& Segment = New->SlotAnimTracks[0].AnimTrack.AnimSegments[0];
    EXPECT_EQ(Segment.AnimReference, SecondSequence);
    EXPECT_EQ(Segment.StartPos, 0.f);
    EXPECT_EQ(Segment.AnimStartTime, 0.f);
    EXPECT_EQ(Segment.AnimEndTime, Length);
    EXPECT_EQ(Segment.AnimPlayRate, 1.f);
    EXPECT_EQ(Segment.LoopingCount, 1);
    // The rate of 1.5 is kept in RateScale alone: the segment's rate stays 1 and the length stays
    // 0.51, not 0.34.
    EXPECT_EQ(New->GetPlayLength(), Length);
    EXPECT_EQ(New->RateScale, 1.5f);
    EXPECT_EQ(New->BlendIn.GetBlendTime(), 0.05f);
    EXPECT_EQ(New->BlendOut.GetBlendTime(), 0.2f);
    EXPECT_EQ(New->BlendOutTriggerTime, 0.3f);
    EXPECT_EQ(New->GetSkeleton(), Skeleton);
    EXPECT_TRUE(New->Notifies.IsEmpty());
    // The montage lives in the transient package, not under Assets, so the test destroys it
    // itself.
    New->MarkPendingKill();
}

TEST_F(FDynamicMontageRecyclingTest, ReleasedMontageWaitsForTheEndOfTheFrame)
{
    UAnimMontage* Released = MakeMontage(FirstSequence);
    UAnimMontage::ReleaseDynamicMontage(Released);
    EXPECT_FALSE(IsValid(Released));
    UAnimMontage* SameFrame = MakeMontage(SecondSequence);
    EXPECT_NE(SameFrame, Released) << "within its frame a released montage is as good as freed";
    // Ends the frame by hand, without a world step; only after this may the released object be
    // handed out.
    PurgePendingKillObjects();
    UAnimMontage* NextFrame = MakeMontage(SecondSequence);
    EXPECT_EQ(NextFrame, Released);
    SameFrame->MarkPendingKill();
    NextFrame->MarkPendingKill();
}

TEST_F(FDynamicMontageRecyclingTest, MontageAnInstanceStillPlaysIsNeverHandedOut)
{
    AAnimTestActor* Other = SpawnMeshActor(FVector(200.f, 0.f, 0.f));
    Other->Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
    UAnimMontage* Shared = MakeMontage(FirstSequence);
    UAnimMontage* Asset = NewObject<UAnimMontage>(Assets, UAnimMontage::StaticClass(), FName("AssetMontage"));
    const int32 WaitingBefore = UAnimMontage::GetNumReleasedMontages();

    Actor->Mesh->PlayAnimation(Shared, false);
    Other->Mesh->PlayAnimation(Shared, false);
    Step();
    // Plays the montage again on the instance that already has it. The repeat must not upset the
    // hold the other actor's instance keeps.
    Actor->Mesh->PlayAnimation(Shared, false);
    Step();
    Actor->Mesh->PlayAnimation(IdleSequence, false);
    Step(2);
    UAnimMontage::ReleaseDynamicMontage(Shared);
    UAnimMontage::ReleaseDynamicMontage(Asset);
    EXPECT_EQ(UAnimMontage::GetNumReleasedMontages(), WaitingBefore)
        << "a montage another instance plays, or one that is not dynamic, is kept";
    EXPECT_TRUE(IsValid(Shared));
    EXPECT_TRUE(IsValid(Asset));
    std::vector<UAnimMontage*> Made;
    // Asks for one montage more than were waiting, so the pool is drained: with 2 waiting, 3 are
    // made. Had Shared or Asset slipped in, one of these requests could return it.
    for (int32 Index = 0; Index <= WaitingBefore; ++Index)
    {
        Made.push_back(MakeMontage(SecondSequence));
        EXPECT_NE(Made.back(), Shared);
        EXPECT_NE(Made.back(), Asset);
    }

    Other->Mesh->PlayAnimation(IdleSequence, false);
    Step(2);
    EXPECT_FALSE(IsValid(Shared)) << "released by the last instance that played it";
    // The loop above emptied the pool, which leaves Shared as the one to reuse.
    EXPECT_EQ(MakeMontage(SecondSequence), Shared);
    for (UAnimMontage* Montage : Made)
    {
        Montage->MarkPendingKill();
    }
    Shared->MarkPendingKill();
}

TEST_F(FDynamicMontageRecyclingTest, MontageBlendingOutWhileARecycledOneStartsKeepsItsOwnEvents)
{
    UAnimMontage* First = MakeMontage(FirstSequence, BlendOutTime);
    UAnimMontage* Earlier = MakeMontage(SecondSequence, BlendOutTime);
    // Names are copied now because First is released before the log is compared. Earlier keeps its
    // name when recycled, so EarlierName fits both of its plays.
    const FString FirstName = First->GetName();
    const FString EarlierName = Earlier->GetName();
    // Weak pointers rather than raw ones: entries 0 and 2 name the same address, and only the weak
    // pointer shows that the first play is gone.
    std::vector<TWeakObjectPtr<UAnimMontage>> BlendingOut;
    Listener->OnBlendingOutHook = [&BlendingOut](UAnimMontage* Montage, bool)
    { BlendingOut.push_back(Montage); };

    Actor->Mesh->PlayAnimation(Earlier, false);
    Step();
    Actor->Mesh->PlayAnimation(First, false);
    const int32 FirstStart = AnimLogFrame();
    const int32 FirstBlendOut = FirstStart + FrameReaching(Length - BlendOutTime);
    // Step takes a count, not a target frame; here it comes to 25 frames.
    Step(FirstBlendOut - AnimLogFrame());
    ASSERT_EQ(BlendingOut.size(), 2u);
    EXPECT_TRUE(BlendingOut[1] == First) << "the blend-out names the montage that plays";

    UAnimMontage* Second = MakeMontage(SecondSequence, BlendOutTime);
    ASSERT_EQ(Second, Earlier) << "the new play reuses the montage released before";
    Actor->Mesh->PlayAnimation(Second, false);
    const int32 SecondStart = AnimLogFrame();
    // Two frames beyond the end, so a late or doubled event would still reach the log.
    Step(FrameReaching(Length) + 2);
    // The hook captures a local by reference and must not outlive this test body.
    Listener->OnBlendingOutHook = nullptr;

    // If FirstStart is 1, the lines fall on frames 2, 2, 26, 27, 51 and 57. First ends one frame
    // after its blend-out began, cut short by the new play.
    EXPECT_EQ(AnimLog(),
              (std::vector<std::string>{
                  Line(FirstStart + 1, "BlendOut", EarlierName, true),
                  Line(FirstStart + 1, "Ended", EarlierName, true),
                  Line(FirstBlendOut, "BlendOut", FirstName, false),
                  Line(SecondStart + 1, "Ended", FirstName, false),
                  Line(SecondStart + FrameReaching(Length - BlendOutTime), "BlendOut", EarlierName, false),
                  Line(SecondStart + FrameReaching(Length), "Ended", EarlierName, false),
              }))
        << "the replaced montage ends once, not interrupted as it was already blending out; the recycled "
           "one raises its new play's events only";
    ASSERT_EQ(BlendingOut.size(), 3u);
    EXPECT_FALSE(BlendingOut[0].IsValid()) << "the earlier play's montage is gone for good";
    EXPECT_FALSE(BlendingOut[1].IsValid()) << "released once its end was delivered";
    // Nothing replaced this montage after it ended, so the instance still holds it and it is not
    // released.
    EXPECT_TRUE(BlendingOut[2] == Second) << "the recycled montage's own play, still the current asset";
}
