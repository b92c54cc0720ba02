// Sound assets' WAV files through SDL audio: played, stopped, and refused when they cannot be used.
#include "Platform/SDL/SDLAudio.h"

#include "Core/Misc/Paths.h"
#include "Engine/Audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class SDLAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL's silent driver mixes like a real device, so the test needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FString Error;
        if (!Audio.Open(Error))
        {
            GTEST_SKIP() << *Error;
        }
        // Held, so that no voice ends on its own while the test looks.
        Audio.SetPaused(true);
    }
    void TearDown() override
    {
        Audio.Close();
        unsetenv("SDL_AUDIODRIVER");
    }

    USoundBase* MakeSound(const char* File)
    {
        USoundBase* Sound = NewObject<USoundBase>();
        Sound->SourceFile = File;
        return Sound;
    }

    void Play(const USoundBase* Sound, const UObject* Component = nullptr,
              FAudioRecord::EKind Kind = FAudioRecord::EKind::Play2D)
    {
        FAudioRecord Record;
        Record.Kind = Kind;
        Record.Sound = Sound;
        Record.Component = Component;
        Records.Add(Record);
        Audio.Update(Records, FPaths::ProjectContentDir());
    }

    FSDLAudio Audio;
    FRecordedAudio Records;
};

TEST_F(SDLAudioTest, TheDemoSoundsPlayAndAComponentsStopSilencesIt)
{
    const USoundBase* Block = MakeSound("Sounds/Block.wav");
    Play(Block);
    EXPECT_EQ(Audio.GetActiveVoices(), 1);
    const USoundBase* Absorb = MakeSound("Sounds/TransformAbsorb.wav");
    Play(Absorb, Absorb, FAudioRecord::EKind::ComponentPlay);
    EXPECT_EQ(Audio.GetActiveVoices(), 2);
    Play(Absorb, Absorb, FAudioRecord::EKind::ComponentStop);
    EXPECT_EQ(Audio.GetActiveVoices(), 1);
    // Records already played are not played again.
    Audio.Update(Records, FPaths::ProjectContentDir());
    EXPECT_EQ(Audio.GetActiveVoices(), 1);
}

TEST_F(SDLAudioTest, SoundsThatCannotBePlayedAreSkippedWithTheirFileNamed)
{
    const char* const Files[] = {"Sounds/Missing.wav", "../Scripts/test.sh", "/etc/passwd",
                                 "Sounds/Block.json", ""};
    for (const char* File : Files)
    {
        FLogCapture Capture;
        Play(MakeSound(File));
        EXPECT_EQ(Audio.GetActiveVoices(), 0) << File;
        if (*File)
        {
            EXPECT_TRUE(Capture.Contains(File)) << File;
        }
    }
}

TEST_F(SDLAudioTest, VoicesAreBoundedTheOldestGivingWay)
{
    const USoundBase* Tech = MakeSound("Sounds/Tech.wav");
    for (int32 Index = 0; Index < FSDLAudio::MaxVoices + 3; ++Index)
    {
        Play(Tech);
    }
    EXPECT_EQ(Audio.GetActiveVoices(), FSDLAudio::MaxVoices);
}
} // namespace
