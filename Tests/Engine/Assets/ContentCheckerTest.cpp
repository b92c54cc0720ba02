// The content checker refuses mutated demo content, naming the file and the key, where the loader once took
// it.
#include "Core/Misc/Paths.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

struct FMutation
{
    const char* Title;
    /** The file below the content root to change. */
    const char* File;
    /** The first match is replaced. */
    const char* Pattern;
    const char* Replacement;
    /** What the checker's line for the file names after "file: ". */
    const char* Key;
};

struct FCheckRun
{
    int ExitCode = -1;
    std::string Output;
};

std::string ReadText(const fs::path& Path)
{
    std::ifstream Stream(Path, std::ios::binary);
    std::ostringstream Buffer;
    Buffer << Stream.rdbuf();
    return Buffer.str();
}

/** Runs the content program with Arguments (already quoted). */
FCheckRun RunContentProgram(const std::string& Arguments)
{
    FCheckRun Run;
    const std::string Command = std::string("'") + KVR_CONTENT_CHECK + "' " + Arguments + " 2>&1";
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe)
    {
        return Run;
    }
    std::array<char, 4096> Chunk{};
    while (const SIZE_T Read = std::fread(Chunk.data(), 1, Chunk.size(), Pipe))
    {
        Run.Output.append(Chunk.data(), Read);
    }
    const int Status = pclose(Pipe);
    Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Run;
}

FCheckRun RunChecker(const fs::path& Root, const fs::path& File)
{
    return RunContentProgram("check --root '" + Root.string() + "' '" + File.string() + "'");
}

class FContentCheckerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("kvr-checker-" + std::to_string(getpid()));
        fs::remove_all(Root);
        fs::copy(FPaths::ProjectContentDir().ToStdString(), Root, fs::copy_options::recursive);
    }
    void TearDown() override
    {
        std::error_code Ignored;
        fs::remove_all(Root, Ignored);
    }

    fs::path Root;
};
} // namespace

TEST_F(FContentCheckerTest, TheUnchangedDemoContentPasses)
{
    const FCheckRun Run = RunChecker(Root, Root);
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
}

TEST_F(FContentCheckerTest, OutOfRangeAndOutsidePathsAreRefusedWithFileAndKey)
{
    const FMutation Mutations[] = {
        {"stage directory climbing out of the content root", "Config/Project.json",
         R"("StageDirectory":\s*"[^"]*")", R"("StageDirectory": "/Game/../../../../etc/passwd")",
         "StageDirectory"},
        {"stage directory that does not exist", "Config/Project.json", R"("StageDirectory":\s*"[^"]*")",
         R"("StageDirectory": "/Game/NoSuchStages")", "StageDirectory"},
        {"negative bars for a move", "Fighters/Kael/MoveNetwork.json", R"("RequiredBars":\s*[0-9]+)",
         R"("RequiredBars": -1)", "RequiredBars"},
    };
    for (const FMutation& Mutation : Mutations)
    {
        const fs::path File = Root / Mutation.File;
        const std::string Original = ReadText(File);
        const std::string Mutated =
            std::regex_replace(Original, std::regex(Mutation.Pattern), Mutation.Replacement,
                               std::regex_constants::format_first_only);
        ASSERT_NE(Mutated, Original) << Mutation.Title << ": the demo content changed shape";
        std::ofstream(File, std::ios::binary | std::ios::trunc) << Mutated;

        const FCheckRun Run = RunChecker(Root, File);
        EXPECT_EQ(Run.ExitCode, 1) << Mutation.Title << "\n" << Run.Output;
        // "<file>: <key path ending in the key>: <reason>"
        const std::regex Line(
            "(^|\n)" + std::regex_replace(File.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
            R"(: ([^:\n]*\.)?)" + Mutation.Key + ": ");
        EXPECT_TRUE(std::regex_search(Run.Output, Line)) << Mutation.Title << "\n" << Run.Output;

        std::ofstream(File, std::ios::binary | std::ios::trunc) << Original;
    }
}

TEST(ContentTypes, ListsTheGamePackagesTypesByKindAndRefusesAnEmptyPackage)
{
    const FCheckRun Game = RunContentProgram("types");
    EXPECT_EQ(Game.ExitCode, 0) << Game.Output;
    for (const char* Line :
         {"class AKVRPawn\n", "struct FKVRInput\n", "enum EKVRPawnState\n", "delegate FPawnHitDelegate\n"})
    {
        EXPECT_NE(Game.Output.find(Line), std::string::npos) << Line << Game.Output;
    }
    EXPECT_EQ(Game.Output.find("class UMNNode\n"), std::string::npos) << "a plug-in's type";
    EXPECT_TRUE(std::regex_search(Game.Output,
                                  std::regex("\n[1-9][0-9]* type\\(s\\) in /Script/KelvaranMaster\\.\n$")))
        << Game.Output;

    const FCheckRun Unknown = RunContentProgram("types /Script/NoSuchModule");
    EXPECT_EQ(Unknown.ExitCode, 1) << Unknown.Output;
    EXPECT_NE(Unknown.Output.find("0 type(s) in /Script/NoSuchModule."), std::string::npos) << Unknown.Output;
}
