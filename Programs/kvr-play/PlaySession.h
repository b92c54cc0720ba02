// One match of kvr-play on the windowed driver: set up as kvr-match sets it up, stepped frame by frame with
// the key script's events played through SDL's event translation.
#pragma once

#include "Platform/SDL/SDLPlatform.h"
#include "kvr-match/KeyScript.h"
#include "kvr-play/PlayOptions.h"

#include <string>
#include <vector>

class AKVRGameMode;
class AKVRPawn;
class UKVRGameInstance;

class FPlaySession
{
public:
    /** Key-script pads play as SDL joystick instances from here up, out of the way of real ones. */
    static constexpr SDL_JoystickID ScriptedPadInstanceBase = 0x40000000;

    ~FPlaySession() { Shutdown(); }

    /**
     * Starts the engine on Driver from the project configuration with the options' seed, chooses the fighters
     * and the mode as a menu would and opens the stage; false with the reasons (file, key, reason).
     */
    bool Start(const FPlayOptions& Options, std::vector<std::string>& OutErrors);
    /** One match frame: the key script's events of the frame through SDL's translation, then the step. */
    void StepFrame();
    void Shutdown();

    FSDLPlatformDriver& GetDriver() { return Driver; }
    /** Match frames stepped so far (the stage's opening frame is not one). */
    int GetFrame() const { return Frame; }
    const AKVRGameMode* GetGameMode() const;
    const AKVRPawn* GetPlayer(int Index) const;
    const UKVRGameInstance* GetGameInstance() const;

    /** The fighters' colours: player 1's, player 2's, and everything else's. */
    FColor ColorOf(const AActor& Actor) const;
    /** Health, meters and rings of both players, and the debug state, on top of the frame. */
    void DrawOverlay(FDrawList& List, bool bPaused, bool bShowHitboxes) const;

private:
    /** The stage as kvr-match opens it, and a fighting game mode with both fighters and the camera on it. */
    bool OpenStage(const FMatchOptions& Options, std::vector<std::string>& OutErrors);
    void QueueScriptEvent(const FKeyScriptEvent& Event);

    FSDLPlatformDriver Driver;
    FKeyScript Keys;
    size_t NextKeyEvent = 0;
    int Frame = 0;
    bool bStarted = false;
};
