// Montage events: blending out and ended, once per play, natural or interrupted, delivered at the right
// update.
#include "AnimationTestTypes.h"

#include "Animation/BlendSpace.h"

#include <map>

namespace
{
/** Lengths and blend times whose positions fall inside frames, so no rounding decides a frame. */
constexpr float Length = 0.51f;
// With Length this puts the natural blend out at 0.51 - 0.1 = 0.41.
constexpr float BlendOutTime = 0.1f;

// Declared ahead because the case's callbacks take the fixture, while the fixture's base class
// needs the case type.
class FMontageEventsTest;

// One scenario: Start runs first, then Frames updates follow with AfterFrame after each, and
// Expected is compared with the log at the end.
struct FMontageCase
{
    const char* Name;
    // Also bounds what is seen: ReplacedByMontagePlay stops at 40, before the second montage,
    // started after frame 10, reaches its own end.
    int32 Frames;
    /** Starts playback of Test.First before frame 1 (the default plays it once). */
    std::function<void(FMontageEventsTest&, USkeletalMeshComponent*)> Start;
    // May be null. It gets the 1-based number of the update that has just finished, so what it
    // does normally shows in the log one frame later.
    std::function<void(FMontageEventsTest&, USkeletalMeshComponent*, int32)> AfterFrame;
    // A function rather than a ready list, because the table is built before a fixture exists and
    // the montage names are known only after SetUp.
    std::function<std::vector<std::string>(FMontageEventsTest&)> Expected;
};

/** Failure messages name the case. */
void PrintTo(const FMontageCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Gives each test a spawned actor in single-node mode, a listener on its instance, and two
// montages with the sequences they wrap. The members are public because the callbacks in the case
// table reach into them.
class FMontageEventsTest : public FAnimationFixture, public ::testing::WithParamInterface<FMontageCase>
{
public:
    void SetUp() override
    {
        // Has to come first: the spawning, the asset factories and Assets used below belong to the
        // base fixture.
        FAnimationFixture::SetUp();
        Actor = SpawnMeshActor();
        // The listener needs an instance to attach to, and in its default mode a mesh without an
        // animation class has none.
        Actor->Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
        Listener = NewObject<UTestMontageListener>(Assets);
        Listener->Listen(Actor->Mesh->GetAnimInstance());
        FirstSequence = MakeSequence("Swing", Length);
        SecondSequence = MakeSequence("Recover", Length);
        First = MakeMontage(FirstSequence, BlendOutTime);
        Second = MakeMontage(SecondSequence, BlendOutTime);
        // Names taken now: a released dynamic montage is freed, so its pointer is only compared afterwards.
        Names[First] = *First->GetName();
        Names[Second] = *Second->GetName();
    }

    // Builds a line in the log's format, such as 11:Ended: followed by the montage name and
    // :Interrupted. The montage pointer serves only as a key into Names and is not dereferenced,
    // so a montage that has been released can still be passed. One that SetUp did not record makes
    // at() throw.
    std::string Event(int32 Frame, const char* Kind, UAnimMontage* Montage, bool bInterrupted) const
    {
        return std::to_string(Frame) + ":" + Kind + ":" + Names.at(Montage) +
               (bInterrupted ? ":Interrupted" : ":Natural");
    }

    std::map<const UAnimMontage*, std::string> Names;

    AAnimTestActor* Actor = nullptr;
    UTestMontageListener* Listener = nullptr;
    UAnimSequence* FirstSequence = nullptr;
    UAnimSequence* SecondSequence = nullptr;
    UAnimMontage* First = nullptr;
    UAnimMontage* Second = nullptr;
};

void PlayFirst(FMontageEventsTest& Test, USkeletalMeshComponent* Mesh)
{
    Mesh->PlayAnimation(Test.First, false);
}

/** An action after frame 10 of a montage that started before frame 1. */
std::function<void(FMontageEventsTest&, USkeletalMeshComponent*, int32)>
AfterFrameTen(std::function<void(FMontageEventsTest&, USkeletalMeshComponent*)> Action)
{
    // Action is captured by value, because the returned function lives on in the case table after
    // the parameter is gone.
    return [Action](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh, int32 Frame)
    {
        if (Frame == 10)
        {
            Action(Test, Mesh);
        }
    };
}

// The two events share a frame: an action after frame 10 is delivered by update 11, blend out
// before end.
std::vector<std::string> InterruptedAtEleven(FMontageEventsTest& Test)
{
    return {Test.Event(11, "BlendOut", Test.First, true), Test.Event(11, "Ended", Test.First, true)};
}

// These count from a start before frame 1, so a montage started after frame N has its events N
// frames later.
const int32 BlendOutFrame = FrameReaching(Length - BlendOutTime);
const int32 EndFrame = FrameReaching(Length);

const FMontageCase MontageCases[] = {
    {"NaturalBlendOutAtLengthMinusBlendTimeThenEnd", 40, PlayFirst, nullptr,
     [](FMontageEventsTest& Test)
     {
         return std::vector<std::string>{Test.Event(BlendOutFrame, "BlendOut", Test.First, false),
                                         Test.Event(EndFrame, "Ended", Test.First, false)};
     }},
    {"BlendOutTriggerTimeCountsBackFromTheEnd", 40,
     [](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh)
     {
         // Moves the blend out from 0.41 to 0.51 - 0.2 = 0.31; the end stays where it was.
         Test.First->BlendOutTriggerTime = 0.2f;
         Mesh->PlayAnimation(Test.First, false);
     },
     nullptr,
     [](FMontageEventsTest& Test)
     {
         return std::vector<std::string>{
             Test.Event(FrameReaching(Length - 0.2f), "BlendOut", Test.First, false),
             Test.Event(EndFrame, "Ended", Test.First, false)};
     }},
    {"ReplacedByPlayAnimation", 40, PlayFirst,
     AfterFrameTen([](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh)
                   { Mesh->PlayAnimation(Test.SecondSequence, false); }),
     InterruptedAtEleven},
    {"ReplacedBySetAnimation", 40, PlayFirst,
     AfterFrameTen([](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh)
                   { Mesh->SetAnimation(Test.SecondSequence); }),
     InterruptedAtEleven},
    {"ReplacedByMontagePlay", 40, PlayFirst,
     AfterFrameTen([](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh)
                   { Mesh->GetAnimInstance()->Montage_Play(Test.Second); }),
     [](FMontageEventsTest& Test)
     {
         // The first montage is interrupted as in the other replacements. The second started after
         // frame 10, hence the offset of 10 on its natural blend out.
         std::vector<std::string> Expected = InterruptedAtEleven(Test);
         Expected.push_back(Test.Event(10 + BlendOutFrame, "BlendOut", Test.Second, false));
         return Expected;
     }},
    {"Stopped", 40, PlayFirst,
     AfterFrameTen([](FMontageEventsTest&, USkeletalMeshComponent* Mesh) { Mesh->Stop(); }),
     InterruptedAtEleven},
    {"InstanceReplaced", 40, PlayFirst,
     AfterFrameTen(
         [](FMontageEventsTest&, USkeletalMeshComponent* Mesh)
         {
             // The listener stays bound to the old instance. Its pending events must still arrive
             // on frame 11, although the mesh no longer points to that instance.
             Mesh->SetAnimationMode(EAnimationMode::AnimationCustomMode);
             Mesh->AnimScriptInstance = NewObject<UAnimSingleNodeInstance>(Mesh);
         }),
     InterruptedAtEleven},
    {"MeshDestroyedDeliversAsItIsDestroyed", 12, PlayFirst,
     AfterFrameTen([](FMontageEventsTest&, USkeletalMeshComponent* Mesh) { Mesh->DestroyComponent(); }),
     [](FMontageEventsTest& Test)
     {
         // Frame 10, not 11: a destroyed component gets no later update, so the destroy call
         // itself delivers. The two frames that remain would reveal a repeated delivery.
         return std::vector<std::string>{Test.Event(10, "BlendOut", Test.First, true),
                                         Test.Event(10, "Ended", Test.First, true)};
     }},
    {"StoppedWhileBlendingOutOnlyEnds", 40, PlayFirst,
     [](FMontageEventsTest&, USkeletalMeshComponent* Mesh, int32 Frame)
     {
         // By now the natural blend out has been reported. Stopping must not raise a second one,
         // and the end keeps the flag of the first, so it is Natural and comes one update after
         // the stop.
         if (Frame == BlendOutFrame + 1)
         {
             Mesh->Stop();
         }
     },
     [](FMontageEventsTest& Test)
     {
         return std::vector<std::string>{Test.Event(BlendOutFrame, "BlendOut", Test.First, false),
                                         Test.Event(BlendOutFrame + 2, "Ended", Test.First, false)};
     }},
    {"LoopingMontageWrapsWithoutEvents", 70,
     [](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh) { Mesh->PlayAnimation(Test.First, true); },
     nullptr, [](FMontageEventsTest&) { return std::vector<std::string>{}; }},
    {"SequencePlayedDirectlyRaisesNothing", 45,
     [](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh)
     { Mesh->PlayAnimation(Test.FirstSequence, false); },
     [](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh, int32 Frame)
     {
         // The sequence has run out well before frame 40, so this case covers both a finish and a
         // replacement without events.
         if (Frame == 40)
         {
             Mesh->PlayAnimation(Test.SecondSequence, false);
         }
     },
     [](FMontageEventsTest&) { return std::vector<std::string>{}; }},
    {"HandlerStartsANewMontageFromInsideBlendOut", 52,
     [](FMontageEventsTest& Test, USkeletalMeshComponent* Mesh)
     {
         Test.Listener->OnBlendingOutHook = [&Test, Mesh](UAnimMontage* Montage, bool)
         {
             // Without this test the blend out of Second would call PlayAnimation again.
             if (Montage == Test.First)
             {
                 Mesh->PlayAnimation(Test.Second, false);
             }
         };
         Mesh->PlayAnimation(Test.First, false);
     },
     nullptr,
     [](FMontageEventsTest& Test)
     {
         // First ends one update after its blend out and still counts as Natural, although another
         // montage has taken over. Second starts inside update BlendOutFrame and first advances in
         // the next one, so its blend out falls at twice that frame.
         return std::vector<std::string>{Test.Event(BlendOutFrame, "BlendOut", Test.First, false),
                                         Test.Event(BlendOutFrame + 1, "Ended", Test.First, false),
                                         Test.Event(2 * BlendOutFrame, "BlendOut", Test.Second, false)};
     }},
};

std::string CaseName(const ::testing::TestParamInfo<FMontageCase>& Info)
{
    return Info.param.Name;
}
} // namespace

TEST_P(FMontageEventsTest, BlendOutOncePerPlayWithTheRightInterruptedFlag)
{
    const FMontageCase& Case = GetParam();
    Case.Start(*this, Actor->Mesh);
    for (int32 Frame = 1; Frame <= Case.Frames; ++Frame)
    {
        // The update comes before the callback, so an action at frame 10 acts on a montage that
        // has advanced ten times.
        Step();
        if (Case.AfterFrame)
        {
            Case.AfterFrame(*this, Actor->Mesh, Frame);
        }
    }
    EXPECT_EQ(AnimLog(), Case.Expected(*this));
    // The hook set by one case captures the fixture by reference and must not outlast the test.
    Listener->OnBlendingOutHook = nullptr;
}

INSTANTIATE_TEST_SUITE_P(MontageCases, FMontageEventsTest, ::testing::ValuesIn(MontageCases), CaseName);

// Reuses the fixture for plain tests under a suite name of their own; they have no parameter to
// read.
class FMontageDeliveryTest : public FMontageEventsTest
{
};

TEST_F(FMontageDeliveryTest, InterruptionArrivesAtTheNextUpdateBeforeTheNewAnimationBegins)
{
    // Both states start at 0.005, within the first step of their sequence. Old is still open after
    // ten steps, so the replacement has to close it.
    AddState(FirstSequence, "Old", 0.005f, 0.3f);
    AddState(SecondSequence, "New", 0.005f, 0.2f);
    Actor->Mesh->PlayAnimation(First, false);
    Step(10);
    Actor->Mesh->PlayAnimation(Second, false);
    EXPECT_EQ(LogFrom(2), std::vector<std::string>{}) << "nothing is raised inside the interrupting call";

    // The order matters here: first the montage's two events, then the end of the old state, and
    // only then the start of the new one.
    Step();
    EXPECT_EQ(LogFrom(2),
              (std::vector<std::string>{Event(11, "BlendOut", First, true), Event(11, "Ended", First, true),
                                        "11:End:Old", "11:Begin:New"}));
}

TEST_F(FMontageDeliveryTest, CurrentActiveMontageIsTheOneThatPlaysUntilItEnds)
{
    UAnimInstance* Instance = Actor->Mesh->GetAnimInstance();
    Actor->Mesh->PlayAnimation(First, false);
    EXPECT_EQ(Instance->GetCurrentActiveMontage(), First);
    // One update short of the end is already past the blend out, which must not clear the active
    // montage.
    Step(EndFrame - 1);
    EXPECT_EQ(Instance->GetCurrentActiveMontage(), First) << "blending out, still playing";
    Step();
    EXPECT_EQ(Instance->GetCurrentActiveMontage(), nullptr) << "ended";
    EXPECT_FLOAT_EQ(Actor->Mesh->GetPosition(), Length) << "a finished montage holds its last pose";
    Step(5);
    EXPECT_FLOAT_EQ(Actor->Mesh->GetPosition(), Length);
}

TEST_F(FMontageDeliveryTest, BlendSpaceRaisesNoMontageEvents)
{
    UBlendSpace* BlendSpace = NewObject<UBlendSpace>(Assets);
    BlendSpace->BlendParameters = {FBlendParameter{"X", 0.f, 1.f, 1}, FBlendParameter{"Y", 0.f, 1.f, 1}};
    // The only sample is the very sequence that First wraps, so a stray montage event could not be
    // put down to different content.
    BlendSpace->SampleData = {FBlendSample{FirstSequence, FVector(0.f, 0.f, 0.f)}};
    Actor->Mesh->PlayAnimation(BlendSpace, false);
    Step(40);
    Actor->Mesh->PlayAnimation(First, false);
    // A single step delivers whatever the replacement of the blend space would raise, and is too
    // short for First to reach its own blend out.
    Step();
    EXPECT_TRUE(AnimLog().empty());
}

TEST_F(FMontageDeliveryTest, DynamicMontageIsReleasedOnceItsReplacementWasDelivered)
{
    TWeakObjectPtr<UAnimMontage> Weak(First);
    Actor->Mesh->PlayAnimation(First, false);
    Step(3);
    // Replaying the same montage interrupts the earlier play, yet the object is in use again and
    // must survive that delivery.
    Actor->Mesh->PlayAnimation(First, false);
    Step(2);
    EXPECT_TRUE(Weak.IsValid()) << "a restart keeps the montage it plays";

    Actor->Mesh->PlayAnimation(SecondSequence, false);
    EXPECT_TRUE(Weak.IsValid()) << "its events are still to be delivered";
    Step();
    EXPECT_FALSE(Weak.IsValid()) << "released at the update that delivered its interruption";
    // Five updates have run before the replacement, so its blend out and end are the two entries
    // of frame 6.
    EXPECT_EQ(LogFrom(6).size(), 2u);
}
