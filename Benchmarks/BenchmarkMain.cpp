// The benchmark runner: starts the modules as a program would, on the simulated clock with a fixed seed.
#include "Core/CoreMinimal.h"
#include "CoreUObject/Modules/ModuleManager.h"

#include <benchmark/benchmark.h>

int main(int ArgC, char** ArgV)
{
    FPlatformTime::SetSimulated(true);
    FMath::RandInit(0);
    FModuleManager::Get().StartupModules();
    benchmark::Initialize(&ArgC, ArgV);
    if (benchmark::ReportUnrecognizedArguments(ArgC, ArgV))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
