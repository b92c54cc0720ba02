// The demo versus script played by two humans (keyboard and first gamepad): each fighter lands a hit, has one
// blocked, lands a chain of three and throws, and the match account and trace show all of it.
#include "Core/Misc/Paths.h"
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
struct FAccountTally
{
    int Hits = -1;
    int Blocked = -1;
    int Counters = -1;
    int Throws = -1;
    int Damage = -1;
    int LongestCombo = -1;
};

/** The account's line for a player ("  P1: 5 hits, 1 blocked, ..."), read back; all -1 when it is missing. */
FAccountTally ReadTally(const std::string& Account, const char* Label)
{
    FAccountTally Tally;
    const std::string Key = std::string("\n  ") + Label + ": ";
    const size_t At = Account.find(Key, Account.find("\nHits\n"));
    if (At == std::string::npos)
    {
        return Tally;
    }
    std::sscanf(Account.c_str() + At + Key.size(),
                "%d hits, %d blocked, %d counters, %d throws, %d damage dealt, longest combo %d", &Tally.Hits,
                &Tally.Blocked, &Tally.Counters, &Tally.Throws, &Tally.Damage, &Tally.LongestCombo);
    return Tally;
}
} // namespace

TEST(VersusKeyScriptTest, EachFighterHitsIsBlockedChainsThreeAndThrows)
{
    FMatchOptions Options;
    Options.Mode = EMatchMode::Versus;
    Options.Fighter1 = "Kael";
    Options.Fighter2 = "Vesko";
    Options.Frames = 780;
    Options.bTrace = true;
    Options.KeysFile = (FPaths::ProjectContentDir() + "/KeyScripts/Versus.keys").ToStdString();
    const FMatchResult Result = RunMatch(Options);
    ASSERT_TRUE(Result.bSucceeded) << (Result.Errors.empty() ? "" : Result.Errors[0]);

    for (const char* Label : {"P1", "P2"})
    {
        SCOPED_TRACE(Label);
        const FAccountTally Tally = ReadTally(Result.Account, Label);
        // A jab, then a chain of three: four hits at least (the throw's damage may add one).
        EXPECT_GE(Tally.Hits, 4);
        EXPECT_GE(Tally.Blocked, 1);
        EXPECT_GE(Tally.Throws, 1);
        EXPECT_GE(Tally.LongestCombo, 3);
        EXPECT_GT(Tally.Damage, 0);
    }
    // The trace names each of them with its move.
    for (const char* Line :
         {"P1 hits P2 with StandLight", "P2 hits P1 with StandLight", "P2 blocks P1's CrouchLight",
          "P1 blocks P2's CrouchLight", "P1 hits P2 with StandMedium", "P2 hits P1 with CrouchLight",
          "P1 throws P2 with SearingGrab", "P2 throws P1 with RingLock"})
    {
        EXPECT_NE(Result.Account.find(Line), std::string::npos) << "no '" << Line << "' in the trace";
    }
}
