// Fuzz target for kvr-match's command line: the input's NUL-separated words are the arguments. Any of them
// are either refused with a reason or read into options within their ranges, and the options read back the
// same from the arguments they stand for.
#include "kvr-match/MatchRunner.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void Require(bool bHolds, const char* What)
{
    if (!bHolds)
    {
        std::fprintf(stderr, "match options fuzz: %s\n", What);
        std::abort();
    }
}

bool Parse(const std::vector<std::string>& Words, FMatchOptions& OutOptions, std::string& OutError)
{
    std::vector<const char*> ArgV{"kvr-match"};
    for (const std::string& Word : Words)
    {
        ArgV.push_back(Word.c_str());
    }
    return ParseMatchOptions(static_cast<int>(ArgV.size()), ArgV.data(), OutOptions, OutError);
}

bool IsLevel(float Level)
{
    return Level >= 0.f && Level <= 1.f;
}

std::string Number(float Value)
{
    char Text[32];
    std::snprintf(Text, sizeof(Text), "%.9g", static_cast<double>(Value));
    return Text;
}

const char* ModeWord(EMatchMode Mode)
{
    switch (Mode)
    {
    case EMatchMode::Versus:
        return "versus";
    case EMatchMode::VersusCPU:
        return "versus-cpu";
    case EMatchMode::Training:
        return "training";
    case EMatchMode::CPUVersusCPU:
        break;
    }
    return "cpu-cpu";
}

/** The arguments that stand for Options, every option written out. */
std::vector<std::string> Write(const FMatchOptions& Options)
{
    std::vector<std::string> Words{"--p1",        Options.Fighter1,
                                   "--p2",        Options.Fighter2,
                                   "--mode",      ModeWord(Options.Mode),
                                   "--cpu-level", Number(Options.CPULevel),
                                   "--frames",    std::to_string(Options.Frames),
                                   "--stage",     Options.Stage,
                                   "--content",   Options.ContentDir,
                                   "--keys",      Options.KeysFile};
    const std::pair<const char*, const std::string*> Forms[] = {{"--p1-transformed", &Options.Transformed1},
                                                                {"--p2-transformed", &Options.Transformed2}};
    for (const auto& [Option, Value] : Forms)
    {
        if (!Value->empty())
        {
            Words.insert(Words.end(), {Option, *Value});
        }
    }
    if (Options.P1Level >= 0.f)
    {
        Words.insert(Words.end(), {"--p1-level", Number(Options.P1Level)});
    }
    if (Options.P2Level >= 0.f)
    {
        Words.insert(Words.end(), {"--p2-level", Number(Options.P2Level)});
    }
    if (Options.Seed >= 0)
    {
        Words.insert(Words.end(), {"--seed", std::to_string(Options.Seed)});
    }
    if (Options.bTrace)
    {
        Words.push_back("--trace");
    }
    return Words;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    std::vector<std::string> Words;
    if (Size > 0)
    {
        Words.emplace_back();
        for (size_t Index = 0; Index < Size; ++Index)
        {
            if (Data[Index] == '\0')
            {
                Words.emplace_back();
            }
            else
            {
                Words.back() += static_cast<char>(Data[Index]);
            }
        }
    }
    FMatchOptions Options;
    std::string Error;
    if (!Parse(Words, Options, Error))
    {
        Require(!Error.empty(), "a refusal says why");
        return 0;
    }
    Require(IsLevel(Options.CPULevel), "the CPU level is from 0 to 1");
    Require(Options.P1Level == -1.f || IsLevel(Options.P1Level), "player 1's level is from 0 to 1 or unset");
    Require(Options.P2Level == -1.f || IsLevel(Options.P2Level), "player 2's level is from 0 to 1 or unset");
    Require(Options.Seed >= -1, "the seed is from 0 or unset");
    Require(Options.Frames >= 0 && Options.Frames <= 10000000, "the frame count is within its range");
    Require(Options.KeysFile.empty() || Options.Mode != EMatchMode::CPUVersusCPU,
            "a key script comes with a human side");

    FMatchOptions Again;
    Require(Parse(Write(Options), Again, Error), "the options' own arguments are read");
    Require(Again.Fighter1 == Options.Fighter1 && Again.Fighter2 == Options.Fighter2 &&
                Again.Transformed1 == Options.Transformed1 && Again.Transformed2 == Options.Transformed2 &&
                Again.Mode == Options.Mode && Again.CPULevel == Options.CPULevel &&
                Again.P1Level == Options.P1Level && Again.P2Level == Options.P2Level &&
                Again.Seed == Options.Seed && Again.Frames == Options.Frames &&
                Again.bTrace == Options.bTrace && Again.KeysFile == Options.KeysFile &&
                Again.Stage == Options.Stage && Again.ContentDir == Options.ContentDir,
            "the options' own arguments read back as the same options");
    return 0;
}
