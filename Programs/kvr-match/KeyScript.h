// Key scripts: a human side's keyboard and gamepad input written as timed lines, played into the headless
// platform's devices so a human match replays without a person at the keys.
#pragma once

#include "Engine/Input/InputCoreTypes.h"

#include <string>
#include <vector>

class FNullInputDevice;

/**
 * One line of a script. The text format, one event a line, '#' starting a comment:
 *     FRAME DEVICE KEY press|release
 *     FRAME DEVICE AXIS VALUE
 * FRAME is the match frame (from 1) before which the event reaches the device; DEVICE is "keyboard" or
 * "gamepadN" (pad N from 0, controller id N + 1); KEY and AXIS are engine key names ("Right", "A",
 * "Gamepad_FaceButton_Bottom", "Gamepad_LeftX"); VALUE is the axis position from -1 to 1.
 */
struct FKeyScriptEvent
{
    enum class EType
    {
        Press,
        Release,
        Axis,
    };

    int Frame = 0;
    /** The gamepad's index, or -1 for the keyboard. */
    int PadIndex = -1;
    FKey Key;
    EType Type = EType::Press;
    float Value = 0.f;
    /** The script line it came from (from 1). */
    int Line = 0;
};

/** A checked script: events in frame order. */
class FKeyScript
{
public:
    /** Reads Text; false with "line N: reason" in OutError for the first line that cannot be played. */
    bool Parse(const std::string& Text, std::string& OutError);
    /** Reads the file at Path; errors read "PATH:N: reason" (or "PATH: reason" when it cannot be read). */
    bool Load(const std::string& Path, std::string& OutError);

    /** Queues the events of Frame on the devices, in script order. */
    void QueueFrame(int Frame, FNullInputDevice& Input) const;

    const std::vector<FKeyScriptEvent>& GetEvents() const { return Events; }
    bool IsEmpty() const { return Events.empty(); }

private:
    std::vector<FKeyScriptEvent> Events;
};
