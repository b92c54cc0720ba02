// UActorComponent: a part of an actor with its own registration, activation, tick and play lifetime.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/EngineTypes.h"
#include "Engine/Tick/TickFunction.h"

class AActor;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorComponentActivatedSignature, UActorComponent*, Component);

class UActorComponent : public UObject
{
    UCLASS_BODY(UActorComponent, UObject)

    UActorComponent();
    ~UActorComponent() override;

    FActorComponentTickFunction PrimaryComponentTick;
    /** Activates the component when it registers. */
    bool bAutoActivate = false;
    TArray<FName> ComponentTags;

    FActorComponentActivatedSignature OnComponentActivated;
    FActorComponentActivatedSignature OnComponentDeactivated;

    /** The nearest actor in the outer chain; null for components that belong to the world alone. */
    /** The actor in the outer chain; the chain never changes, so it is found once (collision walks ask for
     *  every candidate's owner). */
    AActor* GetOwner() const { return bOwnerResolved ? CachedOwner : ResolveOwner(); }
    /** The owner's world, else the world in the outer chain. */
    UWorld* GetWorld() const override;
    bool ComponentHasTag(FName Tag) const;

    /**
     * Joins the owner's world: OnRegister, tick registration (first tick next frame), render state, and on
     * a playing actor also initial overlaps and BeginPlay.
     */
    void RegisterComponent();
    /** As RegisterComponent, for a component that belongs to no actor (spawned effects). */
    void RegisterComponentWithWorld(UWorld* InWorld);
    /** Leaves the world: tick unregistered, OnUnregister (overlaps end), render state destroyed. */
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }

    /**
     * EndPlay, overlaps ended, unregistered, detached, then pending kill; scene children are detached keeping
     * their world transforms, or re-attached to this component's parent with bPromoteChildren. Safe inside
     * its own tick and in broadcasts.
     */
    virtual void DestroyComponent(bool bPromoteChildren = false);
    /**
     * DestroyComponent for an owner that keeps the component to use again: it leaves its play, its world,
     * its parent and its owner and reads as destroyed, but keeps its memory, name and inner objects and is
     * never freed. Weak references to it read null from now on.
     */
    void RetireComponent();
    /** A retired component back with its owner, unregistered, with the identity of a new object. */
    void ReviveComponent();
    bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

    /** Starts the component when it is inactive, or always with bReset; enables its tick. */
    virtual void Activate(bool bReset = false);
    /** Stops the component and disables its tick. */
    virtual void Deactivate();
    void SetActive(bool bNewActive, bool bReset = false);
    void ToggleActive();
    bool IsActive() const { return bIsActive; }

    /** Called once per frame in its tick group with the world's dilated delta × the owner's dilation. */
    virtual void TickComponent(float DeltaTime, ELevelTick TickType,
                               FActorComponentTickFunction* ThisTickFunction);
    void SetComponentTickEnabled(bool bEnabled);
    bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
    void SetTickGroup(ETickingGroup NewTickGroup) { PrimaryComponentTick.TickGroup = NewTickGroup; }
    /** Orders this component's tick after the actor's primary tick within their group. */
    void AddTickPrerequisiteActor(AActor* PrerequisiteActor);
    void AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);
    /** The TG_PrePhysics phase: 2 for movement components, 3 for skeletal meshes, 4 for the rest (by class).
     */
    virtual int32 GetPrePhysicsTickPhase() const;
    /** The owner's CustomTimeDilation (1 without an owner). */
    float GetOwnerTimeDilation() const;

    virtual void BeginPlay();
    virtual void EndPlay(EEndPlayReason::Type Reason);
    bool HasBegunPlay() const { return bHasBegunPlay; }

    /** Asks for the render state to be rebuilt at the next render step. */
    void MarkRenderStateDirty();
    bool IsRenderStateDirty() const { return bRenderStateDirty; }
    bool IsRenderStateCreated() const { return bRenderStateCreated; }
    /** Rebuilds the render state now (the render step calls this for dirty components). */
    void RecreateRenderState();

    /** Called by the owner at its BeginPlay and by RegisterComponent on a playing actor. */
    void DispatchBeginPlay();
    /** Called by the owner's EndPlay and by DestroyComponent. */
    void DispatchEndPlay(EEndPlayReason::Type Reason);

protected:
    /** After the component joined its world (collision shapes register here; overlaps come later). */
    virtual void OnRegister();
    /** Before the component leaves its world (collision ends its overlaps here). */
    virtual void OnUnregister();
    /** Makes what the render step draws (scene proxies); the base has nothing. */
    virtual void CreateRenderState();
    virtual void DestroyRenderState();
    /** Detaches from the attachment tree before destruction; scene components override. */
    virtual void DetachForDestroy(bool bPromoteChildren) { (void)bPromoteChildren; }
    void PostInitProperties() override;
    void BeginDestroy() override;

private:
    void RegisterTickFunctions();
    void UnregisterTickFunctions();
    /** What destroying and retiring share: the end of play, timers, the world, the attachment and the
     *  owner's list. False when the component is gone or going already. */
    bool LeaveForDestroy(bool bPromoteChildren);

    AActor* ResolveOwner() const;
    mutable AActor* CachedOwner = nullptr;
    mutable bool bOwnerResolved = false;
    UWorld* WorldPrivate = nullptr;
    bool bRegistered = false;
    bool bIsActive = false;
    bool bHasBegunPlay = false;
    bool bIsBeingDestroyed = false;
    bool bRenderStateCreated = false;
    bool bRenderStateDirty = false;
};
