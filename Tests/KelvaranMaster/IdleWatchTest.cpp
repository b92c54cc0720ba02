// kvr-match's idle stretch: frames of play in which both fighters look as they did a frame before.
#include "kvr-match/IdleWatch.h"
#include "Animation/AnimSequence.h"
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{
struct FIdleStep
{
    /** Player 1's X after the frame (player 2 stands still throughout). */
    float X;
    bool bInPlay;
};

struct FIdleCase
{
    const char* Name;
    std::vector<FIdleStep> Steps;
    // Counts frames equal to the one before, so four equal positions in a row make a stretch of 3.
    int Longest;
    // Number of the first unchanged frame, or 0 when there is no stretch. In the second case frame
    // 1 moves and frames 2 to 4 are still, hence 2.
    int Start;
};
} // namespace

TEST(FIdleWatchTest, TheLongestRunOfUnchangedFramesOfPlayIsKept)
{
    const FIdleCase Cases[] = {
        {"a fighter moving every frame", {{1, true}, {2, true}, {3, true}}, 0, 0},
        {"three still frames after a step", {{1, true}, {1, true}, {1, true}, {1, true}, {2, true}}, 3, 2},
        // The later stretch is longer and replaces the first.
        {"the longer of two stretches",
         {{0, true}, {1, true}, {1, true}, {2, true}, {2, true}, {2, true}, {2, true}},
         3,
         5},
        // A pause between rounds ends the stretch, and its frames are not counted.
        {"a pause splits the stillness",
         {{0, true}, {0, true}, {0, false}, {0, false}, {0, true}, {0, true}, {0, true}},
         3,
         5},
    };
    for (const FIdleCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FIdleWatch Watch;
        FActivity Still;
        // Frame 0 is only a baseline outside play; the steps are numbered from 1.
        Watch.Observe(0, Still, Still, false);
        int Frame = 0;
        for (const FIdleStep& Step : Case.Steps)
        {
            FActivity Moving;
            Moving.X = Step.X;
            Watch.Observe(++Frame, Moving, Still, Step.bInPlay);
        }
        EXPECT_EQ(Watch.GetLongest(), Case.Longest);
        EXPECT_EQ(Watch.GetLongestStart(), Case.Start);
    }
}

TEST(FIdleWatchTest, AChangeOfStateFacingOrAnimationAloneIsAnAction)
{
    FActivity Before;
    FActivity Turned = Before;
    Turned.bFacingRight = !Before.bFacingRight;
    FActivity Crouched = Before;
    Crouched.State = EKVRPawnState::KVRPS_Crouch;
    FActivity Animated = Before;
    // A newly made sequence with nothing set on it: being a different object is enough to count as
    // a change.
    Animated.Animation = NewObject<UAnimSequence>();
    for (const FActivity& After : {Turned, Crouched, Animated})
    {
        FIdleWatch Watch;
        Watch.Observe(0, Before, Before, false);
        Watch.Observe(1, Before, Before, true);
        // Only the second fighter changes here, so one active fighter must be enough to break the
        // stretch. Frame 3 then starts a new one, which keeps the longest at 1.
        Watch.Observe(2, Before, After, true);
        Watch.Observe(3, Before, After, true);
        EXPECT_EQ(Watch.GetLongest(), 1) << "frames 1 and 3 are still, frame 2 is not";
    }
}

TEST(FIdleWatchTest, TheAccountNamesTheLongestStretchOfAMatch)
{
    FMatchOptions Options;
    Options.Seed = 11;
    Options.Frames = 240;
    const FMatchResult Result = RunMatch(Options);
    ASSERT_TRUE(Result.bSucceeded);
    std::smatch Match;
    // The leading newline and two spaces tie the match to the start of an indented line; the group
    // captures the number.
    const std::regex Line(R"(\n  longest idle stretch: (\d+) frames)");
    ASSERT_TRUE(std::regex_search(Result.Account, Match, Line)) << Result.Account;
    // Only an upper bound is checked, so the test does not depend on the exact length this seed
    // produces.
    EXPECT_LT(std::stoi(Match[1]), Options.Frames) << "two CPUs at the start of a round do not stand still";
}
