// A key script played through kvr-play's SDL driver gives the match kvr-match plays from it, frame by frame.
#include "kvr-match/MatchRunner.h"
#include "kvr-play/PlaySession.h"

#include "Animation/AnimationAsset.h"
#include "Core/Misc/Paths.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/** One fighter on one frame as kvr-match's trace prints it. */
struct FTracedFighter
{
    float X = 0.f;
    float Z = 0.f;
    bool bFacingRight = true;
    // The name of the EKVRPawnState entry as text, compared with the name the enumeration gives
    // for the live pawn.
    std::string State;
    // Holds "none" when the fighter plays no animation.
    std::string Animation;
};

struct FTracedFrame
{
    int Frame = 0;
    FTracedFighter Players[2];
};

// Picks the frame lines out of the match's account and skips other text without an error. A change
// in the trace's format therefore shows up as too few frames, which the caller has to check
// against the number it asked for.
std::vector<FTracedFrame> ParseTrace(const std::string& Account)
{
    // Group 1 is the frame number, groups 2 to 6 belong to the first player and 7 to 11 to the
    // second: X, Z, facing, state and animation. Text after each closing bracket, and a further
    // section after the second player, is accepted and ignored. The expression is static so that
    // it is built once.
    static const std::regex Line(
        R"(^  frame (\d+): P1 \(([-0-9.]+), ([-0-9.]+)\) (\w+) (\w+) \[([^\]]*)\][^|]* \| )"
        R"(P2 \(([-0-9.]+), ([-0-9.]+)\) (\w+) (\w+) \[([^\]]*)\][^|]*(?: \| .*)?$)");
    std::vector<FTracedFrame> Frames;
    std::istringstream Stream(Account);
    std::string Text;
    // The matches refer into Text, so they must be read before the next getline overwrites it.
    std::smatch Match;
    while (std::getline(Stream, Text))
    {
        if (!std::regex_match(Text, Match, Line))
        {
            continue;
        }
        FTracedFrame Frame;
        Frame.Frame = std::stoi(Match[1]);
        for (int Index = 0; Index < 2; ++Index)
        {
            // Five groups to a player, after the frame number in group 1: index 0 starts at group
            // 2 and index 1 at 2 + 5 = 7.
            const int First = 2 + Index * 5;
            FTracedFighter& Fighter = Frame.Players[Index];
            Fighter.X = std::stof(Match[First]);
            Fighter.Z = std::stof(Match[First + 1]);
            // Any word other than "right" reads as facing left.
            Fighter.bFacingRight = Match[First + 2] == "right";
            Fighter.State = Match[First + 3];
            Fighter.Animation = Match[First + 4];
        }
        Frames.push_back(Frame);
    }
    return Frames;
}

// Uses EXPECT throughout, so all differences of a fighter on one frame are reported together
// before the caller stops the replay.
void ExpectSameFighter(const AKVRPawn& Fighter, const FTracedFighter& Traced, int Frame, int Index)
{
    const FVector Location = Fighter.GetActorLocation();
    // The trace prints two decimals.
    EXPECT_NEAR(Location.X, Traced.X, 0.0051f) << "frame " << Frame << " player " << Index + 1;
    // Rounding to two decimals moves a value by at most 0.005; 12.345678 prints as 12.35, off by
    // about 0.0043. The extra 0.0001 leaves room for float error.
    EXPECT_NEAR(Location.Z, Traced.Z, 0.0051f) << "frame " << Frame << " player " << Index + 1;
    // A pawn without a movement component counts as not facing right.
    EXPECT_EQ(Fighter.MovementComponent && Fighter.MovementComponent->bIsFacingRight, Traced.bFacingRight)
        << "frame " << Frame << " player " << Index + 1;
    EXPECT_EQ(StaticEnum<EKVRPawnState>()
                  ->GetNameStringByValue(static_cast<int64>(Fighter.PawnState))
                  .ToStdString(),
              Traced.State)
        << "frame " << Frame << " player " << Index + 1;
    EXPECT_EQ(Fighter.CurrentAnimation ? Fighter.CurrentAnimation->GetName().ToStdString() : "none",
              Traced.Animation)
        << "frame " << Frame << " player " << Index + 1;
}

struct FReplayCase
{
    const char* Fighter1;
    const char* Fighter2;
    EMatchMode Mode;
    const char* Keys;
    int Frames;
};

TEST(KeyScriptReplayTest, TheSameScriptThroughKvrPlaysDriverPlaysTheSameMatchAsKvrMatch)
{
    const FReplayCase Cases[] = {
        {"Kael", "Vesko", EMatchMode::Training, "Kael.keys", 300},
        {"Vesko", "Kael", EMatchMode::VersusCPU, "Vesko.keys", 300},
    };
    for (const FReplayCase& Case : Cases)
    {
        FMatchOptions Match;
        Match.Fighter1 = Case.Fighter1;
        Match.Fighter2 = Case.Fighter2;
        Match.Mode = Case.Mode;
        Match.KeysFile = (FPaths::ProjectContentDir() + "/KeyScripts/" + Case.Keys).ToStdString();
        Match.Frames = Case.Frames;
        Match.Seed = 7;
        Match.bTrace = true;
        const FMatchResult Headless = RunMatch(Match);
        ASSERT_TRUE(Headless.bSucceeded) << (Headless.Errors.empty() ? "" : Headless.Errors[0]);
        const std::vector<FTracedFrame> Trace = ParseTrace(Headless.Account);
        // Without this, a trace that failed to parse would leave the loop below with nothing to
        // compare, and the test would pass.
        ASSERT_EQ(static_cast<int>(Trace.size()), Case.Frames) << Case.Keys;

        FPlayOptions Options;
        // Copied once the match is fully described, so both runs share the fighters, mode, key
        // script, frame count and seed. Only the trace is turned off, since the session's state is
        // read directly.
        Options.Match = Match;
        Options.Match.bTrace = false;
        FPlaySession Session;
        FString Error;
        // Drawing every frame, off screen, shows that drawing changes nothing in the match.
        ASSERT_TRUE(Session.GetDriver().OpenOffscreen(640, 360, Error)) << *Error;
        std::vector<std::string> Errors;
        ASSERT_TRUE(Session.Start(Options, Errors)) << (Errors.empty() ? "" : Errors[0]);
        FWorldDrawOptions Draw;
        Draw.bShowDebugShapes = true;
        for (const FTracedFrame& Frame : Trace)
        {
            // The step comes before the comparison because a trace line describes the state after
            // its frame. Drawing sits between the two, so a change that drawing made to the
            // fighters would show on the same frame.
            Session.StepFrame();
            ASSERT_EQ(Session.GetFrame(), Frame.Frame);
            Session.GetDriver().DrawFrame(Draw);
            for (int Index = 0; Index < 2; ++Index)
            {
                const AKVRPawn* Fighter = Session.GetPlayer(Index);
                ASSERT_NE(Fighter, nullptr);
                ExpectSameFighter(*Fighter, Frame.Players[Index], Frame.Frame, Index);
            }
            // Stops at the first frame that differs; the frames after it build on that state and
            // would bury the cause under follow-on failures.
            if (::testing::Test::HasFailure())
            {
                FAIL() << Case.Keys << ": the matches part at frame " << Frame.Frame;
            }
        }
        Session.Shutdown();
    }
}
} // namespace
