// AActor: an object placed in a world, with components, a tick, a play lifetime and destruction.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Collision/HitResult.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "Engine/Tick/TickFunction.h"

class APawn;
class AController;
class UGameInstance;
class UWorld;
class FTimerManager;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FActorHitSignature, AActor*, SelfActor, AActor*, OtherActor,
                                              FVector, NormalImpulse, const FHitResult&, Hit);

class AActor : public UObject
{
    UCLASS_BODY(AActor, UObject)

    AActor();

    FActorTickFunction PrimaryActorTick;
    /** Scales this actor's and its components' tick deltas (never its timers). */
    float CustomTimeDilation = 1.f;
    TArray<FName> Tags;
    /** Hidden actors still tick and collide; only drawing skips them. */
    bool bHidden = false;
    /** The self, other, normal impulse and hit of each blocking hit this actor takes part in. */
    FActorHitSignature OnActorHit;

    // Transform (the root component's; without one: zero, zero, one and the world axes).
    USceneComponent* GetRootComponent() const { return RootComponent; }
    bool SetRootComponent(USceneComponent* NewRootComponent);
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const;
    FVector GetActorScale3D() const;
    FTransform GetActorTransform() const;
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;
    /** Moves the root (swept through its MoveComponent with bSweep). False without a root. */
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false,
                          FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation,
                                     bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false,
                           FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(const FVector& NewScale3D);
    void AddActorWorldOffset(const FVector& DeltaLocation, bool bSweep = false,
                             FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(const FQuat& DeltaRotation, bool bSweep = false,
                               FHitResult* OutSweepHitResult = nullptr,
                               ETeleportType Teleport = ETeleportType::None);
    /** 3D distance between the actors' locations; 0 for null. */
    float GetDistanceTo(const AActor* OtherActor) const;
    /** Attaches this actor's root to Parent's root (or the given socket of it). */
    bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& Rules,
                       FName SocketName = NAME_None);
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules,
                           FName SocketName = NAME_None);
    void DetachFromActor(const FDetachmentTransformRules& Rules);
    AActor* GetAttachParentActor() const;

    // Ownership.
    void SetOwner(AActor* NewOwner);
    AActor* GetOwner() const { return Owner.Get(); }
    APawn* GetInstigator() const;
    AController* GetInstigatorController() const;
    void SetInstigator(APawn* InInstigator);

    // Components.
    /** The owned components in creation order, default subobjects first, destroyed ones left out. */
    const TArray<UActorComponent*>& GetOwnedComponentsUnsafe() const { return OwnedComponents; }
    void GetComponents(TArray<UActorComponent*>& OutComponents) const
    {
        GetComponents<UActorComponent>(OutComponents);
    }
    template <typename T>
    void GetComponents(TArray<T*>& OutComponents) const
    {
        OutComponents.Reset();
        for (UActorComponent* Component : OwnedComponents)
        {
            if (IsValid(Component) && Component->IsA(T::StaticClass()))
            {
                OutComponents.Add(static_cast<T*>(Component));
            }
        }
    }
    /** Visit(Component) for each of GetComponents' T components, in its order, without making the list:
     *  Visit must not add or destroy components of this actor. */
    template <typename T, typename VisitorType>
    void ForEachComponent(VisitorType&& Visit) const
    {
        for (UActorComponent* Component : OwnedComponents)
        {
            if (IsValid(Component) && Component->IsA(T::StaticClass()))
            {
                Visit(static_cast<T*>(Component));
            }
        }
    }
    /** The first owned component of class T, or null. */
    template <typename T>
    T* FindComponentByClass() const
    {
        return static_cast<T*>(FindComponentByClass(T::StaticClass()));
    }
    UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
    /** Called by components as they are created with this actor in their outer chain. */
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);
    /** Registers every owned component that is not registered yet. */
    void RegisterAllComponents();
    void UnregisterAllComponents();

    // Time and ticking.
    /** The global time dilation × CustomTimeDilation. */
    float GetActorTimeDilation() const;
    void SetActorTickEnabled(bool bEnabled);
    bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
    void SetTickGroup(ETickingGroup NewTickGroup) { PrimaryActorTick.TickGroup = NewTickGroup; }
    /** Orders this actor's tick after PrerequisiteActor's within their group. */
    void AddTickPrerequisiteActor(AActor* PrerequisiteActor);
    void AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);
    /** Runs Tick; the tick function calls it with the delta already scaled by CustomTimeDilation. */
    virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
    virtual void Tick(float DeltaSeconds);

    // Visibility.
    void SetActorHiddenInGame(bool bNewHidden);
    bool IsHidden() const { return bHidden; }

    // Tags.
    bool ActorHasTag(FName Tag) const { return Tags.Contains(Tag); }

    // World and services.
    UWorld* GetWorld() const override;
    FTimerManager& GetWorldTimerManager() const;
    UGameInstance* GetGameInstance() const;

    // Lifetime.
    virtual void OnConstruction(const FTransform& Transform);
    virtual void PostInitializeComponents();
    virtual void BeginPlay();
    virtual void EndPlay(EEndPlayReason::Type EndPlayReason);
    /** Returns the actor to its starting state; the base does nothing. */
    virtual void Reset();
    /**
     * Destroys the actor: a pawn is unpossessed, EndPlay runs for it and its components, its timers are
     * cleared, its components unregister and detach, it leaves the world's lists and is pending kill; memory
     * goes at the end of the frame. Attached and owned actors survive. Returns true (a repeat does nothing).
     */
    bool Destroy();
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
    /**
     * Whether the world may keep this actor once it is destroyed and hand it to a later spawn of its exact
     * class instead of making a new one. Only a class whose ResetUnreflectedState returns every field that
     * reflection does not show to a new actor's value says yes; the world resets the reflected ones and the
     * engine's own state.
     */
    virtual bool CanBeRecycled() const { return false; }
    /** Of a recycled actor about to be spawned again: its unreflected fields back to a new actor's values. */
    virtual void ResetUnreflectedState() {}
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorInitialized() const { return bActorInitialized; }
    /** Runs the rest of spawning: root transform, OnConstruction, PostInitializeComponents, initial overlaps
     * and (once the world plays) BeginPlay. */
    void FinishSpawning(const FTransform& Transform);
    /** Recomputes the overlaps of every component. */
    void UpdateOverlaps();
    /** Runs BeginPlay for the actor and then its components, once. */
    void DispatchBeginPlay();
    /** Runs EndPlay for the actor and its components, once, if it began play. */
    void RouteEndPlay(EEndPlayReason::Type EndPlayReason);
    /** Called by the world at spawn, before FinishSpawning. */
    void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator);
    /** Raises OnActorHit. */
    void DispatchHit(AActor* OtherActor, const FVector& NormalImpulse, const FHitResult& Hit);

protected:
    /** Before EndPlay in Destroy: pawns let go of their controller, controllers of their pawn. */
    virtual void PreDestroyFromGame() {}
    void BeginDestroy() override;

    TObjectPtr<USceneComponent> RootComponent;

private:
    friend class UWorld;
    /** The engine's unreflected state of a recycled actor back to a new actor's, as Defaults has it. */
    void ResetSpawnState(const AActor& Defaults);
    void RegisterActorTickFunctions();
    void UnregisterActorTickFunctions();

    TWeakObjectPtr<AActor> Owner;
    TWeakObjectPtr<APawn> Instigator;
    TArray<UActorComponent*> OwnedComponents;
    bool bActorInitialized = false;
    bool bActorHasBegunPlay = false;
    bool bActorBeginningPlay = false;
    bool bActorIsBeingDestroyed = false;
    bool bActorEndedPlay = false;
};
