// The windowed driver: SDL's lifetime, the fixed step, events, drawing and sound.
#include "Platform/SDL/SDLPlatform.h"

#include "Assets/AssetLoader.h"
#include "Core/Misc/FixedStep.h"
#include "Engine/Audio/Audio.h"
#include "Engine/World/World.h"
#include "Platform/SDL/SDLRenderer.h"

// Owns SDL for a game shown in a window or drawn off-screen: it starts subsystems on demand, feeds
// polled events to the input device, draws and presents the draw list, and passes each ticked
// frame's recorded audio to the sound device. OpenWindow and OpenOffscreen both fill Renderer and
// Drawer, which DrawFrame and SaveScreenshot then share. StartedSubsystems records what was
// started, so that Shutdown ends just that.
DEFINE_LOG_CATEGORY_STATIC(LogSDLPlatform, Log, All)

FSDLPlatformDriver::~FSDLPlatformDriver()
{
    // Shutdown clears each SDL handle and the subsystem mask, so an earlier explicit call does not
    // lead to freeing them twice.
    Shutdown();
}

bool FSDLPlatformDriver::InitSubsystem(Uint32 Flags)
{
    // SDL counts each start of a subsystem. Skipping flags that are already recorded keeps the
    // count matched by the single quit in Shutdown.
    if ((StartedSubsystems & Flags) == Flags)
    {
        return true;
    }
    if (SDL_InitSubSystem(Flags) != 0)
    {
        return false;
    }
    StartedSubsystems |= Flags;
    return true;
}

void FSDLPlatformDriver::StartPlatform()
{
    // Has to come before the event subsystem starts, which is when SDL reads it. It keeps SDL from
    // catching interrupt and terminate signals and turning them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!InitSubsystem(SDL_INIT_EVENTS))
    {
        UE_LOG(LogSDLPlatform, Warning, "SDL events cannot start: %s", SDL_GetError());
    }
    if (!InitSubsystem(SDL_INIT_GAMECONTROLLER))
    {
        UE_LOG(LogSDLPlatform, Warning, "Game controllers are unavailable: %s", SDL_GetError());
    }
}

void FSDLPlatformDriver::OnFrameTicked()
{
    if (UWorld* World = GetEngine()->GetGameWorld())
    {
        Audio.Update(World->GetRecordedAudio(), FContentLoader::Get().GetContentRoot());
    }
}

void FSDLPlatformDriver::Shutdown()
{
    ShutdownEngine();
    Input.CloseAllPads();
    Audio.Close();
    // The drawer keeps a plain pointer to Renderer, so it goes first; the renderer in turn goes
    // before the surface or window it draws to.
    Drawer.reset();
    if (Renderer)
    {
        SDL_DestroyRenderer(Renderer);
        Renderer = nullptr;
    }
    if (OffscreenSurface)
    {
        SDL_FreeSurface(OffscreenSurface);
        OffscreenSurface = nullptr;
    }
    if (Window)
    {
        SDL_DestroyWindow(Window);
        Window = nullptr;
    }
    if (StartedSubsystems)
    {
        SDL_QuitSubSystem(StartedSubsystems);
        StartedSubsystems = 0;
    }
}

bool FSDLPlatformDriver::OpenWindow(const FSDLWindowParameters& Parameters, FString& OutError)
{
    if (!InitSubsystem(SDL_INIT_VIDEO))
    {
        OutError = FString::Printf("no display to open a window on (%s)", SDL_GetError());
        return false;
    }
    // SDL falls back on drivers that show nothing; a window nobody can see is only wanted when asked for.
    const char* Driver = SDL_GetCurrentVideoDriver();
    const bool bInvisible =
        Driver && (SDL_strcmp(Driver, "offscreen") == 0 || SDL_strcmp(Driver, "dummy") == 0);
    // Setting SDL_VIDEODRIVER counts as asking for it: a 'dummy' driver that SDL chose by itself
    // is an error, while one named in the variable is accepted.
    if (bInvisible && !SDL_getenv("SDL_VIDEODRIVER"))
    {
        OutError =
            FString::Printf("no display to open a window on (SDL found only its '%s' video driver)", Driver);
        return false;
    }
    Window = SDL_CreateWindow(*Parameters.Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              Parameters.Width, Parameters.Height, SDL_WINDOW_RESIZABLE);
    if (!Window)
    {
        OutError = FString::Printf("the window cannot be opened (%s)", SDL_GetError());
        return false;
    }
    const Uint32 Flags = Parameters.bVSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    Renderer = SDL_CreateRenderer(Window, -1, Flags);
    if (!Renderer)
    {
        // A display without acceleration still has SDL's software renderer.
        Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!Renderer)
    {
        OutError = FString::Printf("the window has no renderer (%s)", SDL_GetError());
        return false;
    }
    Drawer = std::make_unique<FSDLRenderer>(Renderer);
    return true;
}

bool FSDLPlatformDriver::OpenOffscreen(int32 Width, int32 Height, FString& OutError)
{
    OffscreenSurface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed surface leaves Renderer null as well, so the one test below covers both failures.
    Renderer = OffscreenSurface ? SDL_CreateSoftwareRenderer(OffscreenSurface) : nullptr;
    if (!Renderer)
    {
        OutError = FString::Printf("no off-screen renderer (%s)", SDL_GetError());
        return false;
    }
    Drawer = std::make_unique<FSDLRenderer>(Renderer);
    return true;
}

void FSDLPlatformDriver::PumpEvents()
{
    if (!StartedSubsystems)
    {
        return;
    }
    SDL_Event Event;
    while (SDL_PollEvent(&Event))
    {
        if (Event.type == SDL_QUIT)
        {
            // Only notes the request. The loop goes on, so input queued behind the quit event is
            // still delivered.
            bQuitRequested = true;
            continue;
        }
        Input.HandleEvent(Event);
    }
}

void FSDLPlatformDriver::DrawFrame(const FWorldDrawOptions& Options,
                                   const TFunction<void(FDrawList&)>& Overlay)
{
    DrawList.Reset();
    if (UWorld* World = GetEngine() ? GetEngine()->GetGameWorld() : nullptr)
    {
        BuildWorldDrawList(*World, Options, DrawList);
    }
    // Must follow the world's list, because BuildWorldDrawList empties the list before it fills
    // it.
    if (Overlay)
    {
        Overlay(DrawList);
    }
    // Without a window or surface the list is still built and can be read through GetDrawList.
    if (Drawer)
    {
        Drawer->Draw(DrawList);
        SDL_RenderPresent(Renderer);
    }
}

bool FSDLPlatformDriver::SaveScreenshot(const FString& Path, FString& OutError)
{
    if (!Drawer)
    {
        OutError = "nothing was drawn: no window is open";
        return false;
    }
    // A presented frame may be gone from the back buffer: the last list is drawn again and read before
    // it is shown.
    Drawer->Draw(DrawList);
    return Drawer->SaveScreenshot(Path, OutError);
}
