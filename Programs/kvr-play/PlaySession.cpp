// kvr-play's match: set-up, the key script through SDL, the fighters' colours and the meters on screen.
#include "kvr-play/PlaySession.h"

#include "Assets/AssetLoader.h"
#include "Core/Misc/Paths.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Settings/ProjectSettings.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Platform/SDL/SDLInputTranslation.h"
#include "kvr-match/MatchSetup.h"

namespace
{
// Indexed by player, 0 and 1. ColorOf and the health bar's outline share these, so a bar matches
// its fighter on screen.
const FColor PlayerColors[2] = {FColor(90, 170, 255), FColor(255, 120, 80)};
const FColor OtherColor(170, 170, 170);
const FColor BarBack(20, 20, 24, 220);
const FColor HealthColor(90, 220, 110);
const FColor RegenColor(200, 80, 80);
const FColor SuperColor(250, 210, 60);
const FColor TransformColor(180, 110, 255);
const FColor LabelColor(240, 240, 240);
const FColor PausedColor(255, 230, 120);

// The bars' places on the 1920 × 1080 viewport's scale: a fraction of its width each side.
constexpr float BarMargin = 0.03f;
constexpr float BarWidth = 0.38f;
constexpr float HealthTop = 40.f;
constexpr float HealthHeight = 28.f;
// With these heights and gaps the health bar spans 40 to 68, the super bar 74 to 86 and the
// transform bar 92 to 104.
constexpr float MeterHeight = 12.f;
constexpr float MeterGap = 6.f;

/** Whether SDL has an event for a script line (the left stick's direction keys are the engine's own). */
bool CanPlayThroughSDL(const FKeyScriptEvent& Event)
{
    // A negative pad index marks a keyboard line. The cases here mirror the branches of
    // QueueScriptEvent, so a key accepted here has an event to be sent as there; extend both
    // together.
    if (Event.PadIndex < 0)
    {
        return SDLInputKeys::ToScancode(Event.Key) != SDL_SCANCODE_UNKNOWN;
    }
    if (Event.Type == FKeyScriptEvent::EType::Axis)
    {
        return SDLInputKeys::ToAxis(Event.Key) != SDL_CONTROLLER_AXIS_INVALID;
    }
    // Trigger keys have no SDL button, so they are accepted through their axis, which
    // QueueScriptEvent moves instead.
    return SDLInputKeys::ToButton(Event.Key) != SDL_CONTROLLER_BUTTON_INVALID ||
           SDLInputKeys::AxisOfTriggerKey(Event.Key) != SDL_CONTROLLER_AXIS_INVALID;
}

// A maximum of zero or less gives an empty bar instead of a division by zero, and the clamp keeps
// an overfull value inside its bar.
float Fraction(int32 Value, int32 Max)
{
    return Max > 0 ? FMath::Clamp(static_cast<float>(Value) / static_cast<float>(Max), 0.f, 1.f) : 0.f;
}

/** A bar that fills from the screen's edge inwards (player 2's from the right). */
void AddBar(FDrawList& List, float X, float Y, float W, float H, float Filled, const FColor& Color,
            bool bFromRight)
{
    List.AddRect(X, Y, W, H, BarBack);
    // With X 100, W 200 and Filled 0.25 the filled part is 50 wide. It starts at 100 for player 1
    // and at 250 for player 2, so it ends flush with the right edge at 300.
    const float FilledW = W * Filled;
    List.AddRect(bFromRight ? X + W - FilledW : X, Y, FilledW, H, Color);
}
} // namespace

bool FPlaySession::OpenStage(const FMatchOptions& Options, std::vector<std::string>& OutErrors)
{
    if (!MatchSetup::OpenStage(Driver, Options, OutErrors))
    {
        return false;
    }
    // Start returns this result, so a session that started had a game mode, two fighters and a
    // camera when the stage opened. The accessors still check for null, since they look everything
    // up anew on each call.
    const AKVRGameMode* Mode = GetGameMode();
    if (!Mode || !Mode->GetPlayer(0) || !Mode->GetPlayer(1) || !Mode->Camera.Get())
    {
        OutErrors.push_back(Options.Stage +
                            ": match set-up did not complete (a fighting game mode, both fighters "
                            "and the camera are needed)");
        return false;
    }
    return true;
}

// The order matters: the script is loaded and checked before the engine starts, the fighter choice
// is stored in the game instance before the stage opens, and scripted pads get their slots before
// the first StepFrame. Each failure adds a reason and ends the start at once.
bool FPlaySession::Start(const FPlayOptions& Options, std::vector<std::string>& OutErrors)
{
    std::string KeysError;
    if (!Options.Match.KeysFile.empty() && !Keys.Load(Options.Match.KeysFile, KeysError))
    {
        OutErrors.push_back(KeysError);
        return false;
    }
    // The whole script is checked up front, so an unplayable key is reported with its file and
    // line instead of turning up in the middle of a match.
    for (const FKeyScriptEvent& Event : Keys.GetEvents())
    {
        if (!CanPlayThroughSDL(Event))
        {
            OutErrors.push_back(Options.Match.KeysFile + ":" + std::to_string(Event.Line) + ": " +
                                Event.Key.ToString().ToStdString() +
                                " is made by the engine, not by a device");
            return false;
        }
    }
    // Set before StartEngine and not after it, so that Shutdown also takes down the driver when a
    // later step of the start fails.
    bStarted = true;
    int Seed = 0;
    if (!MatchSetup::StartEngine(Driver, Options.Match, OutErrors, Seed))
    {
        return false;
    }
    auto* GameInstance = Cast<UKVRGameInstance>(Driver.GetEngine()->GetGameInstance());
    if (!GameInstance)
    {
        OutErrors.push_back(
            "Config/Project.json: GameInstanceClass: the game instance is not a KVRGameInstance");
        return false;
    }
    UClass* Classes[4] = {};
    if (!MatchSetup::LoadFighterClasses(Options.Match, Classes, OutErrors))
    {
        return false;
    }
    MatchSetup::ChooseMatch(*GameInstance, Options.Match, Classes);
    for (const FKeyScriptEvent& Event : Keys.GetEvents())
    {
        // Pads the script names play in their own slots; a pad plugged in takes a free one.
        if (Event.PadIndex >= 0)
        {
            // Pad 1 becomes joystick instance 0x40000001 in slot 1. QueueScriptEvent builds the
            // same instance number, and the two must agree for its events to reach that slot. The
            // loop runs per event, so a pad with several events is attached to the same slot
            // repeatedly.
            Driver.GetInput().GetTranslator().GetSlots().AttachToSlot(
                ScriptedPadInstanceBase + Event.PadIndex, Event.PadIndex);
        }
    }
    return OpenStage(Options.Match, OutErrors);
}

// Builds the SDL event a real device would produce and passes it straight to the driver's input
// handler, not through SDL's own event queue. It relies on Start having checked the key with
// CanPlayThroughSDL.
void FPlaySession::QueueScriptEvent(const FKeyScriptEvent& Event)
{
    SDL_Event Sdl;
    // SDL_Event is a union and only a few fields are filled in below. Zeroing it keeps the rest,
    // such as the key repeat flag and the modifiers, from holding leftover stack data.
    SDL_zero(Sdl);
    const bool bPressed = Event.Type == FKeyScriptEvent::EType::Press;
    if (Event.PadIndex < 0)
    {
        Sdl.type = bPressed ? SDL_KEYDOWN : SDL_KEYUP;
        Sdl.key.keysym.scancode = SDLInputKeys::ToScancode(Event.Key);
    }
    else if (Event.Type == FKeyScriptEvent::EType::Axis)
    {
        const SDL_GameControllerAxis Axis = SDLInputKeys::ToAxis(Event.Key);
        Sdl.type = SDL_CONTROLLERAXISMOTION;
        Sdl.caxis.which = ScriptedPadInstanceBase + Event.PadIndex;
        Sdl.caxis.axis = static_cast<Uint8>(Axis);
        // The conversion needs the axis as well as the value, because SDL reports sticks from
        // -32768 to 32767 but triggers from 0 to 32767.
        Sdl.caxis.value = SDLInputKeys::RawFromAxisValue(Axis, Event.Value);
    }
    else if (SDLInputKeys::ToButton(Event.Key) == SDL_CONTROLLER_BUTTON_INVALID)
    {
        // A trigger's button is its axis pulled all the way or let go.
        const SDL_GameControllerAxis Axis = SDLInputKeys::AxisOfTriggerKey(Event.Key);
        Sdl.type = SDL_CONTROLLERAXISMOTION;
        Sdl.caxis.which = ScriptedPadInstanceBase + Event.PadIndex;
        Sdl.caxis.axis = static_cast<Uint8>(Axis);
        Sdl.caxis.value = SDLInputKeys::RawFromAxisValue(Axis, bPressed ? 1.f : 0.f);
    }
    else
    {
        Sdl.type = bPressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        Sdl.cbutton.which = ScriptedPadInstanceBase + Event.PadIndex;
        Sdl.cbutton.button = static_cast<Uint8>(SDLInputKeys::ToButton(Event.Key));
    }
    Driver.GetInput().HandleEvent(Sdl);
}

void FPlaySession::StepFrame()
{
    // Counted up before the script is read, so the first step is frame 1 and plays the events
    // dated 1.
    ++Frame;
    const std::vector<FKeyScriptEvent>& Events = Keys.GetEvents();
    // NextKeyEvent only moves forward, which relies on the events being in frame order. Events
    // dated before the current frame are passed over without being sent.
    while (NextKeyEvent < Events.size() && Events[NextKeyEvent].Frame <= Frame)
    {
        if (Events[NextKeyEvent].Frame == Frame)
        {
            QueueScriptEvent(Events[NextKeyEvent]);
        }
        ++NextKeyEvent;
    }
    // The frame's events have been handed over by now, so this step can already act on them.
    Driver.RunFrame();
}

void FPlaySession::Shutdown()
{
    // The flag makes a second call harmless, which matters because the destructor calls this again
    // after an explicit Shutdown.
    if (bStarted)
    {
        Driver.Shutdown();
        bStarted = false;
    }
}

const AKVRGameMode* FPlaySession::GetGameMode() const
{
    // GetEngine is not available on a const driver, hence the cast. What comes back is held
    // through const pointers, so callers can only read it. A missing engine, missing world or game
    // mode of another class gives null.
    const UGameEngine* Engine = const_cast<FSDLPlatformDriver&>(Driver).GetEngine();
    const UWorld* World = Engine ? Engine->GetGameWorld() : nullptr;
    return World ? Cast<AKVRGameMode>(World->GetAuthGameMode()) : nullptr;
}

const UKVRGameInstance* FPlaySession::GetGameInstance() const
{
    const UGameEngine* Engine = const_cast<FSDLPlatformDriver&>(Driver).GetEngine();
    return Engine ? Cast<UKVRGameInstance>(Engine->GetGameInstance()) : nullptr;
}

const AKVRPawn* FPlaySession::GetPlayer(int Index) const
{
    const AKVRGameMode* Mode = GetGameMode();
    return Mode ? Mode->GetPlayer(Index) : nullptr;
}

FColor FPlaySession::ColorOf(const AActor& Actor) const
{
    // The players are looked up on each call, so when the game mode returns a different pawn for a
    // player, that pawn takes the colour without any update here.
    for (int Index = 0; Index < 2; ++Index)
    {
        const AKVRPawn* Player = GetPlayer(Index);
        // A projectile or ring takes its fighter's colour through its owner.
        if (Player && (&Actor == Player || Actor.GetOwner() == Player))
        {
            return PlayerColors[Index];
        }
    }
    return OtherColor;
}

void FPlaySession::DrawOverlay(FDrawList& List, bool bPaused, bool bShowHitboxes) const
{
    const float Width = static_cast<float>(List.Width);
    for (int Index = 0; Index < 2; ++Index)
    {
        const AKVRPawn* Player = GetPlayer(Index);
        if (!Player)
        {
            continue;
        }
        const bool bRight = Index == 1;
        const float W = Width * BarWidth;
        const float X = bRight ? Width * (1.f - BarMargin) - W : Width * BarMargin;
        List.AddRect(X, HealthTop, W, HealthHeight, BarBack);
        // Regen goes down first and health is drawn over it, so red shows only where regen exceeds
        // health. With a maximum of 1000, health 600 and regen 750, the bar is green to 60% and
        // red from there to 75%.
        AddBar(List, X, HealthTop, W, HealthHeight, Fraction(Player->Regen, Player->MaxHealth), RegenColor,
               bRight);
        const float Health = Fraction(Player->Health, Player->MaxHealth);
        const float HealthW = W * Health;
        // Drawn directly and not with AddBar, whose background would cover the regen just drawn.
        List.AddRect(bRight ? X + W - HealthW : X, HealthTop, HealthW, HealthHeight, HealthColor);
        List.AddRectOutline(X, HealthTop, W, HealthHeight, PlayerColors[Index]);
        float Y = HealthTop + HealthHeight + MeterGap;
        AddBar(List, X, Y, W * 0.7f, MeterHeight, Fraction(Player->SuperPts, AKVRPawn::MaxSuperPoints),
               SuperColor, bRight);
        Y += MeterHeight + MeterGap;
        AddBar(List, X, Y, W * 0.5f, MeterHeight, Fraction(Player->Transform, AKVRPawn::MaxTransformPoints),
               TransformColor, bRight);
        std::string Name = Player->GetClass()->GetName().ToStdString();
        // Blueprint-generated classes carry a "_C" suffix, which is cut for display. The length
        // test keeps a name that is nothing but the suffix from becoming empty.
        if (Name.size() > 2 && Name.compare(Name.size() - 2, 2, "_C") == 0)
        {
            Name.resize(Name.size() - 2);
        }
        const std::string Label = "P" + std::to_string(Index + 1) + " " + Name + "  super " +
                                  std::to_string(Player->GetSuperLevel()) + "  rings " +
                                  std::to_string(Player->Rings);
        // Right alignment counts 16 units per character: a label of 20 characters starts 320 units
        // left of the bar's right edge.
        const float LabelX = bRight ? X + W - static_cast<float>(Label.size()) * 16.f : X;
        List.AddText(FString(Label), LabelX, HealthTop - 24.f, LabelColor);
    }
    const std::string Status = std::string(bPaused ? "PAUSED  (P resume, N next frame)" : "") +
                               (bShowHitboxes ? "  hitboxes shown (H)" : "");
    if (!Status.empty())
    {
        List.AddText(FString(Status), Width * BarMargin, static_cast<float>(List.Height) - 40.f, PausedColor);
    }
    // At the same 16 units per character, "frame 12" is 128 wide and sits centred. Longer numbers
    // extend to the right.
    List.AddText(FString("frame " + std::to_string(Frame)), Width * 0.5f - 64.f, HealthTop, LabelColor);
}
