// Sounds as recorded stand-ins: USoundBase, UAudioComponent and the world's record of what was played.
#pragma once

#include "Engine/Components/SceneComponent.h"

class USoundBase : public UObject
{
    UCLASS_BODY(USoundBase, UObject)

    /** Seconds; 0 or less: plays until stopped. */
    float Duration = 0.f;
    bool bLooping = false;
    /** The WAV file the windowed platform plays, relative to the content directory. */
    FString SourceFile;

    float GetDuration() const { return Duration; }
};

/** One thing asked of the audio layer. */
struct FAudioRecord
{
    enum class EKind : uint8
    {
        Play2D,
        ComponentPlay,
        ComponentStop,
        ComponentFinished,
    };

    EKind Kind = EKind::Play2D;
    const USoundBase* Sound = nullptr;
    const UObject* Component = nullptr;
    float Volume = 1.f;
    float Pitch = 1.f;
    float StartTime = 0.f;
    double WorldTime = 0.0;
};

class FRecordedAudio
{
public:
    void Add(const FAudioRecord& Record) { Records.Add(Record); }
    const TArray<FAudioRecord>& GetRecords() const { return Records; }
    void Clear() { Records.Reset(); }

private:
    TArray<FAudioRecord> Records;
};

class UAudioComponent;
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnAudioFinished, UAudioComponent*, AudioComponent);

class UAudioComponent : public USceneComponent
{
    UCLASS_BODY(UAudioComponent, USceneComponent)

    UAudioComponent();

    TObjectPtr<USoundBase> Sound;
    float VolumeMultiplier = 1.f;
    float PitchMultiplier = 1.f;
    FOnAudioFinished OnAudioFinished;

    void SetSound(USoundBase* NewSound) { Sound = NewSound; }
    /** Starts playing when inactive, or again with bReset. */
    void Activate(bool bReset = false) override;
    void Deactivate() override;
    /** Plays from StartTime seconds into the sound (recorded). */
    virtual void Play(float StartTime = 0.f);
    virtual void Stop();
    /**
     * Playback ends unheard and unrecorded, as it does for a component destroyed while playing: for an
     * owner that keeps the component to use again.
     */
    void ResetPlayback();
    bool IsPlaying() const { return bIsPlaying; }
    /** Seconds played since Play, StartTime included. */
    float GetPlaybackTime() const { return PlaybackTime; }

    void TickComponent(float DeltaTime, ELevelTick TickType,
                       FActorComponentTickFunction* ThisTickFunction) override;

private:
    void Record(FAudioRecord::EKind Kind, float StartTime) const;

    bool bIsPlaying = false;
    float PlaybackTime = 0.f;
};
