// FTimerManager: a world's timers, counted on dilated world time and fired when elapsed exceeds the rate.
#pragma once

#include "CoreUObject/CoreUObject.h"

#include <cstring>

/** Names one timer; a default handle names none. */
class FTimerHandle
{
public:
    FTimerHandle() = default;
    bool IsValid() const { return Serial != 0; }
    void Invalidate() { Serial = 0; }
    bool operator==(const FTimerHandle& Other) const { return Serial == Other.Serial; }
    bool operator!=(const FTimerHandle& Other) const { return Serial != Other.Serial; }

private:
    friend class FTimerManager;
    uint64 Serial = 0;
};

/** What a timer calls: a member function of an object (held weakly), a reflected function by name, or a
 * lambda. */
class FTimerDelegate
{
public:
    FTimerDelegate() = default;

    template <typename C>
    static FTimerDelegate CreateUObject(C* Object, void (C::*Method)())
    {
        FTimerDelegate Delegate;
        Delegate.BindUObject(Object, Method);
        return Delegate;
    }
    template <typename F>
    static FTimerDelegate CreateLambda(F&& Functor)
    {
        FTimerDelegate Delegate;
        Delegate.BindLambda(std::forward<F>(Functor));
        return Delegate;
    }

    template <typename C>
    void BindUObject(C* InObject, void (C::*Method)())
    {
        Object = InObject;
        bHasObject = InObject != nullptr;
        // Kept out of the TFunction: the object and the member pointer together exceed its inline storage,
        // and setting a timer happens on every key press.
        static_assert(sizeof(Method) <= sizeof(MethodStorage), "member pointers fit the delegate");
        Function = nullptr;
        MethodTarget = InObject;
        std::memcpy(MethodStorage, &Method, sizeof(Method));
        MethodThunk = [](void* Target, const unsigned char* Storage)
        {
            void (C::*Bound)();
            std::memcpy(&Bound, Storage, sizeof(Bound));
            (static_cast<C*>(Target)->*Bound)();
        };
    }
    template <typename F>
    void BindLambda(F&& Functor)
    {
        Object.Reset();
        bHasObject = false;
        MethodThunk = nullptr;
        Function = std::forward<F>(Functor);
    }
    /** Binds a reflected function without parameters by its name. */
    void BindUFunction(UObject* InObject, FName FunctionName);
    void Unbind()
    {
        Object.Reset();
        bHasObject = false;
        Function = nullptr;
        MethodThunk = nullptr;
    }

    /** Bound, and its object (if any) alive. */
    bool IsBound() const { return (Function || MethodThunk) && (!bHasObject || Object.IsValid()); }
    /** The bound object, null for lambdas or once it is destroyed. */
    UObject* GetUObject() const { return Object.Get(); }
    /** True when bound to an object (alive or not). */
    bool IsBoundToAnObject() const { return bHasObject; }
    bool IsBoundToObject(const UObject* InObject) const
    {
        return bHasObject && InObject && Object.Get() == InObject;
    }
    void ExecuteIfBound() const
    {
        if (!IsBound())
        {
            return;
        }
        if (MethodThunk)
        {
            MethodThunk(MethodTarget, MethodStorage);
        }
        else
        {
            Function();
        }
    }

private:
    FWeakObjectPtr Object;
    bool bHasObject = false;
    TFunction<void()> Function;
    /** A member function binding: the thunk calls the stored member pointer on MethodTarget. */
    void (*MethodThunk)(void* Target, const unsigned char* Storage) = nullptr;
    void* MethodTarget = nullptr;
    alignas(void*) unsigned char MethodStorage[2 * sizeof(void*)] = {};
};

class FTimerManager
{
public:
    FTimerManager();
    ~FTimerManager();
    FTimerManager(const FTimerManager&) = delete;
    FTimerManager& operator=(const FTimerManager&) = delete;

    /**
     * Clears the timer Handle names, then (for Rate > 0) sets a new one: elapsed 0, firing when its elapsed
     * world time first exceeds FirstDelay (when ≥ 0) or Rate, again every Rate when looping. Rate ≤ 0 sets
     * nothing and leaves Handle invalid.
     */
    void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& Delegate, float InRate,
                  bool bInLoop = false, float InFirstDelay = -1.f);
    template <typename C>
    void SetTimer(FTimerHandle& InOutHandle, C* Object, void (C::*Method)(), float InRate,
                  bool bInLoop = false, float InFirstDelay = -1.f)
    {
        SetTimer(InOutHandle, FTimerDelegate::CreateUObject(Object, Method), InRate, bInLoop, InFirstDelay);
    }
    /** A timer without a handle (cleared only with its object or ClearAllTimersForObject). */
    void SetTimer(const FTimerDelegate& Delegate, float InRate, bool bInLoop = false,
                  float InFirstDelay = -1.f);
    /** A one-shot for the next timer step that elapses any time; returns its handle. */
    FTimerHandle SetTimerForNextTick(const FTimerDelegate& Delegate);

    /** Removes the timer and invalidates Handle. */
    void ClearTimer(FTimerHandle& InOutHandle);
    /** Removes every timer bound to Object, handle-less ones included. */
    void ClearAllTimersForObject(const UObject* Object);
    void ClearAllTimers();
    void PauseTimer(FTimerHandle Handle);
    void UnPauseTimer(FTimerHandle Handle);

    /** Exists and is not paused (false for an invalid handle). */
    bool IsTimerActive(FTimerHandle Handle) const;
    bool IsTimerPaused(FTimerHandle Handle) const;
    /** Exists, paused or not. */
    bool TimerExists(FTimerHandle Handle) const;
    /** Elapsed time of the current period, or -1 when there is no such timer. */
    float GetTimerElapsed(FTimerHandle Handle) const;
    /** Time left before the timer fires, or -1 when there is no such timer. */
    float GetTimerRemaining(FTimerHandle Handle) const;
    float GetTimerRate(FTimerHandle Handle) const;
    int32 NumTimers() const;

    /**
     * One timer step: every timer set before this step and not paused gains DeltaTime; then the due ones fire
     * in the order they were set (one-shots are removed before their call; loops keep elapsed - rate). A
     * timer whose object is gone, or that an earlier call cleared or paused, does not fire.
     */
    void Tick(float DeltaTime);

private:
    struct FTimerData
    {
        FTimerDelegate Delegate;
        double Elapsed = 0.0;
        /** When the current period ends: the first delay, then the rate. */
        double Target = 0.0;
        float Rate = 0.f;
        uint64 Serial = 0;
        uint64 SetInStep = 0;
        bool bLoop = false;
        bool bPaused = false;
        bool bDue = false;
        bool bRemoved = false;
    };

    FTimerData* Find(FTimerHandle Handle) const;
    FTimerData* Allocate();
    void Remove(FTimerData* Timer);
    void Fire(FTimerData* Timer);
    void Compact();
    uint64 AddTimer(const FTimerDelegate& Delegate, float InRate, bool bInLoop, float InFirstDelay);

    /** Live timers in the order they were set; storage is pooled so a running delegate never moves. */
    TArray<FTimerData*> Timers;
    TArray<FTimerData*> FreeList;
    TArray<TUniquePtr<FTimerData>> Pool;
    uint64 NextSerial = 1;
    uint64 StepNumber = 0;
    bool bInTick = false;
    bool bNeedsCompact = false;
};
