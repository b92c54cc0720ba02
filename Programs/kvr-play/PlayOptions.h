// kvr-play's command line: kvr-match's match options where they apply, and the window's own.
#pragma once

#include "kvr-match/MatchRunner.h"

#include <string>

struct FPlayOptions
{
    /** Fighters, mode, stage, CPU level, seed, key script, content and frames, read as kvr-match reads them;
     *  the mode defaults to versus CPU and the frames to 0, which plays until the window closes. */
    FMatchOptions Match;
    /** Where to write the last frame as a BMP after Match.Frames frames; empty plays normally. */
    std::string ScreenshotFile;
    int WindowWidth = 1280;
    int WindowHeight = 720;
    bool bMute = false;
    /** Starts with the hitboxes and hurtboxes shown. */
    bool bShowHitboxes = false;
};

/** Reads the command line (ArgV[0] is the program); false with Error set ("help" for --help). */
bool ParsePlayOptions(int ArgC, const char* const* ArgV, FPlayOptions& OutOptions, std::string& OutError);

std::string GetPlayUsage();
