// The cost of one match frame of the demo: two standing fighters on the Arena stage, with heap allocations
// counted.
#include "Assets/AssetLoader.h"
#include "Core/Misc/Paths.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Settings/ProjectSettings.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Platform/Null/NullPlatform.h"

#include <benchmark/benchmark.h>

#include "Support/AllocationCounter.h"

namespace
{
UClass* LoadDemoClass(const char* Path, UClass* Base)
{
    return FContentLoader::Get().LoadClass(Base, FString(Path));
}

/** Starts the demo as kvr-match does: CPU against CPU, Kael against Vesko, on the Arena stage. */
bool StartDemoMatch(FNullPlatformDriver& Driver)
{
    FContentLoader::Get().SetContentRoot(FPaths::ProjectContentDir());
    const UProjectSettings* Settings = UProjectSettings::Load(UProjectSettings::DefaultConfigPath);
    if (!Settings)
    {
        return false;
    }
    Settings->ApplyInputSettings();
    if (!Driver.Start(Settings->MakeStartParameters()))
    {
        return false;
    }
    UKVRGameInstance* GameInstance = Cast<UKVRGameInstance>(Driver.GetEngine()->GetGameInstance());
    if (!GameInstance)
    {
        return false;
    }
    GameInstance->P1Char = LoadDemoClass("/Game/Fighters/Kael/Kael.Kael_C", AKVRPawn::StaticClass());
    GameInstance->P1Transformed = LoadDemoClass("/Game/Fighters/Kael/KaelTransformed.KaelTransformed_C",
                                                AKVRPawn_Transformed::StaticClass());
    GameInstance->P2Char = LoadDemoClass("/Game/Fighters/Vesko/Vesko.Vesko_C", AKVRPawn::StaticClass());
    GameInstance->P2Transformed = LoadDemoClass("/Game/Fighters/Vesko/VeskoTransformed.VeskoTransformed_C",
                                                AKVRPawn_Transformed::StaticClass());
    GameInstance->bCPUVersusCPU = true;
    UGameplayStatics::OpenLevel(Driver.GetEngine()->GetGameWorld(), FName("Arena"));
    Driver.RunFrame();
    const AKVRGameMode* Mode = Cast<AKVRGameMode>(Driver.GetEngine()->GetGameWorld()->GetAuthGameMode());
    return Mode && Mode->GetPlayer(0) && Mode->GetPlayer(1);
}

void BM_MatchFrameTwoStandingFighters(benchmark::State& State)
{
    FModuleManager::Get().StartupModules();
    FNullPlatformDriver Driver;
    if (!StartDemoMatch(Driver))
    {
        State.SkipWithError("the demo match cannot be set up");
        Driver.Shutdown();
        return;
    }
    // Settle first: the first frames of a stage allocate what the steady state reuses.
    Driver.RunFrames(60);
    const int64_t AllocationsBefore = GetHeapAllocationCount();
    int64_t Frames = 0;
    for (auto _ : State)
    {
        Driver.RunFrame();
        ++Frames;
    }
    const int64_t Allocations = GetHeapAllocationCount() - AllocationsBefore;
    State.counters["heap_allocs_per_frame"] =
        benchmark::Counter(Frames ? static_cast<double>(Allocations) / static_cast<double>(Frames) : 0.0);
    if (Allocations > 0)
    {
        State.SkipWithError("the steady-state match frame allocates on the heap");
    }
    State.SetItemsProcessed(Frames);
    Driver.Shutdown();
}
} // namespace

BENCHMARK(BM_MatchFrameTwoStandingFighters);
