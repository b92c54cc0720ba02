// Tick functions: what runs once a frame in a tick group, with its switches and prerequisites.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/EngineTypes.h"

class AActor;
class UActorComponent;
class FTickScheduler;

/** The groups of a frame, in the order they run (the timer step comes before TG_PostUpdateWork). */
enum ETickingGroup : uint8
{
    TG_PrePhysics,
    TG_StartPhysics,
    TG_DuringPhysics,
    TG_EndPhysics,
    TG_PostPhysics,
    TG_PostUpdateWork,
    TG_LastDemotable,
    TG_NewlySpawned,
    TG_MAX,
};
DECLARE_UENUM(ETickingGroup)

/** The phases of TG_PrePhysics: controllers, movement, skeletal meshes, everything else. */
namespace EPrePhysicsPhase
{
inline constexpr int32 Controllers = 1;
inline constexpr int32 Movement = 2;
inline constexpr int32 SkeletalMeshes = 3;
inline constexpr int32 Other = 4;
inline constexpr int32 Num = 4;
} // namespace EPrePhysicsPhase

/** A tick function's group: reads as the ETickingGroup, and counts its changes, so that schedulers keep their
 *  run orders until a group changes. */
class FTickGroupSetting
{
public:
    constexpr FTickGroupSetting(ETickingGroup InGroup = TG_PrePhysics) : Group(InGroup) {}
    FTickGroupSetting(const FTickGroupSetting&) = delete;
    FTickGroupSetting& operator=(const FTickGroupSetting& Other) { return *this = Other.Group; }
    FTickGroupSetting& operator=(ETickingGroup NewGroup)
    {
        if (NewGroup != Group)
        {
            Group = NewGroup;
            ++ChangeSerial;
        }
        return *this;
    }
    constexpr operator ETickingGroup() const { return Group; }

    /** Changes whenever any tick function's group does. */
    static uint32 GetChangeSerial() { return ChangeSerial; }

private:
    ETickingGroup Group;
    static inline uint32 ChangeSerial = 1;
};

/** One function a tick group runs; embedded in the actor or component it ticks. */
class FTickFunction
{
public:
    FTickFunction() = default;
    virtual ~FTickFunction();
    FTickFunction(const FTickFunction&) = delete;
    FTickFunction& operator=(const FTickFunction&) = delete;

    FTickGroupSetting TickGroup = TG_PrePhysics;
    /** False: the function is never registered. */
    bool bCanEverTick = false;
    /** Whether the function starts enabled when it is registered. */
    bool bStartWithTickEnabled = true;
    /** Kept for completeness; nothing pauses the game. */
    bool bTickEvenWhenPaused = false;

    void SetTickFunctionEnable(bool bInEnabled);
    bool IsTickFunctionEnabled() const { return bTickEnabled; }
    bool IsTickFunctionRegistered() const { return Scheduler != nullptr; }

    /** Makes this function run after TargetFunction (of TargetObject) within their shared group and phase. */
    void AddPrerequisite(UObject* TargetObject, FTickFunction& TargetFunction);
    void RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetFunction);

    /** Runs the tick with the world's dilated delta. */
    virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) = 0;
    /** The phase of TG_PrePhysics this function runs in (EPrePhysicsPhase); asked once, at registration. */
    virtual int32 GetPrePhysicsPhase() const { return EPrePhysicsPhase::Other; }
    /** True when the target may tick now: alive and playing. */
    virtual bool IsTargetReadyToTick() const = 0;
    /** The object whose tick this is (for traces). */
    virtual const UObject* GetTargetObject() const = 0;

private:
    friend class FTickScheduler;

    /** Changes whenever any function's prerequisites do (schedulers keep their run orders until then). */
    static inline uint32 PrerequisiteSerial = 1;

    struct FPrerequisite
    {
        FWeakObjectPtr Object;
        FTickFunction* Function = nullptr;
    };

    bool bTickEnabled = true;
    /** Set once someone switched the function; registration then keeps that choice over
     * bStartWithTickEnabled. */
    bool bEnableChosen = false;
    FTickScheduler* Scheduler = nullptr;
    uint64 RegisteredFrame = 0;
    int32 CachedPhase = EPrePhysicsPhase::Other;
    uint32 BucketStamp = 0;
    uint32 EmitStamp = 0;
    TArray<FPrerequisite> Prerequisites;
};

/** Ticks an actor: AActor::TickActor with the delta scaled by the actor's CustomTimeDilation. */
class FActorTickFunction : public FTickFunction
{
public:
    AActor* Target = nullptr;

    void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
    int32 GetPrePhysicsPhase() const override;
    bool IsTargetReadyToTick() const override;
    const UObject* GetTargetObject() const override;
};

/** Ticks a component: TickComponent with the delta scaled by its owner's CustomTimeDilation. */
class FActorComponentTickFunction : public FTickFunction
{
public:
    UActorComponent* Target = nullptr;

    void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
    int32 GetPrePhysicsPhase() const override;
    bool IsTargetReadyToTick() const override;
    const UObject* GetTargetObject() const override;
};
