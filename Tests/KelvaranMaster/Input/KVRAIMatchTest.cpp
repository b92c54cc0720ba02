// CPU against CPU through kvr-match's runner: seeded matches that keep fighting through a round change, the
// same account for the same seed, a decided outcome, and the per-player CPU levels.
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
/** Lines of the trace in which Label starts a move at or after frame From. */
int CountMovesFrom(const std::string& Account, const char* Label, int From)
{
    const std::string Needle = std::string(": ") + Label + " performs ";
    int Count = 0;
    for (size_t At = Account.find(Needle); At != std::string::npos; At = Account.find(Needle, At + 1))
    {
        const size_t LineStart = Account.rfind("frame ", At);
        if (LineStart != std::string::npos && std::stoi(Account.substr(LineStart + 6)) >= From)
        {
            ++Count;
        }
    }
    return Count;
}

/** The latest first frame of round 2: one full 99-second round and the 3-second pause after it. */
constexpr int SecondRoundFrame = (99 + 3) * 60;

/** The frame of the account's first reset for a new round, or -1. */
int FirstResetFrame(const std::string& Account)
{
    const size_t At = Account.find("stands up again for a new round");
    const size_t LineStart = At == std::string::npos ? At : Account.rfind("frame ", At);
    return LineStart == std::string::npos ? -1 : std::stoi(Account.substr(LineStart + 6));
}
} // namespace

TEST(FKVRAIMatchTest, SeededCPUMatchesFightOnThroughARoundChangeAndRepeatExactly)
{
    for (const int Seed : {1, 17, 2024})
    {
        SCOPED_TRACE(Seed);
        FMatchOptions Options;
        Options.Seed = Seed;
        Options.Frames = SecondRoundFrame + 1500;
        Options.bTrace = true;
        const FMatchResult FirstRun = RunMatch(Options);
        ASSERT_TRUE(FirstRun.bSucceeded);
        // Both fighters perform moves in each round, also after the reset (a KO may end round 1 early).
        const int ResetFrame = FirstResetFrame(FirstRun.Account);
        ASSERT_GT(ResetFrame, 0) << "a second round starts";
        for (const char* Label : {"P1", "P2"})
        {
            EXPECT_GE(CountMovesFrom(FirstRun.Account, Label, 0), 20) << Label;
            EXPECT_GE(CountMovesFrom(FirstRun.Account, Label, ResetFrame), 3) << Label;
        }
        EXPECT_EQ(FirstRun.Account, RunMatch(Options).Account);
    }
}

TEST(FKVRAIMatchTest, AWholeMatchIsDecidedAndTheAccountSaysHow)
{
    FMatchOptions Options;
    Options.Seed = 5;
    // Three rounds at most, each at most 99 s of timer plus the pause; supers may hold the timer a little.
    Options.Frames = 3 * SecondRoundFrame + 1200;
    const FMatchResult Result = RunMatch(Options);
    ASSERT_TRUE(Result.bSucceeded);
    const size_t Outcome = Result.Account.find("Outcome\n");
    ASSERT_NE(Outcome, std::string::npos);
    const std::string Line =
        Result.Account.substr(Outcome + 8, Result.Account.find('\n', Outcome + 8) - Outcome - 8);
    const bool bWon = Line.find(" wins by KO after ") != std::string::npos ||
                      Line.find(" wins by time over after ") != std::string::npos;
    const bool bDrawn = Line.find("draw (") != std::string::npos;
    EXPECT_TRUE(bWon || bDrawn) << Line;
    EXPECT_NE(Line.find(" rounds and "), std::string::npos) << Line;
}

TEST(FKVRAIMatchTest, EachPlayerCanHaveItsOwnCPULevel)
{
    const char* const Args[] = {"kvr-match", "--cpu-level", "0.5", "--p2-level", "0.8", "--frames", "5"};
    FMatchOptions Options;
    std::string Error;
    ASSERT_TRUE(ParseMatchOptions(7, Args, Options, Error)) << Error;
    EXPECT_FLOAT_EQ(Options.CPULevel, 0.5f);
    EXPECT_LT(Options.P1Level, 0.f);
    EXPECT_FLOAT_EQ(Options.P2Level, 0.8f);
    const FMatchResult Result = RunMatch(Options);
    ASSERT_TRUE(Result.bSucceeded);
    const size_t Second = Result.Account.find("Player 2:");
    ASSERT_NE(Second, std::string::npos);
    EXPECT_NE(Result.Account.rfind("action KVRAIA_CPU, level 0.50", Second), std::string::npos);
    EXPECT_NE(Result.Account.find("action KVRAIA_CPU, level 0.80", Second), std::string::npos);

    const char* const Low[] = {"kvr-match", "--p1-level", "0"};
    ASSERT_TRUE(ParseMatchOptions(3, Low, Options, Error)) << Error;
    EXPECT_FLOAT_EQ(Options.P1Level, 0.f);
    for (const char* Bad : {"1.5", "-0.1", "strong", ""})
    {
        const char* const Args2[] = {"kvr-match", "--p1-level", Bad};
        EXPECT_FALSE(ParseMatchOptions(3, Args2, Options, Error)) << Bad;
        EXPECT_NE(Error.find("CPU level"), std::string::npos);
    }
}
