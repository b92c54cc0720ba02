// [AnimInstance] proxies as extension points, pose snapshots, montage calls and pausing.
#include "AnimationTestTypes.h"

#include "Animation/AnimSingleNodeInstanceProxy.h"

// Exercises animation instances on a spawned mesh actor, from a custom proxy's life to montages
// and pauses. The lifting instance creates a proxy that adds to the pose after the base evaluation
// and records each delta, which lets the tests see when and with what it ran. This counter follows
// proxy constructions and destructions across all tests, so a test compares it with a value taken
// beforehand. The remaining tests use ordinary single-node playback and advance it in fixed steps.
static int32 LiveProxies = 0;

/** A single-node proxy that lifts the arm after the base evaluation and remembers its deltas. */
class FLiftingProxy : public FAnimSingleNodeInstanceProxy
{
public:
    USTRUCT_BODY(FLiftingProxy)

    FLiftingProxy() { ++LiveProxies; }
    explicit FLiftingProxy(UAnimInstance* InAnimInstance) : FAnimSingleNodeInstanceProxy(InAnimInstance)
    {
        ++LiveProxies;
    }
    // Copies count too, because their destructors will subtract one. Assignment creates no object
    // and so leaves the counter alone.
    FLiftingProxy(const FLiftingProxy& Other) : FAnimSingleNodeInstanceProxy(Other) { ++LiveProxies; }
    FLiftingProxy& operator=(const FLiftingProxy&) = default;
    ~FLiftingProxy() override { --LiveProxies; }

    // The base call has to come first, since it fills the pose that the lift is added to. On a
    // skeleton without an "arm" bone the index check fails and the pose stays as the base made it.
    bool Evaluate(FPoseContext& Output) override
    {
        FAnimSingleNodeInstanceProxy::Evaluate(Output);
        SeenDeltas.push_back(GetDeltaSeconds());
        const int32 Arm = Output.GetBoneContainer().GetPoseBoneIndexForBoneName("arm");
        if (Output.Pose.IsValidIndex(FCompactPoseBoneIndex(Arm)))
        {
            Output.Pose[FCompactPoseBoneIndex(Arm)].Translation.Z += Lift;
        }
        return true;
    }

    float Lift = 3.f;
    std::vector<float> SeenDeltas;
};

class ULiftingInstance : public UAnimSingleNodeInstance
{
    UCLASS_BODY(ULiftingInstance, UAnimSingleNodeInstance)

    FAnimInstanceProxy* CreateAnimInstanceProxy() override
    {
        ++ProxiesMade;
        return new FLiftingProxy(this);
    }
    int32 ProxiesMade = 0;
};

IMPLEMENT_DERIVED_STRUCT(FLiftingProxy, FAnimSingleNodeInstanceProxy, "/Script/AnimationTests") {}
IMPLEMENT_CLASS(ULiftingInstance, "/Script/AnimationTests") {}

class FAnimInstanceTest : public FAnimationFixture
{
protected:
    // Puts an instance on the mesh by hand, which needs the custom mode so that the mesh does not
    // supply its own. It does not initialise the instance; a test that plays animation does that
    // itself.
    ULiftingInstance* GiveCustomInstance(USkeletalMeshComponent* Mesh)
    {
        Mesh->SetAnimationMode(EAnimationMode::AnimationCustomMode);
        ULiftingInstance* Instance = NewObject<ULiftingInstance>(Mesh);
        Mesh->AnimScriptInstance = Instance;
        return Instance;
    }
};

TEST_F(FAnimInstanceTest, ProxyIsMadeOnFirstUseAndDiesWithItsInstance)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    ULiftingInstance* Instance = GiveCustomInstance(Actor->Mesh);
    // Creating the instance alone makes no proxy. The first request does, and the second must
    // return the same object.
    EXPECT_EQ(Instance->ProxiesMade, 0);
    const int32 Before = LiveProxies;
    FLiftingProxy& Proxy = Instance->GetProxyOnGameThread<FLiftingProxy>();
    EXPECT_EQ(&Instance->GetProxyOnGameThread<FLiftingProxy>(), &Proxy);
    EXPECT_EQ(Instance->ProxiesMade, 1);
    EXPECT_EQ(LiveProxies, Before + 1);

    // Proxy is a dangling reference once the purge has run, so only the counter is read after it.
    Instance->MarkPendingKill();
    PurgePendingKillObjects();
    EXPECT_EQ(LiveProxies, Before) << "the proxy went with its instance";
}

TEST_F(FAnimInstanceTest, ProxyWorksOnThePoseAfterTheBaseEvaluation)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    ULiftingInstance* Instance = GiveCustomInstance(Actor->Mesh);
    Instance->InitializeAnimation();
    UAnimSequence* Sequence = MakeSequence("Pose", 0.5f);
    Sequence->AddTrack("arm", {FVector(10.f, 0.f, 1.f)}, {}, {});
    Actor->Mesh->SetAnimation(Sequence);
    Actor->Mesh->Play(false);
    Step(2);

    // The arm is bone 2. Its track puts Z at 1 and the proxy adds its Lift of 3, which gives 4; a
    // lift applied before the base evaluation would have been overwritten.
    EXPECT_EQ(Actor->Mesh->GetBoneSpaceTransforms()[2].Translation, FVector(10.f, 0.f, 4.f));
    Actor->Mesh->TickAnimation(0.f, false);
    Actor->Mesh->RefreshBoneTransforms();
    const std::vector<float>& Deltas = Instance->GetProxyOnGameThread<FLiftingProxy>().SeenDeltas;
    // Guards the index from the end below. The last entry belongs to the forced refresh and the
    // one before it to the last regular step.
    ASSERT_GE(Deltas.size(), 3u);
    EXPECT_EQ(Deltas[Deltas.size() - 2], TestStep) << "the delta of the mesh's update";
    EXPECT_EQ(Deltas.back(), 0.f) << "a forced refresh has no delta";
}

TEST_F(FAnimInstanceTest, PoseSnapshotIsTheCurrentLocalPoseInSkeletonOrderAndReplaces)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    Actor->Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
    UAnimInstance* Instance = Actor->Mesh->GetAnimInstance();
    EXPECT_EQ(Instance->GetPoseSnapshot("Blend"), nullptr);

    UAnimSequence* Sequence = MakeSequence("Raise", 0.5f);
    Sequence->AddTrack("spine", {FVector(0.f, 0.f, 30.f)}, {}, {});
    // Taken before the animation plays, so it must hold the spine at its resting height of 10, not
    // at the 30 of the track.
    Instance->SavePoseSnapshot("Blend");
    Actor->Mesh->PlayAnimation(Sequence, false);
    Step();
    const FPoseSnapshot* Snapshot = Instance->GetPoseSnapshot("Blend");
    ASSERT_NE(Snapshot, nullptr);
    EXPECT_TRUE(Snapshot->bIsValid);
    ASSERT_EQ(Snapshot->LocalTransforms.Num(), 3);
    EXPECT_EQ(Snapshot->LocalTransforms[1].Translation, FVector(0.f, 0.f, 10.f))
        << "saved before the new pose";
    EXPECT_EQ(Snapshot->BoneNames, (TArray<FName>{"root", "spine", "arm"}));

    // Saving under the same name overwrites the stored snapshot, so the pointer fetched earlier
    // stays valid and now shows 30.
    Instance->SavePoseSnapshot("Blend");
    EXPECT_EQ(Instance->GetPoseSnapshot("Blend"), Snapshot) << "replaced in place";
    EXPECT_EQ(Snapshot->LocalTransforms[1].Translation, FVector(0.f, 0.f, 30.f));
    EXPECT_EQ(Instance->GetProxyOnGameThread().GetPoseSnapshot("Blend"), Snapshot);
}

TEST_F(FAnimInstanceTest, MontagePlayReturnsTheLengthOrTheDuration)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    Actor->Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
    UAnimInstance* Instance = Actor->Mesh->GetAnimInstance();
    UAnimMontage* Montage = MakeMontage(MakeSequence("Clip", 0.6f));
    Montage->RateScale = 1.5f;
    EXPECT_FLOAT_EQ(Instance->Montage_Play(Montage, 2.f), 0.6f);
    // The duration divides the length by both rates: 0.6 / (2 × 1.5) = 0.2 seconds. The plain
    // length ignores them.
    EXPECT_FLOAT_EQ(Instance->Montage_Play(Montage, 2.f, EMontagePlayReturnType::Duration), 0.6f / 3.f);
    // Playing null returns 0 and leaves the running montage alone, as the next check confirms.
    EXPECT_EQ(Instance->Montage_Play(nullptr), 0.f);
    EXPECT_TRUE(Instance->Montage_IsPlaying(Montage));

    UAnimMontage* Other = MakeMontage(MakeSequence("Other", 0.6f));
    Instance->Montage_Stop(0.1f, Other);
    EXPECT_TRUE(Instance->Montage_IsPlaying(Montage)) << "stopping another montage does nothing";
    Instance->Montage_Stop(0.1f);
    // Null asks about any montage. No step has run since the stop, so a montage stops counting as
    // playing at once and not when its 0.1 second blend ends.
    EXPECT_FALSE(Instance->Montage_IsPlaying(nullptr));
    Other->MarkPendingKill();
}

TEST_F(FAnimInstanceTest, PausedPlaybackKeepsItsWindowsAndResumesTheSamePlay)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Sequence = MakeSequence("Hold", 0.5f);
    AddState(Sequence, "Window", 0.005f, 0.3f);
    Actor->Mesh->PlayAnimation(Sequence, false);
    UAnimSingleNodeInstance* Instance = Actor->Mesh->GetSingleNodeInstance();
    Step(2);
    Instance->SetPlaying(false);
    // Of the eight steps in this test only the three outside the pause move the time. The log must
    // show a single Begin: an End would mean the pause closed the window, a second Begin that
    // resuming restarted the play.
    Step(5);
    EXPECT_EQ(Instance->GetCurrentTime(), 2.f * TestStep);
    Instance->SetPlaying(true);
    Step();
    EXPECT_EQ(AnimLog(), std::vector<std::string>{"1:Begin:Window"})
        << "a pause is neither an end nor a restart";
    EXPECT_EQ(Instance->GetCurrentTime(), 3.f * TestStep);
}
