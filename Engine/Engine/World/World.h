// UWorld: the actors of one stage, their frame (the tick groups in order), time, timers and services.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Collision/CollisionQueryParams.h"
#include "Engine/EngineTypes.h"
#include "Engine/Tick/TickScheduler.h"

class AActor;
class AController;
class AGameModeBase;
class APawn;
class APlayerController;
class AWorldSettings;
class FCollisionScene;
class FTimerManager;
class FInputDispatcher;
class FDebugDrawSink;
class FRecordedAudio;
class FRecordedEffects;
class FRenderScene;
class UCanvas;
class UGameInstance;

/** The options of UWorld::SpawnActor. */
struct FActorSpawnParameters
{
    FName Name;
    /** An actor whose reflected values the new one copies (of the spawned class or one of its parents). */
    AActor* Template = nullptr;
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    /** Stops before FinishSpawning; the caller finishes it. */
    bool bDeferConstruction = false;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride =
        ESpawnActorCollisionHandlingMethod::Undefined;
};

class UWorld : public UObject
{
    UCLASS_BODY(UWorld, UObject)

    UWorld();
    ~UWorld() override;

    /**
     * Makes a world for GameInstance (may be null in tests) with its world settings of WorldSettingsClass,
     * constructed with the values of WorldSettingsTemplate when given (of that class or one of its parents).
     */
    static UWorld* CreateWorld(UGameInstance* GameInstance, FName WorldName = NAME_None,
                               UClass* WorldSettingsClass = nullptr,
                               const AWorldSettings* WorldSettingsTemplate = nullptr);

    /**
     * One frame (never re-entered): world time, input, TG_PrePhysics (controllers, movement, skeletal
     * meshes, the rest), TG_DuringPhysics, TG_PostPhysics, timers, TG_PostUpdateWork, then the objects
     * destroyed during the frame are freed.
     */
    void Tick(float DeltaSeconds);

    /**
     * Starts play: initial overlaps, then BeginPlay for the world settings, the stage actors in content
     * order, the game mode and the rest in spawn order (skipping those that already began or were destroyed).
     */
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    /** Ends play for every actor (EndPlay), clears every timer and destroys the world's objects. */
    void EndWorld(EEndPlayReason::Type Reason = EEndPlayReason::LevelTransition);
    bool IsTearingDown() const { return bTearingDown; }
    bool IsInTick() const { return bInTick; }

    // Time.
    /** Dilated seconds since play began. */
    double GetTimeSeconds() const { return TimeSeconds; }
    /** Undilated seconds since play began. */
    double GetRealTimeSeconds() const { return RealTimeSeconds; }
    /** The dilated delta of the current (or last) frame. */
    float GetDeltaSeconds() const { return DeltaTimeSeconds; }
    /** The frame counter: 0 before the first frame. */
    uint64 GetFrameNumber() const { return FrameNumber; }

    // Actors.
    AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    AActor* SpawnActor(UClass* Class, const FTransform& Transform,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    template <typename T>
    T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
    }
    template <typename T>
    T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), nullptr, nullptr, SpawnParameters));
    }
    template <typename T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), &Location, &Rotation, SpawnParameters));
    }
    template <typename T>
    T* SpawnActor(const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
    }
    template <typename T>
    T* SpawnActor(UClass* Class, const FTransform& Transform,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), Transform, SpawnParameters));
    }
    /** Spawns without FinishSpawning: values set before the caller finishes it survive. */
    template <typename T>
    T* SpawnActorDeferred(
        UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
        ESpawnActorCollisionHandlingMethod CollisionHandling = ESpawnActorCollisionHandlingMethod::Undefined)
    {
        FActorSpawnParameters Parameters;
        Parameters.Owner = Owner;
        Parameters.Instigator = Instigator;
        Parameters.bDeferConstruction = true;
        Parameters.SpawnCollisionHandlingOverride = CollisionHandling;
        return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), Transform, Parameters));
    }
    /** Live actors in spawn order (the list itself: take a copy to walk it while destroying). */
    const TArray<AActor*>& GetActors() const { return Actors; }
    /** Appends the live actors of Class (or below) in spawn order. */
    void GetActorsOfClass(const UClass* Class, TArray<AActor*>& OutActors) const;
    /** Called by AActor::Destroy. */
    void RemoveActor(AActor* Actor);
    /**
     * Called by AActor::Destroy in place of freeing: keeps an actor that can be recycled (see
     * AActor::CanBeRecycled). It and its components read as destroyed; from the next end of frame on, a
     * spawn of its exact class revives it with a new name and identity, taken as a new object takes them.
     * False when the actor is not kept.
     */
    bool RetireActor(AActor& Actor);
    /** The kept actors: destroyed as far as the game can tell, and absent from any walk of the world. */
    const TArray<AActor*>& GetRetiredActors() const { return RetiredActors; }
    /**
     * An inner object of Class that Outer, a component of a retired actor, held when it was retired, made
     * again when Outer makes one of that class: revived with a new name and identity, taken as a new object
     * takes them. Null when none is kept. The caller then sets every value a new one would start with.
     */
    UObject* ReviveRetiredInner(UObject& Outer, const UClass& Class);
    /** Calls Visit(Object) for each inner object of a component that is kept retired (see
     *  ReviveRetiredInner): as absent from any walk as the retired actors. */
    template <typename VisitorType>
    void ForEachRetiredInner(VisitorType&& Visit) const
    {
        for (const FWeakObjectPtr& Inner : RetiredInners)
        {
            if (const UObject* Object = Inner.GetEvenIfPendingKill(); Object && Object->IsPendingKill())
            {
                Visit(Object);
            }
        }
    }
    /** Marks an actor spawned for the stage: it begins play in content order, after the world settings. */
    void AddStageActor(AActor* Actor);

    // Controllers.
    /** Live controllers in spawn order. */
    const TArray<AController*>& GetControllers() const { return Controllers; }
    /** The first live player controller of the controller list, or null. */
    APlayerController* GetFirstPlayerController() const;
    /** The player controller at Index among live ones in creation order, or null. */
    APlayerController* GetPlayerControllerByIndex(int32 Index) const;

    // Framework.
    AWorldSettings* GetWorldSettings() const;
    AGameModeBase* GetAuthGameMode() const;
    /** Spawns the game mode of GameModeClass (once; a second call does nothing). */
    AGameModeBase* SetGameMode(UClass* GameModeClass);
    UGameInstance* GetGameInstance() const { return OwningGameInstance; }
    void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }
    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    // Services.
    FTimerManager& GetTimerManager() const { return *TimerManager; }
    FTickScheduler& GetTickScheduler() { return TickScheduler; }
    FCollisionScene* GetCollisionScene() const { return CollisionScene.get(); }
    /** The first query-enabled primitive of one of the object types from Start to End, whatever its responses
     * (a start inside a shape hits it at Time 0); forwards to the collision scene. */
    bool LineTraceSingleByObjectType(struct FHitResult& OutHit, const FVector& Start, const FVector& End,
                                     const FCollisionObjectQueryParams& ObjectQueryParams,
                                     const FCollisionQueryParams& Params = FCollisionQueryParams()) const;
    FInputDispatcher& GetInputDispatcher() const { return *InputDispatcher; }
    FDebugDrawSink& GetDebugDrawSink() const { return *DebugDrawSink; }
    FRecordedAudio& GetRecordedAudio() const { return *RecordedAudio; }
    FRecordedEffects& GetRecordedEffects() const { return *RecordedEffects; }
    FRenderScene& GetRenderScene() const { return *RenderScene; }
    /** The full-screen canvas the primary HUD draws on. */
    UCanvas* GetCanvas();

    /** *test*: receives every step and tick of each frame while set; null stops it. */
    void SetFrameTraceSink(FWorldFrameTraceSink InSink);

private:
    void TickWorldTime(float DeltaSeconds);
    void RunTimerStep();
    void Trace(FWorldFrameTraceEvent::EStep Step);
    AActor* SpawnActorInternal(UClass* Class, const FTransform& Transform,
                               const FActorSpawnParameters& Parameters);
    /** A retired actor of exactly Class, retired before the last end of frame, revived as a new one. */
    AActor* ReviveRetiredActor(UClass* Class);
    void BeginDestroy() override;
    void CompactLists();

    TArray<AActor*> Actors;
    TArray<AController*> Controllers;
    TArray<TWeakObjectPtr<AActor>> StageActors;
    TArray<AActor*> BeginPlaySnapshot;
    /** Retired actors, with the end-of-frame count at which each was retired (see RetireActor). */
    TArray<AActor*> RetiredActors;
    TArray<uint32> RetiredAtPurge;
    /** Inner objects of the components of retired actors, until their component makes them again. */
    TArray<FWeakObjectPtr> RetiredInners;
    TObjectPtr<AWorldSettings> WorldSettings;
    TObjectPtr<AGameModeBase> GameMode;
    UGameInstance* OwningGameInstance = nullptr;
    TObjectPtr<UCanvas> Canvas;

    FTickScheduler TickScheduler;
    TUniquePtr<FTimerManager> TimerManager;
    TUniquePtr<FCollisionScene> CollisionScene;
    TUniquePtr<FInputDispatcher> InputDispatcher;
    TUniquePtr<FDebugDrawSink> DebugDrawSink;
    TUniquePtr<FRecordedAudio> RecordedAudio;
    TUniquePtr<FRecordedEffects> RecordedEffects;
    TUniquePtr<FRenderScene> RenderScene;
    FWorldFrameTraceSink TraceSink;

    double TimeSeconds = 0.0;
    double RealTimeSeconds = 0.0;
    float DeltaTimeSeconds = 0.f;
    uint64 FrameNumber = 0;
    bool bBegunPlay = false;
    bool bInTick = false;
    bool bTearingDown = false;
    bool bListsDirty = false;
};
