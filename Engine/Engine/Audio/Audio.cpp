// Recorded sounds: assets, audio components and the world's audio record.
#include "Engine/Audio/Audio.h"

#include "Engine/World/World.h"

IMPLEMENT_CLASS(USoundBase, "/Script/Engine")
{
    REFLECT_PROPERTY(Duration);
    REFLECT_PROPERTY(bLooping);
    REFLECT_PROPERTY(SourceFile);
}

IMPLEMENT_CLASS(UAudioComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(Sound);
    REFLECT_PROPERTY(VolumeMultiplier);
    REFLECT_PROPERTY(PitchMultiplier);
    REFLECT_PROPERTY(OnAudioFinished, CPF_BlueprintAssignable);
}

UAudioComponent::UAudioComponent()
{
    bAutoActivate = true;
    PrimaryComponentTick.bCanEverTick = true;
    // Ticking stays off until Play enables it.
    PrimaryComponentTick.bStartWithTickEnabled = false;
}

void UAudioComponent::Record(FAudioRecord::EKind Kind, float StartTime) const
{
    // Without a world there is no record to write to, so the event is dropped while the caller's
    // state change stands.
    if (UWorld* World = GetWorld())
    {
        FAudioRecord Entry;
        Entry.Kind = Kind;
        Entry.Sound = Sound.Get();
        Entry.Component = this;
        Entry.Volume = VolumeMultiplier;
        Entry.Pitch = PitchMultiplier;
        Entry.StartTime = StartTime;
        Entry.WorldTime = World->GetTimeSeconds();
        World->GetRecordedAudio().Add(Entry);
    }
}

void UAudioComponent::Activate(bool bReset)
{
    if (bReset || !IsActive())
    {
        Super::Activate(bReset);
        Play(0.f);
    }
}

void UAudioComponent::Deactivate()
{
    if (IsActive())
    {
        // Must precede Super::Deactivate so the stop is recorded while the component is still
        // active.
        Stop();
        Super::Deactivate();
    }
}

void UAudioComponent::Play(float StartTime)
{
    if (!Sound.Get())
    {
        return;
    }
    bIsPlaying = true;
    PlaybackTime = StartTime;
    SetComponentTickEnabled(true);
    Record(FAudioRecord::EKind::ComponentPlay, StartTime);
}

void UAudioComponent::Stop()
{
    if (!bIsPlaying)
    {
        return;
    }
    bIsPlaying = false;
    Record(FAudioRecord::EKind::ComponentStop, PlaybackTime);
}

void UAudioComponent::ResetPlayback()
{
    bIsPlaying = false;
    PlaybackTime = 0.f;
}

void UAudioComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                    FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    const USoundBase* Playing = Sound.Get();
    if (!bIsPlaying || !Playing)
    {
        return;
    }
    PlaybackTime += DeltaTime;
    // With Duration 2, a step of 0.2 from 1.9 finishes and records 2.1, unclamped.
    if (!Playing->bLooping && Playing->Duration > 0.f && PlaybackTime >= Playing->Duration)
    {
        // Cleared before the broadcast so that a listener can call Play again.
        bIsPlaying = false;
        Record(FAudioRecord::EKind::ComponentFinished, PlaybackTime);
        OnAudioFinished.Broadcast(this);
    }
}
