// The demo key scripts played as a human player 1 in training: the trace names every move each script
// performs, started by the input the script entered, and shows its dash and super jump.
#include "Core/Misc/Paths.h"
#include "kvr-match/MatchRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
struct FDemoKeyScript
{
    const char* Fighter;
    const char* Opponent;
    /** Trace text the script's match must show, in this order. */
    std::vector<std::string> Expected;
};

void PrintTo(const FDemoKeyScript& Script, std::ostream* Out)
{
    *Out << Script.Fighter << ".keys";
}

/** Where Text holds Part at or after From, or npos. */
size_t FindFrom(const std::string& Text, const std::string& Part, size_t From)
{
    return From == std::string::npos ? std::string::npos : Text.find(Part, From);
}
} // namespace

class FKeyScriptMatchTest : public ::testing::TestWithParam<FDemoKeyScript>
{
};

TEST_P(FKeyScriptMatchTest, TheDemoScriptPerformsItsMovesInOrder)
{
    const FDemoKeyScript& Script = GetParam();
    FMatchOptions Options;
    Options.Mode = EMatchMode::Training;
    Options.Fighter1 = Script.Fighter;
    Options.Fighter2 = Script.Opponent;
    Options.Frames = 620;
    Options.bTrace = true;
    Options.KeysFile =
        (FPaths::ProjectContentDir() + "/KeyScripts/" + Script.Fighter + ".keys").ToStdString();
    const FMatchResult Result = RunMatch(Options);
    ASSERT_TRUE(Result.bSucceeded) << (Result.Errors.empty() ? "" : Result.Errors[0]);
    size_t At = 0;
    for (const std::string& Part : Script.Expected)
    {
        const size_t Found = FindFrom(Result.Account, Part, At);
        EXPECT_NE(Found, std::string::npos) << "no '" << Part << "' after the moves before it";
        At = Found == std::string::npos ? At : Found + Part.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    DemoScripts, FKeyScriptMatchTest,
    ::testing::Values(
        FDemoKeyScript{
            "Kael",
            "Vesko",
            {"P1 performs EmberShot (input KVRPT_Single KVRDP_QuarterCircle KVRID_Right KVRIA_Light)",
             "P1 performs RisingPhoenix (input KVRPT_Single KVRDP_DragonPunch KVRID_Right KVRIA_Light)",
             "P1 performs ScorchRush (input KVRPT_Single KVRDP_Charge KVRID_Right KVRIA_Light)", "[DashFW]",
             "[SupJump]", "P1 performs StandHeavy", "P1 performs FierceFollowUp",
             "P1 performs FierceFinisher"}},
        FDemoKeyScript{
            "Vesko",
            "Kael",
            {"P1 performs HaloCrash (input KVRPT_Single KVRDP_DragonPunch KVRID_Right KVRIA_Special)",
             "P1 performs RingToss (input KVRPT_Single KVRDP_Charge KVRID_Right KVRIA_Light)", "[DashFW]",
             "[SupJump]",
             "P1 performs FallingRing (input KVRPT_Single KVRDP_QuarterCircle KVRID_Right "
             "KVRIA_Light)",
             "P1 performs StandMedium", "P1 performs StandHeavy", "P1 performs RingUppercut"}}),
    [](const ::testing::TestParamInfo<FDemoKeyScript>& Info) { return std::string(Info.param.Fighter); });
