// The demo techs script played by two humans: a launcher sends the victim up, a far launch drives it into the
// wall, off which it bounces and techs out inside its window, and a throw is teched inside the thrower's
// window, all as the match trace reads them.
#include "Core/Misc/FixedStep.h"
#include "Core/Misc/Paths.h"
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <string>

TEST(TechsKeyScriptTest, TheTraceShowsALaunchAWallBounceAWallTechAndAThrowTech)
{
    FMatchOptions Options;
    Options.Mode = EMatchMode::Versus;
    Options.Fighter1 = "Kael";
    Options.Fighter2 = "Vesko";
    Options.Frames = 600;
    Options.bTrace = true;
    Options.KeysFile = (FPaths::ProjectContentDir() + "/KeyScripts/Techs.keys").ToStdString();
    const FMatchResult Result = RunMatch(Options);
    ASSERT_TRUE(Result.bSucceeded) << (Result.Errors.empty() ? "" : Result.Errors[0]);
    const std::string& Account = Result.Account;

    // In this order; each bounce and tech comes right after what led to it.
    size_t At = 0;
    for (const char* Part : {"P1 hits P2 with FlamePalm for", "(P2 KVRPS_Launch [LaunchUpFar])",
                             "P1 hits P2 with FierceFinisher for", "(P2 KVRPS_Launch [LaunchBackFar])",
                             "P2 bounces off the wall (wall-tech window open)\n", "P2 wall techs\n",
                             "P1 throws P2 with SearingGrab\n", "P2 techs P1's throw\n"})
    {
        const size_t Found = Account.find(Part, At);
        ASSERT_NE(Found, std::string::npos) << "no '" << Part << "' after what comes before it";
        At = Found + std::string(Part).size();
    }
    // The tech left no window to close untouched, and the teched throw dealt no damage.
    EXPECT_EQ(Account.find("lets the wall-tech window close"), std::string::npos);
    EXPECT_EQ(Account.find("P1 hits P2 with SearingGrab"), std::string::npos);
    // The wall tech falls inside its 0.1 s window after the bounce.
    constexpr float WallTechWindowSeconds = 0.1f;
    const size_t Bounce = Account.find("P2 bounces off the wall");
    const size_t Tech = Account.find("P2 wall techs");
    auto FrameOf = [&Account](size_t LineAt)
    {
        const size_t Start = Account.rfind("frame ", LineAt);
        return std::stoi(Account.substr(Start + 6));
    };
    const int Window = FrameOf(Tech) - FrameOf(Bounce);
    EXPECT_GE(Window, 1);
    EXPECT_LE(Window, static_cast<int>(WallTechWindowSeconds * FixedFramesPerSecond));
}
