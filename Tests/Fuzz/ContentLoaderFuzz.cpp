// Fuzz target for the content loader: any bytes as a content file must load or fail cleanly.
#include "Assets/AssetLoader.h"
#include "Core/CoreMinimal.h"
#include "CoreUObject/CoreUObject.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
std::filesystem::path& ScratchRoot()
{
    static std::filesystem::path Root = []
    {
        const std::filesystem::path Path =
            std::filesystem::temp_directory_path() / ("kvr-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(Path / "Other");
        // A second, valid file that fuzzed content can reference.
        std::ofstream(Path / "Other" / "Target.json")
            << R"({"Class": "/Script/MoveNetworkRuntime.MNNode_Move"})";
        return Path;
    }();
    return Root;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FPlatformTime::SetSimulated(true);
    FModuleManager::Get().StartupModules();
    FLogging::SetConsoleVerbosity(ELogVerbosity::NoLogging);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::filesystem::path& Root = ScratchRoot();
    {
        std::ofstream File(Root / "Fuzz.json", std::ios::binary | std::ios::trunc);
        File.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    }
    FContentLoader& Loader = FContentLoader::Get();
    Loader.SetContentRoot(FString(Root.string()));
    Loader.ClearErrors();
    UObject* Loaded = Loader.LoadObject(UObject::StaticClass(), "/Game/Fuzz");
    // Loading either gives an object or reports why not.
    if (!Loaded && Loader.GetErrors().IsEmpty())
    {
        __builtin_trap();
    }
    if (Loaded)
    {
        Loaded->MarkPendingKill();
    }
    PurgePendingKillObjects();
    return 0;
}
