// Whole CPU matches on the demo content, read from kvr-match's account: the transformed forms fight with
// moves only they have, and a match of Vesko's burst form against itself has bursts on both sides, a
// projectile clash and rings scattered and collected, and ends by knock-out.
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace
{
const char* const VeskoBurst = "/Game/Fighters/Vesko/VeskoBurst.VeskoBurst_C";
const char* const VeskoTransformed = "/Game/Fighters/Vesko/VeskoTransformed.VeskoTransformed_C";

/** The lines of one section of the account ("Projectiles"), up to the blank line that ends it. */
std::string SectionOf(const std::string& Account, const std::string& Title)
{
    const size_t Start = Account.find("\n" + Title + "\n");
    if (Start == std::string::npos)
    {
        return std::string();
    }
    const size_t Body = Start + Title.size() + 2;
    return Account.substr(Body, Account.find("\n\n", Body) - Body);
}

struct FRingChanges
{
    int Collected = 0;
    int Lost = 0;
};

/** Every "rings A -> B" line of the meter section: rises are collections, falls are scatters. */
FRingChanges RingChangesOf(const std::string& Meters)
{
    FRingChanges Changes;
    std::istringstream Lines(Meters);
    std::string Line;
    while (std::getline(Lines, Line))
    {
        const size_t At = Line.find(" rings ");
        int Before = 0;
        int After = 0;
        if (At != std::string::npos &&
            std::sscanf(Line.c_str() + At, " rings %d -> %d", &Before, &After) == 2)
        {
            if (After > Before)
            {
                Changes.Collected += After - Before;
            }
            else
            {
                Changes.Lost += Before - After;
            }
        }
    }
    return Changes;
}

/** The clashes the projectile section counts for both players. */
int ClashesOf(const std::string& Projectiles)
{
    int Clashes = 0;
    std::istringstream Lines(Projectiles);
    std::string Line;
    while (std::getline(Lines, Line))
    {
        int Player = 0;
        int Fired = 0;
        int Clashed = 0;
        if (std::sscanf(Line.c_str(), "  player %d: %d fired, %d clashed", &Player, &Fired, &Clashed) == 3)
        {
            Clashes += Clashed;
        }
    }
    return Clashes;
}
} // namespace

TEST(FMatchRunnerFormsTest, TheTransformedFormsFightWithTheMovesOnlyTheyHave)
{
    // Whether a CPU reaches for a transformed form's own move depends on the whole fight, so the test looks
    // through a few seeds for a match in which both fighters transform and one such move is performed,
    // rather than pinning one seed that any change of content would move.
    bool bFound = false;
    for (int32 Seed = 1; Seed <= 20 && !bFound; ++Seed)
    {
        FMatchOptions Options;
        Options.Seed = Seed;
        Options.bTrace = true;
        const FMatchResult Result = RunMatch(Options);
        ASSERT_TRUE(Result.bSucceeded) << "seed " << Seed;
        const std::string& Account = Result.Account;
        EXPECT_EQ(Account.find("undecided"), std::string::npos) << "seed " << Seed;
        const bool bBothTransform =
            Account.find("player 1 transforms into KaelTransformed") != std::string::npos &&
            Account.find("player 2 transforms into VeskoTransformed") != std::string::npos;
        // The normal forms' networks lack these moves, so only a transformed form can have started them.
        const bool bOwnMove = Account.find("P1 performs SolarFlare") != std::string::npos ||
                              Account.find("P2 performs HaloNova") != std::string::npos;
        bFound = bBothTransform && bOwnMove;
    }
    EXPECT_TRUE(bFound)
        << "no match of seeds 1-20 had both fighters transform and use a transformed form's own move";
}

TEST(FMatchRunnerFormsTest, BurstFightersBurstClashProjectilesAndScatterAndCollectRings)
{
    FMatchOptions Options;
    Options.Fighter1 = Options.Fighter2 = VeskoBurst;
    Options.Transformed1 = Options.Transformed2 = VeskoTransformed;
    // The CPUs seldom throw a shot while the other's is in flight: this seed's match has a clash.
    Options.Seed = 1233;
    const FMatchResult Result = RunMatch(Options);
    ASSERT_TRUE(Result.bSucceeded);
    const std::string& Account = Result.Account;
    const std::string Meters = SectionOf(Account, "Meters and transformations");
    ASSERT_FALSE(Meters.empty()) << Account;
    EXPECT_NE(Meters.find("player 1 bursts"), std::string::npos);
    EXPECT_NE(Meters.find("player 2 bursts"), std::string::npos);
    const FRingChanges Rings = RingChangesOf(Meters);
    EXPECT_GT(Rings.Lost, 0) << "a defensive burst scatters the other burst fighter's rings";
    EXPECT_GT(Rings.Collected, 0) << "and the scattered rings are picked up";
    EXPECT_GT(ClashesOf(SectionOf(Account, "Projectiles")), 0);
    // The burst fighters' knock-outs are kills, and the round flow still gives the match its result.
    EXPECT_NE(SectionOf(Account, "Outcome").find("wins by KO"), std::string::npos) << Account;
}
