// The window's options are taken out first; the rest are kvr-match's and read by its parser.
#include "kvr-play/PlayOptions.h"

#include <cstdlib>
#include <vector>

namespace
{
// Both limits are inclusive. The error text in ParsePlayOptions spells out the same two numbers,
// so they have to change together.
constexpr int MinWindowSide = 160;
constexpr int MaxWindowSide = 8192;

// Accepts exactly WIDTHxHEIGHT in decimal with a lower-case x. For "1280x720" the x is at index 4,
// the first number must end there, and the second starts at index 5 and must run to the end. The
// outputs are written only on success, so a rejected size leaves the caller's values alone.
bool ParseWindowSize(const std::string& Text, int& OutWidth, int& OutHeight)
{
    const size_t Cross = Text.find('x');
    if (Cross == std::string::npos)
    {
        return false;
    }
    char* End = nullptr;
    const long Width = std::strtol(Text.c_str(), &End, 10);
    // "12a8x720" fails here, because parsing stops at index 2 and not at the x. "x720" gets past
    // with a width of 0, which the minimum below then rejects.
    if (End != Text.c_str() + Cross)
    {
        return false;
    }
    const long Height = std::strtol(Text.c_str() + Cross + 1, &End, 10);
    // Trailing text such as "1280x720p" leaves End short of the terminator. A missing height
    // parses as 0 and fails the minimum, and strtol clamps an overflowing number to the limits of
    // long, so the range test rejects it before the casts to int.
    if (*End != '\0' || Width < MinWindowSide || Height < MinWindowSide || Width > MaxWindowSide ||
        Height > MaxWindowSide)
    {
        return false;
    }
    OutWidth = static_cast<int>(Width);
    OutHeight = static_cast<int>(Height);
    return true;
}
} // namespace

// The defaults quoted here are plain text. The window size is set in FPlayOptions and the mode in
// ParsePlayOptions, so a change there needs one here too.
std::string GetPlayUsage()
{
    return "usage: kvr-play [options]\n"
           "Plays a match in a window: player 1 on the keyboard against the CPU unless told otherwise.\n"
           "  --p1 NAME|PATH, --p2 NAME|PATH, --p1-transformed PATH, --p2-transformed PATH\n"
           "                      the fighters, as for kvr-match (default Kael against Vesko)\n"
           "  --mode MODE         versus | versus-cpu | cpu-cpu | training (default versus-cpu)\n"
           "  --cpu-level LEVEL   CPU strength, 0 weakest to 1 strongest (default 1)\n"
           "  --seed N            random seed (default: the project configuration's)\n"
           "  --stage NAME        the fighting stage (default Arena)\n"
           "  --content DIR       the content directory (default: the project's Content)\n"
           "  --keys FILE         play the human sides from a kvr-match key script\n"
           "  --frames N          stop after N frames (default: play until the window closes)\n"
           "  --screenshot FILE   play --frames frames as fast as possible, save the last as a BMP, quit\n"
           "  --window WxH        the window's size (default 1280x720)\n"
           "  --hitboxes          start with hitboxes and hurtboxes shown\n"
           "  --mute              no sound\n"
           "Without a display, run the match headless with kvr-match instead.\n";
}

bool ParsePlayOptions(int ArgC, const char* const* ArgV, FPlayOptions& OutOptions, std::string& OutError)
{
    // The forwarded list keeps the shape of a real argument vector, with the program name at index
    // 0. It borrows the ArgV pointers and copies no text.
    std::vector<const char*> MatchArgs{ArgC > 0 ? ArgV[0] : "kvr-play"};
    for (int Index = 1; Index < ArgC; ++Index)
    {
        const std::string Option = ArgV[Index];
        const bool bHasValue = Index + 1 < ArgC;
        if (Option == "--mute")
        {
            OutOptions.bMute = true;
        }
        else if (Option == "--hitboxes")
        {
            OutOptions.bShowHitboxes = true;
        }
        else if (Option == "--trace")
        {
            OutError = "--trace is kvr-match's: kvr-match --trace prints the same match frame by frame";
            return false;
        }
        else if ((Option == "--screenshot" || Option == "--window") && !bHasValue)
        {
            OutError = "'" + Option + "' needs a value";
            return false;
        }
        else if (Option == "--screenshot")
        {
            OutOptions.ScreenshotFile = ArgV[++Index];
        }
        else if (Option == "--window")
        {
            const std::string Value = ArgV[++Index];
            if (!ParseWindowSize(Value, OutOptions.WindowWidth, OutOptions.WindowHeight))
            {
                OutError = "the window size is WIDTHxHEIGHT, each from 160 to 8192, not '" + Value + "'";
                return false;
            }
        }
        else
        {
            MatchArgs.push_back(ArgV[Index]);
        }
    }
    // These defaults must be set before the parser runs, so that --mode and --frames on the
    // command line can replace them.
    OutOptions.Match.Mode = EMatchMode::VersusCPU;
    OutOptions.Match.Frames = 0;
    if (!ParseMatchOptions(static_cast<int>(MatchArgs.size()), MatchArgs.data(), OutOptions.Match, OutError))
    {
        return false;
    }
    // Checked after parsing because --frames may come before or after --screenshot. With 0 frames
    // RunScreenshot would step and draw nothing, leaving no picture to save.
    if (!OutOptions.ScreenshotFile.empty() && OutOptions.Match.Frames <= 0)
    {
        OutError = "--screenshot needs --frames N (N from 1): the frame to save";
        return false;
    }
    return true;
}
