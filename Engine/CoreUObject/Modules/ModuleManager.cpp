// Module registration and start-up order.
#include "CoreUObject/Modules/ModuleManager.h"

#include "CoreUObject/UObject/Reflection.h"

// Keeps one shared array of module records and drives the modules' lives from it. Static
// registrars append records before start-up; StartupModules then sorts the array in place, creates
// each module object and starts it. ShutdownModules walks the same array backwards, so the sorted
// order decides both directions. The lookups scan that array and report whatever state start-up
// has reached.
ELoadingPhase::Type ELoadingPhase::FromString(const FString& Name)
{
    static const TPair<const char*, Type> Phases[] = {{"EarliestPossible", EarliestPossible},
                                                      {"PostConfigInit", PostConfigInit},
                                                      {"PreEarlyLoadingScreen", PreEarlyLoadingScreen},
                                                      {"PreLoadingScreen", PreLoadingScreen},
                                                      {"PreDefault", PreDefault},
                                                      {"Default", Default},
                                                      {"PostDefault", PostDefault},
                                                      {"PostEngineInit", PostEngineInit},
                                                      {"None", None}};
    for (const auto& Phase : Phases)
    {
        if (Name == Phase.Key)
        {
            return Phase.Value;
        }
    }
    return Default;
}

FModuleManager& FModuleManager::Get()
{
    // A function-local static, because registrars in other source files call Get during static
    // initialisation, whose order across files is unspecified.
    static FModuleManager* Manager = new FModuleManager(); // never destroyed: lives until exit
    return *Manager;
}

void FModuleManager::RegisterStaticModule(FName ModuleName, FInitializeModuleFunc Initialize,
                                          bool bPrimaryGameModule)
{
    // StartupModules sets bStarted before its loop, so this also stops a module from registering
    // another while that loop iterates over Modules.
    checkf(!bStarted, "Module %s registered after start-up", *ModuleName.ToString());
    FModuleInfo* Info = new FModuleInfo();
    Info->Name = ModuleName;
    Info->Initialize = Initialize;
    Info->bPrimaryGame = bPrimaryGameModule;
    Modules.Add(Info);
}

void FModuleManager::StartupModules()
{
    if (bStarted)
    {
        return;
    }
    FReflectionRegistry::Get().EnsureBuilt();
    auto PhaseOf = [this](const FModuleInfo* Info)
    { return PhaseLookup ? PhaseLookup(Info->Name) : ELoadingPhase::Default; };
    // Engine and plug-in modules by phase, the game modules last; registration order breaks ties.
    Modules.Sort(
        [&PhaseOf](const FModuleInfo& A, const FModuleInfo& B)
        {
            // With A an engine module and B the game module this returns true, and with the two
            // swapped false, so phases are compared only between modules of the same kind.
            if (A.bPrimaryGame != B.bPrimaryGame)
            {
                return B.bPrimaryGame;
            }
            // The enumerators' order is the start order: PreDefault (4) sorts before Default (5).
            return PhaseOf(&A) < PhaseOf(&B);
        });
    bStarted = true;
    for (FModuleInfo* Info : Modules)
    {
        // Creation and start are one step per module: a StartupModule that calls GetModule gets
        // null for modules later in the order.
        Info->Module.reset(Info->Initialize());
        Info->Module->StartupModule();
    }
}

void FModuleManager::ShutdownModules()
{
    for (int32 Index = Modules.Num() - 1; Index >= 0; --Index)
    {
        // A record whose module was never created is skipped. Records stay in the array, so the
        // names remain listed after shutdown.
        if (Modules[Index]->Module)
        {
            Modules[Index]->Module->ShutdownModule();
            Modules[Index]->Module.reset();
        }
    }
    bStarted = false;
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
    for (const FModuleInfo* Info : Modules)
    {
        if (Info->Name == ModuleName)
        {
            return Info->Module.get();
        }
    }
    return nullptr;
}

FName FModuleManager::GetPrimaryGameModuleName() const
{
    for (const FModuleInfo* Info : Modules)
    {
        if (Info->bPrimaryGame)
        {
            return Info->Name;
        }
    }
    return NAME_None;
}

TArray<FName> FModuleManager::GetModuleNames() const
{
    TArray<FName> Names;
    for (const FModuleInfo* Info : Modules)
    {
        Names.Add(Info->Name);
    }
    return Names;
}
