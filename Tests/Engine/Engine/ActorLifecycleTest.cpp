// Actors: spawning steps, begin and end of play, destruction rules and safety, iteration snapshots.
#include "EngineTestTypes.h"

#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/World/ActorIterator.h"

#include <map>

// Checks spawning, play events, destruction, possession and iteration of actors in the fixture's
// world. Tests spawn actors, act on them and compare the event log, counters or actor lists with
// the expected order. Destroyed actors leave the world's lists at once, but their memory is freed
// only at the end of the frame that Step runs. Anything needed after a Step must therefore be held
// by a weak pointer or a plain address. The log is shared, so it is cleared just before the action
// under test.
TEST_F(FWorldFixture, SpawnRunsBeginPlayOfActorThenComponentsBeforeReturning)
{
    TestLog().clear();
    FActorSpawnParameters Parameters;
    // The name is fixed because it appears in the expected log line.
    Parameters.Name = FName("Spawned");
    const FVector Location(10.f, 20.f, 30.f);
    AActor* Actor = World->SpawnActor(ATestActor::StaticClass(), &Location, nullptr, Parameters);
    ASSERT_NE(Actor, nullptr);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"Spawned:BeginPlay", "Body:BeginPlay"}));
    EXPECT_EQ(Actor->GetActorLocation(), Location);
}

TEST_F(FWorldFixture, SpawnRefusesNullAbstractAndNonActorClasses)
{
    FLogCapture Capture;
    EXPECT_EQ(World->SpawnActor(nullptr), nullptr);
    // The class is valid but describes a component, so the world cannot spawn it as an actor.
    EXPECT_EQ(World->SpawnActor(UTestLogComponent::StaticClass()), nullptr);
    // AActor itself is not abstract, so a plain one can be spawned.
    EXPECT_EQ(World->SpawnActor(AActor::StaticClass()) != nullptr, true);
}

TEST_F(FWorldFixture, DeferredSpawnKeepsValuesWrittenBeforeFinishing)
{
    ATestActor* Actor =
        World->SpawnActorDeferred<ATestActor>(ATestActor::StaticClass(), FTransform::Identity);
    ASSERT_NE(Actor, nullptr);
    EXPECT_FALSE(Actor->HasActorBegunPlay());
    // Written while play has not begun. Finishing the spawn must not put the default back.
    Actor->CustomTimeDilation = 0.5f;
    // The transform given here replaces the identity one from the deferred spawn, as the location
    // check below shows.
    Actor->FinishSpawning(FTransform(FVector(1.f, 2.f, 3.f)));
    EXPECT_TRUE(Actor->HasActorBegunPlay());
    EXPECT_EQ(Actor->CustomTimeDilation, 0.5f);
    EXPECT_EQ(Actor->GetActorLocation(), FVector(1.f, 2.f, 3.f));
}

TEST_F(FWorldFixture, DestroyEndsPlayLeavesListsAndFreesAtEndOfFrame)
{
    ATestActor* Owner = Spawn<ATestActor>();
    ATestActor* Owned = Spawn<ATestActor>();
    // The owner link is there to show that destroying an owner clears the link but leaves the
    // owned actor alive.
    Owned->SetOwner(Owner);
    TWeakObjectPtr<ATestActor> Weak(Owner);
    TestLog().clear();
    EXPECT_TRUE(Owner->Destroy());
    // A second call still reports success but logs nothing, so the log below holds one EndPlay for
    // the actor and one for its body.
    EXPECT_TRUE(Owner->Destroy());
    EXPECT_EQ(TestLog(),
              (std::vector<std::string>{std::string(*Owner->GetName()) + ":EndPlay", "Body:EndPlay"}));
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(World->GetActors().Contains(Owner));
    // Owner can still be read here, because no frame has ended since it was destroyed.
    EXPECT_FALSE(Owner->Body->IsRegistered());
    EXPECT_TRUE(IsValid(Owned));
    EXPECT_EQ(Owned->GetOwner(), nullptr);
    Step();
    EXPECT_EQ(Weak.Get(), nullptr);
}

TEST_F(FWorldFixture, DestroyInsideTicksIsSafeAndTheDestroyedNeverTickAgain)
{
    // The order of spawning matters: Killer ticks before Victim, so Victim is gone before its turn
    // in the same frame.
    ATestActor* Killer = Spawn<ATestActor>();
    ATestActor* Victim = Spawn<ATestActor>();
    ATestActor* Suicidal = Spawn<ATestActor>();
    ATestActor* ByComponent = Spawn<ATestActor>();
    Killer->DestroyInTick = Victim;
    Suicidal->bDestroySelfInTick = true;
    ByComponent->Body->bDestroyOwnerInTick = true;
    // Counted from the frame's trace: the destroyed are freed at the end of the frame, so they cannot be
    // asked.
    const UObject* const VictimObject = Victim;
    // These addresses serve only as map keys and are never dereferenced, so they remain usable
    // after the objects are freed.
    const UObject* const SuicidalObject = Suicidal;
    const UObject* const SuicidalBody = Suicidal->Body;
    const UObject* const ByComponentBody = ByComponent->Body;
    std::map<const UObject*, int32> Ticks;
    World->SetFrameTraceSink(
        [&Ticks](const FWorldFrameTraceEvent& Event)
        {
            if (Event.Step == FWorldFrameTraceEvent::EStep::Tick)
            {
                ++Ticks[Event.Object];
            }
        });
    Step();
    // Looking up a missing key in the map adds it with 0, so an object that never ticked reads as
    // zero.
    EXPECT_EQ(Ticks[VictimObject], 0);
    EXPECT_EQ(Ticks[SuicidalObject], 1);
    // The actor ticks before its component and destroys itself there, so the body never gets its
    // turn.
    EXPECT_EQ(Ticks[SuicidalBody], 0);
    // The body destroys its owner from within its own tick, so that one tick is counted.
    EXPECT_EQ(Ticks[ByComponentBody], 1);
    // The sink holds a reference to the local Ticks, so detach it before that map goes out of
    // scope.
    World->SetFrameTraceSink(nullptr);
    Step();
    // Killer ticked in both steps; destroying another actor did not disturb its own ticking.
    EXPECT_EQ(Killer->TickCount, 2);
    EXPECT_EQ(World->GetActors().Num(), 3); // The world settings, the game mode and the killer.
}

TEST_F(FWorldFixture, DestroyedPawnIsUnpossessedFirst)
{
    ATestPawn* Pawn = Spawn<ATestPawn>();
    AAIController* Controller = Spawn<AAIController>();
    Controller->Possess(Pawn);
    EXPECT_EQ(Pawn->PossessedCount, 1);
    Pawn->Destroy();
    EXPECT_EQ(Pawn->UnPossessedCount, 1);
    // The link is cleared on both sides: the pawn was told, and the controller no longer points at
    // it.
    EXPECT_EQ(Controller->GetPawn(), nullptr);
}

TEST_F(FWorldFixture, PossessTakesThePawnFromItsPreviousController)
{
    ATestPawn* Pawn = Spawn<ATestPawn>();
    ATestPawn* Second = Spawn<ATestPawn>();
    AAIController* A = Spawn<AAIController>();
    AAIController* B = Spawn<AAIController>();
    A->Possess(Pawn);
    B->Possess(Pawn);
    EXPECT_EQ(A->GetPawn(), nullptr);
    EXPECT_EQ(Pawn->GetController(), B);
    // A controller holds one pawn at a time, so taking Second releases Pawn.
    B->Possess(Second);
    EXPECT_EQ(Pawn->GetController(), nullptr);
    // Once when B took the pawn from A, and once when B moved on to Second.
    EXPECT_EQ(Pawn->UnPossessedCount, 2);
    // Possessing null is allowed even when the controller already has no pawn.
    A->Possess(nullptr);
    EXPECT_EQ(A->GetPawn(), nullptr);
}

TEST_F(FWorldFixture, IterationSnapshotsAreInSpawnOrderAndSurviveDestruction)
{
    ATestActor* A = Spawn<ATestActor>();
    ATestActor* B = Spawn<ATestActor>();
    ATestActor* C = Spawn<ATestActor>();
    B->Tags.Add("Ring");
    C->Tags.Add("Ring");
    TArray<AActor*> Tagged;
    UGameplayStatics::GetAllActorsWithTag(World, "Ring", Tagged);
    EXPECT_EQ(Tagged, (TArray<AActor*>{B, C}));
    TArray<ATestActor*> Seen;
    for (TActorIterator<ATestActor> It(World); It; ++It)
    {
        Seen.Add(*It);
        if (*It == A)
        {
            // B is destroyed while the loop stands on A, before its own turn. The iterator must
            // skip it and still reach C.
            B->Destroy();
        }
    }
    EXPECT_EQ(Seen, (TArray<ATestActor*>{A, C}));
    TArray<AActor*> OfClass;
    UGameplayStatics::GetAllActorsOfClass(World, ATestActor::StaticClass(), OfClass);
    EXPECT_EQ(OfClass, (TArray<AActor*>{A, C}));
}
