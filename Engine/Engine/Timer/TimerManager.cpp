// FTimerManager: setting, clearing and pausing timers, and the timer step of a frame.
#include "Engine/Timer/TimerManager.h"

// Keeps timers as pooled records found by serial number, and fires them from Tick. Setting a timer
// takes a record from the free list or the pool and appends it to Timers, whose order is the
// firing order. Tick first advances all timers and marks the due ones, then fires them, so
// callbacks may set, clear or pause timers freely. Removal during a step only flags the record;
// Compact recycles flagged records once the step ends.
void FTimerDelegate::BindUFunction(UObject* InObject, FName FunctionName)
{
    UFunction* Reflected = InObject ? InObject->FindFunction(FunctionName) : nullptr;
    // The call below passes no parameter block, so a function with parameters is refused and the
    // delegate ends up unbound.
    if (!Reflected || Reflected->GetParmsSize() != 0)
    {
        Unbind();
        return;
    }
    Object = InObject;
    bHasObject = true;
    // ExecuteIfBound prefers the thunk to Function, so a thunk left from an earlier binding would
    // be called instead.
    MethodThunk = nullptr;
    FWeakObjectPtr Weak(InObject);
    Function = [Weak, Reflected]()
    {
        if (UObject* Target = Weak.Get())
        {
            Target->ProcessEvent(Reflected, nullptr);
        }
    };
}

FTimerManager::FTimerManager() = default;

FTimerManager::~FTimerManager() = default;

// A linear search by serial. Records flagged as removed are skipped, so a timer cleared during a
// step is gone for callers at once, though its storage remains.
FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle Handle) const
{
    if (!Handle.IsValid())
    {
        return nullptr;
    }
    for (FTimerData* Timer : Timers)
    {
        if (Timer->Serial == Handle.Serial && !Timer->bRemoved)
        {
            return Timer;
        }
    }
    return nullptr;
}

// A recycled record still holds its former values; AddTimer must set every field again.
FTimerManager::FTimerData* FTimerManager::Allocate()
{
    if (FreeList.Num() > 0)
    {
        return FreeList.Pop();
    }
    Pool.Add(MakeUnique<FTimerData>());
    return Pool.Last().get();
}

void FTimerManager::Remove(FTimerData* Timer)
{
    Timer->bRemoved = true;
    if (bInTick)
    {
        // A running delegate may be this very timer's: the storage is recycled after the step.
        bNeedsCompact = true;
        return;
    }
    // Timers gives up the record before FreeList takes it, so no record is ever in both lists and
    // handed out while still counting.
    Timers.RemoveSingle(Timer);
    Timer->Delegate.Unbind();
    FreeList.Add(Timer);
}

void FTimerManager::Compact()
{
    for (FTimerData* Timer : Timers)
    {
        if (Timer->bRemoved)
        {
            // Unbinding releases whatever the delegate captured now, not when the record is next
            // reused.
            Timer->Delegate.Unbind();
            FreeList.Add(Timer);
        }
    }
    Timers.RemoveAll([](const FTimerData* Timer) { return Timer->bRemoved; });
    bNeedsCompact = false;
}

// A negative first delay means the first period equals the rate. With a rate of 2 and a first
// delay of 0.5, a looping timer is first due once elapsed passes 0.5, and Fire then sets the
// target to 2.
uint64 FTimerManager::AddTimer(const FTimerDelegate& Delegate, float InRate, bool bInLoop, float InFirstDelay)
{
    FTimerData* Timer = Allocate();
    Timer->Delegate = Delegate;
    Timer->Elapsed = 0.0;
    Timer->Rate = InRate;
    Timer->Target = InFirstDelay >= 0.f ? static_cast<double>(InFirstDelay) : static_cast<double>(InRate);
    // Serials start at 1 and are not reused, so an old handle can't find a later timer that
    // occupies the same record, and 0 stays free for invalid handles.
    Timer->Serial = NextSerial++;
    // A timer set during a step counts from the next one.
    Timer->SetInStep = StepNumber;
    Timer->bLoop = bInLoop;
    Timer->bPaused = false;
    Timer->bDue = false;
    Timer->bRemoved = false;
    Timers.Add(Timer);
    return Timer->Serial;
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& Delegate, float InRate,
                             bool bInLoop, float InFirstDelay)
{
    // Clearing comes before the checks, so a call with a zero rate or an unbound delegate still
    // cancels the old timer.
    ClearTimer(InOutHandle);
    if (InRate <= 0.f || !Delegate.IsBound())
    {
        return;
    }
    InOutHandle.Serial = AddTimer(Delegate, InRate, bInLoop, InFirstDelay);
}

void FTimerManager::SetTimer(const FTimerDelegate& Delegate, float InRate, bool bInLoop, float InFirstDelay)
{
    if (InRate > 0.f && Delegate.IsBound())
    {
        AddTimer(Delegate, InRate, bInLoop, InFirstDelay);
    }
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& Delegate)
{
    FTimerHandle Handle;
    if (Delegate.IsBound())
    {
        // Any positive elapsed time exceeds a zero first delay.
        Handle.Serial = AddTimer(Delegate, SMALL_NUMBER, false, 0.f);
    }
    return Handle;
}

void FTimerManager::ClearTimer(FTimerHandle& InOutHandle)
{
    if (FTimerData* Timer = Find(InOutHandle))
    {
        Remove(Timer);
    }
    InOutHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const UObject* Object)
{
    if (!Object)
    {
        return;
    }
    // Index walk: Remove outside a step shrinks the list.
    for (int32 Index = Timers.Num() - 1; Index >= 0; --Index)
    {
        FTimerData* Timer = Timers[Index];
        if (!Timer->bRemoved && Timer->Delegate.IsBoundToObject(Object))
        {
            Remove(Timer);
        }
    }
}

void FTimerManager::ClearAllTimers()
{
    for (int32 Index = Timers.Num() - 1; Index >= 0; --Index)
    {
        if (!Timers[Index]->bRemoved)
        {
            Remove(Timers[Index]);
        }
    }
}

void FTimerManager::PauseTimer(FTimerHandle Handle)
{
    if (FTimerData* Timer = Find(Handle))
    {
        // Elapsed is kept, so the timer resumes where it stopped.
        Timer->bPaused = true;
    }
}

void FTimerManager::UnPauseTimer(FTimerHandle Handle)
{
    if (FTimerData* Timer = Find(Handle))
    {
        Timer->bPaused = false;
    }
}

bool FTimerManager::IsTimerActive(FTimerHandle Handle) const
{
    const FTimerData* Timer = Find(Handle);
    return Timer && !Timer->bPaused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle Handle) const
{
    const FTimerData* Timer = Find(Handle);
    return Timer && Timer->bPaused;
}

bool FTimerManager::TimerExists(FTimerHandle Handle) const
{
    return Find(Handle) != nullptr;
}

float FTimerManager::GetTimerElapsed(FTimerHandle Handle) const
{
    const FTimerData* Timer = Find(Handle);
    return Timer ? static_cast<float>(Timer->Elapsed) : -1.f;
}

float FTimerManager::GetTimerRemaining(FTimerHandle Handle) const
{
    const FTimerData* Timer = Find(Handle);
    // Falls below zero when read from a callback while this timer is overdue and still waiting its
    // turn in the same step.
    return Timer ? static_cast<float>(Timer->Target - Timer->Elapsed) : -1.f;
}

float FTimerManager::GetTimerRate(FTimerHandle Handle) const
{
    const FTimerData* Timer = Find(Handle);
    return Timer ? Timer->Rate : -1.f;
}

int32 FTimerManager::NumTimers() const
{
    int32 Count = 0;
    for (const FTimerData* Timer : Timers)
    {
        // Records flagged during a step stay in Timers until Compact, so the array's size would
        // count too many.
        Count += Timer->bRemoved ? 0 : 1;
    }
    return Count;
}

void FTimerManager::Tick(float DeltaTime)
{
    // Raised before any callback runs, so a timer set by one carries this step's number and fails
    // the SetInStep test until the next step.
    ++StepNumber;
    bInTick = true;
    const int32 Count = Timers.Num();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FTimerData* Timer = Timers[Index];
        // Drops a mark left from the last step, as when a callback paused a due timer before its
        // turn.
        Timer->bDue = false;
        if (Timer->bRemoved || Timer->bPaused || Timer->SetInStep >= StepNumber)
        {
            continue;
        }
        Timer->Elapsed += static_cast<double>(DeltaTime);
        // The comparison is strict: a timer with a target of 0.5 that has elapsed exactly 0.5
        // waits for the next step that adds time.
        Timer->bDue = Timer->Elapsed > Timer->Target;
    }
    // Timers set by the callbacks below are appended past Count and wait for the next step.
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FTimerData* Timer = Timers[Index];
        // Checked again because a callback earlier in this loop may have cleared or paused the
        // timer.
        if (Timer->bDue && !Timer->bRemoved && !Timer->bPaused)
        {
            Fire(Timer);
        }
    }
    bInTick = false;
    if (bNeedsCompact)
    {
        Compact();
    }
}

void FTimerManager::Fire(FTimerData* Timer)
{
    Timer->bDue = false;
    if (!Timer->Delegate.IsBound())
    {
        // Its object is gone: the timer goes without firing.
        Remove(Timer);
        return;
    }
    if (Timer->bLoop)
    {
        // The overshoot carries over, so loops don't drift: with a rate of 0.5 and 0.7 elapsed,
        // the next period starts at 0.2. A timer fires at most once a step, and any further
        // periods owed are caught up in later steps.
        Timer->Elapsed -= Timer->Target;
        Timer->Target = static_cast<double>(Timer->Rate);
    }
    else
    {
        // Removed before the call, so the callback sees its handle as expired and can set a new
        // timer through it. The delegate stays bound, since removal during a step only flags the
        // record.
        Remove(Timer);
    }
    Timer->Delegate.ExecuteIfBound();
}
