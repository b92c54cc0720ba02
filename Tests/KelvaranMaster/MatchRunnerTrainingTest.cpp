// kvr-match's training runs: the training room, its services before play and the damage statistics after.
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <string>

TEST(FMatchRunnerTrainingTest, TrainingPrintsTheDamageStatisticsAndOtherModesDoNot)
{
    FMatchOptions Options;
    Options.Mode = EMatchMode::Training;
    Options.Stage = "Training";
    Options.Frames = 30;
    const FMatchResult Training = RunMatch(Options);
    ASSERT_TRUE(Training.bSucceeded);
    // Nothing has hit the dummy in half a second of standing still.
    EXPECT_NE(Training.Account.find("Damage statistics (taken by player 2)\n"
                                    "  last hit 0, combo 0, best combo 0, most hits 0, damage scale 1.00\n"),
              std::string::npos)
        << Training.Account;
    EXPECT_NE(Training.Account.find("training (human against the training dummy) on Training"),
              std::string::npos);

    Options.Mode = EMatchMode::CPUVersusCPU;
    Options.Stage = "Arena";
    const FMatchResult Versus = RunMatch(Options);
    ASSERT_TRUE(Versus.bSucceeded);
    EXPECT_EQ(Versus.Account.find("Damage statistics"), std::string::npos);
}
