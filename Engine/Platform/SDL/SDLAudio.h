// Sounds through SDL audio: the WAV files of the sound assets the world asked to play, mixed on one device.
#pragma once

#include "Core/CoreMinimal.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

class FRecordedAudio;
class USoundBase;

/**
 * Plays what the world's audio record asks for: 2D sounds and audio components (a component's stop stops
 * its voice). Without an audio device it stays silent; a sound without a readable WAV file is skipped once
 * with a message naming the file.
 */
class FSDLAudio
{
public:
    /** Voices mixed at once; a new sound takes the oldest voice when all are busy. */
    static constexpr int32 MaxVoices = 16;

    FSDLAudio() = default;
    ~FSDLAudio();
    FSDLAudio(const FSDLAudio&) = delete;
    FSDLAudio& operator=(const FSDLAudio&) = delete;

    /** Opens the default output device; false (and silence) with the reason when there is none. */
    bool Open(FString& OutError);
    void Close();
    bool IsOpen() const { return Device != 0; }
    /** Holds every voice where it is (the game paused) or lets them play on. */
    void SetPaused(bool bPaused);

    /**
     * Starts and stops voices for the records added since the last call. Sound files are found under
     * ContentRoot. A record list that shrank (a new world) is read from its start.
     */
    void Update(const FRecordedAudio& Records, const FString& ContentRoot);
    /** Voices playing now. */
    int32 GetActiveVoices() const;

private:
    struct FClip
    {
        std::vector<Uint8> Samples;
    };
    struct FVoice
    {
        std::shared_ptr<const FClip> Clip;
        const void* Component = nullptr;
        size_t Position = 0;
        bool bLooping = false;
        float Volume = 1.f;
        uint64 Started = 0;
    };

    static void MixCallback(void* UserData, Uint8* Stream, int Length);
    void Mix(Uint8* Stream, int Length);
    std::shared_ptr<const FClip> FindClip(const USoundBase& Sound, const FString& ContentRoot);
    void StartVoice(std::shared_ptr<const FClip> Clip, const void* Component, bool bLooping, float Volume);
    void StopVoices(const void* Component);

    SDL_AudioDeviceID Device = 0;
    SDL_AudioSpec DeviceFormat{};
    FVoice Voices[MaxVoices];
    uint64 NextStart = 1;
    const FRecordedAudio* LastRecords = nullptr;
    int32 RecordsRead = 0;
    /** Loaded clips by file; null for files that could not be used (reported once). */
    TMap<FString, std::shared_ptr<const FClip>> Clips;
};
