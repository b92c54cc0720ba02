// FTickScheduler: a world's registered tick functions and the per-group runs of a frame.
#pragma once

#include "Engine/Tick/TickFunction.h"

/** One entry of a frame trace: which step ran, and for ticks which object in which group and phase. */
struct FWorldFrameTraceEvent
{
    enum class EStep : uint8
    {
        WorldTime,
        Input,
        Tick,
        Timers,
        Purge,
    };

    EStep Step = EStep::WorldTime;
    ETickingGroup Group = TG_PrePhysics;
    /** The TG_PrePhysics phase (1 to 4), 0 elsewhere. */
    int32 Phase = 0;
    const UObject* Object = nullptr;
    float DeltaSeconds = 0.f;
};

using FWorldFrameTraceSink = TFunction<void(const FWorldFrameTraceEvent&)>;

class FTickScheduler
{
public:
    FTickScheduler();
    ~FTickScheduler();
    FTickScheduler(const FTickScheduler&) = delete;
    FTickScheduler& operator=(const FTickScheduler&) = delete;

    /** Adds a function; it first runs in the frame after this one. Nothing for one that cannot tick. */
    void RegisterTickFunction(FTickFunction& Function);
    void UnregisterTickFunction(FTickFunction& Function);

    /** Starts a frame: functions registered from now on wait for the next one. */
    void BeginFrame() { ++FrameNumber; }
    /**
     * Runs one group: takes the list of its functions as it stands now (TG_PrePhysics by phase), orders each
     * phase by registration unless prerequisites say otherwise, and runs each function that is still
     * registered, enabled and ready at its turn.
     */
    void RunTickGroup(ETickingGroup Group, float DeltaSeconds);

    int32 NumRegistered() const { return Registered.Num(); }
    void SetTraceSink(FWorldFrameTraceSink* InTrace) { Trace = InTrace; }

private:
    /** A group's run order as last built, and what it was built from. */
    struct FGroupOrder
    {
        TArray<FTickFunction*> Functions;
        /** The prerequisites that ordered something, each alive then: one dying changes the order. */
        TArray<FWeakObjectPtr> OrderingPrerequisites;
        uint32 RegisteredSerial = 0;
        uint32 PrerequisiteSerial = 0;
        bool bValid = false;
    };

    void BuildPhase(ETickingGroup Group, int32 Phase);
    void Emit(FTickFunction* Function);
    /** Notices tick groups changed since the last run, and drops the orders. */
    void DropOrdersAfterTickGroupChanges();
    bool IsOrderCurrent(const FGroupOrder& Order) const;

    TArray<FTickFunction*> Registered;
    TArray<FTickFunction*> Bucket;
    TArray<FTickFunction*> Ordered;
    uint64 FrameNumber = 1;
    uint32 Stamp = 0;
    FWorldFrameTraceSink* Trace = nullptr;
    /** Changes whenever Registered does. */
    uint32 RegisteredSerial = 1;
    /** The tick group changes the orders were built after. */
    uint32 KnownTickGroupSerial = 0;
    FGroupOrder GroupOrders[TG_MAX];
    /** The group being built: whether it left out functions registered this frame, and its prerequisites. */
    bool bBuildLeftOutNewFunctions = false;
    TArray<FWeakObjectPtr>* BuildOrderingPrerequisites = nullptr;
};
