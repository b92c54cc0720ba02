// Loading the whole demo content pack, as the content checker does: every .json file below Content/.
#include "Assets/AssetLoader.h"
#include "Assets/Private/JsonText.h"
#include "Core/Misc/Paths.h"
#include "CoreUObject/UObject/ObjectArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
std::vector<FString> DemoContentFiles()
{
    std::vector<FString> Files;
    for (const auto& Entry :
         std::filesystem::recursive_directory_iterator(FPaths::ProjectContentDir().ToStdString()))
    {
        if (Entry.is_regular_file() && Entry.path().extension() == ".json")
        {
            Files.push_back(FString(Entry.path().string()));
        }
    }
    std::sort(Files.begin(), Files.end(),
              [](const FString& A, const FString& B) { return A.ToStdString() < B.ToStdString(); });
    return Files;
}
} // namespace

// Goal: the whole pack in under 25 ms on one core.
static void BM_LoadDemoContentPack(benchmark::State& State)
{
    const std::vector<FString> Files = DemoContentFiles();
    FContentLoader& Loader = FContentLoader::Get();
    int64 Failed = 0;
    for (auto _ : State)
    {
        Loader.SetContentRoot(FPaths::ProjectContentDir()); // forgets what the last round loaded
        Loader.ClearErrors();
        for (const FString& File : Files)
        {
            Failed += Loader.LoadFile(File) ? 0 : 1;
        }
        State.PauseTiming();
        PurgePendingKillObjects();
        State.ResumeTiming();
    }
    if (Failed > 0 || !Loader.GetErrors().IsEmpty())
    {
        State.SkipWithError("the demo content does not load cleanly");
    }
    State.counters["files"] = static_cast<double>(Files.size());
}
BENCHMARK(BM_LoadDemoContentPack)->Unit(benchmark::kMillisecond)->Iterations(20);

// The parse alone (the files already read): the share of the load that is the text, not the objects.
static void BM_ParseDemoContentPack(benchmark::State& State)
{
    std::vector<std::string> Texts;
    int64 Bytes = 0;
    for (const FString& File : DemoContentFiles())
    {
        std::ifstream Stream(File.ToStdString(), std::ios::binary);
        std::ostringstream Text;
        Text << Stream.rdbuf();
        Texts.push_back(Text.str());
        Bytes += static_cast<int64>(Texts.back().size());
    }
    int64 Failed = 0;
    for (auto _ : State)
    {
        for (const std::string& Text : Texts)
        {
            AssetsPrivate::FJsonDocument Document;
            AssetsPrivate::FJsonSyntaxError Error;
            Failed += Document.Parse(Text, 64, Error) ? 0 : 1;
            benchmark::DoNotOptimize(Document.GetRoot());
        }
    }
    if (Failed > 0)
    {
        State.SkipWithError("the demo content does not parse");
    }
    State.SetBytesProcessed(State.iterations() * Bytes);
}
BENCHMARK(BM_ParseDemoContentPack)->Unit(benchmark::kMillisecond)->Iterations(20);
