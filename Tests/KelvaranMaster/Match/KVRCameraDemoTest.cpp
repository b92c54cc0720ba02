// AKVRCamera on the demo stages: matches played by the CPU and by scripted humans keep both fighters on
// screen every frame once the view has come round from its start behind the stage; the match trace shows
// the camera.
#include "Core/Misc/Paths.h"
#include "Engine/Camera/CameraComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Support/Game/GameTestWorld.h"
#include "kvr-match/KeyScript.h"
#include "kvr-match/MatchRunner.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace
{
/** How a demo match is played: by the CPU on both sides, by player 1 on a key script in training, or by both
 *  humans on a key script. */
struct FDemoPlay
{
    const char* Name;
    /** A key script under Content/KeyScripts, "" for an inline Script, or null for CPU against CPU. */
    const char* ScriptFile;
    const char* Script;
    int32 Frames;
    const char* Fighter1;
    const char* Fighter2;
    /** The script plays both sides (keyboard and first gamepad) in versus instead of player 1 in training. */
    bool bTwoHumans = false;
    /** The fighting stage, with its own camera settings. */
    const char* Stage = "Arena";
};

void PrintTo(const FDemoPlay& Play, std::ostream* Out)
{
    *Out << Play.Name;
}

// Player 1 walks back to its distance limit, super jumps, walks in, jumps over the dummy and dashes back.
constexpr const char* RoamScript = "1 keyboard Left press\n"
                                   "90 keyboard Left release\n"
                                   "100 keyboard Down press\n"
                                   "103 keyboard Down release\n"
                                   "106 keyboard Up press\n"
                                   "110 keyboard Up release\n"
                                   "170 keyboard Right press\n"
                                   "260 keyboard Up press\n"
                                   "264 keyboard Up release\n"
                                   "330 keyboard Right release\n"
                                   "360 keyboard Left press\n"
                                   "363 keyboard Left release\n"
                                   "366 keyboard Left press\n"
                                   "370 keyboard Left release\n";

/** Whether a world point projects into the viewport of the viewer, and where. */
bool OnScreen(const APlayerController& Viewer, const FVector& Point, FVector2D& OutScreen)
{
    int32 SizeX = 0;
    int32 SizeY = 0;
    Viewer.GetViewportSize(SizeX, SizeY);
    return Viewer.ProjectWorldLocationToScreen(Point, OutScreen, false) && OutScreen.X >= 0.f &&
           OutScreen.X <= static_cast<float>(SizeX) && OutScreen.Y >= 0.f &&
           OutScreen.Y <= static_cast<float>(SizeY);
}

/** The frames the view needs to come round from its start behind the stage plane: the eased yaw covers
 *  Speed × step of what is left each frame, and the fighters are in view once less than a degree of the
 *  quarter turn is left. */
int32 FramesToComeRound(float Speed)
{
    const float Share = FMath::Min(Speed * GameTestStep, 1.f);
    int32 Frames = 0;
    for (float Left = 90.f; Left >= 1.f && Frames < 1000; Left *= 1.f - Share)
    {
        ++Frames;
    }
    return Frames;
}
} // namespace

class FKVRCameraDemoTest : public ::testing::TestWithParam<FDemoPlay>
{
};

TEST_P(FKVRCameraDemoTest, BothFightersStayOnScreenEveryFrame)
{
    const FDemoPlay& Play = GetParam();
    FKeyScript Keys;
    std::string Error;
    if (Play.ScriptFile && *Play.ScriptFile)
    {
        const FString Path = FPaths::ProjectContentDir() + "/KeyScripts/" + Play.ScriptFile;
        ASSERT_TRUE(Keys.Load(Path.ToStdString(), Error)) << Error;
    }
    else if (Play.ScriptFile)
    {
        ASSERT_TRUE(Keys.Parse(Play.Script, Error)) << Error;
    }
    FDemoMatch::FChoice Choice;
    Choice.Fighter1 = Play.Fighter1;
    Choice.Fighter2 = Play.Fighter2;
    Choice.Stage = Play.Stage;
    if (Play.ScriptFile)
    {
        Choice.bCPUVersusCPU = false;
        Choice.bTrainingMode = !Play.bTwoHumans;
    }
    FDemoMatch Match(Choice);
    ASSERT_TRUE(Match.IsStarted());
    const AKVRCamera* Camera = Match.Mode->Camera.Get();
    ASSERT_NE(Camera, nullptr);
    const APlayerController* Viewer = Match.World->GetFirstPlayerController();
    ASSERT_NE(Viewer, nullptr);
    ASSERT_EQ(Viewer->GetViewTarget(), Camera);
    const int32 Settle = FramesToComeRound(Camera->Speed);
    ASSERT_LT(Settle, 120) << "the stage's camera should come round within two seconds";

    float Leftmost = 0.f;
    float Rightmost = 0.f;
    float Highest = 0.f;
    for (int32 Frame = 1; Frame <= Play.Frames && !::testing::Test::HasFailure(); ++Frame)
    {
        Keys.QueueFrame(Frame, Match.Driver.GetInput());
        Match.RunFrames(1);
        for (const int32 Index : {0, 1})
        {
            // The transformation swap may re-point the players; the one on the stage is what must be seen.
            const AKVRPawn* Fighter = Match.Mode->GetPlayer(Index);
            ASSERT_NE(Fighter, nullptr);
            const FVector Centre = Fighter->GetActorLocation();
            Leftmost = FMath::Min(Leftmost, Centre.X);
            Rightmost = FMath::Max(Rightmost, Centre.X);
            Highest = FMath::Max(Highest, Centre.Z);
            if (Frame <= Settle)
            {
                continue;
            }
            // The whole width and the top: a grounded fighter's feet may leave the view while the other one
            // is high in the air, since the view follows one fighter's height.
            const float Radius = Fighter->Capsule->GetScaledCapsuleRadius();
            const float HalfHeight = Fighter->Capsule->GetScaledCapsuleHalfHeight();
            const struct
            {
                const char* Where;
                FVector Point;
            } Points[] = {{"centre", Centre},
                          {"top", Centre + FVector(0.f, 0.f, HalfHeight)},
                          {"back", Centre - FVector(Radius, 0.f, 0.f)},
                          {"front", Centre + FVector(Radius, 0.f, 0.f)}};
            for (const auto& Point : Points)
            {
                FVector2D Screen;
                EXPECT_TRUE(OnScreen(*Viewer, Point.Point, Screen))
                    << "frame " << Frame << ": player " << Index + 1 << "'s " << Point.Where << " at "
                    << Point.Point.ToString() << " shows at (" << Screen.X << ", " << Screen.Y
                    << "); camera at " << Camera->GetActorLocation().ToString();
            }
        }
    }
    // The play must have taken the view somewhere: out of the start's framing, or up.
    if (Play.ScriptFile)
    {
        EXPECT_TRUE(Leftmost < -400.f || Rightmost > 400.f || Highest > 250.f)
            << "fighters only from x " << Leftmost << " to " << Rightmost << ", up to z " << Highest;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Demo, FKVRCameraDemoTest,
    ::testing::Values(FDemoPlay{"CPUAgainstCPU", nullptr, nullptr, 600, "Kael", "Vesko"},
                      FDemoPlay{"Roaming", "", RoamScript, 420, "Kael", "Vesko"},
                      FDemoPlay{"KaelScript", "Kael.keys", nullptr, 620, "Kael", "Vesko"},
                      FDemoPlay{"VeskoScript", "Vesko.keys", nullptr, 620, "Vesko", "Kael"},
                      FDemoPlay{"TechsScript", "Techs.keys", nullptr, 600, "Kael", "Vesko", true},
                      FDemoPlay{"TechsInTheTrainingRoom", "Techs.keys", nullptr, 600, "Kael", "Vesko", true,
                                "Training"},
                      FDemoPlay{"KaelScriptInTheTrainingRoom", "Kael.keys", nullptr, 620, "Kael", "Vesko",
                                false, "Training"}),
    [](const ::testing::TestParamInfo<FDemoPlay>& Info) { return std::string(Info.param.Name); });

TEST(FKVRCameraTraceTest, TheMatchTraceShowsWhereTheCameraStandsAndItsFieldOfView)
{
    constexpr int32 Frames = 200;
    FMatchOptions Options;
    Options.Mode = EMatchMode::Training;
    Options.Frames = Frames;
    Options.bTrace = true;
    const FMatchResult Result = RunMatch(Options);
    ASSERT_TRUE(Result.bSucceeded) << (Result.Errors.empty() ? "" : Result.Errors[0]);

    // The same match, played here, says where the camera is after the same frames.
    FDemoMatch::FChoice Choice;
    Choice.bCPUVersusCPU = false;
    Choice.bTrainingMode = true;
    FDemoMatch Match(Choice);
    ASSERT_TRUE(Match.IsStarted());
    Match.RunFrames(Frames);
    const AKVRCamera* Camera = Match.Mode->Camera.Get();
    ASSERT_NE(Camera, nullptr);
    const FVector Location = Camera->GetActorLocation();
    char Expected[160];
    std::snprintf(Expected, sizeof(Expected), "| camera (%.2f, %.2f, %.2f) fov %.2f\n", Location.X,
                  Location.Y, Location.Z, Camera->GetCameraComponent()->FieldOfView);
    const std::string LineStart = "  frame " + std::to_string(Frames) + ": P1 ";
    const size_t Line = Result.Account.find(LineStart);
    ASSERT_NE(Line, std::string::npos);
    const std::string Text = Result.Account.substr(Line, Result.Account.find('\n', Line) - Line + 1);
    EXPECT_NE(Text.find(Expected), std::string::npos) << Text << "should end " << Expected;
}
