// Overlap dispatch under handlers that destroy, move, resize and clear at random: every side's events must
// still alternate begin, end, and agree with the pairs that remain.
#include "Engine/Engine/Collision/CollisionTestTypes.h"

#include "CoreUObject/UObject/ObjectArray.h"

#include <map>
#include <random>
#include <utility>

namespace
{
// Drives overlap dispatch with random moves while the handlers themselves destroy, move, clear or
// resize components, then checks the recorded history. One generator, seeded by the test
// parameter, supplies both the main loop's choices and the handlers' reactions. A reaction can
// start further events before the outer dispatch is done, which is the nesting under test. After
// the last round the events are grouped by receiver and other side, checked for strict
// alternation, and compared with the overlaps the surviving components still report.
class OverlapDispatchStressTest : public FCollisionWorldFixture, public ::testing::WithParamInterface<uint32>
{
protected:
    std::mt19937 Random{GetParam()};

    FVector RandomSpot()
    {
        // Gives x within 120 of the origin and y within 36, so shapes about 20 to 30 in half-width
        // meet and part often.
        std::uniform_real_distribution<float> Coordinate(-120.f, 120.f);
        return FVector(Coordinate(Random), Coordinate(Random) * 0.3f, 0.f);
    }

    /** What a handler does, drawn at random: nothing mostly, sometimes something drastic. */
    void React(UPrimitiveComponent* Self, UPrimitiveComponent* Other)
    {
        // Both bounds are inclusive: five of the twenty values have a case, so three calls in four
        // do nothing and chains of nested reactions die out.
        const int32 Roll = std::uniform_int_distribution<int32>(0, 19)(Random);
        AActor* SelfActor = Self->GetOwner();
        AActor* OtherActor = Other->GetOwner();
        switch (Roll)
        {
        case 0:
            SelfActor->Destroy();
            break;
        case 1:
            // An earlier handler in the same dispatch may already have destroyed the other actor.
            if (IsValid(OtherActor))
            {
                OtherActor->Destroy();
            }
            break;
        case 2:
            // Moving from inside a handler starts another overlap update before the current one
            // has finished.
            SelfActor->SetActorLocation(RandomSpot());
            break;
        case 3:
            Self->ClearComponentOverlaps();
            break;
        case 4:
            if (UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(Self))
            {
                // Starting at 22, the radius goes to 10, then 30, then 10 again, so resizing can
                // both end and begin contacts. Boxes fail the cast and stay as they are.
                Capsule->SetCapsuleRadius(Capsule->GetUnscaledCapsuleRadius() > 20.f ? 10.f : 30.f);
            }
            break;
        default:
            break;
        }
    }
};

TEST_P(OverlapDispatchStressTest, EverySideAlternatesBeginAndEnd)
{
    Recorder->OnBeginReaction = [this](UPrimitiveComponent* Self, UPrimitiveComponent* Other)
    { React(Self, Other); };
    Recorder->OnEndReaction = [this](UPrimitiveComponent* Self, UPrimitiveComponent* Other)
    { React(Self, Other); };
    TArray<AActor*> Actors;
    for (int32 Round = 0; Round < 300; ++Round)
    {
        // At most one actor joins per round, which refills the pool as reactions destroy its
        // members. Boxes and capsules alternate because pawn capsules ignore each other and need
        // boxes to overlap.
        if (Actors.Num() < 8)
        {
            const std::string Name = "Actor" + std::to_string(Round);
            Actors.Add(Round % 2 ? static_cast<AActor*>(SpawnOverlapBox(Name.c_str(), RandomSpot()))
                                 : static_cast<AActor*>(SpawnPawnCapsule(Name.c_str(), RandomSpot())));
        }
        AActor* Chosen = Actors[std::uniform_int_distribution<int32>(0, Actors.Num() - 1)(Random)];
        // A reaction may have destroyed the actor, even during its own spawn just above.
        if (IsValid(Chosen))
        {
            Chosen->SetActorLocation(RandomSpot());
        }
        // Destroyed actors leave the list before the purge below, which would otherwise leave
        // dangling pointers in it. The final round does both, so only valid actors remain for the
        // checks after the loop.
        Actors.RemoveAll([](AActor* Actor) { return !IsValid(Actor); });
        if (Round % 50 == 49)
        {
            PurgePendingKillObjects();
        }
    }

    // Each receiving side's events per other side, in order.
    std::map<std::pair<uint32, uint32>, std::vector<bool>> Sequences;
    for (const UCollisionEventRecorder::FEvent& Event : Recorder->Events)
    {
        // The key is directional: what A heard about B and what B heard about A are separate
        // sequences.
        Sequences[{Event.ReceiverId, Event.OtherId}].push_back(Event.bBegin);
    }
    ASSERT_GT(Recorder->Events.size(), 40u) << "too few events to say anything";
    for (const auto& [Pair, Sequence] : Sequences)
    {
        for (size_t Index = 0; Index < Sequence.size(); ++Index)
        {
            // Even positions must be begins and odd ones ends, so two begins in a row fail at the
            // second.
            ASSERT_EQ(Sequence[Index], Index % 2 == 0)
                << "event " << Index << " from component " << Pair.first << " about " << Pair.second
                << " breaks begin, end, begin";
        }
    }
    // The survivors' told state matches their pairs: a begin without its end only for a pair that remains.
    TArray<UPrimitiveComponent*> Survivors;
    for (AActor* Actor : Actors)
    {
        TArray<UPrimitiveComponent*> Components;
        Actor->GetComponents(Components);
        Survivors.Append(Components);
    }
    for (UPrimitiveComponent* Receiver : Survivors)
    {
        for (const auto& [Pair, Sequence] : Sequences)
        {
            if (Pair.first != Receiver->GetUniqueID())
            {
                continue;
            }
            // The search returns a pointer to the array element, or null when the other component
            // did not survive.
            UPrimitiveComponent* const* Other =
                Survivors.FindByPredicate([&Pair](const UPrimitiveComponent* Candidate)
                                          { return Candidate->GetUniqueID() == Pair.second; });
            // Given the alternation checked above, an odd count means the last event was a begin:
            // three events are begin, end, begin.
            const bool bTold = Sequence.size() % 2 == 1;
            // When the other side is gone the right-hand side is false, so the receiver must
            // already have been told of the end.
            EXPECT_EQ(bTold, Other && Receiver->IsOverlappingComponent(*Other))
                << "component " << Pair.first << " about " << Pair.second;
        }
    }
}
// The upper bound is exclusive, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, OverlapDispatchStressTest, ::testing::Range(1u, 13u));
} // namespace
