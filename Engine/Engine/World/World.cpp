// UWorld: creation, the frame in its fixed order, spawning, begin and end of play, and the actor lists.
#include "Engine/World/World.h"

#include "CoreUObject/UObject/ObjectArray.h"
#include "CoreUObject/UObject/ObjectHash.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Collision/CollisionScene.h"
#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/Debug/DebugDrawSink.h"
#include "Engine/Effects/Effects.h"
#include "Engine/GameFramework/Controller.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/WorldSettings.h"
#include "Engine/HUD/Canvas.h"
#include "Engine/Input/InputDispatcher.h"
#include "Engine/Rendering/RenderScene.h"
#include "Engine/Timer/TimerManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogWorld, Log, All)

IMPLEMENT_CLASS(UWorld, "/Script/Engine") {}

namespace
{
constexpr int32 InitialActorCapacity = 256;
/** Room for the actors a match keeps for recycling, so that retiring them never grows the lists. */
constexpr int32 InitialRetiredCapacity = 64;
} // namespace

UWorld::UWorld()
    : TimerManager(MakeUnique<FTimerManager>()), InputDispatcher(MakeUnique<FInputDispatcher>()),
      DebugDrawSink(MakeUnique<FDebugDrawSink>()), RecordedAudio(MakeUnique<FRecordedAudio>()),
      RecordedEffects(MakeUnique<FRecordedEffects>()), RenderScene(MakeUnique<FRenderScene>())
{
    Actors.Reserve(InitialActorCapacity);
    BeginPlaySnapshot.Reserve(InitialActorCapacity);
    RetiredActors.Reserve(InitialRetiredCapacity);
    RetiredAtPurge.Reserve(InitialRetiredCapacity);
    RetiredInners.Reserve(InitialRetiredCapacity);
}

UWorld::~UWorld() = default;

void UWorld::BeginDestroy()
{
    // Retired actors read as destroyed already; unflagged, they go with the world's other inner objects.
    for (AActor* Actor : RetiredActors)
    {
        Actor->ClearFlags(RF_PendingKill);
        for (UObject* Inner : Actor->GetInnerObjects())
        {
            Inner->ClearFlags(RF_PendingKill);
        }
    }
    for (const FWeakObjectPtr& Inner : RetiredInners)
    {
        if (UObject* Object = Inner.GetEvenIfPendingKill())
        {
            Object->ClearFlags(RF_PendingKill);
        }
    }
    RetiredActors.Reset();
    RetiredAtPurge.Reset();
    RetiredInners.Reset();
    Super::BeginDestroy();
}

UWorld* UWorld::CreateWorld(UGameInstance* GameInstance, FName WorldName, UClass* WorldSettingsClass,
                            const AWorldSettings* WorldSettingsTemplate)
{
    UWorld* World = NewObject<UWorld>(GetTransientPackage(), WorldName);
    if (!World)
    {
        return nullptr;
    }
    World->CollisionScene = CreateCollisionScene(World);
    World->OwningGameInstance = GameInstance;
    if (GameInstance)
    {
        GameInstance->SetWorld(World);
    }
    UClass* SettingsClass =
        (WorldSettingsClass && WorldSettingsClass->IsChildOf(AWorldSettings::StaticClass()))
            ? WorldSettingsClass
            : AWorldSettings::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.Name = FName("WorldSettings");
    if (WorldSettingsTemplate && SettingsClass->IsChildOf(WorldSettingsTemplate->GetClass()))
    {
        Parameters.Template = const_cast<AWorldSettings*>(WorldSettingsTemplate);
    }
    World->WorldSettings =
        Cast<AWorldSettings>(World->SpawnActor(SettingsClass, nullptr, nullptr, Parameters));
    return World;
}

AWorldSettings* UWorld::GetWorldSettings() const
{
    return WorldSettings.Get();
}

AGameModeBase* UWorld::GetAuthGameMode() const
{
    return GameMode.Get();
}

AGameModeBase* UWorld::SetGameMode(UClass* GameModeClass)
{
    if (GameMode.Get())
    {
        return GameMode.Get();
    }
    UClass* ModeClass = (GameModeClass && GameModeClass->IsChildOf(AGameModeBase::StaticClass()))
                            ? GameModeClass
                            : AGameModeBase::StaticClass();
    FActorSpawnParameters Parameters;
    Parameters.bDeferConstruction = true;
    AGameModeBase* Mode = Cast<AGameModeBase>(SpawnActor(ModeClass, nullptr, nullptr, Parameters));
    if (Mode)
    {
        // Known as the game mode before its own BeginPlay runs, so what it spawns can find it.
        GameMode = Mode;
        Mode->FinishSpawning(FTransform::Identity);
    }
    return Mode;
}

UCanvas* UWorld::GetCanvas()
{
    if (!Canvas.Get())
    {
        Canvas = NewObject<UCanvas>(this, FName("Canvas"));
    }
    return Canvas.Get();
}

void UWorld::SetFrameTraceSink(FWorldFrameTraceSink InSink)
{
    TraceSink = std::move(InSink);
    TickScheduler.SetTraceSink(TraceSink ? &TraceSink : nullptr);
}

void UWorld::Trace(FWorldFrameTraceEvent::EStep Step)
{
    if (TraceSink)
    {
        FWorldFrameTraceEvent Event;
        Event.Step = Step;
        Event.DeltaSeconds = DeltaTimeSeconds;
        TraceSink(Event);
    }
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& SpawnParameters)
{
    const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator,
                               Location ? *Location : FVector::ZeroVector);
    return SpawnActorInternal(Class, Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform& Transform,
                           const FActorSpawnParameters& SpawnParameters)
{
    return SpawnActorInternal(Class, Transform, SpawnParameters);
}

namespace
{
/**
 * Copies the reflected values of Template (of Target's class or one of its parents) onto Target. References
 * to Template's own subobjects and delegate bindings (which name the template's objects) keep Target's
 * values.
 */
void CopyTemplateValues(const UObject* Template, UObject* Target)
{
    for (FProperty* Property : Template->GetClass()->GetAllProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_Transient | CPF_InstancedReference) ||
            CastField<FDelegateProperty>(Property))
        {
            continue;
        }
        if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property);
            ObjectProperty && !CastField<FClassProperty>(Property))
        {
            const UObject* Value =
                ObjectProperty->GetObjectPropertyValue(Property->ContainerPtrToValuePtr(Template));
            if (Value && Value->GetTypedOuter(Template->GetClass()) == Template)
            {
                continue;
            }
        }
        Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Target),
                                    Property->ContainerPtrToValuePtr(Template));
    }
    // Default subobjects match by name.
    for (UObject* Inner : Template->GetInnerObjects())
    {
        if (Inner->HasAnyFlags(RF_DefaultSubObject))
        {
            if (UObject* Own = Target->GetDefaultSubobjectByName(Inner->GetFName());
                Own && Own->IsA(Inner->GetClass()))
            {
                CopyTemplateValues(Inner, Own);
            }
        }
    }
}
} // namespace

namespace
{
void ResetOwnPropertiesToDefaults(const UStruct& Struct, const UObject& Defaults, UObject& Target)
{
    for (FProperty* Property : Struct.GetOwnProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_InstancedReference) || CastField<FDelegateProperty>(Property))
        {
            continue;
        }
        if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property);
            ObjectProperty && !CastField<FClassProperty>(Property))
        {
            const UObject* Value =
                ObjectProperty->GetObjectPropertyValue(Property->ContainerPtrToValuePtr(&Defaults));
            if (Value && Value->GetTypedOuter(Defaults.GetClass()) == &Defaults)
            {
                continue;
            }
        }
        Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(&Target),
                                    Property->ContainerPtrToValuePtr(&Defaults));
    }
}

/**
 * Puts back on Target, a recycled object of Defaults' class, every reflected value a new object starts with.
 * Delegates keep Target's (the owner clears its bindings), and so do references to Target's own subobjects,
 * which are the subobjects it keeps.
 */
void ResetToDefaults(const UObject& Defaults, UObject& Target)
{
    // Each class's own list, so that no combined list is made: the values are independent of one another.
    for (const UStruct* Struct = Defaults.GetClass(); Struct; Struct = Struct->GetSuperStruct())
    {
        ResetOwnPropertiesToDefaults(*Struct, Defaults, Target);
    }
}

/** The engine's unreflected state of a revived default component back to its archetype's. */
void ResetComponentToArchetype(UActorComponent& Component, const UActorComponent& Archetype, AActor& Owner)
{
    ResetToDefaults(Archetype, Component);
    FActorComponentTickFunction& Tick = Component.PrimaryComponentTick;
    Tick.TickGroup = Archetype.PrimaryComponentTick.TickGroup;
    Tick.bStartWithTickEnabled = Archetype.PrimaryComponentTick.bStartWithTickEnabled;
    // Chosen or not, registration then enables it as it would a new component's.
    Tick.SetTickFunctionEnable(Tick.bStartWithTickEnabled);
    Component.OnComponentActivated.Clear();
    Component.OnComponentDeactivated.Clear();
    USceneComponent* Scene = Cast<USceneComponent>(&Component);
    const USceneComponent* SceneArchetype = Cast<USceneComponent>(&Archetype);
    if (Scene && SceneArchetype && SceneArchetype->GetAttachParent())
    {
        Scene->SetupAttachment(Cast<USceneComponent>(Owner.GetDefaultSubobjectByName(
                                   SceneArchetype->GetAttachParent()->GetFName())),
                               SceneArchetype->GetAttachSocketName());
    }
    // A sound still playing when its owner ended was never stopped audibly; nor is it now.
    if (UAudioComponent* Audio = Cast<UAudioComponent>(&Component))
    {
        Audio->ResetPlayback();
    }
    UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(&Component);
    const UPrimitiveComponent* PrimitiveArchetype = Cast<UPrimitiveComponent>(&Archetype);
    if (Primitive && PrimitiveArchetype)
    {
        Primitive->SetCollisionEnabled(PrimitiveArchetype->GetCollisionEnabled());
        Primitive->SetCollisionObjectType(PrimitiveArchetype->GetCollisionObjectType());
        Primitive->SetCollisionResponseToChannels(PrimitiveArchetype->GetCollisionResponseToChannels());
        Primitive->OnComponentBeginOverlap.Clear();
        Primitive->OnComponentEndOverlap.Clear();
        Primitive->OnComponentHit.Clear();
    }
}
} // namespace

bool UWorld::RetireActor(AActor& Actor)
{
    if (bTearingDown || IsPendingKill() || Actor.GetOuter() != this || !Actor.CanBeRecycled())
    {
        return false;
    }
    // Only an actor made of its default components alone is kept: reviving gives exactly those back. Their
    // own inner objects, of one level, wait for their component to make them again.
    for (const UObject* Inner : Actor.GetInnerObjects())
    {
        const UActorComponent* Component = Cast<UActorComponent>(Inner);
        if (!IsValid(Component) || !Component->HasAnyFlags(RF_DefaultSubObject))
        {
            return false;
        }
        for (const UObject* ComponentInner : Component->GetInnerObjects())
        {
            if (!ComponentInner->GetInnerObjects().IsEmpty())
            {
                return false;
            }
        }
    }
    if (Actor.GetOwnedComponentsUnsafe().Num() != Actor.GetInnerObjects().Num())
    {
        return false;
    }
    // Last made first, so that each leaves a parent whose other children are gone already; reviving in
    // the order they were made attaches them again in their first order.
    const TArray<UObject*>& Inners = Actor.GetInnerObjects();
    for (int32 Index = Inners.Num() - 1; Index >= 0; --Index)
    {
        static_cast<UActorComponent*>(Inners[Index])->RetireComponent();
    }
    for (UObject* Component : Inners)
    {
        for (UObject* Inner : Component->GetInnerObjects())
        {
            // One destroyed already is freed as it would be; one kept from an earlier life stays kept.
            if (!Inner->IsPendingKill())
            {
                RetiredInners.Add(FWeakObjectPtr(Inner));
                FObjectHash::Remove(Inner);
                Inner->SetFlags(RF_PendingKill);
            }
        }
    }
    // As MarkPendingKill would: its name is free at once.
    FObjectHash::Remove(&Actor);
    Actor.SetFlags(RF_PendingKill);
    RetiredActors.Add(&Actor);
    RetiredAtPurge.Add(FUObjectArray::Get().GetPurgeCount());
    return true;
}

UObject* UWorld::ReviveRetiredInner(UObject& Outer, const UClass& Class)
{
    if (Outer.IsPendingKill())
    {
        return nullptr;
    }
    for (int32 Index = 0; Index < RetiredInners.Num(); ++Index)
    {
        UObject* Inner = RetiredInners[Index].GetEvenIfPendingKill();
        if (!Inner || !Inner->IsPendingKill())
        {
            // Freed with its outer, or revived some other way: no longer kept.
            RetiredInners.RemoveAt(Index--);
            continue;
        }
        if (Inner->GetOuter() != &Outer || Inner->GetClass() != &Class)
        {
            continue;
        }
        RetiredInners.RemoveAt(Index);
        // As ReviveRetiredActor: the name first, then the identity, as a new object takes them.
        const FName Name = MakeUniqueObjectName(&Outer, &Class);
        Inner->ClearFlags(RF_PendingKill);
        FUObjectArray::Get().RenewIdentity(Inner);
        Inner->Rename(Name);
        return Inner;
    }
    return nullptr;
}

AActor* UWorld::ReviveRetiredActor(UClass* Class)
{
    const uint32 PurgeCount = FUObjectArray::Get().GetPurgeCount();
    int32 Found = INDEX_NONE;
    for (int32 Index = RetiredActors.Num() - 1; Index >= 0; --Index)
    {
        // One retired this frame would not be freed yet: a new spawn could not have its memory either.
        if (RetiredAtPurge[Index] != PurgeCount && RetiredActors[Index]->GetClass() == Class)
        {
            Found = Index;
            break;
        }
    }
    if (Found == INDEX_NONE)
    {
        return nullptr;
    }
    AActor* Actor = RetiredActors[Found];
    RetiredActors.RemoveAt(Found);
    RetiredAtPurge.RemoveAt(Found);
    // The name and the identities come in the order a new object takes them: its name, then itself, then
    // its default components as they were made.
    const FName Name = MakeUniqueObjectName(this, Class);
    Actor->ClearFlags(RF_PendingKill);
    FUObjectArray::Get().RenewIdentity(Actor);
    Actor->Rename(Name);
    const AActor* Defaults = Class->GetDefaultObject<AActor>();
    ResetToDefaults(*Defaults, *Actor);
    Actor->OnActorHit.Clear();
    for (UObject* Inner : Actor->GetInnerObjects())
    {
        UActorComponent* Component = static_cast<UActorComponent*>(Inner);
        Component->ReviveComponent();
        if (const UActorComponent* Archetype =
                Cast<UActorComponent>(Defaults->GetDefaultSubobjectByName(Component->GetFName())))
        {
            ResetComponentToArchetype(*Component, *Archetype, *Actor);
        }
    }
    Actor->ResetSpawnState(*Defaults);
    Actor->ResetUnreflectedState();
    return Actor;
}

AActor* UWorld::SpawnActorInternal(UClass* Class, const FTransform& Transform,
                                   const FActorSpawnParameters& Parameters)
{
    if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) ||
        bTearingDown || IsPendingKill())
    {
        UE_LOG(LogWorld, Warning, "SpawnActor failed: class %s cannot be spawned here",
               Class ? *Class->GetName() : "None");
        return nullptr;
    }
    if (Parameters.Template && !Class->IsChildOf(Parameters.Template->GetClass()))
    {
        UE_LOG(LogWorld, Warning, "SpawnActor failed: %s is not a %s, the class of the template %s",
               *Class->GetName(), *Parameters.Template->GetClass()->GetName(),
               *Parameters.Template->GetName());
        return nullptr;
    }
    // A named spawn or one with a template is always new: a recycled actor has a name of its own making and
    // its class's values.
    AActor* Actor = Parameters.Name.IsNone() && !Parameters.Template ? ReviveRetiredActor(Class) : nullptr;
    if (!Actor)
    {
        Actor = NewObject<AActor>(this, Class, Parameters.Name);
    }
    if (!Actor)
    {
        return nullptr;
    }
    if (Parameters.Template)
    {
        CopyTemplateValues(Parameters.Template, Actor);
    }
    if (Parameters.SpawnCollisionHandlingOverride == ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding)
    {
        USceneComponent* Root = Actor->GetRootComponent();
        if (Root)
        {
            Root->SetWorldTransform(Transform);
        }
        if (Root && Root->IsEncroachingBlockingGeometry())
        {
            Actor->MarkPendingKill();
            return nullptr;
        }
    }
    Actors.Add(Actor);
    if (AController* Controller = Cast<AController>(Actor))
    {
        Controllers.Add(Controller);
    }
    Actor->PostSpawnInitialize(Transform, Parameters.Owner, Parameters.Instigator);
    if (!Parameters.bDeferConstruction && IsValid(Actor))
    {
        Actor->FinishSpawning(Transform);
    }
    return IsValid(Actor) ? Actor : nullptr;
}

void UWorld::RemoveActor(AActor* Actor)
{
    Actors.RemoveSingle(Actor);
    if (AController* Controller = Cast<AController>(Actor))
    {
        Controllers.RemoveSingle(Controller);
    }
}

void UWorld::AddStageActor(AActor* Actor)
{
    if (Actor)
    {
        StageActors.Add(Actor);
    }
}

void UWorld::GetActorsOfClass(const UClass* Class, TArray<AActor*>& OutActors) const
{
    for (AActor* Actor : Actors)
    {
        if (IsValid(Actor) && (!Class || Actor->IsA(Class)))
        {
            OutActors.Add(Actor);
        }
    }
}

APlayerController* UWorld::GetFirstPlayerController() const
{
    for (AController* Controller : Controllers)
    {
        if (APlayerController* Player = Cast<APlayerController>(Controller); IsValid(Player))
        {
            return Player;
        }
    }
    return nullptr;
}

APlayerController* UWorld::GetPlayerControllerByIndex(int32 Index) const
{
    int32 Seen = 0;
    for (AController* Controller : Controllers)
    {
        if (APlayerController* Player = Cast<APlayerController>(Controller); IsValid(Player))
        {
            if (Seen++ == Index)
            {
                return Player;
            }
        }
    }
    return nullptr;
}

void UWorld::BeginPlay()
{
    if (bBegunPlay || bTearingDown)
    {
        return;
    }
    bBegunPlay = true;
    BeginPlaySnapshot.Reset();
    BeginPlaySnapshot.Append(Actors);
    if (CollisionScene)
    {
        for (AActor* Actor : BeginPlaySnapshot)
        {
            if (IsValid(Actor) && Actor->IsActorInitialized())
            {
                CollisionScene->InitializeActorOverlaps(Actor);
            }
        }
    }
    auto Begin = [](AActor* Actor)
    {
        if (IsValid(Actor) && Actor->IsActorInitialized() && !Actor->HasActorBegunPlay())
        {
            Actor->DispatchBeginPlay();
        }
    };
    Begin(WorldSettings.Get());
    for (int32 Index = 0; Index < StageActors.Num(); ++Index)
    {
        Begin(StageActors[Index].Get());
    }
    Begin(GameMode.Get());
    for (AActor* Actor : BeginPlaySnapshot)
    {
        Begin(Actor);
    }
    BeginPlaySnapshot.Reset();
}

void UWorld::TickWorldTime(float DeltaSeconds)
{
    const AWorldSettings* Settings = WorldSettings.Get();
    const float Dilation = Settings ? Settings->GetEffectiveTimeDilation() : 1.f;
    DeltaTimeSeconds = DeltaSeconds * Dilation;
    TimeSeconds += static_cast<double>(DeltaTimeSeconds);
    RealTimeSeconds += static_cast<double>(DeltaSeconds);
    DebugDrawSink->AgeShapes(TimeSeconds);
}

void UWorld::Tick(float DeltaSeconds)
{
    checkf(!bInTick, "UWorld::Tick is never re-entered");
    if (bTearingDown)
    {
        return;
    }
    bInTick = true;
    ++FrameNumber;
    TickScheduler.BeginFrame();

    TickWorldTime(DeltaSeconds);
    Trace(FWorldFrameTraceEvent::EStep::WorldTime);

    Trace(FWorldFrameTraceEvent::EStep::Input);
    InputDispatcher->ProcessInput(*this);

    TickScheduler.RunTickGroup(TG_PrePhysics, DeltaTimeSeconds);
    TickScheduler.RunTickGroup(TG_StartPhysics, DeltaTimeSeconds);
    TickScheduler.RunTickGroup(TG_DuringPhysics, DeltaTimeSeconds);
    TickScheduler.RunTickGroup(TG_EndPhysics, DeltaTimeSeconds);
    TickScheduler.RunTickGroup(TG_PostPhysics, DeltaTimeSeconds);

    Trace(FWorldFrameTraceEvent::EStep::Timers);
    // Timers run on world time: the global dilation counts, an actor's own never does.
    TimerManager->Tick(DeltaTimeSeconds);

    TickScheduler.RunTickGroup(TG_PostUpdateWork, DeltaTimeSeconds);
    TickScheduler.RunTickGroup(TG_LastDemotable, DeltaTimeSeconds);

    Trace(FWorldFrameTraceEvent::EStep::Purge);
    PurgePendingKillObjects();
    bInTick = false;
}

void UWorld::EndWorld(EEndPlayReason::Type Reason)
{
    if (bTearingDown)
    {
        return;
    }
    // A copy: EndPlay handlers may destroy actors.
    const TArray<AActor*> Snapshot = Actors;
    for (AActor* Actor : Snapshot)
    {
        if (IsValid(Actor))
        {
            Actor->RouteEndPlay(Reason);
        }
    }
    bTearingDown = true;
    TimerManager->ClearAllTimers();
    if (OwningGameInstance && OwningGameInstance->GetWorld() == this)
    {
        OwningGameInstance->SetWorld(nullptr);
    }
    MarkPendingKill();
    Actors.Reset();
    Controllers.Reset();
    StageActors.Reset();
}
