// Overlap tracking of registered primitives: each contact begins and ends exactly once, in the fixed order,
// whatever moves, resizes, clears or destroys the components (handlers included).
#include "Engine/Engine/Collision/CollisionTestTypes.h"

#include "CoreUObject/UObject/ObjectArray.h"

namespace
{
using Strings = std::vector<std::string>;

// The box spans x in [-32, 32]; a 22-radius capsule at x = 40 reaches it, at x = 100 it does not.
const FVector Inside(40, 0, 0);
// At x = 100 the capsule's near side is at 78, 46 units clear of the box face at 32. Inside puts
// that side at 18, 14 units deep, so small nudges sideways keep the contact.
const FVector Outside(100, 0, 0);

// Gives these tests their own suite name. GoogleTest constructs a new fixture object for each
// test, so nothing held in its members carries over from one test to the next.
class OverlapEventsTest : public FCollisionWorldFixture
{
};

TEST_F(OverlapEventsTest, SpawningIntoAnOverlapBeginsOnBothSides)
{
    ACollisionBoxActor* Ring = SpawnOverlapBox("Ring", FVector::ZeroVector);
    // The log below must hold the begins of the spawn itself, so the recorder has to be listening
    // before spawning finishes. Binding it to the returned actor would be too late.
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Inside);
    // The spawned actor's initial overlaps: its side first, then the other's.
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Fighter>Ring", "Begin Ring>Fighter"}));
    // The events are one half of the contract. The stored state must agree from both ends, asked
    // by component here and by actor on the next line.
    EXPECT_TRUE(Fighter->Capsule->IsOverlappingComponent(Ring->Box));
    EXPECT_TRUE(Ring->Box->IsOverlappingActor(Fighter));
}

TEST_F(OverlapEventsTest, NoEventsBeforeSpawningFinishes)
{
    SpawnOverlapBox("Ring", FVector::ZeroVector);
    FActorSpawnParameters Parameters;
    Parameters.Name = FName("Late");
    Parameters.bDeferConstruction = true;
    ACollisionCapsuleActor* Late = Cast<ACollisionCapsuleActor>(
        World->SpawnActor(ACollisionCapsuleActor::StaticClass(), &Inside, nullptr, Parameters));
    // This actor doesn't come from a fixture helper, so it is watched by hand, and before
    // FinishSpawning, or its first begins would go unrecorded.
    Recorder->Watch(Late->Capsule);
    // The capsule already reaches the ring by position, and growing it to radius 30 moves its near
    // side from x = 18 to x = 10. An empty log therefore shows that the unfinished spawn holds the
    // events back, not the distance.
    Late->Capsule->SetCapsuleSize(30, 60);
    EXPECT_TRUE(Recorder->Log.empty()) << "a deferred spawn has no overlaps yet";
    Late->FinishSpawning(FTransform(Inside));
    EXPECT_EQ(Recorder->Count("Begin Late>Ring"), 1);
    EXPECT_EQ(Recorder->Count("Begin Ring>Late"), 1);
}

TEST_F(OverlapEventsTest, MovingInAndOutBeginsAndEndsOnce)
{
    SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Outside);
    Fighter->SetActorLocation(Inside);
    // A move within the contact must add nothing. The exact comparison of the log below would fail
    // on a repeated begin or on an end and begin pair.
    Fighter->SetActorLocation(Inside + FVector(0, 5, 0));
    Fighter->SetActorLocation(Outside);
    EXPECT_EQ(Recorder->Log,
              (Strings{"Begin Fighter>Ring", "Begin Ring>Fighter", "End Fighter>Ring", "End Ring>Fighter"}));
    EXPECT_TRUE(Fighter->Capsule->GetOverlappingComponentsUnsafe().IsEmpty());
}

TEST_F(OverlapEventsTest, TouchingIsNotOverlapping)
{
    SpawnOverlapBox("Ring", FVector::ZeroVector);
    // The centre is exactly one radius from the face at x = 32, so the gap is zero and the strict
    // rule says no overlap. At 32 + 21.9 below, the capsule is 0.1 inside.
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", FVector(32 + 22, 0, 0));
    EXPECT_TRUE(Recorder->Log.empty());
    Fighter->SetActorLocation(FVector(32 + 21.9f, 0, 0));
    EXPECT_EQ(Recorder->Count("Begin Fighter>Ring"), 1);
}

TEST_F(OverlapEventsTest, ResizingUpdatesOverlapsUnlessAskedNotTo)
{
    SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", FVector(60, 0, 0));
    // At x = 60 the near side moves from 38, clear of the face at 32, to 30, which is 2 inside.
    // The actor itself stays where it is.
    Fighter->Capsule->SetCapsuleRadius(30);
    EXPECT_EQ(Recorder->Count("Begin Fighter>Ring"), 1);
    // The near side is now at 50, so the shapes are apart while the stored pair remains. The
    // explicit UpdateOverlaps below is what notices this and ends it on both sides.
    Fighter->Capsule->SetCapsuleRadius(10, false);
    EXPECT_EQ(Recorder->Count("End Fighter>Ring"), 0) << "bUpdateOverlaps false leaves the set alone";
    Fighter->Capsule->UpdateOverlaps();
    EXPECT_EQ(Recorder->Count("End Fighter>Ring"), 1);
    EXPECT_EQ(Recorder->Count("End Ring>Fighter"), 1);
}

TEST_F(OverlapEventsTest, ABoxHangingFromAMovingSocketFollowsIt)
{
    SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionSocketActor* Body = SpawnAt<ACollisionSocketActor>("Body", FVector(300, 0, 0));
    // A component built by hand takes part in overlaps once it is registered. Size, profile,
    // attachment and recorder are all set first, so that registration sees the final state.
    UBoxComponent* Hitbox = NewObject<UBoxComponent>(Body, FName("Hitbox"));
    Hitbox->SetBoxExtent(FVector(10, 10, 10));
    Hitbox->SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName);
    Hitbox->AttachToComponent(Body->Skeleton, FAttachmentTransformRules::SnapToTargetIncludingScale,
                              FName("Hand"));
    Recorder->Watch(Hitbox);
    Hitbox->RegisterComponent();
    EXPECT_TRUE(Recorder->Log.empty());

    // The pose moves the hand 290 toward the ring: the box now spans x in [0, 20].
    Body->Skeleton->SetHandRelative(FTransform(FVector(-290, 0, 0)));
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Body>Ring", "Begin Ring>Body"}));
    // The hand is now at 300 - 200 = 100 and the box spans x in [90, 110], clear of the ring. The
    // actor hasn't moved at any point; the socket alone drives both changes.
    Body->Skeleton->SetHandRelative(FTransform(FVector(-200, 0, 0)));
    EXPECT_EQ(Recorder->Count("End Body>Ring"), 1);
    EXPECT_EQ(Recorder->Count("End Ring>Body"), 1);
}

TEST_F(OverlapEventsTest, MovingAnAncestorUpdatesDescendantsParentFirst)
{
    SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Outside);
    UBoxComponent* Hurtbox = NewObject<UBoxComponent>(Fighter, FName("Hurtbox"));
    Hurtbox->SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName);
    Hurtbox->SetBoxExtent(FVector(5, 5, 5));
    Hurtbox->SetupAttachment(Fighter->Capsule);
    Recorder->Watch(Hurtbox);
    Hurtbox->RegisterComponent();
    // Drops the begins between the hurtbox and its own actor's capsule, which registration logged,
    // so that the log below holds just what the move causes.
    Recorder->Log.clear();

    // The capsule now spans x in [-2, 42] and the hurtbox [15, 25], so both enter the ring in one
    // move. Entries carry the owning actor's name, so both components appear as Fighter.
    Fighter->SetActorLocation(FVector(20, 0, 0));
    // The capsule and the hurtbox overlap each other throughout (one actor's own pair began at registration);
    // the ring pairs come root first, then the child.
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Fighter>Ring", "Begin Ring>Fighter", "Begin Fighter>Ring",
                                      "Begin Ring>Fighter"}));
    EXPECT_TRUE(Hurtbox->IsOverlappingComponent(Fighter->Capsule)) << "an actor's own pairs are tracked";
}

TEST_F(OverlapEventsTest, PairsAreReportedInTheOtherSidesRegistrationOrder)
{
    SpawnOverlapBox("First", FVector(0, 0, 0));
    SpawnOverlapBox("Second", FVector(0, 0, 10));
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Outside);
    // The two boxes also overlap each other, with z spans of [-32, 32] and [-22, 42], so their own
    // begins are already in the log and have to go.
    Recorder->Log.clear();
    Fighter->SetActorLocation(Inside);
    // Each pair is told to both sides before the next pair starts, so the order is by pair and not
    // all of the fighter's events first.
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Fighter>First", "Begin First>Fighter", "Begin Fighter>Second",
                                      "Begin Second>Fighter"}));
}

TEST_F(OverlapEventsTest, EndsComeBeforeBegins)
{
    SpawnOverlapBox("Near", FVector(0, 0, 0));
    SpawnOverlapBox("Far", FVector(200, 0, 0));
    // The capsule starts across x in [18, 62], inside Near. At 160 it spans [138, 182], which is
    // out of Near and 14 into Far, so one update has to handle both changes.
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Inside);
    Recorder->Log.clear();
    // One move leaves Near (x <= 32) and enters Far (x >= 168).
    Fighter->SetActorLocation(FVector(160, 0, 0));
    EXPECT_EQ(Recorder->Log,
              (Strings{"End Fighter>Near", "End Near>Fighter", "Begin Fighter>Far", "Begin Far>Fighter"}));
}

TEST_F(OverlapEventsTest, ClearingEndsEveryPairUntilTheNextUpdate)
{
    ACollisionBoxActor* Ring = SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Inside);
    Recorder->Log.clear();
    // Nothing moves here: the pair is dropped from both components while the shapes still
    // intersect. That is why the UpdateOverlaps below finds it again and sends a new begin.
    Fighter->Capsule->ClearComponentOverlaps();
    EXPECT_EQ(Recorder->Log, (Strings{"End Fighter>Ring", "End Ring>Fighter"}));
    EXPECT_FALSE(Fighter->Capsule->IsOverlappingComponent(Ring->Box));
    EXPECT_FALSE(Ring->Box->IsOverlappingComponent(Fighter->Capsule));
    Fighter->Capsule->UpdateOverlaps();
    EXPECT_EQ(Recorder->Count("Begin Fighter>Ring"), 1);

    Recorder->Log.clear();
    Fighter->Capsule->ClearComponentOverlaps(true, true);
    EXPECT_EQ(Recorder->Log, (Strings{"End Ring>Fighter"})) << "bSkipNotifySelf tells only the other side";
    Recorder->Log.clear();
    Fighter->Capsule->ClearComponentOverlaps(false);
    // The shapes still intersect, so the pair starts afresh with a begin for both sides, although
    // the last notified clear told the ring alone.
    Fighter->Capsule->UpdateOverlaps();
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Fighter>Ring", "Begin Ring>Fighter"}));
}

TEST_F(OverlapEventsTest, DestroyingOneSideEndsTheOthersOverlap)
{
    SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Inside);
    Recorder->Log.clear();
    // The destroyed side hears nothing of its own end. The survivor must be told, or it would go
    // on holding a pair with a dead component.
    Fighter->Destroy();
    EXPECT_EQ(Recorder->Log, (Strings{"End Ring>Fighter"}));
    // The purge comes last because Fighter points at a destroyed actor and must not be used after
    // it.
    PurgePendingKillObjects();
}

TEST_F(OverlapEventsTest, DestroyingAComponentEndsItsPairs)
{
    ACollisionBoxActor* Ring = SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Inside);
    Recorder->Log.clear();
    // Destroys the component and not its actor, so the pair must end through the component's own
    // teardown.
    Ring->Box->DestroyComponent();
    EXPECT_EQ(Recorder->Log, (Strings{"End Fighter>Ring"}));
    EXPECT_TRUE(Fighter->Capsule->GetOverlappingComponentsUnsafe().IsEmpty());
}

TEST_F(OverlapEventsTest, CollisionSettingChangesUpdateOverlaps)
{
    ACollisionBoxActor* Ring = SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Inside);
    Recorder->Log.clear();
    // A blocking pair gives no overlap events, even when both sides generate them.
    Ring->Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Block);
    // The side whose setting changed reports first, hence the ring before the fighter, the reverse
    // of the order when the fighter moves.
    EXPECT_EQ(Recorder->Log, (Strings{"End Ring>Fighter", "End Fighter>Ring"}));
    Ring->Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
    EXPECT_EQ(Recorder->Count("Begin Ring>Fighter"), 1);
    // Both sides must generate overlap events for a pair to exist, so switching off the fighter's
    // ends the ring's contact too. Counts run on from the clear above: the block gave the first
    // end, this gives the second.
    Fighter->Capsule->SetGenerateOverlapEvents(false);
    EXPECT_EQ(Recorder->Count("End Ring>Fighter"), 2);
    Fighter->Capsule->SetGenerateOverlapEvents(true);
    Fighter->Capsule->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);
    // Turning events back on gave the second begin, and PhysicsOnly then takes the capsule out of
    // overlap queries, which gives the third end.
    EXPECT_EQ(Recorder->Count("End Ring>Fighter"), 3);
    EXPECT_EQ(Recorder->Count("Begin Ring>Fighter"), 2);
}

TEST_F(OverlapEventsTest, AnotherSidesChangedTypeOrResponsesHoldWhenThisSideMoves)
{
    ACollisionBoxActor* Ring = SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Inside);
    const FVector Nudge(0, 3, 0);
    // The ring stops answering pawns, then answers them again: the fighter's next move still finds it.
    Ring->Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore);
    Ring->Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
    // Drops the end and begin that the two response changes caused, so any entry after the nudge
    // comes from the move.
    Recorder->Log.clear();
    Fighter->SetActorLocation(Inside + Nudge);
    EXPECT_TRUE(Recorder->Log.empty()) << "the pair still overlaps";
    EXPECT_TRUE(Fighter->Capsule->IsOverlappingComponent(Ring->Box));
    // The fighter ignores the ring's type; the ring takes a type the fighter answers, and is found under it.
    Fighter->Capsule->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Ignore);
    // An ASSERT, because the following steps mean nothing unless the pair has really ended here.
    ASSERT_EQ(Recorder->Count("End Fighter>Ring"), 1);
    Ring->Box->SetCollisionObjectType(ECC_PhysicsBody);
    ASSERT_EQ(Recorder->Count("Begin Fighter>Ring"), 1);
    Fighter->SetActorLocation(Inside);
    // The count is cumulative, so staying at 1 means that the move added no end to the one from
    // the ignored type.
    EXPECT_EQ(Recorder->Count("End Fighter>Ring"), 1) << "the moved fighter still overlaps the retyped ring";
    EXPECT_TRUE(Fighter->Capsule->IsOverlappingComponent(Ring->Box));
}

TEST_F(OverlapEventsTest, PawnsDoNotOverlapOrBlockEachOther)
{
    ACollisionCapsuleActor* A = SpawnPawnCapsule("A", FVector::ZeroVector);
    ACollisionCapsuleActor* B = SpawnPawnCapsule("B", FVector(10, 0, 0));
    // The centres are 10 apart against summed radii of 44, so the capsules intersect deeply. The
    // silence comes from the pair's response, not from distance.
    EXPECT_EQ(A->Capsule->GetPairResponse(B->Capsule), ECR_Ignore);
    EXPECT_TRUE(Recorder->Log.empty());
}

TEST_F(OverlapEventsTest, AHandlerDestroyingItsOwnActorStillLetsTheOtherSideBegin)
{
    // Two projectiles meet; the first to hear of it destroys itself.
    ACollisionBoxActor* Fireball = SpawnOverlapBox("Fireball", FVector(300, 0, 0));
    SpawnOverlapBox("Rival", FVector::ZeroVector);
    // Set after both spawns, so it can first run during the move below.
    Recorder->OnBeginReaction = [Fireball](UPrimitiveComponent* Self, UPrimitiveComponent*)
    {
        // The recorder runs the reaction for both receivers; this test picks the fireball's own
        // begin.
        if (Self->GetOwner() == Fireball)
        {
            Fireball->Destroy();
        }
    };
    Fireball->SetActorLocation(FVector(20, 0, 0));
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Fireball>Rival", "Begin Rival>Fireball", "End Rival>Fireball"}));
    PurgePendingKillObjects();
}

TEST_F(OverlapEventsTest, AHandlerDestroyingTheOtherActorCancelsItsEvents)
{
    ACollisionBoxActor* Fireball = SpawnOverlapBox("Fireball", FVector(300, 0, 0));
    ACollisionBoxActor* Rival = SpawnOverlapBox("Rival", FVector::ZeroVector);
    Recorder->OnBeginReaction = [Rival](UPrimitiveComponent*, UPrimitiveComponent* Other)
    {
        // Matches on the other side, so it runs inside the fireball's begin, while the rival's
        // begin is still waiting to be sent.
        if (Other->GetOwner() == Rival)
        {
            Rival->Destroy();
        }
    };
    Fireball->SetActorLocation(FVector(20, 0, 0));
    // The rival is destroyed at its turn: it gets nothing; the fireball's contact ends with it.
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Fireball>Rival", "End Fireball>Rival"}));
    PurgePendingKillObjects();
}

TEST_F(OverlapEventsTest, AHandlerMovingAwayKeepsEverySideBalanced)
{
    ACollisionBoxActor* Ring = SpawnOverlapBox("Ring", FVector::ZeroVector);
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", Outside);
    Recorder->OnBeginReaction = [Fighter](UPrimitiveComponent* Self, UPrimitiveComponent*)
    {
        if (Self->GetOwner() == Fighter)
        {
            // This is a complete move nested in the dispatch of the outer one. It sends the
            // fighter's end at once, and starts no contact, so the reaction doesn't run again.
            Fighter->SetActorLocation(Outside);
        }
    };
    Fighter->SetActorLocation(Inside);
    // The fighter's begin and its end; the ring's pending begin no longer matches the pair and is dropped.
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Fighter>Ring", "End Fighter>Ring"}));
    EXPECT_FALSE(Ring->Box->IsOverlappingComponent(Fighter->Capsule));
}

TEST_F(OverlapEventsTest, AHandlerClearingDuringDispatchIsSafe)
{
    ACollisionBoxActor* Ring = SpawnOverlapBox("Ring", FVector::ZeroVector);
    // The post spans x in [38, 102], so a capsule at 40 reaches both boxes, while the gap of 6 to
    // the ring keeps the boxes from forming a pair of their own.
    SpawnOverlapBox("Post", FVector(70, 0, 0));
    ACollisionCapsuleActor* Fighter = SpawnPawnCapsule("Fighter", FVector(300, 0, 0));
    Recorder->OnBeginReaction = [Ring](UPrimitiveComponent* Self, UPrimitiveComponent*)
    {
        // Also true for the post's and the fighter's later begins. The ring has no pairs left by
        // then, so the repeated clears add nothing to the log.
        if (Self->GetOwner() != Ring)
        {
            Ring->Box->ClearComponentOverlaps();
        }
    };
    Fighter->SetActorLocation(Inside);
    // The ring's pair ends inside the fighter's first begin, before the ring heard of it; the post's stays.
    EXPECT_EQ(Recorder->Log, (Strings{"Begin Fighter>Ring", "End Fighter>Ring", "Begin Fighter>Post",
                                      "Begin Post>Fighter"}));
    EXPECT_FALSE(Ring->Box->IsOverlappingComponent(Fighter->Capsule));
}
} // namespace
