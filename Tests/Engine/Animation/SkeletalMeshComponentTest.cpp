// [SkeletalMeshComponent] sockets and bones in the world, attached components, modes, playback and root
// motion.
#include "AnimationTestTypes.h"

#include "Engine/Components/BoxComponent.h"

#include <limits>

namespace
{
// Spawns skeletal mesh actors in the fixture's world and checks where their sockets, bones and
// attached components end up. A test starts an asset or changes a mode, advances frames with Step,
// then compares the result with positions worked out from the reference pose and the keys. Edits
// to sockets, actor location and modes are read back at once, while playback, notifies and root
// motion are read after steps. Length is the duration of both sequences built here, so it also
// fixes when a play ends or wraps.
constexpr float Length = 0.51f;

/** Counts the world-transform updates it receives. */
class UTransformCounter : public USceneComponent
{
    UCLASS_BODY(UTransformCounter, USceneComponent)

    int32 Updates = 0;
    // Registration and attaching may count as well, so tests compare two readings and do not rely
    // on the absolute number.
    void OnUpdateTransform() override { ++Updates; }
};

// Adds nothing to its base. Its separate class object lets a test tell an exact
// UAnimSingleNodeInstance from a subclass of it.
class USubclassedSingleNode : public UAnimSingleNodeInstance
{
    UCLASS_BODY(USubclassedSingleNode, UAnimSingleNodeInstance)
};

/** An actor whose root is a box that overlaps everything. */
class ABoxTestActor : public AActor
{
    UCLASS_BODY(ABoxTestActor, AActor)

    explicit ABoxTestActor(const FObjectInitializer& Initializer)
    {
        Box = Initializer.CreateDefaultSubobject<UBoxComponent>("Box");
        // Extents are half sizes: the box reaches 2 units to each side of its centre.
        Box->SetBoxExtent(FVector(2.f, 2.f, 2.f), false);
        Box->SetCollisionResponseToAllChannels(ECR_Overlap);
        // As the root, the box sits exactly at the location the actor is spawned at.
        RootComponent = Box;
    }
    UBoxComponent* Box = nullptr;
};
} // namespace

IMPLEMENT_CLASS(UTransformCounter, "/Script/AnimationTests") {}
IMPLEMENT_CLASS(USubclassedSingleNode, "/Script/AnimationTests") {}
IMPLEMENT_CLASS(ABoxTestActor, "/Script/AnimationTests")
{
    // The instanced flag marks the box as a subobject that belongs to each actor, not a reference
    // to a shared object.
    REFLECT_PROPERTY(Box, CPF_Edit | CPF_InstancedReference);
}

class FSkeletalMeshComponentTest : public FAnimationFixture
{
protected:
    /** The arm swings from yaw 0 to yaw 90 while the spine rises 6 units, over Length. */
    UAnimSequence* MakeSwing()
    {
        // Two keys, one at each end, so the poses in between are interpolated.
        UAnimSequence* Swing = MakeSequence("Swing", Length, 2);
        Swing->AddTrack("spine", {FVector(0.f, 0.f, 10.f), FVector(0.f, 0.f, 16.f)}, {}, {});
        // Without position keys the arm keeps its reference offset of 10 forward from the spine.
        // It therefore ends at (10, 0, 16) once the spine has risen.
        Swing->AddTrack("arm", {}, {FQuat::Identity, FRotator(0.f, 90.f, 0.f).Quaternion()}, {});
        return Swing;
    }
};

TEST_F(FSkeletalMeshComponentTest, SocketOnTheReferencePoseIsSocketTimesBoneTimesComponent)
{
    // A location away from the origin exposes a result that leaves out the component's transform.
    const FVector Location(100.f, 50.f, 0.f);
    AAnimTestActor* Actor = SpawnMeshActor(Location);
    // root at 0, spine 10 up, arm 10 forward of it; the socket 5 forward, 2 right, 1 up of the arm.
    EXPECT_TRUE(Actor->Mesh->GetSocketLocation("hand_socket").Equals(Location + FVector(15.f, 2.f, 11.f)));
    EXPECT_TRUE(Actor->Mesh->GetSocketLocation("arm").Equals(Location + FVector(10.f, 0.f, 10.f)));

    // The mirror scale negates only the X part of the offset: 15 becomes -15, while 2 and 11 stay.
    Actor->Mesh->SetRelativeScale3D(FVector(-1.f, 1.f, 1.f));
    EXPECT_TRUE(Actor->Mesh->GetSocketLocation("hand_socket").Equals(Location + FVector(-15.f, 2.f, 11.f)));
}

TEST_F(FSkeletalMeshComponentTest, MirroredMeshPutsAnAnimatedSocketAtTheMirrorImage)
{
    const FVector Location(100.f, 50.f, 20.f);
    AAnimTestActor* Plain = SpawnMeshActor(Location);
    AAnimTestActor* Mirrored = SpawnMeshActor(Location);
    Mirrored->Mesh->SetRelativeScale3D(FVector(-1.f, 1.f, 1.f));
    UAnimSequence* Swing = MakeSwing();
    Plain->Mesh->PlayAnimation(Swing, false);
    Mirrored->Mesh->PlayAnimation(Swing, false);

    // 12 rounds of 3 steps make 36 frames. That runs past the end of the swing, so moving poses
    // and the held last pose are both compared.
    for (int32 Frame = 0; Frame < 12; ++Frame)
    {
        Step(3);
        SCOPED_TRACE(testing::Message() << "frame " << AnimLogFrame());
        for (const char* Name : {"hand_socket", "arm"})
        {
            const FVector Original = Plain->Mesh->GetSocketLocation(Name);
            const FVector Image = Mirrored->Mesh->GetSocketLocation(Name);
            // The mirror plane passes through the component, not the world origin: a socket at X
            // 115 has its image at X 85.
            EXPECT_NEAR(Image.X - Location.X, -(Original.X - Location.X), 1e-3f) << Name;
            EXPECT_NEAR(Image.Y, Original.Y, 1e-3f) << Name;
            EXPECT_NEAR(Image.Z, Original.Z, 1e-3f) << Name;
        }
    }
    // Two meshes that never moved would pass the comparisons above. The socket starts 2 to the
    // side and ends 5 to the side, because (5, 2, 1) turned by 90 degrees is (-2, 5, 1), so
    // passing 4 proves the turn.
    EXPECT_GT(Plain->Mesh->GetSocketLocation("hand_socket").Y, Location.Y + 4.f) << "the arm did swing";
}

TEST_F(FSkeletalMeshComponentTest, DoesSocketExistForSocketsAndBonesOnly)
{
    AAnimTestActor* Actor = SpawnMeshActor(FVector(3.f, 4.f, 5.f));
    EXPECT_TRUE(Actor->Mesh->DoesSocketExist("hand_socket"));
    EXPECT_TRUE(Actor->Mesh->DoesSocketExist("ARM")) << "bone names ignore case";
    EXPECT_FALSE(Actor->Mesh->DoesSocketExist("tail"));
    // The actor stands away from the origin so that this fallback cannot be mistaken for an
    // identity transform.
    EXPECT_TRUE(Actor->Mesh->GetSocketTransform("tail").Equals(Actor->Mesh->GetComponentTransform()))
        << "neither a socket nor a bone: the component's transform";

    // Adding the socket succeeds even though its bone is unknown. The bone is checked when the
    // socket is looked up.
    USkeletalMeshSocket* Orphan = MeshAsset->AddSocket("orphan", "no_such_bone", FTransform::Identity);
    EXPECT_NE(Orphan, nullptr);
    EXPECT_FALSE(Actor->Mesh->DoesSocketExist("orphan")) << "a socket on a missing bone does not exist";
}

TEST_F(FSkeletalMeshComponentTest, SocketLookupsFollowSocketsAddedRenamedAndTurned)
{
    const FVector Location(3.f, 4.f, 5.f);
    AAnimTestActor* Actor = SpawnMeshActor(Location);
    USkeletalMeshComponent& Mesh = *Actor->Mesh;
    // The arm bone sits 10 forward and 10 up; the hand socket 5 forward, 2 right, 1 up of it, turned 30.
    EXPECT_TRUE(Mesh.GetSocketLocation("arm").Equals(Location + FVector(10.f, 0.f, 10.f)));
    // Both names are looked up before anything changes, so an answer remembered from here would
    // show up as stale below.
    EXPECT_TRUE(Mesh.GetSocketLocation("hand_socket").Equals(Location + FVector(15.f, 2.f, 11.f)));

    // A socket added under a bone's name is found from then on.
    MeshAsset->AddSocket("arm", "spine", FTransform(FVector(0.f, 0.f, 3.f)));
    // The socket now wins over the bone of the same name: 10 for the spine plus 3 gives 13 up, and
    // the arm bone's 10 forward is gone.
    EXPECT_TRUE(Mesh.GetSocketLocation("arm").Equals(Location + FVector(0.f, 0.f, 13.f)));

    // A socket turned in place turns what hangs from it; renamed, its old name is neither socket nor bone.
    USkeletalMeshSocket* Hand = Mesh.GetSocketByName("hand_socket");
    ASSERT_NE(Hand, nullptr);
    // The field is written directly, with no call to tell the mesh, and the next lookup must still
    // see it.
    Hand->RelativeRotation = FRotator(0.f, 90.f, 0.f);
    const FQuat Expected = FRotator(0.f, 90.f, 0.f).Quaternion();
    // Nothing above the socket is turned in this pose, so its world rotation equals its own
    // relative rotation.
    EXPECT_TRUE(Mesh.GetSocketQuaternion("hand_socket").Equals(Expected, 1e-6f));
    Hand->SocketName = "renamed";
    // A tolerance of 0 asks for the component's transform itself, not a nearly equal result.
    EXPECT_TRUE(Mesh.GetSocketTransform("hand_socket").Equals(Mesh.GetComponentTransform(), 0.f));
}

TEST_F(FSkeletalMeshComponentTest, HeldPoseKeepsBonesUntilTheMeshOrThePoseMoves)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UTransformCounter* Counter = NewObject<UTransformCounter>(Actor);
    // Snapping drops the counter's own offset and scale, so its location is the bone's location.
    Counter->AttachToComponent(Actor->Mesh, FAttachmentTransformRules::SnapToTargetIncludingScale, "arm");
    Counter->RegisterComponent();
    Step(2);
    // The first two steps let the initial pose settle. Only updates after this reading count
    // against the held pose.
    const int32 Held = Counter->Updates;
    Step(3);
    EXPECT_EQ(Counter->Updates, Held) << "the reference pose again moves nothing";

    Actor->SetActorLocation(FVector(0.f, 40.f, 0.f));
    // No step lies between the move and this check: moving the actor carries the attached
    // component along at once.
    EXPECT_TRUE(Counter->GetComponentLocation().Equals(FVector(10.f, 40.f, 10.f), 1e-4f));
    Actor->Mesh->PlayAnimation(MakeSwing(), false);
    Step(FrameReaching(Length));
    // The arm bone follows the spine up by 6.
    EXPECT_TRUE(Counter->GetComponentLocation().Equals(FVector(10.f, 40.f, 16.f), 1e-3f));
    // Compared with no tolerance, since the attached component and the socket query must use the
    // same pose.
    EXPECT_TRUE(Counter->GetComponentLocation().Equals(Actor->Mesh->GetSocketLocation("arm"), 0.f));
}

TEST_F(FSkeletalMeshComponentTest, SocketAttachedComponentsFollowThePoseAndUpdateTheirOverlaps)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UTransformCounter* Counter = NewObject<UTransformCounter>(Actor);
    Counter->AttachToComponent(Actor->Mesh, FAttachmentTransformRules::SnapToTargetIncludingScale,
                               "hand_socket");
    Counter->RegisterComponent();
    UBoxComponent* Blade = NewObject<UBoxComponent>(Actor);
    Blade->SetBoxExtent(FVector(2.f, 2.f, 2.f), false);
    Blade->SetCollisionResponseToAllChannels(ECR_Overlap);
    Blade->AttachToComponent(Actor->Mesh, FAttachmentTransformRules::SnapToTargetIncludingScale,
                             "hand_socket");
    Blade->RegisterComponent();

    UAnimSequence* Swing = MakeSwing();
    const FRotator Rotation = FRotator::ZeroRotator;
    // Where the socket ends up: the arm turned to yaw 90 on the raised spine.
    const FVector Target =
        FVector(10.f, 0.f, 16.f) + FRotator(0.f, 90.f, 0.f).RotateVector(FVector(5.f, 2.f, 1.f));
    // Target works out to (8, 5, 17), since the offset (5, 2, 1) turned by 90 degrees becomes (-2,
    // 5, 1).
    ABoxTestActor* Obstacle =
        Cast<ABoxTestActor>(World->SpawnActor(ABoxTestActor::StaticClass(), &Target, &Rotation));
    // The blade starts at (15, 2, 11), 7 away from the obstacle along X. Two boxes with extents of
    // 2 touch only within 4.
    EXPECT_FALSE(Blade->IsOverlappingComponent(Obstacle->Box));

    Actor->Mesh->PlayAnimation(Swing, false);
    // Read after PlayAnimation, so that any update made by starting the asset is not credited to
    // the five steps.
    const int32 UpdatesBefore = Counter->Updates;
    Step(5);
    EXPECT_GE(Counter->Updates, UpdatesBefore + 5) << "one transform update per pose refresh";
    EXPECT_TRUE(Counter->GetComponentLocation().Equals(Actor->Mesh->GetSocketLocation("hand_socket"), 1e-4f));
    // Five steps are about a sixth of the swing and raise the blade by about 1, to a height of 12.
    // The obstacle's centre is at 17, still more than 4 away.
    EXPECT_FALSE(Blade->IsOverlappingComponent(Obstacle->Box));

    // Five frames have already played, so these steps run past the end. The play does not loop,
    // and the last pose holds at the target.
    Step(FrameReaching(Length));
    EXPECT_TRUE(Blade->GetComponentLocation().Equals(Target, 1e-3f));
    EXPECT_TRUE(Blade->IsOverlappingComponent(Obstacle->Box)) << "the pose moved the box into the obstacle";
}

TEST_F(FSkeletalMeshComponentTest, ModesChooseTheInstance)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    USkeletalMeshComponent* Mesh = Actor->Mesh;
    EXPECT_EQ(Mesh->GetAnimInstance(), nullptr) << "blueprint mode without a class has no instance";

    Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
    UAnimInstance* Plain = Mesh->GetAnimInstance();
    ASSERT_NE(Plain, nullptr);
    // Compares the class exactly, because a subclass would also pass as a single-node instance.
    EXPECT_EQ(Plain->GetClass(), UAnimSingleNodeInstance::StaticClass());
    EXPECT_EQ(Plain->GetOuter(), Mesh);
    Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
    EXPECT_EQ(Mesh->GetAnimInstance(), Plain) << "no change, no new instance";

    Mesh->SetAnimationMode(EAnimationMode::AnimationCustomMode);
    USubclassedSingleNode* Custom = NewObject<USubclassedSingleNode>(Mesh);
    // In custom mode the test supplies the instance itself, so it also has to initialize it.
    Mesh->AnimScriptInstance = Custom;
    Custom->InitializeAnimation();
    EXPECT_EQ(Mesh->GetSingleNodeInstance(), Custom) << "subclasses count as single-node instances";

    Mesh->PlayAnimation(MakeSwing(), false);
    EXPECT_EQ(Mesh->GetAnimationMode(), EAnimationMode::AnimationSingleNode)
        << "PlayAnimation leaves custom mode";
    ASSERT_NE(Mesh->GetAnimInstance(), Custom);
    // PlayAnimation makes a new instance of the plain class here. It does not keep the custom one,
    // although that counts as a single-node instance too.
    EXPECT_EQ(Mesh->GetAnimInstance()->GetClass(), UAnimSingleNodeInstance::StaticClass());

    // Setting a class both switches the mode to blueprint and creates the instance, with no step
    // needed.
    Mesh->SetAnimInstanceClass(USubclassedSingleNode::StaticClass());
    EXPECT_EQ(Mesh->GetAnimationMode(), EAnimationMode::AnimationBlueprint);
    EXPECT_EQ(Mesh->GetAnimInstance()->GetClass(), USubclassedSingleNode::StaticClass());
}

TEST_F(FSkeletalMeshComponentTest, TicksInTheSkeletalMeshPhaseOfPrePhysics)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    // The tick group says when in the frame the mesh ticks, and the phase orders it within that
    // group.
    EXPECT_EQ(Actor->Mesh->GetPrePhysicsTickPhase(), EPrePhysicsPhase::SkeletalMeshes);
    EXPECT_EQ(Actor->Mesh->PrimaryComponentTick.TickGroup, TG_PrePhysics);
}

TEST_F(FSkeletalMeshComponentTest, PositionAdvancesByDeltaTimesPlayRateTimesRateScale)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Swing = MakeSwing();
    Swing->RateScale = 2.f;
    Actor->Mesh->PlayAnimation(Swing, false);
    Actor->Mesh->SetPlayRate(0.5f);
    // The expected position is summed step by step so that it rounds as the component's own sum
    // does, which permits an exact comparison. The rates 0.5 and 2 cancel, so each frame adds one
    // TestStep.
    float Expected = 0.f;
    for (int32 Frame = 0; Frame < 10; ++Frame)
    {
        Step();
        Expected += TestStep * 0.5f * 2.f;
    }
    EXPECT_EQ(Actor->Mesh->GetPosition(), Expected);

    UAnimSingleNodeInstance* Instance = Actor->Mesh->GetSingleNodeInstance();
    // With the ten steps above this makes 50, well past the end at about 31, so the position has
    // to be clamped to Length.
    Step(40);
    EXPECT_EQ(Actor->Mesh->GetPosition(), Length) << "a finished asset holds at its end";
    EXPECT_FALSE(Actor->Mesh->IsPlaying());
    EXPECT_EQ(Instance->GetLength(), Length);
    // Index 1 is the spine, whose last key is 16 up from the root.
    EXPECT_TRUE(Actor->Mesh->GetBoneSpaceTransforms()[1].Translation.Equals(FVector(0.f, 0.f, 16.f)))
        << "and its last pose";

    Actor->Mesh->Play(false);
    Step();
    // The play starts again from 0, and the play rate of 0.5 set earlier still cancels the asset's
    // rate of 2.
    EXPECT_EQ(Actor->Mesh->GetPosition(), TestStep) << "playing a finished asset starts it again";
}

TEST_F(FSkeletalMeshComponentTest, StopHoldsThePoseAndPlayResumesAsANewPlay)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Swing = MakeSwing();
    // The window opens at 0.005, within the first step, and would close by itself only at 0.405,
    // long after the stop.
    AddState(Swing, "Window", 0.005f, 0.4f);
    Actor->Mesh->PlayAnimation(Swing, false);
    Step(4);
    Actor->Mesh->Stop();
    const float Held = Actor->Mesh->GetPosition();
    Step(3);
    EXPECT_EQ(Actor->Mesh->GetPosition(), Held);
    // The window ends on frame 5, the first step after Stop, although the position no longer
    // advances.
    EXPECT_EQ(AnimLog(), (std::vector<std::string>{"1:Begin:Window", "5:End:Window"}));

    Actor->Mesh->Play(false);
    Step();
    // Seven frames have passed, so the resumed play is frame 8. The window begins again because
    // the held position lies inside it, even though its start time is already behind.
    EXPECT_EQ(LogFrom(8), std::vector<std::string>{"8:Begin:Window"});
    // The asset was stopped before its end, so Play goes on from the held position and does not
    // restart at 0.
    EXPECT_EQ(Actor->Mesh->GetPosition(), Held + TestStep);
}

TEST_F(FSkeletalMeshComponentTest, RootMotionIsSummedAndTheRootStaysInPlace)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Walk = MakeSequence("Walk", Length, 2);
    Walk->bEnableRootMotion = true;
    // 51 units over 0.51 seconds is 100 units per second, which makes the expected distances easy
    // to work out.
    Walk->AddTrack("root", {FVector::ZeroVector, FVector(51.f, 0.f, 0.f)}, {}, {});
    Actor->Mesh->PlayAnimation(Walk, true);
    UAnimInstance* Instance = Actor->Mesh->GetAnimInstance();
    EXPECT_FALSE(Actor->Mesh->IsPlayingRootMotion()) << "by default only montages give root motion";
    Step(3);
    EXPECT_GT(Actor->Mesh->GetBoneSpaceTransforms()[0].Translation.X, 0.f) << "not extracted: the root moves";
    EXPECT_FALSE(Actor->Mesh->ConsumeRootMotion().bHasRootMotion);

    // The asset's own flag is not enough; the instance must also accept root motion from sources
    // other than montages.
    Instance->SetRootMotionMode(ERootMotionMode::RootMotionFromEverything);
    // Back to the start, so that the expected sum can begin at position 0.
    Actor->Mesh->SetPosition(0.f, false);
    EXPECT_TRUE(Actor->Mesh->IsPlayingRootMotion());
    // Over the wrap at frame 31 the sum is (T(L) - T(p30)) + (T(p31) - T(0)): the distance travelled.
    float Position = 0.f;
    float Expected = 0.f;
    const auto RootAt = [](float Time) { return (Time / Length) * 51.f; };
    for (int32 Frame = 0; Frame < 35; ++Frame)
    {
        Step();
        const float Next = Position + TestStep;
        // A step from 0.50 to 0.515, for example, crosses the end: 1 unit up to 0.51 plus 0.5 from
        // the start gives 1.5. Subtracting the two root positions alone would lose the 51 units of
        // the loop.
        Expected += Next >= Length
                        ? (RootAt(Length) - RootAt(Position)) + (RootAt(Next - Length) - RootAt(0.f))
                        : RootAt(Next) - RootAt(Position);
        Position = Next >= Length ? Next - Length : Next;
    }
    // Nothing is consumed during the 35 steps, so one call returns the motion of all of them.
    const FRootMotionMovementParams Motion = Actor->Mesh->ConsumeRootMotion();
    EXPECT_TRUE(Motion.bHasRootMotion);
    EXPECT_NEAR(Motion.GetRootMotionTransform().Translation.X, Expected, 1e-3f);
    EXPECT_EQ(Actor->Mesh->GetBoneSpaceTransforms()[0].Translation, FVector::ZeroVector)
        << "root kept in place";
    EXPECT_FALSE(Actor->Mesh->ConsumeRootMotion().bHasRootMotion) << "consuming clears the sum";
}

TEST_F(FSkeletalMeshComponentTest, MontageStretchedToNoTimeEndsAtTheNextUpdate)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Swing = MakeSwing();
    UAnimMontage* Montage = MakeMontage(Swing);
    Montage->RateScale = std::numeric_limits<float>::infinity(); // a stretch to a duration of 0
    Actor->Mesh->PlayAnimation(Montage, false);
    UAnimInstance* Instance = Actor->Mesh->GetAnimInstance();
    Step();
    // An infinite rate makes the advance infinite, and the position must still come out as exactly
    // Length.
    EXPECT_EQ(Actor->Mesh->GetPosition(), Length);
    EXPECT_EQ(Instance->GetCurrentActiveMontage(), nullptr) << "an unbounded rate finishes at once";
}
