// Registration and bodies of the collision test types.
#include "Engine/Engine/Collision/CollisionTestTypes.h"

#include "CoreUObject/UObject/ObjectArray.h"

// Builds the actors the collision tests spawn and turns engine callbacks into a text log the tests
// can compare. The spawn helpers defer construction, set the collision profile, subscribe the
// recorder where events matter and only then finish spawning, so a contact present from the start
// is already observed. Each overlap callback first records the event and then runs the test's
// optional reaction, which may move or destroy the components involved. The recorder and the world
// last for one test: SetUp creates them and TearDown ends and purges them.
IMPLEMENT_CLASS(ACollisionCapsuleActor, "/Script/EngineTests") {}
IMPLEMENT_CLASS(ACollisionBoxActor, "/Script/EngineTests") {}
IMPLEMENT_CLASS(USocketTestComponent, "/Script/EngineTests") {}
IMPLEMENT_CLASS(ACollisionSocketActor, "/Script/EngineTests") {}
IMPLEMENT_CLASS(ACollisionTestPawn, "/Script/EngineTests") {}
IMPLEMENT_CLASS(UCollisionEventRecorder, "/Script/EngineTests") {}

namespace
{
const FName HandSocket("Hand");

// A null object gives the text "null", so an event that names no actor still leaves a readable log
// line.
std::string NameOf(const UObject* Object)
{
    return Object ? *Object->GetName() : std::string("null");
}
} // namespace

ACollisionCapsuleActor::ACollisionCapsuleActor()
{
    Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
    RootComponent = Capsule;
}

ACollisionBoxActor::ACollisionBoxActor()
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    RootComponent = Box;
}

// The pose is stored before the update, because components attached to the socket get their new
// place from GetSocketTransform, which reads HandRelative. The other order would place them by the
// previous pose.
void USocketTestComponent::SetHandRelative(const FTransform& NewRelative)
{
    HandRelative = NewRelative;
    UpdateComponentToWorld();
}

// Only the world-space transform of "Hand" is answered here; other names and other spaces go to
// the base class. The relative pose is applied first and the component's transform second: with
// the component at x = 300 and the hand at -290, unrotated, the socket is at x = 10.
FTransform USocketTestComponent::GetSocketTransform(FName InSocketName,
                                                    ERelativeTransformSpace TransformSpace) const
{
    if (InSocketName == HandSocket && TransformSpace == RTS_World)
    {
        return HandRelative * GetComponentTransform();
    }
    return Super::GetSocketTransform(InSocketName, TransformSpace);
}

bool USocketTestComponent::DoesSocketExist(FName InSocketName) const
{
    return InSocketName == HandSocket;
}

ACollisionSocketActor::ACollisionSocketActor()
{
    Skeleton = CreateDefaultSubobject<USocketTestComponent>("Skeleton");
    RootComponent = Skeleton;
}

// Movement is given no component to move here; the movement tests expect it to take the root
// capsule by default.
ACollisionTestPawn::ACollisionTestPawn()
{
    Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
    Capsule->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
    RootComponent = Capsule;
    Movement = CreateDefaultSubobject<UPawnMovementComponent>("Movement");
}

// Call this before the component is registered or its actor finishes spawning, or its initial
// overlaps go unrecorded. Actor-level hits need WatchActor as well.
void UCollisionEventRecorder::Watch(UPrimitiveComponent* Component)
{
    Component->OnComponentBeginOverlap.AddDynamic(this, &UCollisionEventRecorder::HandleBegin);
    Component->OnComponentEndOverlap.AddDynamic(this, &UCollisionEventRecorder::HandleEnd);
    Component->OnComponentHit.AddDynamic(this, &UCollisionEventRecorder::HandleHit);
}

void UCollisionEventRecorder::WatchActor(AActor* Actor)
{
    Actor->OnActorHit.AddDynamic(this, &UCollisionEventRecorder::HandleActorHit);
}

// Compares whole lines, so the direction counts: "Begin A>B" does not match "Begin B>A".
int32 UCollisionEventRecorder::Count(const std::string& Entry) const
{
    int32 Result = 0;
    for (const std::string& Line : Log)
    {
        Result += Line == Entry ? 1 : 0;
    }
    return Result;
}

void UCollisionEventRecorder::HandleBegin(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                          UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                                          bool bFromSweep, const FHitResult& SweepResult)
{
    (void)OtherBodyIndex;
    (void)SweepResult;
    // EXPECT failures do not leave the handler, so the event is still logged when one of these
    // checks fails.
    EXPECT_FALSE(bFromSweep) << "overlaps are judged at the end of a move";
    EXPECT_EQ(OtherActor, OtherComp->GetOwner()) << "OtherActor is the other component's owner";
    // The log and the ids are written before the reaction runs, so events the reaction causes are
    // logged after this one.
    Log.push_back("Begin " + NameOf(OverlappedComponent->GetOwner()) + ">" + NameOf(OtherActor));
    Events.push_back(FEvent{OverlappedComponent->GetUniqueID(), OtherComp->GetUniqueID(), true});
    // The reaction is optional, and calling an empty std::function would throw.
    if (OnBeginReaction)
    {
        OnBeginReaction(OverlappedComponent, OtherComp);
    }
}

void UCollisionEventRecorder::HandleEnd(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                        UPrimitiveComponent* OtherComp, int32 OtherBodyIndex)
{
    (void)OtherComp;
    (void)OtherBodyIndex;
    Log.push_back("End " + NameOf(OverlappedComponent->GetOwner()) + ">" + NameOf(OtherActor));
    // Ids are kept instead of pointers, so an event can still be matched to its pair after a
    // component has been purged.
    Events.push_back(FEvent{OverlappedComponent->GetUniqueID(), OtherComp->GetUniqueID(), false});
    if (OnEndReaction)
    {
        OnEndReaction(OverlappedComponent, OtherComp);
    }
}

void UCollisionEventRecorder::HandleHit(UPrimitiveComponent* HitComponent, AActor* OtherActor,
                                        UPrimitiveComponent* OtherComp, FVector NormalImpulse,
                                        const FHitResult& Hit)
{
    (void)OtherComp;
    (void)NormalImpulse;
    Log.push_back("Hit " + NameOf(HitComponent->GetOwner()) + ">" + NameOf(OtherActor));
    // The full result is kept for component hits only; HandleActorHit adds just a log line.
    Hits.Add(Hit);
}

void UCollisionEventRecorder::HandleActorHit(AActor* SelfActor, AActor* OtherActor, FVector NormalImpulse,
                                             const FHitResult& Hit)
{
    (void)NormalImpulse;
    (void)Hit;
    Log.push_back("ActorHit " + NameOf(SelfActor) + ">" + NameOf(OtherActor));
}

void FCollisionWorldFixture::SetUp()
{
    World = UWorld::CreateWorld(nullptr);
    World->BeginPlay();
    Recorder = NewObject<UCollisionEventRecorder>();
}

// The world ends while the recorder is still valid, so a handler called during the shutdown has a
// live target. The purge comes last, once the recorder too is marked.
void FCollisionWorldFixture::TearDown()
{
    World->EndWorld();
    Recorder->MarkPendingKill();
    PurgePendingKillObjects();
}

ACollisionBoxActor* FCollisionWorldFixture::SpawnOverlapBox(const char* Name, const FVector& Location)
{
    // Deferred, so that the profile and the handlers are in place when FinishSpawning starts
    // overlap tracking.
    ACollisionBoxActor* Actor = SpawnAt<ACollisionBoxActor>(Name, Location, true);
    Actor->Box->SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName);
    Recorder->Watch(Actor->Box);
    Actor->FinishSpawning(FTransform(Location));
    return Actor;
}

// Extent is half the size on each axis: a wall at x = 200 with extent 32 has its near face at x =
// 168. The recorder does not watch walls.
ACollisionBoxActor* FCollisionWorldFixture::SpawnWall(const char* Name, const FVector& Location,
                                                      const FVector& Extent)
{
    ACollisionBoxActor* Actor = SpawnAt<ACollisionBoxActor>(Name, Location, true);
    Actor->Box->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
    Actor->Box->SetBoxExtent(Extent);
    Actor->FinishSpawning(FTransform(Location));
    return Actor;
}

ACollisionCapsuleActor* FCollisionWorldFixture::SpawnPawnCapsule(const char* Name, const FVector& Location)
{
    ACollisionCapsuleActor* Actor = SpawnAt<ACollisionCapsuleActor>(Name, Location, true);
    Actor->Capsule->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
    Recorder->Watch(Actor->Capsule);
    Actor->FinishSpawning(FTransform(Location));
    return Actor;
}
