// kvr-match with a drift planted in it, for the determinism check's own test (built with the tests only):
// KVR_SYNC_PERTURB="FRAME PATH" changes that value of the simulation state on that frame, as a fault would.
#include "KelvaranSync/StateChecksum.h"
#include "kvr-match/MatchRunner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int ArgC, char** ArgV)
{
    if (const char* Plant = std::getenv("KVR_SYNC_PERTURB"))
    {
        const std::string Text = Plant;
        const size_t Space = Text.find(' ');
        if (Space == std::string::npos)
        {
            std::fprintf(stderr, "KVR_SYNC_PERTURB is 'FRAME PATH', not '%s'\n", Plant);
            return 2;
        }
        SetStatePerturbation(
            FStatePerturbation{Text.substr(Space + 1), std::atoll(Text.substr(0, Space).c_str())});
    }
    FMatchOptions Options;
    std::string Error;
    if (!ParseMatchOptions(ArgC, ArgV, Options, Error))
    {
        std::fprintf(stderr, "kvr-match-perturbed: %s\n", Error.c_str());
        return 2;
    }
    const FMatchResult Result =
        RunMatch(Options, [](const std::string& Text) { std::fputs(Text.c_str(), stdout); });
    for (const std::string& Reason : Result.Errors)
    {
        std::fprintf(stderr, "%s\n", Reason.c_str());
    }
    return Result.bSucceeded ? 0 : 1;
}
