// The mixer: WAV files converted to the device's format once, voices summed in SDL's audio callback.
#include "Platform/SDL/SDLAudio.h"

#include "Core/Misc/Paths.h"
#include "Engine/Audio/Audio.h"

DEFINE_LOG_CATEGORY_STATIC(LogSDLAudio, Log, All)

namespace
{
constexpr int DeviceFrequency = 44100;
constexpr Uint8 DeviceChannels = 2;
constexpr Uint16 DeviceSamples = 1024;
} // namespace

FSDLAudio::~FSDLAudio()
{
    Close();
}

bool FSDLAudio::Open(FString& OutError)
{
    if (Device)
    {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        OutError = FString::Printf("no audio (%s); the game plays silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec Wanted{};
    Wanted.freq = DeviceFrequency;
    Wanted.format = AUDIO_S16SYS;
    Wanted.channels = DeviceChannels;
    Wanted.samples = DeviceSamples;
    Wanted.callback = &FSDLAudio::MixCallback;
    Wanted.userdata = this;
    Device = SDL_OpenAudioDevice(nullptr, 0, &Wanted, &DeviceFormat, 0);
    if (!Device)
    {
        OutError = FString::Printf("no audio device (%s); the game plays silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void FSDLAudio::Close()
{
    if (!Device)
    {
        return;
    }
    SDL_CloseAudioDevice(Device);
    Device = 0;
    for (FVoice& Voice : Voices)
    {
        Voice = FVoice();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void FSDLAudio::Update(const FRecordedAudio& Records, const FString& ContentRoot)
{
    const TArray<FAudioRecord>& List = Records.GetRecords();
    if (&Records != LastRecords || List.Num() < RecordsRead)
    {
        LastRecords = &Records;
        RecordsRead = List.Num() < RecordsRead || RecordsRead == 0 ? 0 : RecordsRead;
    }
    if (!Device)
    {
        RecordsRead = List.Num();
        return;
    }
    SDL_LockAudioDevice(Device);
    for (; RecordsRead < List.Num(); ++RecordsRead)
    {
        const FAudioRecord& Record = List[RecordsRead];
        switch (Record.Kind)
        {
        case FAudioRecord::EKind::Play2D:
        case FAudioRecord::EKind::ComponentPlay:
            if (Record.Sound)
            {
                if (std::shared_ptr<const FClip> Clip = FindClip(*Record.Sound, ContentRoot))
                {
                    StartVoice(std::move(Clip), Record.Component, Record.Sound->bLooping, Record.Volume);
                }
            }
            break;
        case FAudioRecord::EKind::ComponentStop:
        case FAudioRecord::EKind::ComponentFinished:
            StopVoices(Record.Component);
            break;
        }
    }
    SDL_UnlockAudioDevice(Device);
}

void FSDLAudio::SetPaused(bool bPaused)
{
    if (Device)
    {
        SDL_PauseAudioDevice(Device, bPaused ? 1 : 0);
    }
}

int32 FSDLAudio::GetActiveVoices() const
{
    int32 Count = 0;
    for (const FVoice& Voice : Voices)
    {
        Count += Voice.Clip ? 1 : 0;
    }
    return Count;
}

void FSDLAudio::MixCallback(void* UserData, Uint8* Stream, int Length)
{
    static_cast<FSDLAudio*>(UserData)->Mix(Stream, Length);
}

void FSDLAudio::Mix(Uint8* Stream, int Length)
{
    SDL_memset(Stream, DeviceFormat.silence, static_cast<size_t>(Length));
    for (FVoice& Voice : Voices)
    {
        if (!Voice.Clip)
        {
            continue;
        }
        const std::vector<Uint8>& Samples = Voice.Clip->Samples;
        int Written = 0;
        while (Written < Length && Voice.Clip)
        {
            const size_t Left = Samples.size() - Voice.Position;
            const int Chunk = static_cast<int>(std::min<size_t>(Left, static_cast<size_t>(Length - Written)));
            const int Volume = static_cast<int>(FMath::Clamp(Voice.Volume, 0.f, 1.f) * SDL_MIX_MAXVOLUME);
            SDL_MixAudioFormat(Stream + Written, Samples.data() + Voice.Position, DeviceFormat.format,
                               static_cast<Uint32>(Chunk), Volume);
            Written += Chunk;
            Voice.Position += static_cast<size_t>(Chunk);
            if (Voice.Position >= Samples.size())
            {
                if (Voice.bLooping && !Samples.empty())
                {
                    Voice.Position = 0;
                }
                else
                {
                    Voice = FVoice();
                }
            }
        }
    }
}

std::shared_ptr<const FSDLAudio::FClip> FSDLAudio::FindClip(const USoundBase& Sound,
                                                            const FString& ContentRoot)
{
    if (Sound.SourceFile.IsEmpty())
    {
        return nullptr;
    }
    // The file is content: it must stay inside the content directory.
    if (Sound.SourceFile.StartsWith("/") || Sound.SourceFile.Contains(".."))
    {
        if (!Clips.Contains(Sound.SourceFile))
        {
            UE_LOG(LogSDLAudio, Warning, "%s: SourceFile: '%s' leaves the content directory",
                   *Sound.GetPathName(), *Sound.SourceFile);
            Clips.Add(Sound.SourceFile, nullptr);
        }
        return nullptr;
    }
    const FString Path = FPaths::Combine(ContentRoot, Sound.SourceFile);
    if (const std::shared_ptr<const FClip>* Known = Clips.Find(Path))
    {
        return *Known;
    }
    std::shared_ptr<FClip> Clip;
    SDL_AudioSpec FileFormat{};
    Uint8* Buffer = nullptr;
    Uint32 Length = 0;
    if (!SDL_LoadWAV(*Path, &FileFormat, &Buffer, &Length))
    {
        UE_LOG(LogSDLAudio, Warning, "%s: the sound of %s cannot be played: %s", *Path, *Sound.GetPathName(),
               SDL_GetError());
    }
    else
    {
        SDL_AudioCVT Convert;
        if (SDL_BuildAudioCVT(&Convert, FileFormat.format, FileFormat.channels, FileFormat.freq,
                              DeviceFormat.format, DeviceFormat.channels, DeviceFormat.freq) < 0)
        {
            UE_LOG(LogSDLAudio, Warning, "%s: the sound's format cannot be converted: %s", *Path,
                   SDL_GetError());
        }
        else
        {
            Clip = std::make_shared<FClip>();
            Clip->Samples.resize(static_cast<size_t>(Length) * static_cast<size_t>(Convert.len_mult));
            SDL_memcpy(Clip->Samples.data(), Buffer, Length);
            Convert.buf = Clip->Samples.data();
            Convert.len = static_cast<int>(Length);
            if (Convert.needed)
            {
                SDL_ConvertAudio(&Convert);
            }
            Clip->Samples.resize(
                static_cast<size_t>(Convert.needed ? Convert.len_cvt : static_cast<int>(Length)));
        }
        SDL_FreeWAV(Buffer);
    }
    Clips.Add(Path, Clip);
    return Clip;
}

void FSDLAudio::StartVoice(std::shared_ptr<const FClip> Clip, const void* Component, bool bLooping,
                           float Volume)
{
    FVoice* Chosen = &Voices[0];
    for (FVoice& Voice : Voices)
    {
        if (!Voice.Clip)
        {
            Chosen = &Voice;
            break;
        }
        if (Voice.Started < Chosen->Started)
        {
            Chosen = &Voice;
        }
    }
    if (Component)
    {
        StopVoices(Component); // A component plays one sound at a time.
    }
    Chosen->Clip = std::move(Clip);
    Chosen->Component = Component;
    Chosen->Position = 0;
    Chosen->bLooping = bLooping;
    Chosen->Volume = Volume;
    Chosen->Started = NextStart++;
}

void FSDLAudio::StopVoices(const void* Component)
{
    if (!Component)
    {
        return;
    }
    for (FVoice& Voice : Voices)
    {
        if (Voice.Component == Component)
        {
            Voice = FVoice();
        }
    }
}
