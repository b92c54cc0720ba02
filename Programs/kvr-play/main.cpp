// kvr-play: the game in a window, at a fixed 60 steps a second whatever the display does.
#include "kvr-play/PlaySession.h"

#include "Core/Misc/FixedStep.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "Platform/SDL/FramePacing.h"

#include <cstdio>

namespace
{
/** The training keys, chosen among those the default bindings leave free. */
const FKey QuitKey = EKeys::Escape;
const FKey PauseKey = EKeys::P;
const FKey StepKey = EKeys::N;
const FKey HitboxKey = EKeys::H;

// What the training keys have asked for. ApplyDebugKeys writes it, RunInteractive acts on it and
// Draw reads the two display flags.
struct FDebugState
{
    bool bPaused = false;
    bool bShowHitboxes = false;
    // A count and not a flag, so several presses of the step key between two passes of the loop
    // each advance one frame.
    int PendingSteps = 0;
    bool bQuit = false;
};

// Works through the presses of the keys that main reserved with SetReservedKeys, in the order they
// are returned. A pause and a step in the same batch therefore both take effect, if the pause
// comes first.
void ApplyDebugKeys(FSDLPlatformDriver& Driver, FDebugState& State)
{
    for (const FKey& Key : Driver.GetInput().TakeReservedPresses())
    {
        if (Key == QuitKey)
        {
            State.bQuit = true;
        }
        else if (Key == PauseKey)
        {
            State.bPaused = !State.bPaused;
            // Sound follows the pause state, so it stops and resumes together with the match.
            Driver.GetAudio().SetPaused(State.bPaused);
        }
        else if (Key == StepKey && State.bPaused)
        {
            ++State.PendingSteps;
        }
        else if (Key == HitboxKey)
        {
            State.bShowHitboxes = !State.bShowHitboxes;
        }
    }
}

// Draws the current state without stepping the match, so the overlay and the hitbox toggle still
// respond while paused.
void Draw(FPlaySession& Session, const FDebugState& State)
{
    FWorldDrawOptions Options;
    Options.bShowDebugShapes = State.bShowHitboxes;
    Options.ActorColor = [&Session](const AActor& Actor) { return Session.ColorOf(Actor); };
    Session.GetDriver().DrawFrame(Options, [&Session, &State](FDrawList& List)
                                  { Session.DrawOverlay(List, State.bPaused, State.bShowHitboxes); });
}

/** Where each fighter stands on the saved frame, so a script can check the picture. */
void PrintFighterPositions(FPlaySession& Session)
{
    const UGameEngine* Engine = Session.GetDriver().GetEngine();
    const APlayerController* Primary =
        Engine && Engine->GetGameWorld() ? Engine->GetGameWorld()->GetFirstPlayerController() : nullptr;
    for (int Index = 0; Index < 2; ++Index)
    {
        const AKVRPawn* Player = Session.GetPlayer(Index);
        FVector2D Screen;
        // A fighter that is missing or cannot be projected gets no line, so a script reading the
        // output may find fewer than two positions. The viewport size printed last gives the scale
        // of the coordinates.
        if (Player && Primary && ProjectToViewport(*Primary, Player->GetActorLocation(), Screen))
        {
            std::printf("player %d at viewport (%.1f, %.1f)\n", Index + 1, Screen.X, Screen.Y);
        }
    }
    const FDrawList& List = Session.GetDriver().GetDrawList();
    std::printf("viewport %d x %d\n", List.Width, List.Height);
}

// Steps and draws without waiting for the clock and without reading the training keys, so the
// frame count alone ends the loop. ParsePlayOptions requires at least one frame here, so something
// has been drawn before the save.
int RunScreenshot(FPlaySession& Session, const FPlayOptions& Options, FDebugState& State)
{
    while (Session.GetFrame() < Options.Match.Frames)
    {
        Session.GetDriver().PumpEvents();
        Session.StepFrame();
        Draw(Session, State);
    }
    FString Error;
    if (!Session.GetDriver().SaveScreenshot(FString(Options.ScreenshotFile), Error))
    {
        std::fprintf(stderr, "kvr-play: the screenshot was not saved: %s\n", *Error);
        return 1;
    }
    std::printf("saved frame %d to %s\n", Session.GetFrame(), Options.ScreenshotFile.c_str());
    PrintFighterPositions(Session);
    return 0;
}

// Turns real time into whole match steps. Each pass handles events, decides how many steps are
// due, runs them and draws once, however many steps that was.
int RunInteractive(FPlaySession& Session, const FPlayOptions& Options, FDebugState& State)
{
    FSDLPlatformDriver& Driver = Session.GetDriver();
    const double Frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 Last = SDL_GetPerformanceCounter();
    double Carry = 0.0;
    while (!State.bQuit && !Driver.IsQuitRequested())
    {
        Driver.PumpEvents();
        ApplyDebugKeys(Driver, State);
        const Uint64 Now = SDL_GetPerformanceCounter();
        const double Elapsed = static_cast<double>(Now - Last) / Frequency;
        // Updated while paused as well, so the time spent in a pause is never measured as one long
        // elapsed stretch on resuming.
        Last = Now;
        int Steps = 0;
        double Wait = 0.0;
        if (State.bPaused)
        {
            // Dropping the carried time means a resumed match starts from a clean step. While
            // paused, only the requested single steps run.
            Carry = 0.0;
            Steps = State.PendingSteps;
            State.PendingSteps = 0;
        }
        else
        {
            // Carry is time that has passed but has not been played yet. It goes back into the
            // next plan, so fractions of a step are not lost between passes.
            const FStepPlan Plan = PlanFixedSteps(Carry, Elapsed, static_cast<double>(FixedStepSeconds));
            Carry = Plan.CarrySeconds;
            Steps = Plan.Steps;
            Wait = Plan.WaitSeconds;
        }
        for (int Step = 0; Step < Steps; ++Step)
        {
            Session.StepFrame();
            // Checked after each step, since one pass may run several. With a limit of 600 and
            // three steps due at frame 599, only one runs. The final frame is still drawn before
            // the loop ends, and a limit of 0 never stops the match.
            if (Options.Match.Frames > 0 && Session.GetFrame() >= Options.Match.Frames)
            {
                State.bQuit = true;
                break;
            }
        }
        Draw(Session, State);
        if (Steps == 0)
        {
            // Sleeps only when no step was due. A wait of 0.0124 seconds becomes 12 ms. While
            // paused the wait is 0, and the minimum of 1 ms keeps the loop from spinning at full
            // speed.
            SDL_Delay(static_cast<Uint32>(FMath::Max(1.0, Wait * 1000.0)));
        }
    }
    return 0;
}

std::string ShortName(UEnum* Enum, int64 Value)
{
    // "KVRIA_Light" reads as "Light".
    const std::string Name = Enum ? Enum->GetNameStringByValue(Value).ToStdString() : std::to_string(Value);
    const size_t Underscore = Name.find('_');
    // Only the part up to the first underscore is cut, so a name with a second one keeps its
    // remainder. A plain number, used when there is no enum, has no underscore and comes back
    // whole.
    return Underscore == std::string::npos ? Name : Name.substr(Underscore + 1);
}

/** The keyboard player's keys, as the game instance binds them, and the training keys. */
void PrintKeys(const FPlaySession& Session)
{
    const UKVRGameInstance* GameInstance = Session.GetGameInstance();
    if (GameInstance && !GameInstance->Bindings.IsEmpty())
    {
        const FKVRPlayerBindings& Keyboard = GameInstance->Bindings[0];
        std::string Line = "Keyboard (player 1):";
        for (const auto& Pair : Keyboard.Directions)
        {
            Line += " " + ShortName(StaticEnum<EKVRInputDir>(), static_cast<int64>(Pair.Key)) + " " +
                    Pair.Value.ToString().ToStdString() + ",";
        }
        for (const auto& Pair : Keyboard.Attacks)
        {
            Line += " " + ShortName(StaticEnum<EKVRInputAttack>(), static_cast<int64>(Pair.Key)) + " " +
                    Pair.Value.ToString().ToStdString() + ",";
        }
        // Each entry ends in a comma, and this turns the last one into a full stop. Line always
        // holds its heading, so back() is valid even when no key is bound.
        Line.back() = '.';
        std::printf("%s\nGamepads play as players 2 and up.\n", Line.c_str());
    }
    std::printf("Training: %s pause, %s next frame while paused, %s hitboxes; %s quits.\n",
                *PauseKey.ToString(), *StepKey.ToString(), *HitboxKey.ToString(), *QuitKey.ToString());
}
} // namespace

// Exit codes are 0 for a finished run or for help, 1 when the window, the match or the screenshot
// fails, and 2 for a bad command line.
int main(int ArgC, char** ArgV)
{
    FPlayOptions Options;
    std::string Error;
    if (!ParsePlayOptions(ArgC, ArgV, Options, Error))
    {
        const bool bHelp = Error == "help";
        if (!bHelp)
        {
            std::fprintf(stderr, "kvr-play: %s\n", Error.c_str());
        }
        std::fputs(GetPlayUsage().c_str(), bHelp ? stdout : stderr);
        return bHelp ? 0 : 2;
    }
    FPlaySession Session;
    FSDLPlatformDriver& Driver = Session.GetDriver();
    FSDLWindowParameters Window;
    Window.Width = Options.WindowWidth;
    Window.Height = Options.WindowHeight;
    // Waiting for the display would slow a screenshot run, which is meant to go as fast as it can.
    Window.bVSync = Options.ScreenshotFile.empty();
    FString WindowError;
    if (!Driver.OpenWindow(Window, WindowError))
    {
        std::fprintf(
            stderr,
            "kvr-play: %s.\nWithout a display, play the match headless with kvr-match (same options, "
            "e.g. kvr-match --mode versus-cpu --frames 600),\nor give kvr-play a virtual display: "
            "xvfb-run -a kvr-play --screenshot shot.bmp --frames 120\n",
            *WindowError);
        // Session's own Shutdown reaches the driver only once Start has set bStarted, so a failure
        // this early closes the driver directly.
        Driver.Shutdown();
        return 1;
    }
    FString AudioError;
    // The short circuit means audio is not even opened when muted or taking a screenshot. A
    // failure to open it is printed, and the match goes on without sound.
    if (!Options.bMute && Options.ScreenshotFile.empty() && !Driver.OpenAudio(AudioError))
    {
        std::fprintf(stderr, "kvr-play: %s\n", *AudioError);
    }
    std::vector<std::string> Errors;
    if (!Session.Start(Options, Errors))
    {
        for (const std::string& Reason : Errors)
        {
            std::fprintf(stderr, "%s\n", Reason.c_str());
        }
        std::fprintf(stderr, "kvr-play: no match was played\n");
        return 1;
    }
    // Must come before the loop, because ApplyDebugKeys receives only presses of keys reserved
    // here.
    Driver.GetInput().SetReservedKeys({QuitKey, PauseKey, StepKey, HitboxKey});
    FDebugState State;
    State.bShowHitboxes = Options.bShowHitboxes;
    if (!Options.ScreenshotFile.empty())
    {
        return RunScreenshot(Session, Options, State);
    }
    PrintKeys(Session);
    return RunInteractive(Session, Options, State);
}
