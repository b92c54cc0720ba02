// kvr-match's runner: options, a match on the demo content, the same account for the same seed, content
// errors.
#include "kvr-match/MatchRunner.h"

#include "Core/Misc/Paths.h"
#include "Engine/Launch/Engine.h"

#include <gtest/gtest.h>

#include "Support/Content/TempContent.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

// Options are left at their defaults here, and the checks are substring searches, so only these
// phrases of the account are pinned. The outcome check needs a line starting with "player"
// directly under the Outcome heading, which a match without a result doesn't give.
TEST(FMatchRunnerTest, TheDefaultMatchRunsAndDescribesBothFighters)
{
    const FMatchResult Result = RunMatch(FMatchOptions{});
    ASSERT_TRUE(Result.bSucceeded);
    EXPECT_TRUE(Result.Errors.empty());
    EXPECT_NE(Result.Account.find("CPU against CPU on Arena"), std::string::npos);
    EXPECT_NE(Result.Account.find("Player 1: Kael"), std::string::npos);
    EXPECT_NE(Result.Account.find("Player 2: Vesko"), std::string::npos);
    // The default plays the match to its result.
    EXPECT_NE(Result.Account.find("Outcome\n  player "), std::string::npos) << Result.Account;
    EXPECT_EQ(Result.Account.find("undecided"), std::string::npos);
}

// Both runs share one process, so state that leaks from the first match into the second, such as a
// random stream that isn't reseeded, shows up as a difference in the accounts.
TEST(FMatchRunnerTest, TheSameSeedPrintsTheSameAccountTwice)
{
    FMatchOptions Options;
    Options.Seed = 42;
    Options.Frames = 180;
    Options.bTrace = true;
    const FMatchResult FirstRun = RunMatch(Options);
    const FMatchResult SecondRun = RunMatch(Options);
    ASSERT_TRUE(FirstRun.bSucceeded && SecondRun.bSucceeded);
    EXPECT_EQ(FirstRun.Account, SecondRun.Account);
    // Two accounts cut short alike would also be equal, so the trace must reach the last of the
    // 180 frames asked for.
    EXPECT_NE(FirstRun.Account.find("frame 180: P1"), std::string::npos);
}

// Passing a sink as the second argument changes where the account goes: it arrives piece by piece
// in the lambda, and the result's own account stays empty.
TEST(FMatchRunnerTest, TheTraceStreamsALinePerFrameAsTheMatchPlays)
{
    FMatchOptions Options;
    Options.Seed = 7;
    Options.Frames = 120;
    Options.bTrace = true;
    std::string Streamed;
    int TraceLines = 0;
    size_t Longest = 0;
    const FMatchResult Result = RunMatch(
        Options,
        [&](const std::string& Text)
        {
            Streamed += Text;
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test, and its bool adds 0 or 1. The parenthesis after P1 keeps out move lines such
            // as "frame 7: P1 performs", which would push the count past one per frame.
            TraceLines += Text.rfind("  frame ", 0) == 0 && Text.find(": P1 (") != std::string::npos;
            // The piece that carries the Frames heading is left out of the length. The looser
            // pattern also measures move lines.
            if (Text.find("Frames\n") == std::string::npos && Text.find(": P1 ") != std::string::npos)
            {
                Longest = std::max(Longest, Text.size());
            }
        });
    ASSERT_TRUE(Result.bSucceeded);
    EXPECT_TRUE(Result.Account.empty()) << "the account went to the sink, not into memory";
    EXPECT_EQ(TraceLines, Options.Frames) << "each frame's line is handed over on its own";
    EXPECT_LT(Longest, 256u) << "no piece holds more than one frame's line";
    // The comparison run has no sink, so its account is built in memory. Equality relies on the
    // same seed giving the same match.
    EXPECT_EQ(Streamed, RunMatch(Options).Account) << "the pieces are the whole account";
}

TEST(FMatchRunnerTest, ASetUpThatStopsIsReportedWithTheGameModesReason)
{
    FMatchOptions Options;
    // Only player 2's transformed form is replaced, so the message has to name that player and
    // that form.
    Options.Transformed2 = "/Script/KelvaranMaster.KVRPawn_Transformed";
    const FMatchResult Result = RunMatch(Options);
    EXPECT_FALSE(Result.bSucceeded);
    ASSERT_FALSE(Result.Errors.empty());
    EXPECT_EQ(Result.Errors.back(), "Arena: Match set-up stopped: player 2's transformed form of "
                                    "/Script/KelvaranMaster.KVRPawn_Transformed could not be spawned");
    EXPECT_TRUE(Result.Account.empty());
}

TEST(FMatchRunnerTest, AnUnknownFighterIsReportedWithItsFileAndNoMatchIsPlayed)
{
    FMatchOptions Options;
    Options.Fighter2 = "Nobody";
    const FMatchResult Result = RunMatch(Options);
    EXPECT_FALSE(Result.bSucceeded);
    ASSERT_FALSE(Result.Errors.empty());
    // The name may appear in any of the errors, so the test doesn't depend on their order or
    // wording.
    bool bNamed = false;
    for (const std::string& Error : Result.Errors)
    {
        bNamed = bNamed || Error.find("Nobody") != std::string::npos;
    }
    EXPECT_TRUE(bNamed);
    EXPECT_TRUE(Result.Account.empty());
}

TEST(FMatchRunnerTest, OptionsAreReadAndBadOnesRefused)
{
    // The count passed below must match this array: the program name, five option and value pairs,
    // and one flag make 12.
    const char* const Good[] = {"kvr-match", "--p1",   "Vesko", "--mode",   "training", "--cpu-level",
                                "0.5",       "--seed", "9",     "--frames", "30",       "--trace"};
    FMatchOptions Options;
    std::string Error;
    ASSERT_TRUE(ParseMatchOptions(12, Good, Options, Error)) << Error;
    EXPECT_EQ(Options.Fighter1, "Vesko");
    EXPECT_EQ(Options.Mode, EMatchMode::Training);
    EXPECT_FLOAT_EQ(Options.CPULevel, 0.5f);
    EXPECT_EQ(Options.Seed, 9);
    EXPECT_EQ(Options.Frames, 30);
    EXPECT_TRUE(Options.bTrace);
    const char* const BadMode[] = {"kvr-match", "--mode", "arcade"};
    // Options and Error are reused from the successful parse. Only the return value is checked, so
    // nothing is promised about what a refused parse leaves in them.
    EXPECT_FALSE(ParseMatchOptions(3, BadMode, Options, Error));
    const char* const BadFrames[] = {"kvr-match", "--frames", "-3"};
    EXPECT_FALSE(ParseMatchOptions(3, BadFrames, Options, Error));
    // With a count of 2 the option is the last argument, so the parser has to check the count
    // before it reads a value.
    const char* const Missing[] = {"kvr-match", "--seed"};
    EXPECT_FALSE(ParseMatchOptions(2, Missing, Options, Error));
}

TEST(FMatchRunnerTest, EveryModeSetsUpAMatch)
{
    // The CPU against CPU mode isn't listed because the default match already plays it. Ten frames
    // are enough, since only the set-up is in question.
    for (const EMatchMode Mode : {EMatchMode::Versus, EMatchMode::VersusCPU, EMatchMode::Training})
    {
        FMatchOptions Options;
        Options.Mode = Mode;
        Options.Frames = 10;
        const FMatchResult Result = RunMatch(Options);
        EXPECT_TRUE(Result.bSucceeded) << static_cast<int>(Mode);
    }
}

TEST(FMatchRunnerTest, AStartStageThatCannotBePlayedIsReportedAndTheNextMatchStillPlays)
{
    // The project's configuration and its stage directory, without the start stage.
    std::ifstream Config((FPaths::ProjectContentDir() + "/Config/Project.json").ToStdString());
    std::stringstream ConfigText;
    ConfigText << Config.rdbuf();
    // A configuration that couldn't be opened gives an empty string. Stopping here keeps that from
    // being mistaken for the stage error expected below.
    ASSERT_FALSE(ConfigText.str().empty());
    FTempContent Content;
    Content.Write("Config/Project.json", ConfigText.str());
    Content.Write("Stages/README.md", "No stages.");
    FMatchOptions Options;
    Options.ContentDir = Content.GetRoot().ToStdString();
    const FMatchResult Failed = RunMatch(Options);
    EXPECT_FALSE(Failed.bSucceeded);
    ASSERT_FALSE(Failed.Errors.empty());
    EXPECT_EQ(Failed.Errors.back(), "the start stage 'Entry' cannot be played");
    // The failed start left nothing of its own behind (the engine, the registered input device) for the
    // next match to touch.
    EXPECT_EQ(GEngine, nullptr);
    // Fresh options drop the temporary content directory, so this match also shows that the failed
    // run's directory doesn't stick.
    FMatchOptions Next;
    Next.Frames = 60;
    EXPECT_TRUE(RunMatch(Next).bSucceeded);
}
