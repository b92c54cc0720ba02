// FCollisionScene: a world's registered primitives, its traces and sweeps, and the overlap bookkeeping.
#pragma once

#include "Core/CoreMinimal.h"
#include "Engine/Collision/CollisionQueryParams.h"
#include "Engine/Collision/HitResult.h"
#include "Engine/Collision/ShapeQueries.h"

class AActor;
class UPrimitiveComponent;
class USceneComponent;
class UWorld;

/**
 * One per world. Primitives join it when they register and leave it when they unregister; registration
 * order is the order in which overlap pairs are reported. Overlap tracking of an actor's primitives starts
 * with InitializeActorOverlaps, which the world calls in FinishSpawning and at its begin play; primitives
 * registered on an actor after that (or with no owner) get their initial overlaps as they register.
 */
class FCollisionScene
{
public:
    explicit FCollisionScene(UWorld* InWorld);
    ~FCollisionScene();
    FCollisionScene(const FCollisionScene&) = delete;
    FCollisionScene& operator=(const FCollisionScene&) = delete;

    UWorld* GetWorld() const { return World; }

    /** Computes the initial overlaps of the actor's registered primitives (begin events included) and tracks
     *  the actor's overlaps from now on. A second call does nothing. */
    void InitializeActorOverlaps(AActor* Actor);
    /** True once InitializeActorOverlaps ran for the actor (always for a null actor: ownerless primitives are
     *  tracked as they register). */
    bool AreActorOverlapsInitialized(const AActor* Actor) const;

    /** The first query-enabled primitive of one of the object types along Start to End, whatever its
     *  responses; a start inside a shape hits it at Time 0. */
    bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                     const FCollisionObjectQueryParams& ObjectQueryParams,
                                     const FCollisionQueryParams& Params = FCollisionQueryParams()) const;

    /** Sweeps Primitive's shape (at Rotation) from Start to End against the primitives of other actors it
     *  blocks; the first contact, or a start in penetration, fills OutHit (the exact contact: the caller
     * backs off). A start in penetration that the move leads out of is let through. */
    bool SweepComponentSingle(FHitResult& OutHit, const UPrimitiveComponent* Primitive, const FVector& Start,
                              const FVector& End, const FQuat& Rotation,
                              const FCollisionQueryParams& Params = FCollisionQueryParams()) const;

    /** True when Primitive's shape placed at WorldTransform overlaps a shape of another actor that it blocks
     *  (what SpawnActor's DontSpawnIfColliding refuses). The primitive need not be registered. */
    bool ComponentEncroachesBlockingGeometry(const UPrimitiveComponent* Primitive,
                                             const FTransform& WorldTransform) const;

    /** The registered primitives in registration order. */
    const TArray<UPrimitiveComponent*>& GetPrimitives() const { return Primitives; }

    // Called by UPrimitiveComponent; not for other callers.
    /** Joins the scene (from OnRegister); tracked at once when its owner's overlaps are initialized. */
    void AddPrimitive(UPrimitiveComponent* Primitive);
    /** Leaves the scene (from OnUnregister): its overlaps end, only the other sides are told. */
    void RemovePrimitive(UPrimitiveComponent* Primitive);
    /** Files the primitive anew after a change of its object type or of its responses. */
    void RefileCollision(UPrimitiveComponent* Primitive);
    /** Recomputes Primitive's overlap set and dispatches the ends, then the begins. */
    void UpdateOverlaps(UPrimitiveComponent* Primitive);
    /** Ends every overlap of Primitive (see UPrimitiveComponent::ClearComponentOverlaps). */
    void ClearOverlaps(UPrimitiveComponent* Primitive, bool bDoNotifies, bool bSkipNotifySelf);

private:
    /** One event waiting for its turn in a dispatch. */
    struct FPendingOverlapEvent
    {
        UPrimitiveComponent* Receiver = nullptr;
        UPrimitiveComponent* Other = nullptr;
        bool bBegin = false;
        /** An end because Other leaves the scene. */
        bool bOtherLeaving = false;
    };

    /** A pair that ended because one side left before the other side's begin was delivered. */
    struct FEndedBeforeBegin
    {
        UPrimitiveComponent* Receiver = nullptr;
        UPrimitiveComponent* Other = nullptr;
    };

    /** True when the primitive takes part in overlaps now. */
    bool IsTracked(const UPrimitiveComponent* Primitive) const;
    /** True when the primitive may receive an event now (not destroyed, still in the scene). */
    static bool CanReceiveEvents(const UPrimitiveComponent* Primitive);
    /** Starts a dispatch level: its event queue and scratch set, reused between frames. */
    int32 BeginDispatchLevel();
    void EndDispatchLevel();
    void QueueEnd(int32 Level, UPrimitiveComponent* Receiver, UPrimitiveComponent* Other, bool bOtherLeaving);
    void QueueBegin(int32 Level, UPrimitiveComponent* Receiver, UPrimitiveComponent* Other);
    /** True when both sets hold the same components in the same order: nothing ends, nothing begins. */
    static bool IsSameSet(const TArray<UPrimitiveComponent*>& A, const TArray<UPrimitiveComponent*>& B);
    /** Replaces Primitive's overlap set by NewSet (both in registration order), queueing ends then begins. */
    void ApplyNewOverlapSet(int32 Level, UPrimitiveComponent* Primitive,
                            const TArray<UPrimitiveComponent*>& NewSet, bool bLeaving);
    void DispatchLevel(int32 Level);
    void Deliver(const FPendingOverlapEvent& Event);
    void DeliverBegin(UPrimitiveComponent* Receiver, UPrimitiveComponent* Other);
    void DeliverEnd(UPrimitiveComponent* Receiver, UPrimitiveComponent* Other);
    static void InsertByRegistration(TArray<UPrimitiveComponent*>& Set, UPrimitiveComponent* Primitive);
    /** Appends Root's primitive descendants (itself first), depth first. */
    static void CollectPrimitivesDepthFirst(USceneComponent* Root, TArray<UPrimitiveComponent*>& Out);
    void ForgetDeadActors();
    /** The registered primitives of one object type, in registration order, and the channels that at least
     *  one of them answers with an overlap or more, and with a block. */
    struct FObjectTypeFile
    {
        TArray<UPrimitiveComponent*> Primitives;
        uint32 AnswersOverlap = 0;
        uint32 AnswersBlock = 0;

        void RecountAnswers();
    };

    /** Files a primitive under its object type, or takes it out of the file it is in. */
    void FileByObjectType(UPrimitiveComponent* Primitive);
    void UnfileByObjectType(UPrimitiveComponent* Primitive);

    UWorld* World = nullptr;
    TArray<UPrimitiveComponent*> Primitives;
    /**
     * The registered primitives by object type. A pair overlaps only where each side answers the other's type
     * with at least an overlap, and blocks only where both block: a walk visits only the files whose type
     * its primitive answers so and some member of which answers its type so.
     */
    FObjectTypeFile FilesByObjectType[ECC_MAX];
    TArray<TWeakObjectPtr<AActor>> ActorsWithOverlaps;
    uint64 NextRegistrationSerial = 1;

    // Dispatch storage, one slot per nesting level (handlers may start further updates).
    TArray<TArray<FPendingOverlapEvent>> EventQueues;
    TArray<TArray<UPrimitiveComponent*>> SetScratch;
    int32 DispatchDepth = 0;
    TArray<FEndedBeforeBegin> EndedBeforeBegin;
    /** InitializeActorOverlaps' primitive order, one per nesting level, reused between spawns. */
    TArray<TArray<UPrimitiveComponent*>> InitializeOrders;
    int32 InitializeDepth = 0;
};

/** The collision scene a new world holds. */
TUniquePtr<FCollisionScene> CreateCollisionScene(UWorld* World);
