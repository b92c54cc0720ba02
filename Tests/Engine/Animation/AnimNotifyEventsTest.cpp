// [AnimNotify] the base notify bodies raise the native events, which content bodies replace.
#include "AnimationTestTypes.h"

/** Window and point classes with no C++ bodies of their own, as content classes derive them. */
class UContentStyleState : public UAnimNotifyState
{
    UCLASS_BODY(UContentStyleState, UAnimNotifyState)
};

class UContentStylePoint : public UAnimNotify
{
    UCLASS_BODY(UContentStylePoint, UAnimNotify)
};

IMPLEMENT_CLASS(UContentStyleState, "/Script/AnimationTests") {}
IMPLEMENT_CLASS(UContentStylePoint, "/Script/AnimationTests") {}

class FAnimNotifyEventsTest : public FAnimationFixture
{
protected:
    // SetEventBody changes the shared class object rather than one instance, so a body left in
    // place would still be there for the next test in this process. Each event set by the test is
    // removed here by the same name.
    void TearDown() override
    {
        for (const char* Event : {"Received_NotifyBegin", "Received_NotifyTick", "Received_NotifyEnd"})
        {
            UContentStyleState::StaticClass()->RemoveEventBody(FName(Event));
        }
        UContentStylePoint::StaticClass()->RemoveEventBody("Received_Notify");
        FAnimationFixture::TearDown();
    }

    void LogEvent(UClass* Class, const char* Event)
    {
        // The lambda keeps the Event pointer, not a copy of its text. That works because the
        // callers pass string literals, which live for the whole run; a temporary buffer would
        // dangle by the time the event fires.
        Class->SetEventBody(FName(Event), [Event](UObject* Self, void*, const TFunction<void()>&)
                            { LogAnimEvent(Event, *Self->GetName()); });
    }
};

TEST_F(FAnimNotifyEventsTest, BaseBodiesRaiseTheReceivedEvents)
{
    for (const char* Event : {"Received_NotifyBegin", "Received_NotifyTick", "Received_NotifyEnd"})
    {
        LogEvent(UContentStyleState::StaticClass(), Event);
    }
    LogEvent(UContentStylePoint::StaticClass(), "Received_Notify");
    UAnimSequence* Sequence = MakeSequence("Content", 0.5f);
    // Fill this reference in completely before the second Emplace_GetRef, which may move the
    // array's storage.
    FAnimNotifyEvent& Window = Sequence->Notifies.Emplace_GetRef();
    // The window spans 0.005 to 0.025 s and a step is about 0.0167 s. Frame 1 sweeps 0 to 0.0167
    // and meets both the window's start and the point at 0.01. Frame 2 starts inside the window,
    // so it still ticks; frame 3 starts at 0.0333, past the end, and raises the end event.
    Window.TriggerTime = 0.005f;
    Window.Duration = 0.02f;
    Window.NotifyStateClass =
        NewObject<UContentStyleState>(Sequence, UContentStyleState::StaticClass(), "Window");
    FAnimNotifyEvent& Point = Sequence->Notifies.Emplace_GetRef();
    Point.TriggerTime = 0.01f;
    Point.Notify = NewObject<UContentStylePoint>(Sequence, UContentStylePoint::StaticClass(), "Point");

    AAnimTestActor* Actor = SpawnMeshActor();
    Actor->Mesh->PlayAnimation(Sequence, false);
    Step(3);
    EXPECT_EQ(AnimLog(),
              (std::vector<std::string>{"1:Received_NotifyBegin:Window", "1:Received_Notify:Point",
                                        "1:Received_NotifyTick:Window", "2:Received_NotifyTick:Window",
                                        "3:Received_NotifyEnd:Window"}));
}
