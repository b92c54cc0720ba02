// Particle and Niagara effects as recorded stand-ins: systems, components that age and finish, and the
// record.
#pragma once

#include "Engine/Components/SceneComponent.h"

class UParticleSystem : public UObject
{
    UCLASS_BODY(UParticleSystem, UObject)

    /** Seconds until a non-looping system finishes. */
    float Duration = 1.f;
    bool bLooping = false;
};

class UNiagaraSystem : public UObject
{
    UCLASS_BODY(UNiagaraSystem, UObject)

    float Duration = 1.f;
    bool bLooping = false;
};

/** One thing asked of the effects layer. */
struct FEffectRecord
{
    enum class EKind : uint8
    {
        Spawned,
        Activated,
        Deactivated,
        Finished,
    };

    EKind Kind = EKind::Spawned;
    const UObject* System = nullptr;
    const UObject* Component = nullptr;
    FVector Location;
    FRotator Rotation;
    FVector Scale = FVector::OneVector;
    double WorldTime = 0.0;
};

class FRecordedEffects
{
public:
    void Add(const FEffectRecord& Record) { Records.Add(Record); }
    const TArray<FEffectRecord>& GetRecords() const { return Records; }
    void Clear() { Records.Reset(); }

private:
    TArray<FEffectRecord> Records;
};

class UFXSystemComponent;
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSystemFinished, UFXSystemComponent*, PSystem);

/** An effect that ages while active and, unless looping, finishes once past its duration. */
class UFXSystemComponent : public USceneComponent
{
    UCLASS_BODY(UFXSystemComponent, USceneComponent)

    UFXSystemComponent();
    ~UFXSystemComponent() override;

    /** Every effect component that exists (default objects included), in no set order: what a walk over all
     *  objects for effects would find, without the walk. Visits must not make or destroy effects. */
    static const TArray<UFXSystemComponent*>& GetAllComponents();

    /** Scales the tick delta (which already carries the owner's dilation). */
    float CustomTimeDilation = 1.f;
    /** Destroys the component once it finishes. */
    bool bAutoDestroy = false;
    /** Raised once per activation, when the system finishes or is deactivated. */
    FOnSystemFinished OnSystemFinished;

    void Activate(bool bReset = false) override;
    void Deactivate() override;
    float GetAge() const { return Age; }
    bool HasCompleted() const { return bFinished; }
    void TickComponent(float DeltaTime, ELevelTick TickType,
                       FActorComponentTickFunction* ThisTickFunction) override;

protected:
    virtual const UObject* GetSystemAsset() const { return nullptr; }
    virtual float GetSystemDuration() const { return 0.f; }
    virtual bool IsSystemLooping() const { return false; }
    /** False while something (a pause) keeps it from ageing. */
    virtual bool CanAge() const { return true; }
    void RecordEffect(FEffectRecord::EKind Kind) const;

private:
    void Finish();

    float Age = 0.f;
    bool bFinished = false;
};

class UParticleSystemComponent : public UFXSystemComponent
{
    UCLASS_BODY(UParticleSystemComponent, UFXSystemComponent)

    TObjectPtr<UParticleSystem> Template;

    void SetTemplate(UParticleSystem* NewTemplate) { Template = NewTemplate; }

protected:
    const UObject* GetSystemAsset() const override { return Template.Get(); }
    float GetSystemDuration() const override;
    bool IsSystemLooping() const override;
};

class UNiagaraComponent : public UFXSystemComponent
{
    UCLASS_BODY(UNiagaraComponent, UFXSystemComponent)

    TObjectPtr<UNiagaraSystem> Asset;

    void SetAsset(UNiagaraSystem* NewAsset) { Asset = NewAsset; }
    UNiagaraSystem* GetAsset() const { return Asset.Get(); }
    /** A paused system does not age. */
    void SetPaused(bool bInPaused) { bPaused = bInPaused; }
    bool IsPaused() const { return bPaused; }

protected:
    const UObject* GetSystemAsset() const override { return Asset.Get(); }
    float GetSystemDuration() const override;
    bool IsSystemLooping() const override;
    bool CanAge() const override { return !bPaused; }

private:
    bool bPaused = false;
};
