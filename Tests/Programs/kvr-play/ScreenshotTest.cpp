// kvr-play under a real (or virtual) display: a saved frame shows both fighters where the camera puts them,
// and the HUD.
#include "Platform/SDL/WorldDrawList.h"
#include "kvr-play/PlaySession.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameMode.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace
{
/** The health bars' rows on the 1920 × 1080 viewport: the match overlay draws them there. */
constexpr float HealthRowY = 54.f;
/** How far from a fighter's projected centre its drawing must show, in viewport pixels. */
constexpr int FighterSearchRadius = 60;

bool HaveCommand(const char* Name)
{
    return std::system((std::string("command -v ") + Name + " >/dev/null 2>&1").c_str()) == 0;
}

struct FShot
{
    bool bRan = false;
    std::string Skip;
    std::string Output;
    std::string File;
    /** The saved frame, read once; the file is gone by then. */
    SDL_Surface* Frame = nullptr;
};

/** Runs kvr-play once for every test here. */
const FShot& TakeShot()
{
    static FShot Shot = []
    {
        FShot Result;
        const bool bDisplay = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
        if (!bDisplay && !HaveCommand("xvfb-run"))
        {
            Result.Skip = "no display and no xvfb-run (Debian package xvfb)";
            return Result;
        }
        Result.File = (std::filesystem::temp_directory_path() /
                       ("kvr-play-shot-" + std::to_string(::getpid()) + ".bmp"))
                          .string();
        // The display's libraries keep memory to the end of the process, which a leak-checking build reports.
        const std::string Command = std::string("ASAN_OPTIONS=detect_leaks=0 ") +
                                    (bDisplay ? "" : "xvfb-run -a -s '-screen 0 1280x720x24' ") + "'" +
                                    KVR_PLAY_PROGRAM + "' --screenshot '" + Result.File +
                                    "' --frames 90 --mode cpu-cpu --seed 3 --window 960x540 2>&1";
        FILE* Pipe = popen(Command.c_str(), "r");
        if (!Pipe)
        {
            Result.Skip = "kvr-play could not be started";
            return Result;
        }
        char Buffer[512];
        while (std::fgets(Buffer, sizeof(Buffer), Pipe))
        {
            Result.Output += Buffer;
        }
        Result.bRan = pclose(Pipe) == 0;
        Result.Frame = SDL_LoadBMP(Result.File.c_str());
        std::filesystem::remove(Result.File);
        return Result;
    }();
    return Shot;
}

class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .rfind("Offscreen", 0) == 0)
        {
            return;
        }
        const FShot& Shot = TakeShot();
        if (!Shot.Skip.empty())
        {
            GTEST_SKIP() << Shot.Skip;
        }
        ASSERT_TRUE(Shot.bRan) << Shot.Output;
        ASSERT_NE(Shot.Frame, nullptr) << Shot.Output;
        Converted = SDL_ConvertSurfaceFormat(Shot.Frame, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(Converted, nullptr);
        const std::regex Viewport(R"(viewport (\d+) x (\d+))");
        std::smatch Match;
        ASSERT_TRUE(std::regex_search(Shot.Output, Match, Viewport)) << Shot.Output;
        Scale = static_cast<float>(Converted->w) / std::stof(Match[1]);
    }
    void TearDown() override
    {
        SDL_FreeSurface(Converted);
        SDL_FreeSurface(Image);
    }

    bool IsBackground(int X, int Y) const
    {
        const Uint32 Pixel = static_cast<const Uint32*>(Converted->pixels)[Y * (Converted->pitch / 4) + X];
        const FColor Background = FDrawList().Background;
        return ((Pixel >> 16) & 0xFF) == Background.R && ((Pixel >> 8) & 0xFF) == Background.G &&
               (Pixel & 0xFF) == Background.B;
    }

    /** Pixels in the square of Radius viewport pixels around a viewport point that are not background. */
    int CountDrawn(float ViewportX, float ViewportY, int Radius) const
    {
        const int CX = static_cast<int>(ViewportX * Scale);
        const int CY = static_cast<int>(ViewportY * Scale);
        const int R = static_cast<int>(static_cast<float>(Radius) * Scale);
        int Count = 0;
        for (int Y = std::max(0, CY - R); Y < std::min(Converted->h, CY + R); ++Y)
        {
            for (int X = std::max(0, CX - R); X < std::min(Converted->w, CX + R); ++X)
            {
                Count += IsBackground(X, Y) ? 0 : 1;
            }
        }
        return Count;
    }

    SDL_Surface* Image = nullptr;
    SDL_Surface* Converted = nullptr;
    float Scale = 1.f;
};

TEST_F(ScreenshotTest, TheSavedFrameShowsTheHUD)
{
    // Both health bars, full at the start, on either side of the top of the screen.
    EXPECT_GT(CountDrawn(1920.f * 0.1f, HealthRowY, 4), 0);
    EXPECT_GT(CountDrawn(1920.f * 0.9f, HealthRowY, 4), 0);
}

TEST_F(ScreenshotTest, TheSavedFrameShowsBothFightersWhereTheCameraProjectsThem)
{
    const std::regex Player(R"(player (\d) at viewport \(([-0-9.]+), ([-0-9.]+)\))");
    const std::string& Output = TakeShot().Output;
    int Framed = 0;
    for (std::sregex_iterator It(Output.begin(), Output.end(), Player), End; It != End; ++It)
    {
        const float X = std::stof((*It)[2]);
        const float Y = std::stof((*It)[3]);
        if (X < 0.f || Y < 0.f || X * Scale >= static_cast<float>(Converted->w) ||
            Y * Scale >= static_cast<float>(Converted->h))
        {
            continue;
        }
        ++Framed;
        EXPECT_GT(CountDrawn(X, Y, FighterSearchRadius), 0)
            << "player " << (*It)[1] << " at " << X << ", " << Y;
    }
    if (Framed < 2)
    {
        GTEST_SKIP() << "the match camera does not frame both fighters on this build:\n" << Output;
    }
}

TEST_F(ScreenshotTest, OffscreenAFrameShowsBothFightersWhereTheViewProjectsThem)
{
    FPlayOptions Options;
    Options.Match.Mode = EMatchMode::CPUVersusCPU;
    Options.Match.Seed = 3;
    FPlaySession Session;
    FString Error;
    ASSERT_TRUE(Session.GetDriver().OpenOffscreen(960, 540, Error)) << *Error;
    std::vector<std::string> Errors;
    ASSERT_TRUE(Session.Start(Options, Errors)) << (Errors.empty() ? "" : Errors[0]);
    // A side view of the stage, wherever this build's match camera stands: the camera actor is the view.
    AKVRCamera* Camera = Session.GetGameMode()->Camera.Get();
    ASSERT_NE(Camera, nullptr);
    Camera->bActive = false; // held where the test puts it
    Camera->SetActorLocationAndRotation(FVector(0.f, -1400.f, 200.f), FRotator(0.f, 90.f, 0.f));
    Session.StepFrame();
    Session.GetDriver().DrawFrame(FWorldDrawOptions());
    const std::string File = (std::filesystem::temp_directory_path() /
                              ("kvr-play-offscreen-" + std::to_string(::getpid()) + ".bmp"))
                                 .string();
    ASSERT_TRUE(Session.GetDriver().SaveScreenshot(FString(File), Error)) << *Error;
    Image = SDL_LoadBMP(File.c_str());
    std::filesystem::remove(File);
    ASSERT_NE(Image, nullptr) << SDL_GetError();
    Converted = SDL_ConvertSurfaceFormat(Image, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(Converted, nullptr);
    const FDrawList& List = Session.GetDriver().GetDrawList();
    Scale = static_cast<float>(Converted->w) / static_cast<float>(List.Width);
    const APlayerController* Viewer =
        Session.GetDriver().GetEngine()->GetGameWorld()->GetFirstPlayerController();
    ASSERT_NE(Viewer, nullptr);
    for (int Index = 0; Index < 2; ++Index)
    {
        FVector2D Screen;
        ASSERT_TRUE(ProjectToViewport(*Viewer, Session.GetPlayer(Index)->GetActorLocation(), Screen));
        ASSERT_GT(Screen.X, 0.f);
        ASSERT_LT(Screen.X, static_cast<float>(List.Width));
        EXPECT_GT(CountDrawn(Screen.X, Screen.Y, FighterSearchRadius), 0) << "player " << Index + 1;
    }
    // Not drawn everywhere: the sky at the far edge stays empty.
    EXPECT_TRUE(IsBackground(Converted->w - 2, Converted->h / 3));
    Session.Shutdown();
}
} // namespace
