// Notify dispatch by the mesh tick: which points and windows fire, on which frame, in which order.
#include "AnimationTestTypes.h"

#include "Engine/GameFramework/WorldSettings.h"
#include "Engine/Kismet/GameplayStatics.h"

#include <map>

namespace
{
// Builds an entry in the format of AnimLog, for example 7:Begin:Cut, so that expected and recorded
// logs compare as plain strings.
std::string Line(int32 Frame, const char* Event, const char* Name)
{
    return std::to_string(Frame) + ":" + Event + ":" + Name;
}

/** Every Begin of a name is followed by exactly one End of it before its next Begin, and nothing is left
 * open. */
::testing::AssertionResult EveryBeginHasOneEnd(const std::vector<std::string>& Log)
{
    // Counts the open windows by name. A name seen for the first time starts at 0, because
    // operator[] adds a missing key with that value.
    std::map<std::string, int32> Open;
    for (const std::string& Entry : Log)
    {
        // The entry is cut at its first two colons: 13:End:Cut has them at 2 and 6, which gives
        // End and Cut. A further colon would stay part of the name.
        const size_t First = Entry.find(':');
        const size_t Second = Entry.find(':', First + 1);
        const std::string Event = Entry.substr(First + 1, Second - First - 1);
        const std::string Name = Entry.substr(Second + 1);
        // The count changes only when the event matches, because && skips the right side
        // otherwise. The test looks at the value before the increment, so a count other than 0
        // means that the window was still open. Notify entries match neither check and pass
        // through.
        if (Event == "Begin" && Open[Name]++ != 0)
        {
            return ::testing::AssertionFailure() << Name << " began again before it ended (" << Entry << ")";
        }
        // The value before the decrement has to be 1; an end without a begin finds 0 and fails at
        // once.
        if (Event == "End" && Open[Name]-- != 1)
        {
            return ::testing::AssertionFailure() << Name << " ended without a begin (" << Entry << ")";
        }
    }
    // A count left over here belongs to a window that began but had no end by the last entry.
    for (const auto& [Name, Count] : Open)
    {
        if (Count != 0)
        {
            return ::testing::AssertionFailure() << Name << " never ended";
        }
    }
    return ::testing::AssertionSuccess();
}

/** A sequence length whose end lies inside frame 31, so no float rounding decides the frame. */
constexpr float Length = 0.51f;

// Declared ahead because the case struct and the fixture refer to each other: the callbacks take
// the fixture, and the fixture is parameterised by the struct.
class FNotifyDispatchTest;

// One row of the dispatch table. The test calls Start, steps Frames times with AfterFrame in
// between, then compares the log with Expected.
struct FNotifyCase
{
    // Also becomes the test's name through CaseName, so it has to be unique and made of characters
    // that GoogleTest accepts in a name.
    const char* Name;
    // Has to reach past the last expected event, so that an event which comes too late or fires
    // twice can show up. It also stops before later events that a row doesn't list.
    int32 Frames;
    /** Builds the assets and starts playback before frame 1. */
    std::function<void(FNotifyDispatchTest&, USkeletalMeshComponent*)> Start;
    /** Runs after each frame, given its number. */
    std::function<void(FNotifyDispatchTest&, USkeletalMeshComponent*, int32)> AfterFrame;
    // A function instead of a stored list, so that the frame numbers are worked out while the test
    // runs and an EXPECT inside it is reported against that test.
    std::function<std::vector<std::string>()> Expected;
};

/** Failure messages name the case. */
void PrintTo(const FNotifyCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The using declarations make the fixture's helpers public, because the lambdas in the table call
// them from outside the class.
class FNotifyDispatchTest : public FAnimationFixture, public ::testing::WithParamInterface<FNotifyCase>
{
public:
    using FAnimationFixture::AddPoint;
    using FAnimationFixture::AddState;
    using FAnimationFixture::MakeMontage;
    using FAnimationFixture::MakeSequence;
    /** Assets a case keeps between its steps. */
    UAnimationAsset* Second = nullptr;
};

// The frame numbers follow one pattern. An event falls in the frame whose step covers its time,
// and a window's end is sent one update after the frame that covers the end time. A change made in
// AfterFrame shows up in the next frame.
const FNotifyCase NotifyCases[] = {
    {"WindowSpanningTheEndOfALoopingAnimationEndsAfterTheWrap", 40,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         UAnimSequence* Sequence = Test.MakeSequence("Loop", Length);
         // The duration is chosen so that the window closes exactly at the sequence's end, where
         // the position wraps.
         Test.AddState(Sequence, "Tail", 0.455f, Length - 0.455f);
         Mesh->PlayAnimation(Sequence, true);
     },
     nullptr,
     []
     {
         // The wrap happens in frame 31, which reaches 0.51 s, and the window is ended in the
         // update after it, frame 32.
         return std::vector<std::string>{Line(FrameCovering(0.455f), "Begin", "Tail"),
                                         Line(FrameReaching(Length) + 1, "End", "Tail")};
     }},
    {"WindowSpanningTheEndOfAOneShotAnimationHoldsUntilTheNextOne", 42,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         UAnimSequence* Sequence = Test.MakeSequence("Once", Length);
         // The window closes exactly at the sequence's end. Without a loop the position stays
         // there, so the window remains active through frame 40.
         Test.AddState(Sequence, "Tail", 0.455f, Length - 0.455f);
         UAnimSequence* Next = Test.MakeSequence("Next", Length);
         Test.AddState(Next, "Next", 0.005f, 0.1f);
         Test.Second = Next;
         Mesh->PlayAnimation(Sequence, false);
     },
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh, int32 Frame)
     {
         // Frame 31 reaches the end, so the window has been held for several frames by the time
         // the next animation starts.
         if (Frame == 40)
         {
             Mesh->PlayAnimation(Test.Second, false);
         }
     },
     []
     {
         // Both changes fall in frame 41, the first update after the switch, with the old window's
         // end first. Next lasts 0.1 s and is still open when the case stops at frame 42.
         return std::vector<std::string>{Line(FrameCovering(0.455f), "Begin", "Tail"),
                                         Line(41, "End", "Tail"), Line(41, "Begin", "Next")};
     }},
    {"WindowCutByANewMontageEndsBeforeTheNewOneBegins", 14,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         UAnimSequence* First = Test.MakeSequence("Attack", Length);
         // The window runs from 0.105 s to 0.305 s and is therefore open at the switch after frame
         // 12, about 0.2 s in. Its own end time is not reached.
         Test.AddState(First, "Cut", 0.105f, 0.2f);
         UAnimSequence* Other = Test.MakeSequence("Hit", Length);
         Test.AddState(Other, "Fresh", 0.005f, 0.2f);
         // Two different montages, so the new one replaces the old one instead of restarting it.
         Test.Second = Test.MakeMontage(Other);
         Mesh->PlayAnimation(Test.MakeMontage(First), false);
     },
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh, int32 Frame)
     {
         if (Frame == 12)
         {
             Mesh->PlayAnimation(Test.Second, false);
         }
     },
     []
     {
         return std::vector<std::string>{Line(FrameCovering(0.105f), "Begin", "Cut"), Line(13, "End", "Cut"),
                                         Line(13, "Begin", "Fresh")};
     }},
    {"RestartedAnimationEndsItsWindowBeforeBeginningItAgain", 12,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         // The same sequence is played again later, so the old window and the new one come from
         // the same notify. Dispatch must not take the second for a continuation of the first.
         UAnimSequence* Sequence = Test.MakeSequence("Again", Length);
         Test.AddState(Sequence, "Again", 0.005f, 0.3f);
         Test.Second = Sequence;
         Mesh->PlayAnimation(Sequence, false);
     },
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh, int32 Frame)
     {
         if (Frame == 10)
         {
             // Setting the animation again puts the position back to the start while the window,
             // open until 0.305 s, is still active. Frame 11 therefore ends it and begins it
             // again.
             Mesh->SetAnimation(Test.Second);
             Mesh->Play(false);
         }
     },
     []
     {
         return std::vector<std::string>{Line(1, "Begin", "Again"), Line(11, "End", "Again"),
                                         Line(11, "Begin", "Again")};
     }},
    {"WindowsThatEndAndBeginOnTheSameFrameEndFirst", 20,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         UAnimSequence* Sequence = Test.MakeSequence("Combo", Length);
         // Authored in the opposite order, so only the rule can put the end first.
         Test.AddState(Sequence, "Second", 0.205f, 0.09f);
         Test.AddState(Sequence, "First", 0.105f, 0.09f);
         Mesh->PlayAnimation(Sequence, false);
     },
     nullptr,
     []
     {
         // First closes at 0.195 s, inside frame 12, so its end is sent in frame 13. Second opens
         // at 0.205 s, also inside frame 13.
         const int32 FirstEnds = FrameCovering(0.195f) + 1;
         // Guards the case's own premise: if the step size changed, the two events could drift
         // apart and the order would no longer be tested.
         EXPECT_EQ(FirstEnds, FrameCovering(0.205f)) << "the case needs the end and the begin on one frame";
         return std::vector<std::string>{Line(FrameCovering(0.105f), "Begin", "First"),
                                         Line(FirstEnds, "End", "First"),
                                         Line(FrameCovering(0.205f), "Begin", "Second"),
                                         Line(FrameCovering(0.295f) + 1, "End", "Second")};
     }},
    {"PointsOnTheFirstAndTheLastFrameFireOnce", 36,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         UAnimSequence* Sequence = Test.MakeSequence("Ends", Length);
         // Added before First although it fires later, so the log has to follow the trigger times.
         // The frames after 31 check that a position resting on the end doesn't fire it again.
         Test.AddPoint(Sequence, "Last", Length);
         Test.AddPoint(Sequence, "First", 0.f);
         Mesh->PlayAnimation(Sequence, false);
     },
     nullptr,
     []
     {
         // A point at time 0 fires in frame 1, so the first swept range includes its own start.
         return std::vector<std::string>{Line(1, "Notify", "First"),
                                         Line(FrameReaching(Length), "Notify", "Last")};
     }},
    {"WindowShorterThanAFrameBeginsInOneUpdateAndEndsInTheNext", 10,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         UAnimSequence* Sequence = Test.MakeSequence("Blink", Length);
         // The window lies between 0.105 s and 0.108 s, wholly inside frame 7. It must still begin
         // there and end in frame 8 instead of being skipped.
         Test.AddState(Sequence, "Blink", 0.105f, 0.003f);
         Mesh->PlayAnimation(Sequence, false);
     },
     nullptr,
     []
     {
         return std::vector<std::string>{Line(FrameCovering(0.105f), "Begin", "Blink"),
                                         Line(FrameCovering(0.105f) + 1, "End", "Blink")};
     }},
    {"EndsComeFirstThenPointsAndBeginsByTriggerTime", 14,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         UAnimSequence* Sequence = Test.MakeSequence("Order", Length);
         // The three events are authored in the reverse of the order expected in frame 7: end of
         // Earlier, begin of Later at 0.105 s, then the point at 0.11 s.
         Test.AddPoint(Sequence, "Point", 0.11f);
         Test.AddState(Sequence, "Later", 0.105f, 0.085f);
         Test.AddState(Sequence, "Earlier", 0.055f, 0.044f);
         Mesh->PlayAnimation(Sequence, false);
     },
     nullptr,
     []
     {
         const int32 Frame = FrameCovering(0.105f);
         EXPECT_EQ(Frame, FrameCovering(0.11f));
         // Earlier closes at 0.099 s, one frame before the shared one, because its end is sent an
         // update later.
         EXPECT_EQ(Frame, FrameCovering(0.099f) + 1);
         return std::vector<std::string>{Line(FrameCovering(0.055f), "Begin", "Earlier"),
                                         Line(Frame, "End", "Earlier"), Line(Frame, "Begin", "Later"),
                                         Line(Frame, "Notify", "Point"),
                                         Line(FrameCovering(0.19f) + 1, "End", "Later")};
     }},
    {"LoopingWrapSplitsTheSweptRange", 50,
     [](FNotifyDispatchTest& Test, USkeletalMeshComponent* Mesh)
     {
         // The three points sit at the start, in the middle and at the end, so that the frame
         // which wraps has to sweep up to the end and then on from the start.
         UAnimSequence* Sequence = Test.MakeSequence("Cycle", Length);
         Test.AddPoint(Sequence, "Zero", 0.f);
         Test.AddPoint(Sequence, "Mid", 0.255f);
         Test.AddPoint(Sequence, "Last", Length);
         Mesh->PlayAnimation(Sequence, true);
     },
     nullptr,
     []
     {
         // In frame 31 the end point comes before the start point, following the path of the
         // position. Mid then comes round again at 0.255 + 0.51 = 0.765 s, in frame 46.
         const int32 Wrap = FrameReaching(Length);
         return std::vector<std::string>{Line(1, "Notify", "Zero"),
                                         Line(FrameCovering(0.255f), "Notify", "Mid"),
                                         Line(Wrap, "Notify", "Last"), Line(Wrap, "Notify", "Zero"),
                                         Line(FrameCovering(0.255f + Length), "Notify", "Mid")};
     }},
};

std::string CaseName(const ::testing::TestParamInfo<FNotifyCase>& Info)
{
    return Info.param.Name;
}
} // namespace

TEST_P(FNotifyDispatchTest, DispatchesOnTheRightFrameInTheRightOrder)
{
    const FNotifyCase& Case = GetParam();
    AAnimTestActor* Actor = SpawnMeshActor();
    // Playback starts before the first Step, so the loop's frame 1 is also the first frame in the
    // log.
    Case.Start(*this, Actor->Mesh);
    for (int32 Frame = 1; Frame <= Case.Frames; ++Frame)
    {
        Step();
        // Rows that change nothing during playback leave this null, and calling an empty
        // std::function would throw.
        if (Case.AfterFrame)
        {
            Case.AfterFrame(*this, Actor->Mesh, Frame);
        }
    }
    // Compared before the mesh is destroyed, because destroying it can add ends that the row
    // doesn't list.
    EXPECT_EQ(AnimLog(), Case.Expected());

    // Destroying the mesh ends whatever is still open: every begin has exactly one end.
    Actor->Mesh->DestroyComponent();
    EXPECT_TRUE(EveryBeginHasOneEnd(AnimLog()));
}

INSTANTIATE_TEST_SUITE_P(NotifyCases, FNotifyDispatchTest, ::testing::ValuesIn(NotifyCases), CaseName);

// These rules need their own steps and checks, so they use a plain fixture without a table
// parameter.
class FNotifyRulesTest : public FAnimationFixture
{
};

TEST_F(FNotifyRulesTest, NothingIsDispatchedWhilePausedOrTickedOffAndWindowsStayActive)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Sequence = MakeSequence("Long", Length);
    AddState(Sequence, "Window", 0.005f, 0.4f);
    AddPoint(Sequence, "Point", 0.105f);
    Actor->Mesh->PlayAnimation(Sequence, false);
    Step(2);
    // Taken after two played frames; the twenty stopped frames below have to leave it unchanged to
    // the bit.
    const float Position = Actor->Mesh->GetPosition();

    Actor->Mesh->bPauseAnims = true;
    Step(10);
    EXPECT_EQ(Actor->Mesh->GetPosition(), Position) << "paused: no advance";
    Actor->Mesh->bPauseAnims = false;
    Actor->Mesh->SetComponentTickEnabled(false);
    Step(10);
    EXPECT_EQ(Actor->Mesh->GetPosition(), Position) << "tick off: no advance";
    EXPECT_EQ(AnimLog(), std::vector<std::string>{Line(1, "Begin", "Window")}) << "nothing while stopped";

    Actor->Mesh->SetComponentTickEnabled(true);
    // Frame numbers keep counting while the mesh stands still. The point needs seven played
    // frames, two of which came before the stop, so it fires in frame 22 + 7 - 2 = 27, within
    // these six.
    Step(6);
    // The window continues (no second begin) and the point fires once the position passes it.
    EXPECT_EQ(AnimLog(), (std::vector<std::string>{Line(1, "Begin", "Window"),
                                                   Line(22 + FrameCovering(0.105f) - 2, "Notify", "Point")}));
}

TEST_F(FNotifyRulesTest, ZeroTimeUpdateRefreshesThePoseButDispatchesNothing)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Raised = MakeSequence("Raised", Length);
    Raised->AddTrack("arm", {FVector(10.f, 0.f, 7.f)}, {}, {});
    AddState(Raised, "Window", 0.f, 0.2f);
    AddPoint(Raised, "Point", 0.f);
    Step();

    Actor->Mesh->PlayAnimation(Raised, false);
    // A zero-time tick takes up the new animation without moving on, and the refresh after it
    // computes the bones from that state. Both are needed to see the pose before the next frame.
    Actor->Mesh->TickAnimation(0.f, false);
    Actor->Mesh->RefreshBoneTransforms();
    EXPECT_TRUE(Actor->Mesh->GetBoneSpaceTransforms()[2].Translation.Equals(FVector(10.f, 0.f, 7.f)))
        << "the new animation's first pose shows at once";
    EXPECT_TRUE(AnimLog().empty()) << "a zero-time update reaches no notify";
    EXPECT_EQ(Actor->Mesh->GetPosition(), 0.f);

    Step();
    // The events at time 0 weren't used up by the zero-time update, so they fire in the next real
    // one, frame 2. At equal trigger times the begin comes before the point.
    EXPECT_EQ(AnimLog(), (std::vector<std::string>{Line(2, "Begin", "Window"), Line(2, "Notify", "Point")}));
}

TEST_F(FNotifyRulesTest, NotifyTickGetsTheMeshDeltaWithoutTheGlobalDilation)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Sequence = MakeSequence("Slow", Length);
    // The window covers the whole sequence, so it is open in all three updates and gets a tick in
    // each, the one that begins it included.
    UTestStateNotify* Window = AddState(Sequence, "Window", 0.f, Length);
    Actor->Mesh->PlayAnimation(Sequence, false);
    UGameplayStatics::SetGlobalTimeDilation(World, 0.5f);
    Actor->CustomTimeDilation = 0.25f;
    Step(3);

    ASSERT_EQ(Window->TickDeltas.size(), 3u);
    // The mesh runs at 0.5 * 0.25, an eighth of the step. Dividing by the global 0.5 leaves a
    // quarter of the step for the notify, so the actor's own dilation still counts.
    const float MeshDelta = TestStep * World->GetWorldSettings()->GetEffectiveTimeDilation() * 0.25f;
    for (const float Delta : Window->TickDeltas)
    {
        EXPECT_FLOAT_EQ(Delta, MeshDelta / 0.5f);
    }
    EXPECT_FLOAT_EQ(Actor->Mesh->GetPosition(), 3.f * MeshDelta) << "the animation itself runs dilated";
}

TEST_F(FNotifyRulesTest, AnimationIsTheAssetHoldingTheEventAndTotalDurationItsLength)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Sequence = MakeSequence("Held", Length);
    UTestStateNotify* Window = AddState(Sequence, "Window", 0.005f, 0.25f);
    UTestPointNotify* Point = AddPoint(Sequence, "Point", 0.005f);
    UAnimMontage* Montage = MakeMontage(Sequence);
    // At double rate the window passes in 0.125 s of play, which would expose a duration measured
    // in the montage's time.
    Montage->RateScale = 2.f;
    Actor->Mesh->PlayAnimation(Montage, false);
    Step();

    EXPECT_EQ(Window->LastAnimation, Sequence) << "a dynamic montage's notifies report its sequence";
    EXPECT_EQ(Point->LastAnimation, Sequence);
    EXPECT_FLOAT_EQ(Window->LastTotalDuration, 0.25f)
        << "in the sequence's seconds, whatever the montage's rate";
}

TEST_F(FNotifyRulesTest, OneNotifyObjectServesEveryMeshThatPlaysItsAsset)
{
    AAnimTestActor* First = SpawnMeshActor();
    AAnimTestActor* Second = SpawnMeshActor(FVector(100.f, 0.f, 0.f));
    UAnimSequence* Sequence = MakeSequence("Shared", Length);
    UTestStateNotify* Window = AddState(Sequence, "Window", 0.005f, 0.1f);
    std::vector<USkeletalMeshComponent*> Began;
    std::vector<USkeletalMeshComponent*> Ended;
    // The callbacks record which mesh they were called for, since the one notify object is shared
    // and the log has no mesh in it.
    Window->OnBegin = [&Began](USkeletalMeshComponent* Mesh) { Began.push_back(Mesh); };
    Window->OnEnd = [&Ended](USkeletalMeshComponent* Mesh) { Ended.push_back(Mesh); };
    First->Mesh->PlayAnimation(Sequence, false);
    Step(3);
    Second->Mesh->PlayAnimation(Sequence, false);
    // Seven more frames make ten for the first mesh, whose window ends in its eighth. The second
    // mesh has had just seven, so its window is still open.
    Step(FrameCovering(0.105f));

    EXPECT_EQ(Began, (std::vector<USkeletalMeshComponent*>{First->Mesh, Second->Mesh}));
    EXPECT_EQ(Ended, (std::vector<USkeletalMeshComponent*>{First->Mesh})) << "each mesh keeps its own window";
    // The callbacks refer to local vectors. The second mesh's window is still open and may end
    // after this test's locals are gone, so they are cleared here.
    Window->OnBegin = nullptr;
    Window->OnEnd = nullptr;
}

TEST_F(FNotifyRulesTest, HandlerDestroyingItsMeshGetsTheEndsAtOnceAndTheDispatchStops)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Sequence = MakeSequence("Fatal", Length);
    UTestStateNotify* Window = AddState(Sequence, "Window", 0.005f, 0.3f);
    // Lies in the same first frame as the window's begin, so it was already due when the handler
    // destroys the mesh.
    AddPoint(Sequence, "After", 0.01f);
    Window->OnBegin = [](USkeletalMeshComponent* Mesh) { Mesh->DestroyComponent(); };
    Actor->Mesh->PlayAnimation(Sequence, false);
    Step(3);

    // The end comes in frame 1, inside the destroy call, instead of one update later, and the
    // point due after it is dropped.
    EXPECT_EQ(AnimLog(), (std::vector<std::string>{Line(1, "Begin", "Window"), Line(1, "End", "Window")}));
}

TEST_F(FNotifyRulesTest, HandlerStartingAnAnimationSkipsWhatIsNoLongerCurrent)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Sequence = MakeSequence("Chain", Length);
    UAnimSequence* Next = MakeSequence("Next", Length);
    AddState(Sequence, "Old", 0.002f, 0.3f);
    // The points at 0.006 s and 0.012 s and the begin at 0.002 s all fall inside the first step,
    // so the switch happens halfway through one dispatch.
    UTestPointNotify* Switch = AddPoint(Sequence, "Switch", 0.006f);
    AddPoint(Sequence, "Stale", 0.012f);
    AddState(Next, "New", 0.f, 0.3f);
    Switch->OnNotify = [Next](USkeletalMeshComponent* Mesh) { Mesh->PlayAnimation(Next, false); };
    Actor->Mesh->PlayAnimation(Sequence, false);
    Step(2);

    // Stale is missing because its sequence was replaced before its turn. Old isn't ended inside
    // the handler either; its end waits for the next update, where it comes before the begin of
    // New.
    EXPECT_EQ(AnimLog(), (std::vector<std::string>{Line(1, "Begin", "Old"), Line(1, "Notify", "Switch"),
                                                   Line(2, "End", "Old"), Line(2, "Begin", "New")}));
}

TEST_F(FNotifyRulesTest, ReplacedInstanceEndsItsWindowsAtTheNextUpdate)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Sequence = MakeSequence("Custom", Length);
    AddState(Sequence, "Window", 0.005f, 0.3f);
    Actor->Mesh->PlayAnimation(Sequence, false);
    Step(2);

    // Custom mode is set first, because the instance is then put in place by hand instead of by
    // the mesh's single-node playback.
    Actor->Mesh->SetAnimationMode(EAnimationMode::AnimationCustomMode);
    UAnimSingleNodeInstance* Replacement = NewObject<UAnimSingleNodeInstance>(Actor->Mesh);
    Actor->Mesh->AnimScriptInstance = Replacement;
    Replacement->InitializeAnimation();
    EXPECT_EQ(AnimLog(), std::vector<std::string>{Line(1, "Begin", "Window")})
        << "nothing at the replacement";
    // The new instance plays nothing, yet this update ends the old instance's window. Open windows
    // must therefore outlast the instance that opened them.
    Step();
    EXPECT_EQ(AnimLog(), (std::vector<std::string>{Line(1, "Begin", "Window"), Line(3, "End", "Window")}));
}

TEST_F(FNotifyRulesTest, HandlersMayCreateAndDestroyComponentsAndSpawnActors)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UAnimSequence* Sequence = MakeSequence("Attack", Length);
    UTestStateNotify* Window = AddState(Sequence, "Hitbox", 0.005f, 0.1f);
    // Weak pointers let the test see whether the objects are still valid after the end handler has
    // destroyed them.
    TWeakObjectPtr<USceneComponent> Made;
    TWeakObjectPtr<AActor> Spawned;
    // Creates, attaches and registers a component and spawns an actor in the middle of a dispatch,
    // so the mesh tick has to cope with new children and actors at that point.
    Window->OnBegin = [&](USkeletalMeshComponent* Mesh)
    {
        USceneComponent* Box = NewObject<USceneComponent>(Mesh->GetOwner());
        Box->AttachToComponent(Mesh, FAttachmentTransformRules::SnapToTargetIncludingScale, "hand_socket");
        Box->RegisterComponent();
        Made = Box;
        Spawned = Mesh->GetWorld()->SpawnActor(AAnimTestActor::StaticClass());
    };
    Window->OnEnd = [&](USkeletalMeshComponent*)
    {
        Made->DestroyComponent();
        Spawned->Destroy();
    };
    Actor->Mesh->PlayAnimation(Sequence, false);
    Step();
    // Must stop the test on failure, because the next line dereferences the pointer.
    ASSERT_TRUE(Made.IsValid());
    EXPECT_TRUE(Made->GetComponentLocation().Equals(Actor->Mesh->GetSocketLocation("hand_socket")));
    EXPECT_TRUE(Spawned.IsValid());
    // Seven more frames bring the total to eight; the window closes at 0.105 s in frame 7, so its
    // end handler runs in the last of them.
    Step(FrameCovering(0.105f));
    EXPECT_FALSE(Made.IsValid());
    EXPECT_FALSE(Spawned.IsValid());
    // Both callbacks capture locals by reference, so they must not stay on the notify after this
    // test returns.
    Window->OnBegin = nullptr;
    Window->OnEnd = nullptr;
}
