// Actor moves swept through the root's MoveComponent, and spawning that refuses blocking geometry.
#include "EngineTestTypes.h"

#include "Engine/Components/BoxComponent.h"
#include "Engine/Components/CapsuleComponent.h"

/** A box wall (extent 32, the shapes' default collision: blocks everything). */
class ASweepWallActor : public AActor
{
    UCLASS_BODY(ASweepWallActor, AActor)

    ASweepWallActor();
    // The root component. With an extent of 32 each way, a wall placed at X 100 spans 68 to 132.
    UBoxComponent* Wall = nullptr;
};

/** A 22 / 44 capsule root with a plain child 50 above it; logs its BeginPlay. */
class ASweepMoverActor : public AActor
{
    UCLASS_BODY(ASweepMoverActor, AActor)

    ASweepMoverActor();
    // The root, so its shape is the one a swept actor move tests against the world.
    UCapsuleComponent* Capsule = nullptr;
    // Has no shape of its own; it shows whether children are carried along to the place where the
    // root really stopped.
    USceneComponent* Marker = nullptr;
    // Logs a fixed label, so the spawn tests need not know the name the world gives the actor.
    void BeginPlay() override { TestLog().push_back("Mover:BeginPlay"); }
};

// Collects hits as "self>other" strings. One listener is bound to both actors, so a single vector
// records who was told and in which order.
class UActorHitListener : public UObject
{
    UCLASS_BODY(UActorHitListener, UObject)

    std::vector<std::string> Hits;
    void OnHit(AActor* SelfActor, AActor* OtherActor, FVector NormalImpulse, const FHitResult& Hit)
    {
        (void)NormalImpulse;
        (void)Hit;
        Hits.push_back(std::string(*SelfActor->GetName()) + ">" + *OtherActor->GetName());
    }
};

IMPLEMENT_CLASS(ASweepWallActor, "/Script/EngineTests") {}

ASweepWallActor::ASweepWallActor()
{
    // No extent is set here, so the size comes from the component's defaults and WallExtent below
    // has to match it.
    Wall = CreateDefaultSubobject<UBoxComponent>("Wall");
    RootComponent = Wall;
}

IMPLEMENT_CLASS(ASweepMoverActor, "/Script/EngineTests") {}

ASweepMoverActor::ASweepMoverActor()
{
    // Radius and half height are likewise left at their defaults; CapsuleRadius below must agree
    // with them.
    Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
    RootComponent = Capsule;
    Marker = CreateDefaultSubobject<USceneComponent>("Marker");
    Marker->SetupAttachment(Capsule);
    Marker->RelativeLocation = FVector(0.f, 0.f, 50.f);
}

IMPLEMENT_CLASS(UActorHitListener, "/Script/EngineTests")
{
    REFLECT_FUNCTION(OnHit, FUNC_None, "SelfActor", "OtherActor", "NormalImpulse", "Hit");
}

namespace
{
/** The skin a swept move stops short of a blocking contact, in world units. */
constexpr float SweepSkin = 0.01f;
// Together with WallExtent this gives the expected contact position, so a change to either shape's
// default size must be repeated here.
constexpr float CapsuleRadius = 22.f;
constexpr float WallExtent = 32.f;

class SweptMoveTest : public FWorldFixture
{
protected:
    void SetUp() override
    {
        FWorldFixture::SetUp();
        // One parameter object serves both spawns with its name changed in between. The names
        // matter, since the listener's entries are built from them.
        FActorSpawnParameters Named;
        Named.Name = FName("Wall");
        const FVector WallLocation(WallX, 0.f, 0.f);
        Wall = Cast<ASweepWallActor>(
            World->SpawnActor(ASweepWallActor::StaticClass(), &WallLocation, nullptr, Named));
        Named.Name = FName("Mover");
        // Spawned without a location and so at the origin, which lets the tests treat the target's
        // X as the length of the move.
        Mover = Cast<ASweepMoverActor>(
            World->SpawnActor(ASweepMoverActor::StaticClass(), nullptr, nullptr, Named));
        Listener = NewObject<UActorHitListener>();
        Wall->OnActorHit.AddDynamic(Listener, &UActorHitListener::OnHit);
        Mover->OnActorHit.AddDynamic(Listener, &UActorHitListener::OnHit);
    }

    static constexpr float WallX = 100.f;
    ASweepWallActor* Wall = nullptr;
    ASweepMoverActor* Mover = nullptr;
    UActorHitListener* Listener = nullptr;
};

TEST_F(SweptMoveTest, ASweptMoveStopsASkinShortOfTheWallAndBothActorsHearOfIt)
{
    const FVector Target(200.f, 0.f, 0.f);
    FHitResult Hit;
    // Returns true although the target is not reached: the actor did move, only less far than
    // asked.
    ASSERT_TRUE(Mover->SetActorLocation(Target, true, &Hit));

    // 100 - 32 - 22 = 46, so the capsule's centre should stop at 45.99 after the skin is taken
    // off. Over a move of 200 that is a hit time of 0.22995.
    const float Contact = WallX - WallExtent - CapsuleRadius;
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.GetActor(), Wall);
    EXPECT_NEAR(Hit.Time, (Contact - SweepSkin) / Target.X, 1e-5f);
    EXPECT_NEAR(Mover->GetActorLocation().X, Contact - SweepSkin, 1e-3f);
    EXPECT_NEAR(Hit.ImpactPoint.X, WallX - WallExtent, 1e-3f);
    EXPECT_NEAR(Hit.Normal.X, -1.f, 1e-5f);
    // Children follow the root without a sweep of their own.
    EXPECT_NEAR(Mover->Marker->GetComponentLocation().X, Contact - SweepSkin, 1e-3f);
    EXPECT_EQ(Mover->Marker->GetComponentLocation().Z, 50.f);
    // Both sides are told once, the moving actor first.
    EXPECT_EQ(Listener->Hits, (std::vector<std::string>{"Mover>Wall", "Wall>Mover"}));
}

TEST_F(SweptMoveTest, WithoutASweepTheActorJumpsThroughAndNothingIsHit)
{
    const FVector Target(200.f, 0.f, 0.f);
    FHitResult Hit;
    ASSERT_TRUE(Mover->SetActorLocation(Target, false, &Hit));
    EXPECT_EQ(Mover->GetActorLocation(), Target);
    // The result passed in must not report a hit, even though the straight line to the target runs
    // through the wall.
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_TRUE(Listener->Hits.empty());
}

TEST_F(SweptMoveTest, ASweepPassesThroughWhatOnlyOverlapsIt)
{
    Wall->Wall->SetCollisionResponseToAllChannels(ECR_Overlap);
    const FVector Target(200.f, 0.f, 0.f);
    FHitResult Hit;
    // Ends in the middle of the wall, so the overlap has to begin during this move and end during
    // the next one.
    Mover->SetActorLocation(FVector(WallX, 0.f, 0.f), true, &Hit);
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_TRUE(Mover->Capsule->IsOverlappingActor(Wall));
    Mover->SetActorLocation(Target, true, &Hit);
    EXPECT_EQ(Mover->GetActorLocation(), Target);
    EXPECT_FALSE(Mover->Capsule->IsOverlappingActor(Wall));
    EXPECT_TRUE(Listener->Hits.empty());
}

struct FSpawnHandlingCase
{
    const char* Name;
    ESpawnActorCollisionHandlingMethod Method;
    // Whether an actor is expected back; false means a null result and no actor left in the world.
    bool bSpawns;
};

// Builds on FWorldFixture and not on SweptMoveTest, whose own wall and mover would get in the way.
class SpawnCollisionHandlingTest : public FWorldFixture,
                                   public ::testing::WithParamInterface<FSpawnHandlingCase>
{
};

TEST_P(SpawnCollisionHandlingTest, OnlyDontSpawnIfCollidingRefusesABlockedPlace)
{
    const FSpawnHandlingCase& Case = GetParam();
    const FVector WallLocation(0.f, 0.f, 0.f);
    World->SpawnActor(ASweepWallActor::StaticClass(), &WallLocation);
    // Counted after the wall is in place, so a difference can come from the mover alone.
    const int32 ActorsBefore = World->GetActors().Num();
    TestLog().clear();

    FActorSpawnParameters Parameters;
    Parameters.SpawnCollisionHandlingOverride = Case.Method;
    // The capsule would cover X -2 to 42 while the wall covers -32 to 32, so the two clearly
    // intersect.
    const FVector Blocked(20.f, 0.f, 0.f);
    AActor* Spawned = World->SpawnActor(ASweepMoverActor::StaticClass(), &Blocked, nullptr, Parameters);
    // The world steps before the log is read, so a start of play that waits for a tick is seen as
    // well.
    Step();

    EXPECT_EQ(Spawned != nullptr, Case.bSpawns);
    EXPECT_EQ(World->GetActors().Num(), ActorsBefore + (Case.bSpawns ? 1 : 0));
    EXPECT_EQ(TestLog(),
              Case.bSpawns ? std::vector<std::string>{"Mover:BeginPlay"} : std::vector<std::string>{});
    if (Spawned)
    {
        // Nothing moves the actor out of the way: it stands where it was asked to.
        EXPECT_EQ(Spawned->GetActorLocation(), Blocked);
    }
}

// AdjustButDontSpawnIfColliding is expected to spawn here despite its name; DontSpawnIfColliding
// is the one value that refuses.
INSTANTIATE_TEST_SUITE_P(
    SweptMoveTest, SpawnCollisionHandlingTest,
    ::testing::Values(
        FSpawnHandlingCase{"Undefined", ESpawnActorCollisionHandlingMethod::Undefined, true},
        FSpawnHandlingCase{"AlwaysSpawn", ESpawnActorCollisionHandlingMethod::AlwaysSpawn, true},
        FSpawnHandlingCase{"AdjustButAlwaysSpawn",
                           ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn, true},
        FSpawnHandlingCase{"AdjustButDontSpawnIfColliding",
                           ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding, true},
        FSpawnHandlingCase{"DontSpawnIfColliding", ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding,
                           false}),
    [](const ::testing::TestParamInfo<FSpawnHandlingCase>& Info) { return std::string(Info.param.Name); });

// Spawns at the very centre of the wall, yet succeeds: the refusal rests on the root's shape, and
// this actor's root has none to test.
TEST_F(FWorldFixture, DontSpawnIfCollidingSpawnsAnActorWhoseRootHasNoShape)
{
    const FVector WallLocation(0.f, 0.f, 0.f);
    World->SpawnActor(ASweepWallActor::StaticClass(), &WallLocation);
    FActorSpawnParameters Parameters;
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding;
    EXPECT_NE(World->SpawnActor(ATestActor::StaticClass(), &WallLocation, nullptr, Parameters), nullptr);
}
} // namespace
