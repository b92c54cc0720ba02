// The windowed platform: SDL2 window and renderer, keyboard and game controllers, sound, and a driver that
// runs the same fixed frames on the simulated clock as the headless one, paced by the wall clock.
#pragma once

#include "Engine/Launch/PlatformDriver.h"
#include "Platform/SDL/SDLAudio.h"
#include "Platform/SDL/SDLInputDevice.h"
#include "Platform/SDL/SDLRenderer.h"
#include "Platform/SDL/WorldDrawList.h"

#include <memory>

struct FSDLWindowParameters
{
    FString Title = "Kelvaran";
    /** The window's size; the viewport is scaled into it. */
    int32 Width = 1280;
    int32 Height = 720;
    /** Waits for the display's refresh when presenting. */
    bool bVSync = true;
};

/**
 * Runs the game in a window. The engine side is the headless driver's: each step advances the simulated
 * clock by FixedStepSeconds, delivers the device events and ticks the world, so the world never sees the
 * wall clock. The program decides how many steps a display frame is worth (PlanFixedSteps).
 */
class FSDLPlatformDriver : public FPlatformDriver
{
public:
    FSDLPlatformDriver() : FPlatformDriver(Input) {}
    ~FSDLPlatformDriver() override;

    /** Ends the engine, closes the pads, the sound, the window and SDL. */
    void Shutdown();

    /** Opens the window and its renderer; false with the reason (no display, for one). */
    bool OpenWindow(const FSDLWindowParameters& Parameters, FString& OutError);
    /** Draws into an off-screen surface of Width × Height instead of a window (tests, no display needed). */
    bool OpenOffscreen(int32 Width, int32 Height, FString& OutError);
    /** Opens the sound device; false (silence) with the reason. */
    bool OpenAudio(FString& OutError) { return Audio.Open(OutError); }

    /** Takes the pending SDL events: input to the device, a close request to IsQuitRequested. */
    void PumpEvents();
    bool IsQuitRequested() const { return bQuitRequested; }

    /** Builds the draw list of the world's last frame, lets Overlay add to it, draws and shows it. */
    void DrawFrame(const FWorldDrawOptions& Options, const TFunction<void(FDrawList&)>& Overlay = nullptr);
    /** Writes the last drawn frame as a BMP; false with the reason. */
    bool SaveScreenshot(const FString& Path, FString& OutError);

    FSDLInputDevice& GetInput() { return Input; }
    FSDLAudio& GetAudio() { return Audio; }
    const FDrawList& GetDrawList() const { return DrawList; }

protected:
    /** SDL's events and game controllers, before the engine starts. */
    void StartPlatform() override;
    /** The sounds the frame asked for start. */
    void OnFrameTicked() override;

private:
    bool InitSubsystem(Uint32 Flags);

    FSDLInputDevice Input;
    FSDLAudio Audio;
    FDrawList DrawList;
    SDL_Window* Window = nullptr;
    SDL_Surface* OffscreenSurface = nullptr;
    SDL_Renderer* Renderer = nullptr;
    std::unique_ptr<FSDLRenderer> Drawer;
    /** The SDL subsystems this driver started, to end them again. */
    Uint32 StartedSubsystems = 0;
    bool bQuitRequested = false;
};
