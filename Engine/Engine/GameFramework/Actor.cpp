// AActor: transform through the root, components, ticking, spawning steps, play lifetime and destruction.
#include "Engine/GameFramework/Actor.h"

#include "Engine/Collision/CollisionScene.h"
#include "Engine/GameFramework/Controller.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/WorldSettings.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"

// An actor has no transform of its own: it reads and moves its root component, and falls back to
// neutral values without one. Its life runs through PostSpawnInitialize, FinishSpawning,
// DispatchBeginPlay, RouteEndPlay and Destroy, in that order, with flags that stop a step from
// running twice. Callbacks along the way may destroy the actor or change its component list, so
// validity is checked again after several of them and many loops walk by index. The world supplies
// timers, tick scheduling and collision, and may keep a destroyed actor for reuse, which
// ResetSpawnState prepares.
IMPLEMENT_CLASS(AActor, "/Script/Engine")
{
    REFLECT_PROPERTY(CustomTimeDilation);
    REFLECT_PROPERTY(Tags);
    REFLECT_PROPERTY(bHidden);
    REFLECT_PROPERTY(OnActorHit, CPF_BlueprintAssignable);
    REFLECT_PROPERTY(RootComponent, CPF_Edit | CPF_EditConst);
}

// Ticking is off unless a subclass turns bCanEverTick on. That has to happen before
// PostSpawnInitialize, because registration there skips an actor whose flag is false.
AActor::AActor()
{
    PrimaryActorTick.Target = this;
    PrimaryActorTick.bCanEverTick = false;
    PrimaryActorTick.bStartWithTickEnabled = true;
    PrimaryActorTick.TickGroup = TG_PrePhysics;
}

// Refuses a component that belongs to another actor and leaves the current root in place. Null is
// accepted and leaves the actor without a root.
bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
    if (NewRootComponent && NewRootComponent->GetOwner() != this)
    {
        return false;
    }
    RootComponent = NewRootComponent;
    return true;
}

FVector AActor::GetActorLocation() const
{
    const USceneComponent* Root = RootComponent.Get();
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
    const USceneComponent* Root = RootComponent.Get();
    return Root ? Root->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
    const USceneComponent* Root = RootComponent.Get();
    return Root ? Root->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
    const USceneComponent* Root = RootComponent.Get();
    return Root ? Root->GetComponentScale() : FVector::OneVector;
}

FTransform AActor::GetActorTransform() const
{
    const USceneComponent* Root = RootComponent.Get();
    return Root ? Root->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
    const USceneComponent* Root = RootComponent.Get();
    return Root ? Root->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::GetActorRightVector() const
{
    const USceneComponent* Root = RootComponent.Get();
    return Root ? Root->GetRightVector() : FVector::RightVector;
}

FVector AActor::GetActorUpVector() const
{
    const USceneComponent* Root = RootComponent.Get();
    return Root ? Root->GetUpVector() : FVector::UpVector;
}

// True means that there was a root to move, not that a sweep got all the way to NewLocation; the
// hit result tells that. Without a root the hit result is still overwritten, so the caller does
// not read an old one.
bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                              ETeleportType Teleport)
{
    USceneComponent* Root = RootComponent.Get();
    if (!Root)
    {
        if (OutSweepHitResult)
        {
            *OutSweepHitResult = FHitResult(1.f);
        }
        return false;
    }
    Root->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
    return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport)
{
    return SetActorRotation(NewRotation.Quaternion(), Teleport);
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
    USceneComponent* Root = RootComponent.Get();
    if (!Root)
    {
        return false;
    }
    Root->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    USceneComponent* Root = RootComponent.Get();
    if (!Root)
    {
        return false;
    }
    Root->SetWorldLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult,
                                      Teleport);
    return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                               ETeleportType Teleport)
{
    USceneComponent* Root = RootComponent.Get();
    if (!Root)
    {
        return false;
    }
    Root->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
    return true;
}

void AActor::SetActorScale3D(const FVector& NewScale3D)
{
    if (USceneComponent* Root = RootComponent.Get())
    {
        Root->SetWorldScale3D(NewScale3D);
    }
}

void AActor::AddActorWorldOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                 ETeleportType Teleport)
{
    if (USceneComponent* Root = RootComponent.Get())
    {
        Root->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
    }
    else if (OutSweepHitResult)
    {
        *OutSweepHitResult = FHitResult(1.f);
    }
}

void AActor::AddActorWorldRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                   ETeleportType Teleport)
{
    if (USceneComponent* Root = RootComponent.Get())
    {
        Root->AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
    }
}

// A null actor gives 0, the same answer as an actor at this very location, so callers that care
// must check for null first.
float AActor::GetDistanceTo(const AActor* OtherActor) const
{
    return OtherActor ? FVector::Dist(GetActorLocation(), OtherActor->GetActorLocation()) : 0.f;
}

// Joins the two root components, so it fails when either actor has none. The parent's root is the
// target even when SocketName is given.
bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& Rules, FName SocketName)
{
    USceneComponent* Root = RootComponent.Get();
    USceneComponent* ParentRoot = ParentActor ? ParentActor->GetRootComponent() : nullptr;
    return Root && ParentRoot && Root->AttachToComponent(ParentRoot, Rules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules,
                               FName SocketName)
{
    USceneComponent* Root = RootComponent.Get();
    return Root && Parent && Root->AttachToComponent(Parent, Rules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& Rules)
{
    if (USceneComponent* Root = RootComponent.Get())
    {
        Root->DetachFromComponent(Rules);
    }
}

AActor* AActor::GetAttachParentActor() const
{
    const USceneComponent* Root = RootComponent.Get();
    const USceneComponent* Parent = Root ? Root->GetAttachParent() : nullptr;
    return Parent ? Parent->GetOwner() : nullptr;
}

// Null clears the owner. Otherwise the chain above NewOwner is walked: if B owns A, then calling
// SetOwner(A) on B visits A, then B, finds itself and keeps the old owner. Refusing such loops is
// also what lets this walk end.
void AActor::SetOwner(AActor* NewOwner)
{
    // An actor never owns itself, directly or through a chain.
    for (AActor* Check = NewOwner; Check; Check = Check->GetOwner())
    {
        if (Check == this)
        {
            return;
        }
    }
    Owner = NewOwner;
}

APawn* AActor::GetInstigator() const
{
    return Instigator.Get();
}

AController* AActor::GetInstigatorController() const
{
    const APawn* Pawn = Instigator.Get();
    return Pawn ? Pawn->GetController() : nullptr;
}

void AActor::SetInstigator(APawn* InInstigator)
{
    Instigator = InInstigator;
}

// With several matches, the one added to the actor first wins, as long as it is still valid.
UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
    for (UActorComponent* Component : OwnedComponents)
    {
        if (IsValid(Component) && Component->IsA(ComponentClass))
        {
            return Component;
        }
    }
    return nullptr;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    if (Component)
    {
        OwnedComponents.AddUnique(Component);
    }
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.RemoveSingle(Component);
}

void AActor::RegisterAllComponents()
{
    // The choice is made before registration, so that components registering below already find a
    // root. A root named earlier is left alone.
    if (!RootComponent.Get())
    {
        // An actor built without naming a root takes its first scene component that hangs from nothing.
        for (UActorComponent* Component : OwnedComponents)
        {
            USceneComponent* Scene = Cast<USceneComponent>(Component);
            if (IsValid(Scene) && !Scene->GetAttachParent())
            {
                RootComponent = Scene;
                break;
            }
        }
    }
    // Index walk: registration may add components.
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        // Skipping registered components lets this run again after new ones have been added.
        if (IsValid(Component) && !Component->IsRegistered())
        {
            Component->RegisterComponent();
        }
    }
}

void AActor::UnregisterAllComponents()
{
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        OwnedComponents[Index]->UnregisterComponent();
    }
}

// The world's dilation and the actor's own multiply: 0.5 for the world and 2 for the actor give 1,
// normal speed. Outside a world only the actor's own factor counts.
float AActor::GetActorTimeDilation() const
{
    const UWorld* World = GetWorld();
    const AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr;
    return (Settings ? Settings->GetEffectiveTimeDilation() : 1.f) * CustomTimeDilation;
}

// An actor that can never tick ignores the request, since its tick function was not registered
// with the scheduler.
void AActor::SetActorTickEnabled(bool bEnabled)
{
    if (PrimaryActorTick.bCanEverTick)
    {
        PrimaryActorTick.SetTickFunctionEnable(bEnabled);
    }
}

// Makes this actor's tick wait for the other actor's. An actor is not accepted as its own
// prerequisite, because it would then wait for itself.
void AActor::AddTickPrerequisiteActor(AActor* PrerequisiteActor)
{
    if (PrerequisiteActor && PrerequisiteActor != this)
    {
        PrimaryActorTick.AddPrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
    }
}

void AActor::AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
    if (PrerequisiteComponent)
    {
        PrimaryActorTick.AddPrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
    }
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    (void)TickType;
    (void)ThisTickFunction;
    Tick(DeltaTime);
}

void AActor::Tick(float DeltaSeconds)
{
    (void)DeltaSeconds;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
    // Components are marked only on a real change, so setting the same value each frame costs no
    // render updates.
    if (bHidden == bNewHidden)
    {
        return;
    }
    bHidden = bNewHidden;
    for (UActorComponent* Component : OwnedComponents)
    {
        if (IsValid(Component))
        {
            Component->MarkRenderStateDirty();
        }
    }
}

// The world is found through the chain of outers, so an actor created outside one gets null here,
// and the methods that depend on it must handle that.
UWorld* AActor::GetWorld() const
{
    return GetTypedOuter<UWorld>();
}

FTimerManager& AActor::GetWorldTimerManager() const
{
    UWorld* World = GetWorld();
    checkf(World, "GetWorldTimerManager called on %s, which is not in a world", *GetName());
    return World->GetTimerManager();
}

UGameInstance* AActor::GetGameInstance() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetGameInstance() : nullptr;
}

void AActor::OnConstruction(const FTransform& Transform)
{
    (void)Transform;
}

void AActor::PostInitializeComponents() {}

void AActor::BeginPlay() {}

void AActor::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    (void)EndPlayReason;
}

void AActor::Reset() {}

// The transform goes on before registration, so components register at the spawn place. If no root
// exists yet, RegisterAllComponents may pick one below, and FinishSpawning then gives it the
// transform.
void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator)
{
    SetOwner(InOwner);
    Instigator = InInstigator;
    if (USceneComponent* Root = RootComponent.Get())
    {
        Root->SetWorldTransform(SpawnTransform);
    }
    // The actor's tick first, so that within a phase an actor runs before its own components.
    RegisterActorTickFunctions();
    RegisterAllComponents();
}

// Completes the spawn once; later calls return at the first check. The order matters: the root is
// placed, construction runs, components are initialised, overlaps are set up, and only then does
// play begin.
void AActor::FinishSpawning(const FTransform& Transform)
{
    if (bActorInitialized || !IsValid(this))
    {
        return;
    }
    if (USceneComponent* Root = RootComponent.Get())
    {
        Root->SetWorldTransform(Transform);
    }
    OnConstruction(Transform);
    // OnConstruction is overridable and may destroy the actor, in which case it must not be
    // initialised.
    if (!IsValid(this))
    {
        return;
    }
    PostInitializeComponents();
    bActorInitialized = true;
    UWorld* World = GetWorld();
    // In a world that has not begun play the actor stops here, initialised but not playing;
    // DispatchBeginPlay must then be called separately.
    if (!IsValid(this) || !World || !World->HasBegunPlay())
    {
        return;
    }
    if (FCollisionScene* Scene = World->GetCollisionScene())
    {
        Scene->InitializeActorOverlaps(this);
    }
    // Setting up overlaps can run handlers that destroy the actor, so it is checked once more
    // before play begins.
    if (IsValid(this))
    {
        DispatchBeginPlay();
    }
}

void AActor::UpdateOverlaps()
{
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        if (USceneComponent* Scene = Cast<USceneComponent>(OwnedComponents[Index]); IsValid(Scene))
        {
            Scene->UpdateOverlaps();
        }
    }
}

void AActor::DispatchBeginPlay()
{
    if (bActorHasBegunPlay || bActorBeginningPlay || !IsValid(this))
    {
        return;
    }
    bActorBeginningPlay = true;
    // Marked first: what BeginPlay starts (timers, spawns, ticks) already sees a playing actor.
    bActorHasBegunPlay = true;
    BeginPlay();
    bActorBeginningPlay = false;
    // The actor's own BeginPlay comes before its components'. The count is read again on each
    // pass, so components added meanwhile are reached, and the walk stops as soon as one of them
    // destroys the actor.
    for (int32 Index = 0; Index < OwnedComponents.Num() && IsValid(this); ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        if (IsValid(Component) && Component->IsRegistered())
        {
            Component->DispatchBeginPlay();
        }
    }
}

// Runs once per life. EndPlay is called only on an actor that began play, while components are
// told in either case.
void AActor::RouteEndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (bActorEndedPlay)
    {
        return;
    }
    bActorEndedPlay = true;
    if (bActorHasBegunPlay)
    {
        EndPlay(EndPlayReason);
    }
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        if (Component && !Component->IsPendingKill())
        {
            Component->DispatchEndPlay(EndPlayReason);
        }
    }
    // Cleared last, so that code run by EndPlay and by the components still sees a playing actor.
    bActorHasBegunPlay = false;
}

bool AActor::Destroy()
{
    // A second call, for example from EndPlay while destruction is under way, reports success
    // without repeating the steps.
    if (bActorIsBeingDestroyed || IsPendingKill())
    {
        return true;
    }
    bActorIsBeingDestroyed = true;
    UWorld* World = GetWorld();
    PreDestroyFromGame();
    RouteEndPlay(EEndPlayReason::Destroyed);
    if (World)
    {
        // Timers are cleared after EndPlay, so those it starts for the actor or its components are
        // dropped as well.
        FTimerManager& Timers = World->GetTimerManager();
        Timers.ClearAllTimersForObject(this);
        for (UActorComponent* Component : OwnedComponents)
        {
            Timers.ClearAllTimersForObject(Component);
        }
    }
    UnregisterActorTickFunctions();
    // Index walk: unregistration handlers may destroy other components of this actor.
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        UActorComponent* Component = OwnedComponents[Index];
        Component->UnregisterComponent();
    }
    // First this actor leaves its own parent, then the loop below releases other actors'
    // components from every scene component here, not just from the root.
    if (USceneComponent* Root = RootComponent.Get())
    {
        // Actors attached to this one stay where they are in the world.
        Root->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    }
    for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
    {
        if (USceneComponent* Scene = Cast<USceneComponent>(OwnedComponents[Index]))
        {
            // Detaching changes the list, so it is walked as a copy; one holding only this actor's own
            // components, which stay, needs none.
            const TArray<USceneComponent*>& Attached = Scene->GetAttachChildren();
            if (!Attached.ContainsByPredicate([this](const USceneComponent* Child)
                                              { return Child->GetOwner() != this; }))
            {
                continue;
            }
            const TArray<USceneComponent*> Children = Attached;
            for (USceneComponent* Child : Children)
            {
                if (Child->GetOwner() != this)
                {
                    Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
                }
            }
        }
    }
    if (World)
    {
        World->RemoveActor(this);
    }
    // A recycled actor reads as destroyed exactly as a freed one; its memory waits for a later spawn.
    if (!World || !World->RetireActor(*this))
    {
        MarkPendingKill();
    }
    return true;
}

// Returns a kept actor to the state before spawning. A leftover bActorIsBeingDestroyed would make
// the next Destroy return at once, and a leftover bActorEndedPlay would suppress the next EndPlay.
// The tick group and start setting come from Defaults, because the previous life may have changed
// them.
void AActor::ResetSpawnState(const AActor& Defaults)
{
    bActorInitialized = false;
    bActorHasBegunPlay = false;
    bActorBeginningPlay = false;
    bActorIsBeingDestroyed = false;
    bActorEndedPlay = false;
    Owner.Reset();
    Instigator.Reset();
    PrimaryActorTick.TickGroup = Defaults.PrimaryActorTick.TickGroup;
    PrimaryActorTick.bStartWithTickEnabled = Defaults.PrimaryActorTick.bStartWithTickEnabled;
    // Chosen or not, registration then enables it as it would a new actor's.
    PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled);
}

void AActor::BeginDestroy()
{
    // Reached also when the world itself goes: the actor's tick leaves the world with it.
    UnregisterActorTickFunctions();
    Super::BeginDestroy();
}

void AActor::DispatchHit(AActor* OtherActor, const FVector& NormalImpulse, const FHitResult& Hit)
{
    OnActorHit.Broadcast(this, OtherActor, NormalImpulse, Hit);
}

void AActor::RegisterActorTickFunctions()
{
    UWorld* World = GetWorld();
    if (!World || !PrimaryActorTick.bCanEverTick)
    {
        return;
    }
    World->GetTickScheduler().RegisterTickFunction(PrimaryActorTick);
}

// Called by Destroy and again by BeginDestroy, and also for actors that never ticked, so the
// scheduler must accept a function that is not registered.
void AActor::UnregisterActorTickFunctions()
{
    if (UWorld* World = GetWorld())
    {
        World->GetTickScheduler().UnregisterTickFunction(PrimaryActorTick);
    }
}
