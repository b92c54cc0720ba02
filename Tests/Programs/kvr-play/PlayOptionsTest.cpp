// kvr-play's command line: kvr-match's match options, the window's own, and the refusals.
#include "kvr-play/PlayOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Puts the program name in front, as main's arguments have it, so an empty list reaches the parser
// as a count of 1. Args is taken by value, which keeps the insertion out of the caller's case
// table. No null pointer follows the last entry, so the count alone marks the end.
bool Parse(std::vector<const char*> Args, FPlayOptions& Out, std::string& Error)
{
    Args.insert(Args.begin(), "kvr-play");
    return ParsePlayOptions(static_cast<int>(Args.size()), Args.data(), Out, Error);
}

TEST(PlayOptionsTest, DefaultsToTheKeyboardAgainstTheCPUUntilTheWindowCloses)
{
    FPlayOptions Options;
    std::string Error;
    ASSERT_TRUE(Parse({}, Options, Error)) << Error;
    EXPECT_EQ(Options.Match.Mode, EMatchMode::VersusCPU);
    EXPECT_EQ(Options.Match.Frames, 0);
    EXPECT_TRUE(Options.ScreenshotFile.empty());
    // Compared with a default FMatchOptions and not with a name, so changing the default fighter
    // does not break this test.
    EXPECT_EQ(Options.Match.Fighter1, FMatchOptions().Fighter1);
}

TEST(PlayOptionsTest, MatchOptionsReadAsKvrMatchReadsThemAndTheWindowsAlongside)
{
    FPlayOptions Options;
    std::string Error;
    // Match and window options are mixed on purpose of order: --screenshot precedes the --frames
    // it depends on, so that dependency can be judged only after the whole line is read. --mute
    // takes no value, or it would swallow --hitboxes.
    ASSERT_TRUE(Parse({"--mode", "training", "--window", "800x450", "--p1", "Vesko", "--screenshot", "a.bmp",
                       "--frames", "12", "--seed", "4", "--mute", "--hitboxes"},
                      Options, Error))
        << Error;
    EXPECT_EQ(Options.Match.Mode, EMatchMode::Training);
    EXPECT_EQ(Options.Match.Fighter1, "Vesko");
    EXPECT_EQ(Options.Match.Frames, 12);
    EXPECT_EQ(Options.Match.Seed, 4);
    EXPECT_EQ(Options.ScreenshotFile, "a.bmp");
    EXPECT_EQ(Options.WindowWidth, 800);
    EXPECT_EQ(Options.WindowHeight, 450);
    EXPECT_TRUE(Options.bMute);
    EXPECT_TRUE(Options.bShowHitboxes);
}

TEST(PlayOptionsTest, BadCommandLinesAreRefusedWithTheReason)
{
    struct FCase
    {
        std::vector<const char*> Args;
        // A fragment to be found in the error text, not the full message.
        const char* Reason;
    };
    // A size such as 10x10 is well formed but still refused, with the same message as a malformed
    // one. --help also returns false and delivers its text through Error, so a caller cannot take
    // false alone to mean a mistake.
    const FCase Cases[] = {
        {{"--screenshot", "a.bmp"}, "--frames"},
        {{"--screenshot"}, "needs a value"},
        {{"--window", "800"}, "WIDTHxHEIGHT"},
        {{"--window", "10x10"}, "WIDTHxHEIGHT"},
        {{"--window", "800x450x2"}, "WIDTHxHEIGHT"},
        {{"--trace"}, "kvr-match"},
        {{"--mode", "arcade"}, "unknown mode"},
        {{"--keys", "a.keys", "--mode", "cpu-cpu"}, "human side"},
        {{"--bogus", "1"}, "unknown option"},
        {{"--help"}, "help"},
    };
    for (const FCase& Case : Cases)
    {
        FPlayOptions Options;
        std::string Error;
        EXPECT_FALSE(Parse(Case.Args, Options, Error)) << Case.Reason;
        EXPECT_NE(Error.find(Case.Reason), std::string::npos) << Error;
    }
}
} // namespace
