// Loading the whole demo content pack, as the content checker does: every .json file below Content/.
#include "Assets/AssetLoader.h"
#include "Core/Misc/Paths.h"
#include "CoreUObject/UObject/ObjectArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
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

// Goal: the whole pack in under 50 ms on one core.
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
