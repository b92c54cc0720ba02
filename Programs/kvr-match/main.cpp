// kvr-match: plays a headless match on the demo content and prints a readable account of it.
#include "kvr-match/MatchRunner.h"

#include <cstdio>

// Parses the options, plays the match and prints its account, returning 0 for a played match or a
// help request, 1 when no match was played and 2 for a bad option.
int main(int ArgC, char** ArgV)
{
    FMatchOptions Options;
    std::string Error;
    if (!ParseMatchOptions(ArgC, ArgV, Options, Error))
    {
        // The error text "help" marks a request for the usage, not a mistake.
        const bool bHelp = Error == "help";
        if (!bHelp)
        {
            std::fprintf(stderr, "kvr-match: %s\n", Error.c_str());
        }
        std::fputs(GetMatchUsage().c_str(), bHelp ? stdout : stderr);
        return bHelp ? 0 : 2;
    }
    const FMatchResult Result = RunMatch(Options);
    if (!Result.bSucceeded)
    {
        for (const std::string& Reason : Result.Errors)
        {
            std::fprintf(stderr, "%s\n", Reason.c_str());
        }
        std::fprintf(stderr, "kvr-match: no match was played\n");
        return 1;
    }
    std::fputs(Result.Account.c_str(), stdout);
    return 0;
}
