// USkeletalMeshComponent: the dispatch of notifies and montage events, and what a mesh owes when it goes.
#include "Animation/SkeletalMeshComponent.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimNotify.h"
#include "Animation/AnimNotifyState.h"
#include "Animation/AnimSequenceBase.h"

namespace
{
// Delivers what an animation tick has gathered to the notify and montage handlers, and drains what
// is still owed when the mesh goes. DispatchAnimEvents runs the ordinary pass in a fixed order,
// ending with the release of retired instances. ActiveNotifyStates holds the windows that were
// listed for a begin and are still owed an end; comparing it with the current instance's own list
// shows which windows to open or close. Handlers may change the mesh in mid-pass, so bAnimShutDown
// is tested again between steps. FlushAnimEvents makes the final delivery with local arrays, apart
// from the scratch arrays of a pass it may interrupt.
bool ContainsEvent(const TArray<FAnimNotifyEventReference>& References,
                   const FAnimNotifyEventReference& Reference)
{
    for (const FAnimNotifyEventReference& Other : References)
    {
        if (Other.IsSameEvent(Reference))
        {
            return true;
        }
    }
    return false;
}

/** Rounds of delivery on the way out; handlers that keep starting animations on a dying mesh stop here. */
constexpr int32 MaxFlushRounds = 8;
} // namespace

void USkeletalMeshComponent::CallNotify(const FAnimNotifyEventReference& Reference)
{
    if (UAnimNotify* Notify = Reference.Notify.Get())
    {
        Notify->Notify(this, Reference.Holder.Get());
    }
}

void USkeletalMeshComponent::CallNotifyBegin(const FAnimNotifyEventReference& Reference)
{
    if (UAnimNotifyState* State = Reference.NotifyState.Get())
    {
        State->NotifyBegin(this, Reference.Holder.Get(), Reference.Duration);
    }
}

void USkeletalMeshComponent::CallNotifyTick(const FAnimNotifyEventReference& Reference, float NotifyDeltaTime)
{
    if (UAnimNotifyState* State = Reference.NotifyState.Get())
    {
        State->NotifyTick(this, Reference.Holder.Get(), NotifyDeltaTime);
    }
}

void USkeletalMeshComponent::CallNotifyEnd(const FAnimNotifyEventReference& Reference)
{
    if (UAnimNotifyState* State = Reference.NotifyState.Get())
    {
        State->NotifyEnd(this, Reference.Holder.Get());
    }
}

bool USkeletalMeshComponent::IsCurrentPlay(const FAnimNotifyEventReference& Reference) const
{
    const UAnimInstance* Instance = AnimScriptInstance.Get();
    // Play id 0 matches nothing, so a reference that carries it is not current even if the
    // instance reports 0 as well.
    return Instance && Reference.PlayId != 0 && Reference.PlayId == Instance->GetPlayId();
}

bool USkeletalMeshComponent::IsStillActive(const FAnimNotifyEventReference& State) const
{
    // IsCurrentPlay must come first: it also proves that the instance exists, which the right-hand
    // side dereferences unchecked.
    return IsCurrentPlay(State) && ContainsEvent(AnimScriptInstance.Get()->GetActiveNotifyStates(), State);
}

// TickedInstance may be null, destroyed or no longer the current instance; the steps that use it
// check for that.
void USkeletalMeshComponent::DispatchAnimEvents(float NotifyDeltaTime, UAnimInstance* TickedInstance)
{
    // A handler that ticks this mesh again gets its pose, never a nested dispatch.
    if (bDispatchingAnimEvents || bAnimShutDown)
    {
        return;
    }
    // While this is set the two scratch arrays have a single user. No path may return before the
    // reset below, or the mesh would never dispatch again.
    bDispatchingAnimEvents = true;
    SyncAnimInstance();
    DeliverInterruptionEvents();
    if (!bAnimShutDown)
    {
        // Ends go before begins and ticks, so old windows close before new ones open and a closed
        // window gets no further tick.
        EndInactiveNotifyStates();
    }
    if (!bAnimShutDown)
    {
        FireReachedNotifies(TickedInstance);
    }
    if (!bAnimShutDown)
    {
        TickActiveNotifyStates(NotifyDeltaTime);
    }
    // Validity is tested here rather than at the top because a handler in an earlier step may have
    // destroyed the ticked instance.
    if (!bAnimShutDown && IsValid(TickedInstance))
    {
        DeliverMontageQueue(TickedInstance, TickedInstance->GetQueuedMontageEvents());
    }
    if (!bAnimShutDown)
    {
        // This comes last because it marks retired instances for destruction, and the ticked one
        // may be among them with montage events that had to go out first.
        ReleaseRetiredInstances();
    }
    bDispatchingAnimEvents = false;
}

void USkeletalMeshComponent::DeliverMontageQueue(UAnimInstance* Instance, TArray<FQueuedMontageEvent>& Queue)
{
    if (Queue.IsEmpty())
    {
        return;
    }
    // Swapped out first: events that handlers queue meanwhile wait for the next dispatch. Every event taken
    // out is delivered, even after a handler destroyed the mesh, since nothing else would deliver it.
    std::swap(MontageEventScratch.GetStdVector(), Queue.GetStdVector());
    for (int32 Index = 0; Index < MontageEventScratch.Num(); ++Index)
    {
        Instance->BroadcastMontageEvent(MontageEventScratch[Index]);
    }
    // The next swap hands this array to a queue, so events left in it would be delivered twice.
    MontageEventScratch.Reset();
}

void USkeletalMeshComponent::DeliverInterruptionEvents()
{
    // Retired instances stopped before the current one started, so their events come first.
    for (int32 Index = 0; Index < RetiredInstances.Num() && !bAnimShutDown; ++Index)
    {
        if (UAnimInstance* Retired = RetiredInstances[Index].Get())
        {
            DeliverMontageQueue(Retired, Retired->GetQueuedInterruptionEvents());
            // The mark follows the delivery, so releases become ready only once the interruption
            // events have been heard.
            Retired->MarkReleasesReady();
        }
    }
    UAnimInstance* Current = AnimScriptInstance.Get();
    if (Current && !bAnimShutDown)
    {
        DeliverMontageQueue(Current, Current->GetQueuedInterruptionEvents());
        Current->MarkReleasesReady();
    }
}

void USkeletalMeshComponent::EndInactiveNotifyStates()
{
    // The index moves only past windows that stay. With [A closed, B open], A is removed at 0, B
    // slides into 0 and is kept, and the loop ends at 1.
    for (int32 Index = 0; Index < ActiveNotifyStates.Num() && !bAnimShutDown;)
    {
        if (IsStillActive(ActiveNotifyStates[Index]))
        {
            ++Index;
            continue;
        }
        // Taken off the list before the call, so whatever the handler does the window ends once.
        const FAnimNotifyEventReference Ended = ActiveNotifyStates[Index];
        ActiveNotifyStates.RemoveAt(Index);
        CallNotifyEnd(Ended);
    }
}

void USkeletalMeshComponent::FireReachedNotifies(UAnimInstance* TickedInstance)
{
    DispatchScratch.Reset();
    UAnimInstance* Current = AnimScriptInstance.Get();
    if (Current)
    {
        // Point notifies count only when the instance that ticked is still the current one; those
        // of a replaced instance are dropped below.
        if (Current == TickedInstance)
        {
            for (const FAnimNotifyEventReference& Point : Current->GetFiredNotifies())
            {
                if (IsCurrentPlay(Point))
                {
                    DispatchScratch.Add(Point);
                }
            }
        }
        // A window needs a begin when the instance has it open and this mesh has not listed it.
        // TickedInstance plays no part here, so an instance put in since the tick still gets its
        // open windows announced.
        for (const FAnimNotifyEventReference& State : Current->GetActiveNotifyStates())
        {
            if (!ContainsEvent(ActiveNotifyStates, State))
            {
                DispatchScratch.Add(State);
            }
        }
        // Points are discarded even when they were not gathered, so they cannot fire late in the
        // next dispatch.
        Current->GetFiredNotifies().Reset();
    }
    if (IsValid(TickedInstance))
    {
        TickedInstance->GetFiredNotifies().Reset();
    }
    // Points and window begins were gathered separately; sorting puts them into one sequence.
    StableSortBySweepKey(DispatchScratch);
    for (int32 Index = 0; Index < DispatchScratch.Num() && !bAnimShutDown; ++Index)
    {
        const FAnimNotifyEventReference Reference = DispatchScratch[Index];
        // An earlier handler in this loop may have started another play, which makes the remaining
        // references stale.
        if (!IsCurrentPlay(Reference))
        {
            continue;
        }
        if (!Reference.IsState())
        {
            CallNotify(Reference);
            continue;
        }
        // A handler may also have closed the window since it was gathered, or it may be listed
        // already; either way no begin is due.
        if (!IsStillActive(Reference) || ContainsEvent(ActiveNotifyStates, Reference))
        {
            continue;
        }
        // Listed before the call, so a handler that destroys the mesh still gets this window's end.
        ActiveNotifyStates.Add(Reference);
        CallNotifyBegin(Reference);
    }
    DispatchScratch.Reset();
}

void USkeletalMeshComponent::TickActiveNotifyStates(float NotifyDeltaTime)
{
    for (int32 Index = 0; Index < ActiveNotifyStates.Num() && !bAnimShutDown; ++Index)
    {
        // Copied because a handler can flush the mesh, which moves the list away while the call
        // still uses the reference.
        const FAnimNotifyEventReference State = ActiveNotifyStates[Index];
        if (IsStillActive(State))
        {
            CallNotifyTick(State, NotifyDeltaTime);
        }
    }
}

void USkeletalMeshComponent::ReleaseRetiredInstances()
{
    for (int32 Index = 0; Index < RetiredInstances.Num();)
    {
        UAnimInstance* Retired = RetiredInstances[Index].Get();
        // Interruption events queued by handlers during this pass keep the instance for the next
        // one. A weak pointer that no longer resolves falls through and is just removed.
        if (Retired && !Retired->GetQueuedInterruptionEvents().IsEmpty())
        {
            ++Index;
            continue;
        }
        RetiredInstances.RemoveAt(Index);
        if (Retired)
        {
            Retired->ReleaseDynamicMontages(true);
            Retired->MarkPendingKill();
        }
    }
    if (UAnimInstance* Current = AnimScriptInstance.Get())
    {
        Current->ReleaseDynamicMontages(false);
    }
}

void USkeletalMeshComponent::FlushAnimEvents(bool bPermanent)
{
    if (bAnimShutDown)
    {
        return;
    }
    // Set before any handler runs, so a nested flush or dispatch returns at once.
    bAnimShutDown = true;
    SyncAnimInstance();
    if (UAnimInstance* Current = AnimScriptInstance.Get())
    {
        Current->StopForReplacement();
    }
    TArray<FQueuedMontageEvent> Events;
    TArray<FAnimNotifyEventReference> Ending;
    for (int32 Round = 0; Round < MaxFlushRounds; ++Round)
    {
        bool bDelivered = false;
        // Gathered anew each round, because handlers in the round before may have changed which
        // instances there are.
        TArray<UAnimInstance*> Instances;
        for (const TWeakObjectPtr<UAnimInstance>& Retired : RetiredInstances)
        {
            Instances.Add(Retired.Get());
        }
        Instances.Add(AnimScriptInstance.Get());
        for (UAnimInstance* Instance : Instances)
        {
            if (!Instance)
            {
                continue;
            }
            for (TArray<FQueuedMontageEvent>* Queue :
                 {&Instance->GetQueuedInterruptionEvents(), &Instance->GetQueuedMontageEvents()})
            {
                // Taken out before the broadcast, so events that handlers queue do not disturb the
                // array being walked; the next round finds them.
                Events = std::move(*Queue);
                for (const FQueuedMontageEvent& Event : Events)
                {
                    Instance->BroadcastMontageEvent(Event);
                    bDelivered = true;
                }
            }
        }
        // Every listed window gets its end here, whether or not the instance still has it open.
        Ending = std::move(ActiveNotifyStates);
        for (const FAnimNotifyEventReference& State : Ending)
        {
            CallNotifyEnd(State);
            bDelivered = true;
        }
        // A quiet round ends the loop. If a handler in round 0 queues one more event, round 1
        // delivers it and round 2 finds nothing and stops.
        if (!bDelivered)
        {
            break;
        }
    }
    for (const TWeakObjectPtr<UAnimInstance>& Retired : RetiredInstances)
    {
        if (UAnimInstance* Instance = Retired.Get())
        {
            Instance->ReleaseDynamicMontages(true);
        }
    }
    if (UAnimInstance* Current = AnimScriptInstance.Get())
    {
        Current->ReleaseDynamicMontages(true);
    }
    // A flush that is not permanent opens the mesh for dispatch again.
    bAnimShutDown = bPermanent;
}
