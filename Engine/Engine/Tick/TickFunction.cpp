// Tick functions of actors and components, and the scheduler that runs them by group, phase and order.
#include "Engine/Tick/TickFunction.h"

#include "Engine/Components/ActorComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/Controller.h"
#include "Engine/Tick/TickScheduler.h"

// Implements the switches, prerequisite lists and target-specific overrides of tick functions. A
// change to a prerequisite list bumps a serial shared by every tick function, which makes
// schedulers rebuild their run orders. At a function's turn the scheduler asks IsTargetReadyToTick
// and then calls ExecuteTick, so ExecuteTick uses Target without checking it again.
IMPLEMENT_UENUM(ETickingGroup, "/Script/Engine", TG_PrePhysics, TG_StartPhysics, TG_DuringPhysics,
                TG_EndPhysics, TG_PostPhysics, TG_PostUpdateWork, TG_LastDemotable, TG_NewlySpawned)

FTickFunction::~FTickFunction()
{
    // The scheduler keeps raw pointers to its functions, so one that dies while registered has to
    // leave its list first.
    if (Scheduler)
    {
        Scheduler->UnregisterTickFunction(*this);
    }
}

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
    bTickEnabled = bInEnabled;
    // Registration would otherwise overwrite a switch made earlier with bStartWithTickEnabled.
    bEnableChosen = true;
}

void FTickFunction::AddPrerequisite(UObject* TargetObject, FTickFunction& TargetFunction)
{
    if (!TargetObject || &TargetFunction == this)
    {
        return;
    }
    for (const FPrerequisite& Existing : Prerequisites)
    {
        // Both parts must match, because a dead object's entry may hold the address of a function
        // that has since been replaced.
        if (Existing.Function == &TargetFunction && Existing.Object.Get() == TargetObject)
        {
            return;
        }
    }
    Prerequisites.Add(FPrerequisite{FWeakObjectPtr(TargetObject), &TargetFunction});
    ++PrerequisiteSerial;
}

void FTickFunction::RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetFunction)
{
    if (Prerequisites.RemoveAll(
            [TargetObject, &TargetFunction](const FPrerequisite& Entry)
            { return Entry.Function == &TargetFunction && Entry.Object.Get() == TargetObject; }) > 0)
    {
        // Removing nothing leaves the serial alone, so cached run orders stay valid.
        ++PrerequisiteSerial;
    }
}

void FActorTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
    // The dilation is read now, so a change made earlier in the frame already counts.
    Target->TickActor(DeltaTime * Target->CustomTimeDilation, TickType, *this);
}

// Registration caches the result, so Target must be set before it; a null Target falls into the
// last phase, Other.
int32 FActorTickFunction::GetPrePhysicsPhase() const
{
    return (Target && Target->IsA<AController>()) ? EPrePhysicsPhase::Controllers : EPrePhysicsPhase::Other;
}

bool FActorTickFunction::IsTargetReadyToTick() const
{
    return IsValid(Target) && Target->HasActorBegunPlay() && !Target->IsActorBeingDestroyed();
}

const UObject* FActorTickFunction::GetTargetObject() const
{
    return Target;
}

void FActorComponentTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
    // A step of 0.02 with an owner dilation of 0.5 reaches the component as 0.01.
    Target->TickComponent(DeltaTime * Target->GetOwnerTimeDilation(), TickType, this);
}

int32 FActorComponentTickFunction::GetPrePhysicsPhase() const
{
    return Target ? Target->GetPrePhysicsTickPhase() : EPrePhysicsPhase::Other;
}

bool FActorComponentTickFunction::IsTargetReadyToTick() const
{
    return IsValid(Target) && Target->IsRegistered() && Target->HasBegunPlay() && !Target->IsBeingDestroyed();
}

const UObject* FActorComponentTickFunction::GetTargetObject() const
{
    return Target;
}
