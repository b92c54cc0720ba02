// Modules: statically registered, started in loading-phase order before the first content load.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/NameTypes.h"
#include "Core/Templates/SharedPointer.h"

class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;
    virtual void StartupModule() {}
    virtual void ShutdownModule() {}
    virtual bool SupportsDynamicReloading() { return true; }
    virtual bool SupportsAutomaticShutdown() { return true; }
    virtual bool IsGameModule() const { return false; }
};

/** A module with no start-up work. */
class FDefaultModuleImpl : public IModuleInterface
{
};

/** The default game module: no start-up work, and reports itself as a game module. */
class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
    bool IsGameModule() const override { return true; }
};

namespace ELoadingPhase
{
enum Type : uint8
{
    EarliestPossible,
    PostConfigInit,
    PreEarlyLoadingScreen,
    PreLoadingScreen,
    PreDefault,
    Default,
    PostDefault,
    PostEngineInit,
    None,
};
/** The phase named in a plug-in descriptor ("PreDefault"), or Default for an unknown name. */
Type FromString(const FString& Name);
} // namespace ELoadingPhase

class FModuleManager
{
public:
    using FInitializeModuleFunc = IModuleInterface* (*)();
    /** Tells the phase of a module from its plug-in's descriptor; set by whoever reads descriptors. */
    using FPhaseLookup = TFunction<ELoadingPhase::Type(FName ModuleName)>;

    static FModuleManager& Get();

    /** Called by the static registrars of IMPLEMENT_MODULE. */
    void RegisterStaticModule(FName ModuleName, FInitializeModuleFunc Initialize, bool bPrimaryGameModule);
    void SetPhaseLookup(FPhaseLookup Lookup) { PhaseLookup = std::move(Lookup); }

    /**
     * Builds the reflection registry, creates every module object and starts them: plug-in and engine
     * modules by loading phase (registration order within a phase), then the primary game module. Runs once.
     */
    void StartupModules();
    /** Shuts the started modules down in reverse order. */
    void ShutdownModules();
    bool AreModulesStarted() const { return bStarted; }

    bool IsModuleLoaded(FName ModuleName) const { return GetModule(ModuleName) != nullptr; }
    IModuleInterface* GetModule(FName ModuleName) const;
    FName GetPrimaryGameModuleName() const;
    /** Registered module names in start order (after StartupModules) or registration order (before). */
    TArray<FName> GetModuleNames() const;

private:
    struct FModuleInfo
    {
        FName Name;
        FInitializeModuleFunc Initialize = nullptr;
        bool bPrimaryGame = false;
        TUniquePtr<IModuleInterface> Module;
    };

    TArray<FModuleInfo*> Modules;
    FPhaseLookup PhaseLookup;
    bool bStarted = false;
};

struct FStaticModuleRegistrar
{
    FStaticModuleRegistrar(const char* Name, FModuleManager::FInitializeModuleFunc Initialize,
                           bool bPrimaryGame)
    {
        FModuleManager::Get().RegisterStaticModule(FName(Name), Initialize, bPrimaryGame);
    }
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                        \
    extern "C" IModuleInterface* InitializeModule_##ModuleName()                                             \
    {                                                                                                        \
        return new ModuleImplClass();                                                                        \
    }                                                                                                        \
    static FStaticModuleRegistrar GModuleRegistrar_##ModuleName(#ModuleName, &InitializeModule_##ModuleName, \
                                                                false);

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                                 \
    extern "C" IModuleInterface* InitializeModule_##ModuleName()                                             \
    {                                                                                                        \
        return new ModuleImplClass();                                                                        \
    }                                                                                                        \
    static FStaticModuleRegistrar GModuleRegistrar_##ModuleName(#ModuleName, &InitializeModule_##ModuleName, \
                                                                true);
