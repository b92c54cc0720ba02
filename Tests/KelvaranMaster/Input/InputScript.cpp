// Input scripts for the fighter-inputs and motion-processor tests.
#include "InputScript.h"

#include "Core/HAL/PlatformTime.h"
#include "Core/Misc/FixedStep.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"

#include <cstdlib>
#include <sstream>

namespace
{
// 5 is neutral through the default case, and so is every other character not listed, which means
// that an unknown token lets go of the direction.
EKVRInputDir NumpadDir(char Digit)
{
    switch (Digit)
    {
    case '1':
        return EKVRInputDir::KVRID_DownLeft;
    case '2':
        return EKVRInputDir::KVRID_Down;
    case '3':
        return EKVRInputDir::KVRID_DownRight;
    case '4':
        return EKVRInputDir::KVRID_Left;
    case '6':
        return EKVRInputDir::KVRID_Right;
    case '7':
        return EKVRInputDir::KVRID_UpLeft;
    case '8':
        return EKVRInputDir::KVRID_Up;
    case '9':
        return EKVRInputDir::KVRID_UpRight;
    default:
        return EKVRInputDir::KVRID_None;
    }
}

EKVRInputAttack Buttons(const std::string& Letters)
{
    // T counts only when it stands alone; joined with other letters it adds nothing.
    if (Letters == "T")
    {
        return EKVRInputAttack::KVRIA_Transform;
    }
    uint8 Set = 0;
    for (const char Letter : Letters)
    {
        // Each button is one bit, so joined letters combine in any order: "MH" gives 2 | 4 = 6.
        Set |= Letter == 'L' ? 1 : Letter == 'M' ? 2 : Letter == 'H' ? 4 : Letter == 'S' ? 8 : 0;
    }
    return static_cast<EKVRInputAttack>(Set);
}
} // namespace

double PlayInputScript(UKVRFighterInputs& Inputs, const std::string& Script)
{
    double GrewAt = 0.0;
    auto Tick = [&](float Seconds)
    {
        FPlatformTime::AdvanceSeconds(Seconds);
        // Read after any press or direction change made since the last tick, so entries those
        // calls add themselves are not taken for growth by this tick.
        const int32 Before = Inputs.MoveBuffer.Num();
        Inputs.Tick(Seconds);
        // 0.0 means "not yet", so later growth leaves the first reading alone.
        if (GrewAt == 0.0 && Inputs.MoveBuffer.Num() > Before)
        {
            GrewAt = FPlatformTime::Seconds();
        }
    };
    std::istringstream Tokens(Script);
    std::string Token;
    while (Tokens >> Token)
    {
        if (Token == ".")
        {
            Tick(FixedStepSeconds);
        }
        else if (Token[0] == '*')
        {
            // A missing or zero count makes atoi return 0, and no tick runs.
            for (int32 Frame = std::atoi(Token.c_str() + 1); Frame > 0; --Frame)
            {
                Tick(FixedStepSeconds);
            }
        }
        else if (Token[0] == '~')
        {
            Tick(std::strtof(Token.c_str() + 1, nullptr));
        }
        else if (Token[0] == '+')
        {
            Inputs.AttackPressed(Buttons(Token.substr(1)));
        }
        else if (Token[0] == '-')
        {
            Inputs.AttackReleased(Buttons(Token.substr(1)));
        }
        else
        {
            // Only the first character is read, so a motion needs spaces: "2 3 6", since "236"
            // would be just 2.
            const EKVRInputDir New = NumpadDir(Token[0]);
            // Must come before the assignment, or the old direction would be lost and both
            // arguments would be equal.
            Inputs.CheckDirPatterns(Inputs.DPadState, New);
            Inputs.DPadState = New;
        }
    }
    return GrewAt;
}
