// Actors with collision shapes, an event recorder and a world fixture for the collision component tests.
#pragma once

#include "Engine/Collision/CollisionProfile.h"
#include "Engine/Collision/CollisionScene.h"
#include "Engine/Components/BoxComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Components/SphereComponent.h"
#include "Engine/Core/Math/MathTestSupport.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/Controller.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PawnMovementComponent.h"
#include "Engine/World/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

/** An actor whose root is a capsule ("Capsule", 22 / 44, default shape collision). */
class ACollisionCapsuleActor : public AActor
{
    UCLASS_BODY(ACollisionCapsuleActor, AActor)

    ACollisionCapsuleActor();
    UCapsuleComponent* Capsule = nullptr;
};

/** An actor whose root is a box ("Box", extent 32, default shape collision). */
class ACollisionBoxActor : public AActor
{
    UCLASS_BODY(ACollisionBoxActor, AActor)

    ACollisionBoxActor();
    UBoxComponent* Box = nullptr;
};

/** An actor with a plain scene root that has one movable socket, "Hand", like a posed skeleton. */
class USocketTestComponent : public USceneComponent
{
    UCLASS_BODY(USocketTestComponent, USceneComponent)

    FTransform HandRelative;
    /** Moves the socket and updates what hangs from it, as a mesh's bone update does. */
    void SetHandRelative(const FTransform& NewRelative);
    FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const override;
    bool DoesSocketExist(FName InSocketName) const override;
};

class ACollisionSocketActor : public AActor
{
    UCLASS_BODY(ACollisionSocketActor, AActor)

    ACollisionSocketActor();
    USocketTestComponent* Skeleton = nullptr;
};

/** A pawn with a capsule root (Pawn profile) and a pawn movement component. */
class ACollisionTestPawn : public APawn
{
    UCLASS_BODY(ACollisionTestPawn, APawn)

    ACollisionTestPawn();
    UCapsuleComponent* Capsule = nullptr;
    UPawnMovementComponent* Movement = nullptr;
};

/** Records overlap and hit events as text ("Begin A>B", "End A>B", "Hit A>B", "ActorHit A>B", by names) and
 *  runs an optional reaction inside the handler. */
class UCollisionEventRecorder : public UObject
{
    UCLASS_BODY(UCollisionEventRecorder, UObject)

    /** One delivered overlap event: the receiving side, the other side, begin or end. */
    struct FEvent
    {
        /** The components' creation indices: unlike addresses, never reused after a purge. */
        uint32 ReceiverId;
        uint32 OtherId;
        bool bBegin;
    };

    std::vector<std::string> Log;
    std::vector<FEvent> Events;
    std::function<void(UPrimitiveComponent* Self, UPrimitiveComponent* Other)> OnBeginReaction;
    std::function<void(UPrimitiveComponent* Self, UPrimitiveComponent* Other)> OnEndReaction;
    TArray<FHitResult> Hits;

    void Watch(UPrimitiveComponent* Component);
    void WatchActor(AActor* Actor);
    int32 Count(const std::string& Entry) const;

    void HandleBegin(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                     UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                     const FHitResult& SweepResult);
    void HandleEnd(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                   UPrimitiveComponent* OtherComp, int32 OtherBodyIndex);
    void HandleHit(UPrimitiveComponent* HitComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                   FVector NormalImpulse, const FHitResult& Hit);
    void HandleActorHit(AActor* SelfActor, AActor* OtherActor, FVector NormalImpulse, const FHitResult& Hit);
};

/** A begun world without a game instance; actors spawn by name so logs read well. */
class FCollisionWorldFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T* SpawnAt(const char* Name, const FVector& Location, bool bDeferConstruction = false)
    {
        FActorSpawnParameters Parameters;
        Parameters.Name = FName(Name);
        Parameters.bDeferConstruction = bDeferConstruction;
        const FRotator Rotation = FRotator::ZeroRotator;
        return Cast<T>(World->SpawnActor(T::StaticClass(), &Location, &Rotation, Parameters));
    }
    /** A box that only overlaps (OverlapAllDynamic), like a ring or a hitbox. */
    ACollisionBoxActor* SpawnOverlapBox(const char* Name, const FVector& Location);
    /** A static blocking box (BlockAll). */
    ACollisionBoxActor* SpawnWall(const char* Name, const FVector& Location, const FVector& Extent);
    ACollisionCapsuleActor* SpawnPawnCapsule(const char* Name, const FVector& Location);

    UWorld* World = nullptr;
    UCollisionEventRecorder* Recorder = nullptr;
};
