// Fuzz target for kvr-match's key scripts: any text is either refused with the number of a line it has, or
// read into events a device can take, which read back the same from the text they write.
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Platform/Null/NullPlatform.h"
#include "kvr-match/KeyScript.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace
{
void Require(bool bHolds, const char* What)
{
    if (!bHolds)
    {
        std::fprintf(stderr, "key script fuzz: %s\n", What);
        std::abort();
    }
}

/** The lines std::getline reads from Text. */
int CountLines(const std::string& Text)
{
    int Lines = 0;
    for (const char Character : Text)
    {
        Lines += Character == '\n';
    }
    return Lines + (!Text.empty() && Text.back() != '\n');
}

/** The events as script lines. */
std::string Write(const std::vector<FKeyScriptEvent>& Events)
{
    std::string Text;
    for (const FKeyScriptEvent& Event : Events)
    {
        char Line[256];
        const std::string Device =
            Event.PadIndex < 0 ? "keyboard" : "gamepad" + std::to_string(Event.PadIndex);
        const std::string Key = Event.Key.ToString().ToStdString();
        if (Event.Type == FKeyScriptEvent::EType::Axis)
        {
            std::snprintf(Line, sizeof(Line), "%d %s %s %.9g\n", Event.Frame, Device.c_str(), Key.c_str(),
                          static_cast<double>(Event.Value));
        }
        else
        {
            std::snprintf(Line, sizeof(Line), "%d %s %s %s\n", Event.Frame, Device.c_str(), Key.c_str(),
                          Event.Type == FKeyScriptEvent::EType::Press ? "press" : "release");
        }
        Text += Line;
    }
    return Text;
}

/** The words of line Number (from 1) of Text, before its comment. */
std::vector<std::string> WordsOfLine(const std::string& Text, int Number)
{
    size_t Start = 0;
    for (int Line = 1; Line < Number; ++Line)
    {
        Start = Text.find('\n', Start) + 1;
    }
    std::string Line = Text.substr(Start, Text.find('\n', Start) - Start);
    Line = Line.substr(0, Line.find('#'));
    std::vector<std::string> Words;
    const char* const Blanks = " \t\r\v\f";
    for (size_t At = Line.find_first_not_of(Blanks); At != std::string::npos;
         At = Line.find_first_not_of(Blanks, At))
    {
        const size_t End = Line.find_first_of(Blanks, At);
        Words.push_back(Line.substr(At, End - At));
        At = End;
    }
    return Words;
}

bool SameIgnoringCase(const std::string& A, const std::string& B)
{
    if (A.size() != B.size())
    {
        return false;
    }
    for (size_t Index = 0; Index < A.size(); ++Index)
    {
        if (std::tolower(static_cast<unsigned char>(A[Index])) !=
            std::tolower(static_cast<unsigned char>(B[Index])))
        {
            return false;
        }
    }
    return true;
}

/** An accepted line says what its event is, word for word: no part of a word is ignored. */
void CheckWords(const std::string& Text, const FKeyScriptEvent& Event)
{
    const std::vector<std::string> Words = WordsOfLine(Text, Event.Line);
    Require(Words.size() == 4, "an event's line has four words");
    Require(SameIgnoringCase(Words[2], Event.Key.ToString().ToStdString()), "the key word is the key's name");
    if (Event.Type == FKeyScriptEvent::EType::Axis)
    {
        char* End = nullptr;
        const float Value = std::strtof(Words[3].c_str(), &End);
        Require(End == Words[3].c_str() + Words[3].size() && Value == Event.Value,
                "the axis word is the value, all of it");
    }
}

void CheckEvents(const std::vector<FKeyScriptEvent>& Events, int Lines)
{
    std::map<std::pair<int, std::string>, bool> Held;
    int LastFrame = 1;
    int LastLine = 0;
    for (const FKeyScriptEvent& Event : Events)
    {
        Require(Event.Frame >= LastFrame, "events go in frame order from frame 1");
        Require(Event.Line > LastLine && Event.Line <= Lines,
                "each event comes from a later line of the text");
        Require(Event.PadIndex >= -1 && Event.PadIndex < AKVRGameMode::MaxControllerIds - 1,
                "the device is the keyboard or a gamepad with a controller id");
        Require(Event.Key.IsValid() && Event.Key.IsGamepadKey() == (Event.PadIndex >= 0),
                "the key is a known key of its device");
        LastFrame = Event.Frame;
        LastLine = Event.Line;
        bool& bDown = Held[{Event.PadIndex, Event.Key.ToString().ToStdString()}];
        switch (Event.Type)
        {
        case FKeyScriptEvent::EType::Axis:
            Require(Event.Key.IsAxis() && Event.Value >= -1.f && Event.Value <= 1.f,
                    "an axis moves within -1 to 1");
            break;
        case FKeyScriptEvent::EType::Press:
        case FKeyScriptEvent::EType::Release:
        {
            const bool bPress = Event.Type == FKeyScriptEvent::EType::Press;
            Require(!Event.Key.IsAxis() && bDown != bPress, "a key goes down and up in turn, down first");
            bDown = bPress;
            break;
        }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    FKeyScript Script;
    std::string Error;
    const int Lines = CountLines(Text);
    if (!Script.Parse(Text, Error))
    {
        Require(Script.IsEmpty(), "a refused script keeps no events");
        char* End = nullptr;
        Require(Error.rfind("line ", 0) == 0, "a refusal names its line");
        const long Line = std::strtol(Error.c_str() + 5, &End, 10);
        Require(Line >= 1 && Line <= Lines && std::string(End).rfind(": ", 0) == 0 && End[2] != '\0',
                "a refusal names a line of the text and says why");
        return 0;
    }
    CheckEvents(Script.GetEvents(), Lines);
    for (const FKeyScriptEvent& Event : Script.GetEvents())
    {
        CheckWords(Text, Event);
    }

    // What the events write reads back as the same events.
    const std::string Written = Write(Script.GetEvents());
    FKeyScript Again;
    Require(Again.Parse(Written, Error), "the written events read back");
    Require(Again.GetEvents().size() == Script.GetEvents().size(), "the written events are all read back");
    for (size_t Index = 0; Index < Script.GetEvents().size(); ++Index)
    {
        const FKeyScriptEvent& A = Script.GetEvents()[Index];
        const FKeyScriptEvent& B = Again.GetEvents()[Index];
        Require(A.Frame == B.Frame && A.PadIndex == B.PadIndex && A.Key == B.Key && A.Type == B.Type &&
                    A.Value == B.Value,
                "the written events read back unchanged");
    }

    // Every frame's events reach a device.
    FNullInputDevice Input;
    int LastQueued = 0;
    for (const FKeyScriptEvent& Event : Script.GetEvents())
    {
        if (Event.Frame != LastQueued)
        {
            Script.QueueFrame(Event.Frame, Input);
            LastQueued = Event.Frame;
        }
    }
    return 0;
}
