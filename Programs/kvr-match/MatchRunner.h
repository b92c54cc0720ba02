// The headless match runner behind kvr-match: its options and one run that returns a readable account.
#pragma once

#include "Core/Misc/FixedStep.h"

#include <functional>
#include <string>
#include <vector>

/** Who controls the two fighters. */
enum class EMatchMode
{
    /** Two humans. */
    Versus,
    /** A human player 1 against a CPU player 2. */
    VersusCPU,
    /** Both fighters CPU-controlled. */
    CPUVersusCPU,
    /** A human player 1 against the training dummy. */
    Training,
};

struct FMatchOptions
{
    /** A fighter name ("Kael": /Game/Fighters/Kael/Kael.Kael_C) or a content class path, per player. */
    std::string Fighter1 = "Kael";
    std::string Fighter2 = "Vesko";
    /** The transformed forms; empty takes <fighter>Transformed beside the fighter's class. */
    std::string Transformed1;
    std::string Transformed2;
    EMatchMode Mode = EMatchMode::CPUVersusCPU;
    float CPULevel = 1.f;
    /** A CPU level for player 1's or player 2's CPU alone; negative keeps CPULevel. */
    float P1Level = -1.f;
    float P2Level = -1.f;
    /** The random seed; negative takes the project configuration's headless seed. */
    int Seed = -1;
    /** The most frames to play; the match stops earlier once the demo game mode has a result. The default
     *  holds three full rounds and the pauses between them. */
    int Frames = 3 * (99 + 3) * FixedFramesPerSecond + 2 * FixedFramesPerSecond;
    /** A line per frame with each fighter's position, facing, state and animation (the asset last started),
     *  the camera, the hit-lag left and a freeze while they hold, a line for every move a fighter starts
     *  with the buffered input that started it, and a line for every wall bounce and tech. */
    bool bTrace = false;
    /** A line per frame, from the start (frame 0), with the checksum of the simulation state ("checksum FRAME
     *  HEX"), for comparing runs. */
    bool bChecksums = false;
    /** The frame whose state is also listed value by value ("field PATH HASH VALUE"); negative lists none. */
    int ChecksumFieldsFrame = -1;
    /** A key script (see KeyScript.h) played by the human sides; empty plays none. */
    std::string KeysFile;
    /** The fighting stage the match is played on. */
    std::string Stage = "Arena";
    /** The content directory; empty takes the project's. */
    std::string ContentDir;
};

/** The outcome of a run: the account on success (unless it went to a sink), the reasons (file, key, reason)
 *  on failure. */
struct FMatchResult
{
    bool bSucceeded = false;
    std::string Account;
    std::vector<std::string> Errors;
};

/** Receives the account piece by piece while the match plays (a trace line per frame among them). */
using FMatchSink = std::function<void(const std::string& Text)>;

/** Reads the command line (ArgV[0] is the program); false with Error set on a bad option. */
bool ParseMatchOptions(int ArgC, const char* const* ArgV, FMatchOptions& OutOptions, std::string& OutError);

/** The usage text. */
std::string GetMatchUsage();

/**
 * Starts the game headless on the simulated clock with the options' seed, picks the fighters and the mode as
 * a menu would, opens the stage, runs the frames and describes the match at its start and its end, with the
 * outcome of its rounds (who won, by knock-out or time over, or a draw, after how many rounds and frames).
 */
FMatchResult RunMatch(const FMatchOptions& Options);
/** As RunMatch, but the account goes to Sink as it is written (nothing is written before set-up succeeded);
 *  the result's Account stays empty, so a long traced run needs no memory for it. */
FMatchResult RunMatch(const FMatchOptions& Options, const FMatchSink& Sink);
