// kvr-match: plays a headless match on the demo content and prints a readable account of it.
#include "kvr-match/MatchRunner.h"

#include <cstdio>

int main(int ArgC, char** ArgV)
{
    FMatchOptions Options;
    std::string Error;
    if (!ParseMatchOptions(ArgC, ArgV, Options, Error))
    {
        const bool bHelp = Error == "help";
        if (!bHelp)
        {
            std::fprintf(stderr, "kvr-match: %s\n", Error.c_str());
        }
        std::fputs(GetMatchUsage().c_str(), bHelp ? stdout : stderr);
        return bHelp ? 0 : 2;
    }
    // The account is printed as the match plays, so a long traced run holds no more than a line of it.
    const FMatchResult Result =
        RunMatch(Options, [](const std::string& Text) { std::fputs(Text.c_str(), stdout); });
    if (!Result.bSucceeded)
    {
        for (const std::string& Reason : Result.Errors)
        {
            std::fprintf(stderr, "%s\n", Reason.c_str());
        }
        std::fprintf(stderr, "kvr-match: no match was played\n");
        return 1;
    }
    return 0;
}
