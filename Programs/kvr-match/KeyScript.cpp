// Key scripts: reading and checking the lines, and playing each frame's events into the devices.
#include "kvr-match/KeyScript.h"

#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Platform/Null/NullPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace
{
// Turns the text of a key script into a checked list of events and hands the events of one frame
// at a time to the input device. Parsing goes line by line, and the first failure empties the
// list, so a script is held whole or not at all. Loading reads a file into the same parser and
// rewrites the start of its error. Parsing enforces ascending frames, and playback depends on that
// order for its binary search.
constexpr const char* KeyboardName = "keyboard";
constexpr const char* GamepadPrefix = "gamepad";
/** Every controller id but the keyboard's can be a gamepad. */
constexpr int GamepadCount = AKVRGameMode::MaxControllerIds - 1;

/** A whole number from Low up, or false. */
bool ParseWhole(const std::string& Text, long Low, long& OutValue)
{
    // Digits only, so signs and blanks are refused. The limit of nine digits keeps the value at
    // 999999999 or less, which fits a 32-bit long and the later casts to int.
    if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos || Text.size() > 9)
    {
        return false;
    }
    OutValue = std::strtol(Text.c_str(), nullptr, 10);
    return OutValue >= Low;
}

bool ParseDevice(const std::string& Text, int& OutPadIndex)
{
    if (Text == KeyboardName)
    {
        OutPadIndex = -1;
        return true;
    }
    const std::string Prefix = GamepadPrefix;
    long Pad = 0;
    // rfind from position 0 matches at the start of the word only. "gamepad0" leaves "0" and gives
    // pad 0; "gamepad" alone leaves an empty number and is refused.
    if (Text.rfind(Prefix, 0) != 0 || !ParseWhole(Text.substr(Prefix.size()), 0, Pad) || Pad >= GamepadCount)
    {
        return false;
    }
    OutPadIndex = static_cast<int>(Pad);
    return true;
}

std::string DeviceName(int PadIndex)
{
    return PadIndex < 0 ? KeyboardName : GamepadPrefix + std::to_string(PadIndex);
}

/** The words of a line without its comment. */
std::vector<std::string> Words(const std::string& Line)
{
    // Without a '#', find returns npos and substr keeps the whole line. A '#' inside a word cuts
    // it too: "press#x" is read as "press".
    std::istringstream Stream(Line.substr(0, Line.find('#')));
    std::vector<std::string> Result;
    for (std::string Word; Stream >> Word;)
    {
        Result.push_back(Word);
    }
    return Result;
}
} // namespace

bool FKeyScript::Parse(const std::string& Text, std::string& OutError)
{
    Events.clear();
    // A real key cannot go down twice or come up without going down: such a line is a mistake in the script.
    std::set<std::pair<int, std::string>> Held;
    std::istringstream Stream(Text);
    int LineNumber = 0;
    // Starts at the lowest frame a line may name, so the first event passes the order check. Equal
    // frames pass as well, which lets several events share a frame.
    int LastFrame = 1;
    auto Fail = [&](const std::string& Reason)
    {
        OutError = "line " + std::to_string(LineNumber) + ": " + Reason;
        Events.clear();
        return false;
    };
    for (std::string Line; std::getline(Stream, Line);)
    {
        // Blank and comment lines are counted too, so the number in an error is the line's place
        // in the text.
        ++LineNumber;
        const std::vector<std::string> Parts = Words(Line);
        if (Parts.empty())
        {
            continue;
        }
        if (Parts.size() != 4)
        {
            return Fail("expected 'FRAME DEVICE KEY press|release' or 'FRAME DEVICE AXIS VALUE', got " +
                        std::to_string(Parts.size()) + " word(s)");
        }
        FKeyScriptEvent Event;
        Event.Line = LineNumber;
        long Frame = 0;
        if (!ParseWhole(Parts[0], 1, Frame))
        {
            return Fail("the frame is a whole number from 1, not '" + Parts[0] + "'");
        }
        if (Frame < LastFrame)
        {
            return Fail("frame " + Parts[0] + " is earlier than the frame " + std::to_string(LastFrame) +
                        " of a line before it (lines go in frame order)");
        }
        Event.Frame = LastFrame = static_cast<int>(Frame);
        if (!ParseDevice(Parts[1], Event.PadIndex))
        {
            return Fail("unknown device '" + Parts[1] + "' (keyboard, or gamepad0 to gamepad" +
                        std::to_string(GamepadCount - 1) + ")");
        }
        // The whole word names the key: a NUL byte in it does not end the name early.
        // Found, never added: a script full of unknown words does not grow the name table.
        Event.Key = EKeys::FindKey(FName(std::string_view(Parts[2]), FNAME_Find));
        if (!Event.Key.IsValid())
        {
            return Fail("unknown key '" + Parts[2] + "'");
        }
        if (Event.Key.IsGamepadKey() != (Event.PadIndex >= 0))
        {
            return Fail("the " + DeviceName(Event.PadIndex) + " has no key '" + Parts[2] + "'");
        }
        const std::string& Action = Parts[3];
        // The device is part of the entry, so the same button can be held on two pads at once. The
        // key's own name is used instead of the typed word, so a release matches its press
        // whenever both found the same key.
        const std::pair<int, std::string> HeldKey(Event.PadIndex, Event.Key.ToString().ToStdString());
        if (Event.Key.IsAxis())
        {
            char* End = nullptr;
            // The range is tested in negated form so that "nan", which strtof accepts, is refused
            // too.
            const float Value = std::strtof(Action.c_str(), &End);
            // All of the word is the number, NUL bytes included.
            if (Action.empty() || End != Action.c_str() + Action.size() || !(Value >= -1.f && Value <= 1.f))
            {
                return Fail("an axis takes a value from -1 to 1, not '" + Action + "'");
            }
            Event.Type = FKeyScriptEvent::EType::Axis;
            Event.Value = Value;
        }
        else if (Action == "press")
        {
            if (!Held.insert(HeldKey).second)
            {
                return Fail("'" + Parts[2] + "' is pressed again without a release");
            }
            Event.Type = FKeyScriptEvent::EType::Press;
        }
        else if (Action == "release")
        {
            if (Held.erase(HeldKey) == 0)
            {
                return Fail("'" + Parts[2] + "' is released but was not pressed");
            }
            Event.Type = FKeyScriptEvent::EType::Release;
        }
        else
        {
            return Fail("a key is 'press' or 'release', not '" + Action + "'");
        }
        Events.push_back(Event);
    }
    // Keys still held at the end of the script are accepted: a release is not required.
    return true;
}

bool FKeyScript::Load(const std::string& Path, std::string& OutError)
{
    std::ifstream File(Path);
    if (!File)
    {
        OutError = Path + ": cannot be read";
        Events.clear();
        return false;
    }
    std::stringstream Text;
    Text << File.rdbuf();
    if (!Parse(Text.str(), OutError))
    {
        // "line N: reason" becomes "PATH:N: reason".
        OutError = Path + ":" + OutError.substr(std::string("line ").size());
        return false;
    }
    return true;
}

void FKeyScript::QueueFrame(int Frame, FNullInputDevice& Input) const
{
    // Finds the first event at or after Frame. With events at frames 3, 5, 5 and 9, frame 5 starts
    // at the second event and stops at 9; frame 4 also lands on the second, and the loop ends at
    // once.
    auto First =
        std::lower_bound(Events.begin(), Events.end(), Frame,
                         [](const FKeyScriptEvent& Event, int Value) { return Event.Frame < Value; });
    for (auto It = First; It != Events.end() && It->Frame == Frame; ++It)
    {
        const FKeyScriptEvent& Event = *It;
        switch (Event.Type)
        {
        case FKeyScriptEvent::EType::Axis:
            Input.MoveGamepadAxis(Event.PadIndex, Event.Key, Event.Value);
            break;
        case FKeyScriptEvent::EType::Press:
        case FKeyScriptEvent::EType::Release:
        {
            const bool bPressed = Event.Type == FKeyScriptEvent::EType::Press;
            if (Event.PadIndex < 0)
            {
                Input.PressKey(Event.Key, bPressed);
            }
            else
            {
                Input.PressGamepadButton(Event.PadIndex, Event.Key, bPressed);
            }
            break;
        }
        }
    }
}
