// The plug-ins of the project: each one's descriptor file (Plugins/<Name>/<Name>.uplugin), found by name.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/UnrealString.h"
#include "Core/Templates/SharedPointer.h"

/** One module a plug-in descriptor lists. */
struct FModuleDescriptor
{
    FString Name;
    FString Type;
    /** As written in the descriptor ("PreDefault"); see ELoadingPhase::FromString. */
    FString LoadingPhase;
};

/** What a plug-in's descriptor file says about it. */
struct FPluginDescriptor
{
    FString FriendlyName;
    FString VersionName;
    FString Description;
    TArray<FModuleDescriptor> Modules;
};

class IPlugin
{
public:
    virtual ~IPlugin() = default;
    /** The plug-in's name: its descriptor file's name without the extension. */
    virtual const FString& GetName() const = 0;
    virtual const FString& GetDescriptorFileName() const = 0;
    virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

class IPluginManager
{
public:
    virtual ~IPluginManager() = default;

    static IPluginManager& Get();

    /** The plug-in of that name (ignoring case), or null when the project has none. */
    virtual TSharedPtr<IPlugin> FindPlugin(const FString& Name) = 0;
    /** Every plug-in found, by name. */
    virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() = 0;
    /**
     * Reads the descriptors below the project's plug-in directory again (they are first read on first use). A
     * descriptor that cannot be read or parsed is left out with an error naming its file.
     */
    virtual void RefreshPluginsList() = 0;
};
