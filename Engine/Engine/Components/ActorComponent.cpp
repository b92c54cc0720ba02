// UActorComponent: ownership, registration with the world, activation, ticking and destruction.
#include "Engine/Components/ActorComponent.h"

#include "CoreUObject/UObject/ObjectArray.h"

#include "Engine/GameFramework/Actor.h"
#include "Engine/Rendering/RenderScene.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"

// Takes a component through joining a world, activating, playing, ticking and leaving again, with
// flags that make repeated or nested calls harmless at most steps. Registration sets the world
// pointer, runs OnRegister, then adds the tick, render state, activation and, if play is under
// way, BeginPlay. Destroying and retiring share LeaveForDestroy, which ends play before it
// unregisters and drops the component from its owner; they differ only in how the object is then
// marked. The owner is looked up once and cached, and ticks and dirty render states go through the
// world's scheduler and render scene.
IMPLEMENT_CLASS(UActorComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(bAutoActivate);
    REFLECT_PROPERTY(ComponentTags);
    REFLECT_PROPERTY(OnComponentActivated, CPF_BlueprintAssignable);
    REFLECT_PROPERTY(OnComponentDeactivated, CPF_BlueprintAssignable);
}

UActorComponent::UActorComponent()
{
    PrimaryComponentTick.Target = this;
    // RegisterTickFunctions reads this at registration, so a subclass that ticks has to set it to
    // true before then.
    PrimaryComponentTick.bCanEverTick = false;
    PrimaryComponentTick.bStartWithTickEnabled = true;
}

UActorComponent::~UActorComponent() = default;

void UActorComponent::PostInitProperties()
{
    Super::PostInitProperties();
    // The first GetOwner call walks the outer chain and caches the answer.
    if (AActor* Owner = GetOwner())
    {
        Owner->AddOwnedComponent(this);
    }
}

AActor* UActorComponent::ResolveOwner() const
{
    CachedOwner = GetTypedOuter<AActor>();
    // Kept apart from the pointer so that a null answer is remembered too, and ownerless
    // components don't search again on every call.
    bOwnerResolved = true;
    return CachedOwner;
}

UWorld* UActorComponent::GetWorld() const
{
    // UnregisterComponent leaves this pointer set, so a component that has left its world still
    // answers with it.
    if (WorldPrivate)
    {
        return WorldPrivate;
    }
    if (AActor* Owner = GetOwner())
    {
        return Owner->GetWorld();
    }
    return Super::GetWorld();
}

bool UActorComponent::ComponentHasTag(FName Tag) const
{
    // The None name never matches, even if the list contains it.
    return !Tag.IsNone() && ComponentTags.Contains(Tag);
}

float UActorComponent::GetOwnerTimeDilation() const
{
    const AActor* Owner = GetOwner();
    return Owner ? Owner->CustomTimeDilation : 1.f;
}

void UActorComponent::RegisterComponent()
{
    AActor* Owner = GetOwner();
    // With an owner, its world is asked for directly, because this component's own GetWorld would
    // prefer the world it last joined.
    RegisterComponentWithWorld(Owner ? Owner->GetWorld() : GetWorld());
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
    if (bRegistered || !InWorld || !IsValid(this) || HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
    {
        return;
    }
    AActor* Owner = GetOwner();
    if (Owner && !IsValid(Owner))
    {
        return;
    }
    // Both fields are set before OnRegister so that overrides can call GetWorld, and a nested
    // register call returns early.
    WorldPrivate = InWorld;
    bRegistered = true;
    OnRegister();
    // OnRegister can run code that destroys or unregisters the component; going on would add a
    // tick and render state to one that has left.
    if (!IsValid(this) || !bRegistered)
    {
        return;
    }
    RegisterTickFunctions();
    CreateRenderState();
    if (bAutoActivate && !bIsActive)
    {
        // Comes after tick registration and before BeginPlay, so a component that activates itself
        // is already active when its play starts.
        Activate(true);
    }
    // A component added to a playing actor joins its play at once; at spawn the actor starts them itself.
    if (Owner && Owner->HasActorBegunPlay() && !bHasBegunPlay && IsValid(this))
    {
        DispatchBeginPlay();
    }
    else if (!Owner && InWorld->HasBegunPlay() && !bHasBegunPlay && IsValid(this))
    {
        DispatchBeginPlay();
    }
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    UnregisterTickFunctions();
    OnUnregister();
    DestroyRenderState();
    bRegistered = false;
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::RegisterTickFunctions()
{
    if (!PrimaryComponentTick.bCanEverTick)
    {
        return;
    }
    WorldPrivate->GetTickScheduler().RegisterTickFunction(PrimaryComponentTick);
}

void UActorComponent::UnregisterTickFunctions()
{
    if (WorldPrivate)
    {
        WorldPrivate->GetTickScheduler().UnregisterTickFunction(PrimaryComponentTick);
    }
}

void UActorComponent::CreateRenderState()
{
    bRenderStateCreated = true;
}

void UActorComponent::DestroyRenderState()
{
    bRenderStateCreated = false;
    bRenderStateDirty = false;
}

void UActorComponent::MarkRenderStateDirty()
{
    // The dirty flag keeps the component queued once: three marks before a rebuild make one
    // AddDirtyComponent call. DestroyRenderState clears it, so the next mark queues again.
    if (bRegistered && !bRenderStateDirty && WorldPrivate)
    {
        bRenderStateDirty = true;
        WorldPrivate->GetRenderScene().AddDirtyComponent(this);
    }
}

void UActorComponent::RecreateRenderState()
{
    if (!bRegistered)
    {
        return;
    }
    DestroyRenderState();
    CreateRenderState();
}

bool UActorComponent::LeaveForDestroy(const bool bPromoteChildren)
{
    if (bIsBeingDestroyed || IsPendingKill())
    {
        return false;
    }
    // Set before EndPlay runs, so a DestroyComponent call made from inside it returns at the check
    // above.
    bIsBeingDestroyed = true;
    DispatchEndPlay(EEndPlayReason::Destroyed);
    if (UWorld* World = GetWorld())
    {
        // Follows EndPlay so that timers started there are cleared as well.
        World->GetTimerManager().ClearAllTimersForObject(this);
    }
    UnregisterComponent();
    DetachForDestroy(bPromoteChildren);
    if (AActor* Owner = GetOwner())
    {
        Owner->RemoveOwnedComponent(this);
    }
    return true;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
    if (LeaveForDestroy(bPromoteChildren))
    {
        MarkPendingKill();
    }
}

void UActorComponent::RetireComponent()
{
    // Flagged directly rather than through MarkPendingKill: it keeps its name and inners and is never queued
    // for freeing.
    if (LeaveForDestroy(false))
    {
        SetFlags(RF_PendingKill);
    }
}

void UActorComponent::ReviveComponent()
{
    // Needs both marks, so it does nothing on a live component or on one still partway through
    // LeaveForDestroy.
    if (!bIsBeingDestroyed || !IsPendingKill())
    {
        return;
    }
    ClearFlags(RF_PendingKill);
    FUObjectArray::Get().RenewIdentity(this);
    bIsBeingDestroyed = false;
    // Retiring doesn't call Deactivate, so the flag may still be true; left that way, the next
    // registration would skip auto-activation.
    bIsActive = false;
    if (AActor* Owner = GetOwner())
    {
        Owner->AddOwnedComponent(this);
    }
}

void UActorComponent::BeginDestroy()
{
    // An outer dying takes its components with it; they leave the world first.
    if (bRegistered)
    {
        UnregisterComponent();
    }
    // LeaveForDestroy may have detached the component already, so overrides must accept a second
    // call.
    DetachForDestroy(false);
    Super::BeginDestroy();
}

void UActorComponent::Activate(bool bReset)
{
    // With bReset an active component goes through this again and broadcasts again; without it, a
    // repeated call does nothing.
    if (bReset || !bIsActive)
    {
        SetComponentTickEnabled(true);
        bIsActive = true;
        OnComponentActivated.Broadcast(this);
    }
}

void UActorComponent::Deactivate()
{
    if (bIsActive)
    {
        SetComponentTickEnabled(false);
        bIsActive = false;
        OnComponentDeactivated.Broadcast(this);
    }
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
    if (bNewActive)
    {
        Activate(bReset);
    }
    else
    {
        Deactivate();
    }
}

void UActorComponent::ToggleActive()
{
    SetActive(!bIsActive);
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                    FActorComponentTickFunction* ThisTickFunction)
{
    (void)DeltaTime;
    (void)TickType;
    (void)ThisTickFunction;
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
    if (PrimaryComponentTick.bCanEverTick)
    {
        PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
    }
}

void UActorComponent::AddTickPrerequisiteActor(AActor* PrerequisiteActor)
{
    if (PrerequisiteActor)
    {
        PrimaryComponentTick.AddPrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
    }
}

void UActorComponent::AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
    if (PrerequisiteComponent)
    {
        PrimaryComponentTick.AddPrerequisite(PrerequisiteComponent,
                                             PrerequisiteComponent->PrimaryComponentTick);
    }
}

int32 UActorComponent::GetPrePhysicsTickPhase() const
{
    // Movement and skeletal mesh components live in libraries above this one, so they are known by class
    // name.
    static const FName MovementName("MovementComponent");
    static const FName SkeletalMeshName("SkeletalMeshComponent");
    // Walks from the object's own class up to the root and the first match wins. A class derived
    // from MovementComponent fails both tests itself, matches one step up and gets phase 2.
    for (const UClass* Class = GetClass(); Class; Class = Class->GetSuperClass())
    {
        if (Class->GetFName() == MovementName)
        {
            return EPrePhysicsPhase::Movement;
        }
        if (Class->GetFName() == SkeletalMeshName)
        {
            return EPrePhysicsPhase::SkeletalMeshes;
        }
    }
    return EPrePhysicsPhase::Other;
}

void UActorComponent::BeginPlay()
{
    bHasBegunPlay = true;
}

void UActorComponent::EndPlay(EEndPlayReason::Type Reason)
{
    (void)Reason;
    bHasBegunPlay = false;
}

void UActorComponent::DispatchBeginPlay()
{
    if (bHasBegunPlay || !bRegistered || !IsValid(this))
    {
        return;
    }
    // Set first so that work started inside BeginPlay sees a playing component.
    bHasBegunPlay = true;
    BeginPlay();
}

void UActorComponent::DispatchEndPlay(EEndPlayReason::Type Reason)
{
    if (!bHasBegunPlay)
    {
        return;
    }
    EndPlay(Reason);
    // Repeated here for overrides of EndPlay that don't call the base; until one of the two clears
    // it, HasBegunPlay stays true during EndPlay.
    bHasBegunPlay = false;
}
