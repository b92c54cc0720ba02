// Effect systems and components: ageing by the dilated tick delta, finishing, auto-destruction, records.
#include "Engine/Effects/Effects.h"

#include "Engine/World/World.h"

// Effects age by tick time, finish once per activation and leave a record of each step in the
// world. Activate restarts the age and the finished flag, and TickComponent adds dilated time
// until the duration is passed. Both the tick and Deactivate end in Finish, which records,
// broadcasts and may destroy the component. The base class holds this flow, while the particle and
// Niagara components supply the asset, its duration and whether it loops.
IMPLEMENT_CLASS(UParticleSystem, "/Script/Engine")
{
    REFLECT_PROPERTY(Duration);
    REFLECT_PROPERTY(bLooping);
}

IMPLEMENT_CLASS(UNiagaraSystem, "/Script/Engine")
{
    REFLECT_PROPERTY(Duration);
    REFLECT_PROPERTY(bLooping);
}

IMPLEMENT_CLASS(UFXSystemComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(CustomTimeDilation);
    REFLECT_PROPERTY(bAutoDestroy);
    REFLECT_PROPERTY(OnSystemFinished, CPF_BlueprintAssignable);
    Builder.SetClassFlags(CLASS_Abstract);
}

namespace
{
TArray<UFXSystemComponent*>& AllEffectComponents()
{
    // Never destroyed: components may outlive static destruction at exit.
    static TArray<UFXSystemComponent*>* Components = new TArray<UFXSystemComponent*>();
    return *Components;
}
} // namespace

UFXSystemComponent::UFXSystemComponent()
{
    bAutoActivate = true;
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.bStartWithTickEnabled = false;
    AllEffectComponents().Add(this);
}

UFXSystemComponent::~UFXSystemComponent()
{
    TArray<UFXSystemComponent*>& Components = AllEffectComponents();
    const int32 Index = Components.Find(this);
    if (Index != INDEX_NONE)
    {
        // The last entry fills the gap, so nothing shifts but the order changes: removing B from
        // A, B, C, D leaves A, D, C.
        Components[Index] = Components.Last();
        Components.Pop();
    }
}

const TArray<UFXSystemComponent*>& UFXSystemComponent::GetAllComponents()
{
    return AllEffectComponents();
}

void UFXSystemComponent::RecordEffect(FEffectRecord::EKind Kind) const
{
    if (UWorld* World = GetWorld())
    {
        FEffectRecord Record;
        Record.Kind = Kind;
        Record.System = GetSystemAsset();
        Record.Component = this;
        Record.Location = GetComponentLocation();
        Record.Rotation = GetComponentRotation();
        Record.Scale = GetComponentScale();
        Record.WorldTime = World->GetTimeSeconds();
        World->GetRecordedEffects().Add(Record);
    }
}

void UFXSystemComponent::Activate(bool bReset)
{
    if (bReset || !IsActive())
    {
        Age = 0.f;
        bFinished = false;
        Super::Activate(bReset);
        RecordEffect(FEffectRecord::EKind::Activated);
    }
}

void UFXSystemComponent::Deactivate()
{
    if (IsActive())
    {
        Super::Deactivate();
        RecordEffect(FEffectRecord::EKind::Deactivated);
        Finish();
    }
}

void UFXSystemComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                       FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (!IsActive() || bFinished || !CanAge())
    {
        return;
    }
    // The test below is strict: with a duration of 1 and a dilation of 0.5, ticks of 0.25 add
    // 0.125 each, so the age is exactly 1 after eight ticks and the effect finishes on the ninth.
    Age += DeltaTime * CustomTimeDilation;
    if (!IsSystemLooping() && Age > GetSystemDuration())
    {
        // Switched off before Finish, so that a handler which activates the effect again does not
        // lose its tick afterwards.
        SetComponentTickEnabled(false);
        Finish();
    }
}

void UFXSystemComponent::Finish()
{
    if (bFinished)
    {
        return;
    }
    // Set before the broadcast, so a handler that calls Deactivate meets the early return above
    // and listeners hear of the end once.
    bFinished = true;
    RecordEffect(FEffectRecord::EKind::Finished);
    OnSystemFinished.Broadcast(this);
    if (bAutoDestroy && IsValid(this))
    {
        DestroyComponent();
    }
}

IMPLEMENT_CLASS(UParticleSystemComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(Template);
}

float UParticleSystemComponent::GetSystemDuration() const
{
    const UParticleSystem* System = Template.Get();
    // Without a template the duration is zero and nothing loops, so the effect finishes on the
    // first tick that adds any age.
    return System ? System->Duration : 0.f;
}

bool UParticleSystemComponent::IsSystemLooping() const
{
    const UParticleSystem* System = Template.Get();
    return System && System->bLooping;
}

IMPLEMENT_CLASS(UNiagaraComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(Asset);
}

float UNiagaraComponent::GetSystemDuration() const
{
    const UNiagaraSystem* System = Asset.Get();
    return System ? System->Duration : 0.f;
}

bool UNiagaraComponent::IsSystemLooping() const
{
    const UNiagaraSystem* System = Asset.Get();
    return System && System->bLooping;
}
