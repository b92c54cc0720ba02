// Audio components and Niagara components as recorded stand-ins: what they record, and when they finish.
#include "EngineTestTypes.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"
#include "Engine/Kismet/GameplayStatics.h"

// Runs audio and Niagara components in a world stepped by hand and compares the records the world
// keeps of them with what was asked. ASoundTestActor owns one component of each kind, both started
// only on request, and UFinishListener counts their finish notifications. Each fixture makes a
// sound or system of 0.1 seconds, binds the listener and clears the records last, so a test's own
// records begin at index 0. The frame of the finish is predicted by adding up the same
// single-precision steps as the components do.
class ASoundTestActor : public AActor
{
    UCLASS_BODY(ASoundTestActor, AActor)

    ASoundTestActor();
    // Null only until the constructor body creates the two components as default subobjects.
    UAudioComponent* Voice = nullptr;
    UNiagaraComponent* Aura = nullptr;
};

// The handlers are bound with AddDynamic. Dynamic delegates call through reflected functions,
// which is why both are registered with REFLECT_FUNCTION below.
class UFinishListener : public UObject
{
    UCLASS_BODY(UFinishListener, UObject)

    int32 AudioFinished = 0;
    // A count and not a flag, so that a finish reported twice shows up as 2.
    int32 SystemsFinished = 0;
    void OnAudioFinished(UAudioComponent* Component)
    {
        (void)Component;
        ++AudioFinished;
    }
    void OnSystemFinished(UFXSystemComponent* Component)
    {
        (void)Component;
        ++SystemsFinished;
    }
};

IMPLEMENT_CLASS(ASoundTestActor, "/Script/EngineTests") {}

ASoundTestActor::ASoundTestActor()
{
    // The root has to exist first, because the other two components attach to it.
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    Voice = CreateDefaultSubobject<UAudioComponent>("Voice");
    Voice->SetupAttachment(RootComponent);
    // With the flag on, the component would start as it registers, before a test could set it up.
    Voice->bAutoActivate = false;
    Aura = CreateDefaultSubobject<UNiagaraComponent>("Aura");
    Aura->SetupAttachment(RootComponent);
    Aura->bAutoActivate = false;
}

IMPLEMENT_CLASS(UFinishListener, "/Script/EngineTests")
{
    REFLECT_FUNCTION(OnAudioFinished, FUNC_None, "Component");
    REFLECT_FUNCTION(OnSystemFinished, FUNC_None, "Component");
}

namespace
{
/** The frames after which a timer summing the fixed step (as ticks do, in single precision) reaches Seconds.
 */
int32 FramesToReach(float Seconds, float Scale = 1.f)
{
    // Adds step by step instead of dividing, because rounding in the repeated sum can shift the
    // crossing by a frame. With a step of 0.25 and Seconds of 1, the sum runs 0.25, 0.5, 0.75, 1
    // and the result is 4: reaching Seconds exactly is enough. TestStep * Scale must be positive,
    // or the loop does not end.
    float Sum = 0.f;
    int32 Frames = 0;
    while (Sum < Seconds)
    {
        Sum += TestStep * Scale;
        ++Frames;
    }
    return Frames;
}

class RecordedAudioTest : public FWorldFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, since spawning the actor and clearing the records below need
        // its World.
        FWorldFixture::SetUp();
        Sound = NewObject<USoundBase>();
        Sound->Duration = 0.1f;
        Actor = Spawn<ASoundTestActor>();
        Listener = NewObject<UFinishListener>();
        Actor->Voice->OnAudioFinished.AddDynamic(Listener, &UFinishListener::OnAudioFinished);
        // Comes last, so that nothing recorded during the set-up can shift the indices the tests
        // use.
        World->GetRecordedAudio().Clear();
    }

    const TArray<FAudioRecord>& Records() const { return World->GetRecordedAudio().GetRecords(); }

    USoundBase* Sound = nullptr;
    ASoundTestActor* Actor = nullptr;
    UFinishListener* Listener = nullptr;
};

TEST_F(RecordedAudioTest, PlayAndStopAreRecordedWithTheirValuesAndTime)
{
    UAudioComponent* Voice = Actor->Voice;
    Voice->SetSound(Sound);
    Voice->VolumeMultiplier = 0.5f;
    Voice->PitchMultiplier = 2.f;
    // Moves the world time off zero, so that a record without a time would be noticed.
    Step(2);
    Voice->Play(0.25f);
    ASSERT_EQ(Records().Num(), 1);
    EXPECT_EQ(Records()[0].Kind, FAudioRecord::EKind::ComponentPlay);
    EXPECT_EQ(Records()[0].Sound, Sound);
    EXPECT_EQ(Records()[0].Component, Voice);
    EXPECT_EQ(Records()[0].Volume, 0.5f);
    EXPECT_EQ(Records()[0].Pitch, 2.f);
    EXPECT_EQ(Records()[0].StartTime, 0.25f);
    EXPECT_EQ(Records()[0].WorldTime, World->GetTimeSeconds());
    EXPECT_TRUE(Voice->IsPlaying());

    Voice->Stop();
    // The second Stop finds nothing playing and adds no record, which leaves one play and one
    // stop.
    Voice->Stop();
    ASSERT_EQ(Records().Num(), 2);
    EXPECT_EQ(Records()[1].Kind, FAudioRecord::EKind::ComponentStop);
    EXPECT_FALSE(Voice->IsPlaying());
}

TEST_F(RecordedAudioTest, WithoutASoundNothingPlaysOrIsRecorded)
{
    // The set-up makes a sound but does not assign it to Voice, so this call has nothing to play.
    Actor->Voice->Play();
    UGameplayStatics::PlaySound2D(World, nullptr);
    EXPECT_FALSE(Actor->Voice->IsPlaying());
    EXPECT_TRUE(Records().IsEmpty());
}

TEST_F(RecordedAudioTest, ASoundFinishesOnceAfterItsDurationUnlessItLoops)
{
    UAudioComponent* Voice = Actor->Voice;
    Voice->SetSound(Sound);
    Voice->Play();
    const int32 Frames = FramesToReach(Sound->Duration);
    // Stops one frame short: the playback time is still below the duration, and the single Step
    // that follows brings it there.
    Step(Frames - 1);
    EXPECT_TRUE(Voice->IsPlaying());
    EXPECT_EQ(Listener->AudioFinished, 0);
    Step();
    EXPECT_FALSE(Voice->IsPlaying());
    // Steps through another whole duration, in which a second finish would be counted.
    Step(Frames);
    EXPECT_EQ(Listener->AudioFinished, 1);
    ASSERT_EQ(Records().Num(), 2);
    EXPECT_EQ(Records()[1].Kind, FAudioRecord::EKind::ComponentFinished);

    // The flag is set on the sound, not on the component. Three durations then pass without a
    // finish, and the count of 1 is left from the first run.
    Sound->bLooping = true;
    Voice->Play();
    Step(Frames * 3);
    EXPECT_TRUE(Voice->IsPlaying());
    EXPECT_EQ(Listener->AudioFinished, 1);
}

TEST_F(RecordedAudioTest, ActivationStartsWhenInactiveOrReset)
{
    UAudioComponent* Voice = Actor->Voice;
    Voice->SetSound(Sound);
    Voice->Activate();
    // The component is already active, so this call does nothing.
    Voice->Activate();
    EXPECT_EQ(Records().Num(), 1);
    // Lets the playback time leave zero, so that the check for zero after the reset means
    // something.
    Step();
    // The argument asks for a reset, which restarts an active component. It shows as a second play
    // record, with no stop between the two.
    Voice->Activate(true);
    ASSERT_EQ(Records().Num(), 2);
    EXPECT_EQ(Records()[1].Kind, FAudioRecord::EKind::ComponentPlay);
    EXPECT_EQ(Voice->GetPlaybackTime(), 0.f);
    Voice->Deactivate();
    EXPECT_FALSE(Voice->IsActive());
    EXPECT_FALSE(Voice->IsPlaying());
    EXPECT_EQ(Records().Last().Kind, FAudioRecord::EKind::ComponentStop);
}

TEST_F(RecordedAudioTest, AnAutoActivatedComponentPlaysAsItRegisters)
{
    UAudioComponent* Added = NewObject<UAudioComponent>(Actor, FName("Added"));
    // The sound must be assigned before RegisterComponent, because registration is the moment at
    // which auto-activation plays it.
    Added->SetSound(Sound);
    ASSERT_TRUE(Added->bAutoActivate);
    EXPECT_TRUE(Records().IsEmpty());
    Added->RegisterComponent();
    EXPECT_TRUE(Added->IsActive());
    EXPECT_TRUE(Added->IsPlaying());
    ASSERT_EQ(Records().Num(), 1);
    EXPECT_EQ(Records()[0].Component, Added);
}

TEST_F(RecordedAudioTest, TwoDimensionalSoundsAreRecordedWithTheirValues)
{
    Step(3);
    // The actor serves as the world context here, where the test without a sound passes the World
    // itself.
    UGameplayStatics::PlaySound2D(Actor, Sound, 0.8f, 1.2f);
    ASSERT_EQ(Records().Num(), 1);
    EXPECT_EQ(Records()[0].Kind, FAudioRecord::EKind::Play2D);
    EXPECT_EQ(Records()[0].Sound, Sound);
    EXPECT_EQ(Records()[0].Volume, 0.8f);
    EXPECT_EQ(Records()[0].Pitch, 1.2f);
    // The comparison is exact, so the step is widened to double before it is multiplied; a product
    // in single precision could be rounded.
    EXPECT_EQ(Records()[0].WorldTime, 3.0 * static_cast<double>(TestStep));
}

class RecordedNiagaraTest : public FWorldFixture
{
protected:
    void SetUp() override
    {
        FWorldFixture::SetUp();
        System = NewObject<UNiagaraSystem>();
        System->Duration = 0.1f;
        // Placed away from the origin, so that a recorded location can be told from a default one.
        Actor = Spawn<ASoundTestActor>(FVector(5.f, 0.f, 0.f));
        Listener = NewObject<UFinishListener>();
        Actor->Aura->OnSystemFinished.AddDynamic(Listener, &UFinishListener::OnSystemFinished);
        Actor->Aura->SetAsset(System);
        World->GetRecordedEffects().Clear();
    }

    // Reduces the records to their kinds, so that a test can compare the whole sequence at once
    // and also catch an extra record or a wrong order.
    TArray<FEffectRecord::EKind> Kinds() const
    {
        TArray<FEffectRecord::EKind> Result;
        for (const FEffectRecord& Record : World->GetRecordedEffects().GetRecords())
        {
            Result.Add(Record.Kind);
        }
        return Result;
    }

    UNiagaraSystem* System = nullptr;
    ASoundTestActor* Actor = nullptr;
    UFinishListener* Listener = nullptr;
};

TEST_F(RecordedNiagaraTest, ActivationIsRecordedWithTheSystemAndPlace)
{
    Actor->Aura->Activate();
    ASSERT_EQ(World->GetRecordedEffects().GetRecords().Num(), 1);
    const FEffectRecord& Record = World->GetRecordedEffects().GetRecords()[0];
    EXPECT_EQ(Record.Kind, FEffectRecord::EKind::Activated);
    EXPECT_EQ(Record.System, System);
    EXPECT_EQ(Record.Component, Actor->Aura);
    EXPECT_EQ(Record.Location, FVector(5.f, 0.f, 0.f));
}

TEST_F(RecordedNiagaraTest, APausedSystemDoesNotAgeAndFinishesOnceAfterItsDuration)
{
    UNiagaraComponent* Aura = Actor->Aura;
    Aura->Activate();
    Step(2);
    // Taken after two frames, so the pause has to preserve an age that is already above zero.
    const float AgeBeforePause = Aura->GetAge();
    Aura->SetPaused(true);
    EXPECT_TRUE(Aura->IsPaused());
    Step(30);
    EXPECT_EQ(Aura->GetAge(), AgeBeforePause);
    EXPECT_FALSE(Aura->HasCompleted());

    Aura->SetPaused(false);
    // A system finishes once its age strictly exceeds the duration.
    float Age = AgeBeforePause;
    int32 Frames = 0;
    // Carries on from the age at the pause and repeats the component's additions, which gives the
    // exact frame. Unlike FramesToReach, equality is not enough here: from age 0, with a step of
    // 0.25 and a duration of 0.5, this loop needs three frames where FramesToReach gives two.
    while (!(Age > System->Duration))
    {
        Age += TestStep;
        ++Frames;
    }
    Step(Frames - 1);
    EXPECT_FALSE(Aura->HasCompleted());
    Step();
    EXPECT_TRUE(Aura->HasCompleted());
    // Further frames must not report the finish again.
    Step(10);
    EXPECT_EQ(Listener->SystemsFinished, 1);
    EXPECT_EQ(Kinds(), (TArray<FEffectRecord::EKind>{FEffectRecord::EKind::Activated,
                                                     FEffectRecord::EKind::Finished}));
}

TEST_F(RecordedNiagaraTest, DeactivatingRecordsTheStopAndTheFinish)
{
    Actor->Aura->Activate();
    // Deactivating ends the system at once, without a frame being stepped: the stop is recorded
    // first, then the finish, and the listener is told. The second call adds nothing.
    Actor->Aura->Deactivate();
    Actor->Aura->Deactivate();
    EXPECT_EQ(Kinds(), (TArray<FEffectRecord::EKind>{FEffectRecord::EKind::Activated,
                                                     FEffectRecord::EKind::Deactivated,
                                                     FEffectRecord::EKind::Finished}));
    EXPECT_EQ(Listener->SystemsFinished, 1);
}

TEST_F(RecordedNiagaraTest, AnAutoDestroyedSystemGoesWhenItFinishes)
{
    // The component is destroyed during the steps below; a weak pointer can tell that afterwards,
    // a raw one cannot.
    const TWeakObjectPtr<UNiagaraComponent> Aura(Actor->Aura);
    Aura->bAutoDestroy = true;
    Aura->Activate();
    // FramesToReach also stops when the sum equals the duration, but a system has to exceed it, so
    // one more frame covers that case.
    Step(FramesToReach(System->Duration) + 1);
    EXPECT_FALSE(Aura.IsValid());
    TArray<UNiagaraComponent*> Left;
    // The actor must have dropped the component from its own list as well.
    Actor->GetComponents(Left);
    EXPECT_TRUE(Left.IsEmpty());
}
} // namespace
