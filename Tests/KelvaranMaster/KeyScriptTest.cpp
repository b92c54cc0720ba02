// kvr-match's key scripts: reading and refusing lines, playing a frame's events into the headless devices,
// and the runner refusing a bad script before any match starts.
#include "kvr-match/KeyScript.h"
#include "Engine/Input/InputDevices.h"
#include "Platform/Null/NullPlatform.h"
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Parse is given six physical lines and keeps four events. The comment line, the empty line, the
// trailing "# walk" and the two leading blanks before frame 9 all vanish, while two lines may
// share frame 3.
TEST(FKeyScriptTest, LinesBecomeTimedKeyAndAxisEventsAndCommentsAreSkipped)
{
    FKeyScript Script;
    std::string Error;
    ASSERT_TRUE(Script.Parse("# a comment\n"
                             "\n"
                             "3 keyboard Right press   # walk\n"
                             "3 gamepad1 Gamepad_FaceButton_Bottom press\n"
                             "  9 keyboard Right release\n"
                             "9 gamepad0 Gamepad_LeftX -0.5\n",
                             Error))
        << Error;
    const auto& Events = Script.GetEvents();
    ASSERT_EQ(Events.size(), 4u);
    EXPECT_EQ(Events[0].Frame, 3);
    // The keyboard has no pad number and is stored as -1, so 0 stays free for gamepad0, which the
    // last event checks.
    EXPECT_EQ(Events[0].PadIndex, -1);
    EXPECT_EQ(Events[0].Key, EKeys::Right);
    EXPECT_EQ(Events[0].Type, FKeyScriptEvent::EType::Press);
    EXPECT_EQ(Events[0].Line, 3);
    EXPECT_EQ(Events[1].PadIndex, 1);
    EXPECT_EQ(Events[1].Key, EKeys::Gamepad_FaceButton_Bottom);
    EXPECT_EQ(Events[2].Type, FKeyScriptEvent::EType::Release);
    EXPECT_EQ(Events[2].Line, 5);
    EXPECT_EQ(Events[3].Type, FKeyScriptEvent::EType::Axis);
    EXPECT_EQ(Events[3].PadIndex, 0);
    EXPECT_FLOAT_EQ(Events[3].Value, -0.5f);
}

using namespace std::string_literals;

// One refused script: Expected needs to be only a part of the message, so a case can pin the line
// number and the reason without fixing the whole wording.
struct FBadScript
{
    const char* Name;
    // A std::string rather than a C string, because some cases hold NUL bytes; together with the s
    // suffix on those literals it keeps the bytes after the NUL, which a const char* would cut
    // off.
    std::string Text;
    const char* Expected;
};

TEST(FKeyScriptTest, AScriptThatCannotBePlayedIsRefusedWithItsLine)
{
    // The order checks need a state carried from line to line: frame 4 is refused only because 5
    // came before it, and the release of S is refused although A is held, so presses are tracked
    // by key.
    const FBadScript Cases[] = {
        {"too few words", "1 keyboard Right press\n2 keyboard Right\n", "line 2: expected"},
        {"frame zero", "0 keyboard Right press\n", "line 1: the frame is a whole number from 1"},
        {"frame not a number", "x1 keyboard Right press\n", "line 1: the frame"},
        {"frames going back", "5 keyboard Right press\n4 keyboard Right release\n",
         "line 2: frame 4 is earlier"},
        {"unknown device", "1 mouse Right press\n", "line 1: unknown device 'mouse'"},
        {"gamepad out of range", "1 gamepad7 Gamepad_FaceButton_Top press\n", "line 1: unknown device"},
        {"unknown key", "1 keyboard Rigth press\n", "line 1: unknown key 'Rigth'"},
        {"gamepad key on the keyboard", "1 keyboard Gamepad_DPad_Up press\n",
         "line 1: the keyboard has no key"},
        {"keyboard key on a gamepad", "1 gamepad0 A press\n", "line 1: the gamepad0 has no key 'A'"},
        {"neither press nor release", "1 keyboard A hold\n", "line 1: a key is 'press' or 'release'"},
        {"pressed twice", "1 keyboard A press\n2 keyboard A press\n", "line 2: 'A' is pressed again"},
        {"released unpressed", "1 keyboard A press\n2 keyboard S release\n", "line 2: 'S' is released but"},
        {"axis past full", "1 gamepad0 Gamepad_LeftY 1.5\n", "line 1: an axis takes a value from -1 to 1"},
        {"axis not a number", "1 gamepad0 Gamepad_LeftY press\n", "line 1: an axis takes"},
        // A NUL byte is part of a word, not its end.
        {"axis value of NUL bytes", "1 gamepad0 Gamepad_LeftTriggerAxis \0\0\n"s, "line 1: an axis takes"},
        {"axis value with a NUL byte after it", "1 gamepad0 Gamepad_LeftX 0.5\0x\n"s,
         "line 1: an axis takes"},
        {"key name with a NUL byte in it", "1 keyboard A\0B press\n"s, "line 1: unknown key"},
    };
    for (const FBadScript& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FKeyScript Script;
        std::string Error;
        EXPECT_FALSE(Script.Parse(Case.Text, Error));
        EXPECT_NE(Error.find(Case.Expected), std::string::npos) << Error;
        // Several cases have a valid first line before the bad second one, so this shows that
        // events already read are dropped when a later line fails.
        EXPECT_TRUE(Script.IsEmpty()) << "nothing of a refused script is kept";
    }
}

// An event takes three steps to become visible: QueueFrame puts it into the headless device,
// SendControllerEvents hands it to the hub, and BeginFrame makes it part of the hub's current
// frame.
TEST(FKeyScriptTest, AFrameQueuesItsOwnEventsOnTheirDevicesInScriptOrder)
{
    FKeyScript Script;
    std::string Error;
    ASSERT_TRUE(Script.Parse("2 keyboard A press\n"
                             "4 keyboard A release\n"
                             "4 gamepad2 Gamepad_DPad_Left press\n"
                             "4 gamepad2 Gamepad_LeftX 1\n"
                             "6 keyboard Z press\n",
                             Error))
        << Error;
    FInputDeviceHub& Hub = FInputDeviceHub::Get();
    // The hub is one shared object, so events left by an earlier test would otherwise be counted
    // here.
    Hub.Reset();
    FNullInputDevice Input;
    Script.QueueFrame(4, Input);
    Input.SendControllerEvents(Hub);
    Hub.BeginFrame();
    const TArray<FInputDeviceEvent>& Events = Hub.GetFrameEvents();
    // Only the three lines of frame 4 arrive, not those of frames 2 and 6. The release of A comes
    // through although its press in frame 2 was never queued, so QueueFrame goes by the frame
    // number alone.
    ASSERT_EQ(Events.Num(), 3);
    EXPECT_EQ(Events[0].ControllerId, InputDeviceIds::Keyboard);
    EXPECT_EQ(Events[0].Key, EKeys::A);
    EXPECT_EQ(Events[0].Type, FInputDeviceEvent::EType::Released);
    EXPECT_EQ(Events[1].ControllerId, InputDeviceIds::Gamepad(2));
    EXPECT_EQ(Events[1].Type, FInputDeviceEvent::EType::Pressed);
    EXPECT_EQ(Events[2].Type, FInputDeviceEvent::EType::Axis);
    EXPECT_FLOAT_EQ(Events[2].Value, 1.f);

    // The same device and hub are used again without a reset, so zero events also means that those
    // of frame 4 were neither sent twice nor kept in the hub.
    Script.QueueFrame(5, Input);
    Input.SendControllerEvents(Hub);
    Hub.BeginFrame();
    EXPECT_EQ(Hub.GetFrameEvents().Num(), 0) << "a frame without lines sends nothing";
    Hub.Reset();
}

TEST(FKeyScriptTest, TheRunnerRefusesABadScriptWithFileAndLineBeforeAnyMatch)
{
    const std::filesystem::path Path = std::filesystem::temp_directory_path() / "kvr-keyscript-test.keys";
    {
        // The inner scope closes the stream, which writes the text to disk before RunMatch opens
        // the file.
        std::ofstream File(Path);
        File << "10 keyboard Right press\n# fine so far\n12 keyboard Right presss\n";
    }
    FMatchOptions Options;
    Options.Mode = EMatchMode::Training;
    Options.KeysFile = Path.string();
    const FMatchResult Result = RunMatch(Options);
    // Removed before the checks, because a failing ASSERT leaves the test at once and the file
    // would stay in the temp directory.
    std::filesystem::remove(Path);
    EXPECT_FALSE(Result.bSucceeded);
    ASSERT_EQ(Result.Errors.size(), 1u);
    EXPECT_EQ(Result.Errors[0].rfind(Path.string() + ":3: a key is 'press' or 'release'", 0), 0u)
        << Result.Errors[0];
    EXPECT_TRUE(Result.Account.empty());

    Options.KeysFile = (std::filesystem::temp_directory_path() / "kvr-no-such-script.keys").string();
    const FMatchResult Missing = RunMatch(Options);
    ASSERT_EQ(Missing.Errors.size(), 1u);
    EXPECT_NE(Missing.Errors[0].find("cannot be read"), std::string::npos);
}

TEST(FKeyScriptTest, AKeyScriptNeedsAModeWithAHumanSide)
{
    // No --mode is given, so the default mode applies, and that one has no human side for the keys
    // to drive.
    const char* const CPUOnly[] = {"kvr-match", "--keys", "Demo.keys"};
    FMatchOptions Options;
    std::string Error;
    EXPECT_FALSE(ParseMatchOptions(3, CPUOnly, Options, Error));
    EXPECT_NE(Error.find("needs a human side"), std::string::npos) << Error;

    const char* const Training[] = {"kvr-match", "--keys", "Demo.keys", "--mode", "training"};
    // A fresh options object, so nothing set by the refused parse above can help this one succeed.
    FMatchOptions TrainingOptions;
    ASSERT_TRUE(ParseMatchOptions(5, Training, TrainingOptions, Error)) << Error;
    EXPECT_EQ(TrainingOptions.KeysFile, "Demo.keys");
}
