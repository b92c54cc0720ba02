// A hundred seeded CPU-against-CPU demo matches played to their result: none crashes or gets stuck, both
// fighters perform moves and land hits in every one, a second run gives the same account, and the tally of
// level 1 against level 0 over the same seeds is printed.
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace
{
constexpr int SeedsPerGroup = 10;
#if defined(__SANITIZE_ADDRESS__)
// The instrumented build plays one group's worth: the same checks, a tenth of the matches.
constexpr int Groups = 1;
#else
constexpr int Groups = 10;
#endif

struct FSoakResult
{
    bool bDecided = false;
    /** 0 or 1 for a winner, -1 for a draw. */
    int Winner = -1;
    int Moves[2] = {0, 0};
    int Hits[2] = {0, 0};
};

int CountOf(const std::string& Text, const std::string& Needle)
{
    int Count = 0;
    for (size_t At = Text.find(Needle); At != std::string::npos; At = Text.find(Needle, At + 1))
    {
        ++Count;
    }
    return Count;
}

FSoakResult ReadAccount(const std::string& Account)
{
    FSoakResult Result;
    static const std::regex Winner(R"(Outcome\n  player (\d) \()");
    static const std::regex Draw(R"(Outcome\n  draw \()");
    std::smatch Match;
    if (std::regex_search(Account, Match, Winner))
    {
        Result.bDecided = true;
        Result.Winner = std::stoi(Match[1]) - 1;
    }
    else
    {
        Result.bDecided = std::regex_search(Account, Draw);
    }
    static const std::regex Hits[2] = {std::regex(R"(\n  P1: (\d+) hits,)"),
                                       std::regex(R"(\n  P2: (\d+) hits,)")};
    for (int Index = 0; Index < 2; ++Index)
    {
        Result.Moves[Index] = CountOf(Account, Index == 0 ? ": P1 performs " : ": P2 performs ");
        if (std::regex_search(Account, Match, Hits[Index]))
        {
            Result.Hits[Index] = std::stoi(Match[1]);
        }
    }
    return Result;
}
} // namespace

class FCPUMatchSoakTest : public ::testing::TestWithParam<int>
{
};

// Each seed is played twice at the default level, then once with level 1 against level 0; even seeds put the
// stronger CPU on player 1's side, odd seeds on player 2's, so the side does not decide the tally.
TEST_P(FCPUMatchSoakTest, SeededMatchesEndWithBothFightersFightingAndRepeatExactly)
{
    int StrongWins = 0;
    int WeakWins = 0;
    int Draws = 0;
    for (int Seed = GetParam() * SeedsPerGroup + 1; Seed <= (GetParam() + 1) * SeedsPerGroup; ++Seed)
    {
        SCOPED_TRACE(Seed);
        FMatchOptions Options;
        Options.Seed = Seed;
        Options.bTrace = true;
        const FMatchResult First = RunMatch(Options);
        ASSERT_TRUE(First.bSucceeded);
        const FSoakResult Result = ReadAccount(First.Account);
        EXPECT_TRUE(Result.bDecided) << "the match reaches its result within three rounds";
        for (int Index = 0; Index < 2; ++Index)
        {
            EXPECT_GT(Result.Moves[Index], 0) << "player " << Index + 1 << " performs moves";
            EXPECT_GT(Result.Hits[Index], 0) << "player " << Index + 1 << " lands hits";
        }
        EXPECT_EQ(First.Account, RunMatch(Options).Account) << "the same seed plays the same match";

        const int Strong = Seed % 2 == 0 ? 0 : 1;
        Options.bTrace = false;
        Options.P1Level = Strong == 0 ? 1.f : 0.f;
        Options.P2Level = Strong == 1 ? 1.f : 0.f;
        const FMatchResult Levels = RunMatch(Options);
        ASSERT_TRUE(Levels.bSucceeded);
        const FSoakResult Tally = ReadAccount(Levels.Account);
        EXPECT_TRUE(Tally.bDecided) << "the match of unequal levels reaches its result too";
        if (Tally.Winner < 0)
        {
            ++Draws;
        }
        else
        {
            ++(Tally.Winner == Strong ? StrongWins : WeakWins);
        }
    }
    std::printf("[ tally    ] seeds %d-%d, level 1 against level 0: %d won, %d lost, %d drawn\n",
                GetParam() * SeedsPerGroup + 1, (GetParam() + 1) * SeedsPerGroup, StrongWins, WeakWins,
                Draws);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FCPUMatchSoakTest, ::testing::Range(0, Groups));
