// The per-group runs of a frame: snapshot, phase buckets, prerequisite order, and the turn-time checks.
#include "Engine/Tick/TickScheduler.h"

namespace
{
/** Generous first capacities, so that a world of normal size never grows its lists inside a frame. */
constexpr int32 InitialTickCapacity = 256;
} // namespace

FTickScheduler::FTickScheduler()
{
    Registered.Reserve(InitialTickCapacity);
    Bucket.Reserve(InitialTickCapacity);
    Ordered.Reserve(InitialTickCapacity);
}

FTickScheduler::~FTickScheduler()
{
    for (FTickFunction* Function : Registered)
    {
        Function->Scheduler = nullptr;
    }
}

void FTickScheduler::RegisterTickFunction(FTickFunction& Function)
{
    if (!Function.bCanEverTick || Function.Scheduler == this)
    {
        return;
    }
    if (Function.Scheduler)
    {
        Function.Scheduler->UnregisterTickFunction(Function);
    }
    if (!Function.bEnableChosen)
    {
        Function.bTickEnabled = Function.bStartWithTickEnabled;
    }
    Function.Scheduler = this;
    Function.RegisteredFrame = FrameNumber;
    Function.CachedPhase = Function.GetPrePhysicsPhase();
    Registered.Add(&Function);
    ++RegisteredSerial;
}

void FTickScheduler::UnregisterTickFunction(FTickFunction& Function)
{
    if (Function.Scheduler != this)
    {
        return;
    }
    Function.Scheduler = nullptr;
    Registered.RemoveSingle(&Function);
    ++RegisteredSerial;
}

void FTickScheduler::BuildPhase(ETickingGroup Group, int32 Phase)
{
    ++Stamp;
    Bucket.Reset();
    for (FTickFunction* Function : Registered)
    {
        // Functions registered during this frame wait for the next one.
        const bool bInPhase = Phase == 0 || Function->CachedPhase == Phase;
        if (Function->TickGroup == Group && bInPhase)
        {
            if (Function->RegisteredFrame < FrameNumber)
            {
                Function->BucketStamp = Stamp;
                Bucket.Add(Function);
            }
            else
            {
                bBuildLeftOutNewFunctions = true;
            }
        }
    }
    for (FTickFunction* Function : Bucket)
    {
        Emit(Function);
    }
}

void FTickScheduler::Emit(FTickFunction* Function)
{
    if (Function->EmitStamp == Stamp)
    {
        return;
    }
    Function->EmitStamp = Stamp;
    for (const FTickFunction::FPrerequisite& Prerequisite : Function->Prerequisites)
    {
        // Only prerequisites of the same group and phase order anything; others have run or will run anyway.
        if (Prerequisite.Object.Get() && Prerequisite.Function->BucketStamp == Stamp)
        {
            BuildOrderingPrerequisites->Add(Prerequisite.Object);
            Emit(Prerequisite.Function);
        }
    }
    Ordered.Add(Function);
}

void FTickScheduler::DropOrdersAfterTickGroupChanges()
{
    if (KnownTickGroupSerial == FTickGroupSetting::GetChangeSerial())
    {
        return;
    }
    KnownTickGroupSerial = FTickGroupSetting::GetChangeSerial();
    for (FGroupOrder& Order : GroupOrders)
    {
        Order.bValid = false;
    }
}

bool FTickScheduler::IsOrderCurrent(const FGroupOrder& Order) const
{
    if (!Order.bValid || Order.RegisteredSerial != RegisteredSerial ||
        Order.PrerequisiteSerial != FTickFunction::PrerequisiteSerial)
    {
        return false;
    }
    for (const FWeakObjectPtr& Prerequisite : Order.OrderingPrerequisites)
    {
        if (!Prerequisite.Get())
        {
            return false;
        }
    }
    return true;
}

void FTickScheduler::RunTickGroup(ETickingGroup Group, float DeltaSeconds)
{
    // The order depends only on the registered functions (their order, groups and phases, and whether they
    // were registered before this frame), their prerequisites, and which of those are alive: it is built
    // again only when one of these changed.
    DropOrdersAfterTickGroupChanges();
    FGroupOrder* Order = Group < TG_MAX ? &GroupOrders[Group] : nullptr;
    if (Order && IsOrderCurrent(*Order))
    {
        Ordered = Order->Functions;
    }
    else
    {
        TArray<FWeakObjectPtr> Unkept;
        const int32 NumPhases = Group == TG_PrePhysics ? EPrePhysicsPhase::Num : 1;
        Ordered.Reset();
        BuildOrderingPrerequisites = Order ? &Order->OrderingPrerequisites : &Unkept;
        BuildOrderingPrerequisites->Reset();
        bBuildLeftOutNewFunctions = false;
        for (int32 PhaseIndex = 0; PhaseIndex < NumPhases; ++PhaseIndex)
        {
            BuildPhase(Group, Group == TG_PrePhysics ? PhaseIndex + 1 : 0);
        }
        BuildOrderingPrerequisites = nullptr;
        if (Order)
        {
            Order->Functions = Ordered;
            Order->RegisteredSerial = RegisteredSerial;
            Order->PrerequisiteSerial = FTickFunction::PrerequisiteSerial;
            // A function registered this frame joins at the next one, with a new order.
            Order->bValid = !bBuildLeftOutNewFunctions;
        }
    }
    // Index walk over a list taken now: ticks may register, unregister and destroy.
    const int32 Count = Ordered.Num();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FTickFunction* Function = Ordered[Index];
        if (Function->Scheduler != this || !Function->IsTickFunctionEnabled() ||
            !Function->IsTargetReadyToTick())
        {
            continue;
        }
        if (Trace && *Trace)
        {
            FWorldFrameTraceEvent Event;
            Event.Step = FWorldFrameTraceEvent::EStep::Tick;
            Event.Group = Group;
            Event.Phase = Group == TG_PrePhysics ? Function->CachedPhase : 0;
            Event.Object = Function->GetTargetObject();
            Event.DeltaSeconds = DeltaSeconds;
            (*Trace)(Event);
        }
        Function->ExecuteTick(DeltaSeconds, LEVELTICK_All);
    }
    Ordered.Reset();
}
