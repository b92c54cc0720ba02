// MoveComponent with a sweep: where a moving component stops, what its hit result says, and who hears of it.
#include "Engine/Engine/Collision/CollisionTestTypes.h"

namespace
{
using Strings = std::vector<std::string>;

// The wall's near face is at x = 200 - 32 = 168; a 22-radius capsule touches it with its centre at 146.
constexpr float WallFaceX = 168.f;
constexpr float CapsuleRadius = 22.f;
// Gap the sweep leaves before the contact: the expected stop is 168 - 22 - 0.01 = 145.99. The stop
// checks below build on it, so it has to change together with the distance the movement code
// keeps.
constexpr float SkinDistance = 0.01f;

// Every test starts with a wall centred at x = 200 and a capsule at the origin, so a move along +X
// meets the wall head on. The recorder comes from the base fixture and notes the events of both
// actors.
class SweepMoveTest : public FCollisionWorldFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the spawn helpers and the recorder used below belong
        // to it.
        FCollisionWorldFixture::SetUp();
        Wall = SpawnWall("Wall", FVector(200, 0, 0), FVector(32, 100, 100));
        Mover = SpawnPawnCapsule("Mover", FVector::ZeroVector);
        Recorder->Watch(Wall->Box);
        Recorder->WatchActor(Wall);
        Recorder->WatchActor(Mover);
        // Drops whatever the spawning logged; the hit order test compares the whole log and would
        // fail on a single extra entry.
        Recorder->Log.clear();
    }

    ACollisionBoxActor* Wall = nullptr;
    ACollisionCapsuleActor* Mover = nullptr;
};

TEST_F(SweepMoveTest, CapsuleSweptIntoABoxStopsASkinShortOfIt)
{
    FHitResult Hit;
    // The return value tells whether the full delta was covered, so a blocked move gives false
    // even though the capsule did travel part of the way.
    const bool bMovedAllTheWay =
        Mover->Capsule->MoveComponent(FVector(300, 0, 0), FQuat::Identity, true, &Hit);
    EXPECT_FALSE(bMovedAllTheWay);
    const float StopX = WallFaceX - CapsuleRadius - SkinDistance;
    EXPECT_NEAR(Mover->GetActorLocation().X, StopX, 1e-3f);
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    // Time is the covered fraction of the requested 300 units, 145.99 / 300 = 0.4866, and Distance
    // is the same stop in units. Both include the skin, so they describe where the capsule rests
    // and not the moment of contact.
    EXPECT_NEAR(Hit.Time, StopX / 300.f, 1e-5f);
    EXPECT_NEAR(Hit.Distance, StopX, 1e-3f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Location, FVector(StopX, 0, 0), 1e-3f);
    // The capsule's side touches the face one radius from its axis.
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(WallFaceX, 0, 0), 1e-3f);
    // The normals point from the wall back towards the mover, against the direction of travel.
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(-1, 0, 0), 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactNormal, FVector(-1, 0, 0), 1e-5f);
    EXPECT_EQ(Hit.GetComponent(), Wall->Box);
    EXPECT_EQ(Hit.GetActor(), Wall);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.TraceStart, FVector::ZeroVector, 1e-5f);
    // The trace end is the requested target, not the place where the move stopped.
    EXPECT_PRED_FORMAT3(VectorNear, Hit.TraceEnd, FVector(300, 0, 0), 1e-5f);
}

TEST_F(SweepMoveTest, BlockingHitIsRaisedOnTheMoverThenOnTheStruckActor)
{
    Mover->SetActorLocation(FVector(300, 0, 0), true);
    // The order is part of the contract: the mover's component and actor are told first, then the
    // wall's. Comparing the full list also proves that each notification is raised just once.
    EXPECT_EQ(Recorder->Log,
              (Strings{"Hit Mover>Wall", "ActorHit Mover>Wall", "Hit Wall>Mover", "ActorHit Wall>Mover"}));
    ASSERT_EQ(Recorder->Hits.Num(), 2);
    // The second hit is the one handed to the wall. Its normal is the mover's (-1, 0, 0) turned
    // round, and its component is the other party, the capsule.
    EXPECT_PRED_FORMAT3(VectorNear, Recorder->Hits[1].Normal, FVector(1, 0, 0), 1e-5f)
        << "the struck side sees the contact from its side";
    EXPECT_EQ(Recorder->Hits[1].GetComponent(), Mover->Capsule);
}

TEST_F(SweepMoveTest, ChildrenFollowUnswept)
{
    UBoxComponent* Carried = NewObject<UBoxComponent>(Mover, FName("Carried"));
    Carried->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
    // With a half length of 100 this box would touch the wall's face when the mover reaches x =
    // 68. Sweeping children as well would therefore stop the move long before 145.99.
    Carried->SetBoxExtent(FVector(100, 5, 5));
    Carried->SetupAttachment(Mover->Capsule);
    Carried->SetRelativeLocation(FVector(0, 0, 50));
    Carried->RegisterComponent();
    // The carried box reaches far ahead, but only the mover's own shape is swept; its own box is ignored too.
    FHitResult Hit;
    Mover->Capsule->MoveComponent(FVector(300, 0, 0), FQuat::Identity, true, &Hit);
    EXPECT_EQ(Hit.GetActor(), Wall);
    EXPECT_PRED_FORMAT3(VectorNear, Carried->GetComponentLocation(),
                        Mover->GetActorLocation() + FVector(0, 0, 50), 1e-3f);
}

TEST_F(SweepMoveTest, OverlapsAreJudgedAtTheEndOfTheMove)
{
    // A ring on the way: passed through, never reported, since the capsule does not end inside it.
    SpawnOverlapBox("Ring", FVector(80, 0, 0));
    // Forgets anything logged while the ring was spawned, so the count covers the move alone.
    Recorder->Log.clear();
    Mover->SetActorLocation(FVector(300, 0, 0), true);
    EXPECT_EQ(Recorder->Count("Begin Mover>Ring"), 0);
    EXPECT_NEAR(Mover->GetActorLocation().X, WallFaceX - CapsuleRadius - SkinDistance, 1e-3f);
}

TEST_F(SweepMoveTest, StartingInPenetrationBlocksMovesInwardOnly)
{
    // Placed without a sweep, which is how the capsule can get into the wall: its side lies at 150
    // + 22 = 172, four units behind the face at 168.
    Mover->SetActorLocation(FVector(150, 0, 0));
    FHitResult Hit;
    EXPECT_FALSE(Mover->Capsule->MoveComponent(FVector(10, 0, 0), FQuat::Identity, true, &Hit));
    EXPECT_TRUE(Hit.bStartPenetrating);
    // Time 0 means that nothing of the move was used, so the location below is still the starting
    // one. The depth is the overlap along X, 150 + 22 - 168 = 4.
    EXPECT_EQ(Hit.Time, 0.f);
    EXPECT_NEAR(Hit.PenetrationDepth, 150.f + CapsuleRadius - WallFaceX, 1e-3f);
    EXPECT_PRED_FORMAT3(VectorNear, Mover->GetActorLocation(), FVector(150, 0, 0), 1e-4f);
    // Out of the wall is free.
    EXPECT_TRUE(Mover->Capsule->MoveComponent(FVector(-50, 0, 0), FQuat::Identity, true, &Hit));
    // The full 50 units are covered, from 150 to 100, although the move began inside the wall.
    EXPECT_PRED_FORMAT3(VectorNear, Mover->GetActorLocation(), FVector(100, 0, 0), 1e-4f);
}

TEST_F(SweepMoveTest, WithoutSweepTheComponentJumps)
{
    FHitResult Hit;
    // The target lies beyond the wall, whose far face is at 200 + 32 = 232. Without a sweep
    // nothing on the way is tested, so the move succeeds and the result holds no blocking hit.
    EXPECT_TRUE(Mover->Capsule->MoveComponent(FVector(400, 0, 0), FQuat::Identity, false, &Hit));
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_PRED_FORMAT3(VectorNear, Mover->GetActorLocation(), FVector(400, 0, 0), 1e-4f);
}

TEST_F(SweepMoveTest, LineTraceFindsTheFirstComponentOfTheListedTypes)
{
    FHitResult Hit;
    ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, FVector(0, 0, 50), FVector(400, 0, 50),
                                                   FCollisionObjectQueryParams(ECC_WorldStatic)));
    EXPECT_EQ(Hit.GetActor(), Wall);
    // The line has no radius and no skin, so the hit lies on the face itself: 168 / 400 = 0.42.
    EXPECT_NEAR(Hit.Time, WallFaceX / 400.f, 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(WallFaceX, 0, 50), 1e-3f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactNormal, FVector(-1, 0, 0), 1e-5f);

    // The mover is a pawn, not listed: the trace from inside it still goes on to the wall.
    ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, FVector::ZeroVector, FVector(400, 0, 0),
                                                   FCollisionObjectQueryParams(ECC_WorldStatic)));
    EXPECT_EQ(Hit.GetActor(), Wall);

    // Whatever the wall's responses, it is found; starting inside hits at once.
    Wall->Box->SetCollisionResponseToAllChannels(ECR_Ignore);
    // This trace starts at the wall's centre, so it is inside from the first point.
    ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, FVector(200, 0, 0), FVector(400, 0, 0),
                                                   FCollisionObjectQueryParams(ECC_WorldStatic)));
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.Time, 0.f);

    // An ignored actor is skipped although its type is listed, and nothing else on the line is of
    // that type.
    FCollisionQueryParams IgnoreWall;
    IgnoreWall.AddIgnoredActor(Wall);
    EXPECT_FALSE(World->LineTraceSingleByObjectType(Hit, FVector(0, 0, 50), FVector(400, 0, 50),
                                                    FCollisionObjectQueryParams(ECC_WorldStatic),
                                                    IgnoreWall));
    // The same line finds nothing when just the dynamic type is listed, since the wall is static
    // and the mover is a pawn.
    EXPECT_FALSE(World->LineTraceSingleByObjectType(Hit, FVector(0, 0, 50), FVector(400, 0, 50),
                                                    FCollisionObjectQueryParams(ECC_WorldDynamic)));

    Wall->Box->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);
    EXPECT_FALSE(World->LineTraceSingleByObjectType(Hit, FVector(0, 0, 50), FVector(400, 0, 50),
                                                    FCollisionObjectQueryParams(ECC_WorldStatic)))
        << "only query-enabled components are traced";
}

TEST_F(SweepMoveTest, LineTraceTakesTheNearestOfSeveral)
{
    // Spawned after the wall but closer, so taking the first component registered would give the
    // wrong answer. Its near face is at 100 - 10 = 90, against 168 for the wall.
    ACollisionBoxActor* Near = SpawnWall("Near", FVector(100, 0, 0), FVector(10, 10, 10));
    FHitResult Hit;
    ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, FVector(0, 0, 0), FVector(400, 0, 0),
                                                   FCollisionObjectQueryParams(ECC_WorldStatic)));
    EXPECT_EQ(Hit.GetActor(), Near);
    EXPECT_NEAR(Hit.Distance, 90.f, 1e-3f);
}
} // namespace

// Queries keep each shape as placed until its transform or size changes: a resize without an overlap update,
// a move of the actor and a sweep right after both must see the shape as it is now.
TEST_F(SweepMoveTest, QueriesSeeAShapeResizedOrMovedSinceTheLastQuery)
{
    const auto TraceX = [this]
    {
        FHitResult Hit;
        const bool bHit = World->LineTraceSingleByObjectType(Hit, FVector(0, 0, 50), FVector(400, 0, 50),
                                                             FCollisionObjectQueryParams(ECC_WorldStatic));
        return bHit ? Hit.ImpactPoint.X : -1.f;
    };
    EXPECT_NEAR(TraceX(), WallFaceX, 1e-3f);
    Wall->Box->SetBoxExtent(FVector(16, 100, 100), false);
    EXPECT_NEAR(TraceX(), 200.f - 16.f, 1e-3f);
    Wall->SetActorLocation(FVector(300, 0, 0));
    EXPECT_NEAR(TraceX(), 300.f - 16.f, 1e-3f);

    FHitResult Hit;
    EXPECT_FALSE(Mover->Capsule->MoveComponent(FVector(400, 0, 0), FQuat::Identity, true, &Hit));
    EXPECT_NEAR(Mover->GetActorLocation().X, 300.f - 16.f - CapsuleRadius - SkinDistance, 1e-3f);
}
