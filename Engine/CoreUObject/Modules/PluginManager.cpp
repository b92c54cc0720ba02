// Plug-in discovery: one descriptor per plug-in directory below the project's plug-in directory.
#include "CoreUObject/Interfaces/IPluginManager.h"

#include "Core/Logging/LogMacros.h"
#include "Core/Misc/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

// Scans the plug-in directories for descriptors, parses them with nlohmann::json and serves the
// results from a cached list. The manager's public methods take the mutex and then call
// DiscoverOnce, which scans when the cache flag is unset, sorts the paths and passes each to Read.
// Read logs and drops a bad descriptor, so one broken file leaves the rest available.
// ParseDescriptor reports bad content through its return value and an error string.
DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All)

namespace
{
// Has no setters, so references from its getters stay valid and unchanged while a caller holds the
// shared pointer, even after a refresh drops the plug-in from the list.
class FPlugin final : public IPlugin
{
public:
    FPlugin(FString InName, FString InFileName, FPluginDescriptor InDescriptor)
        : Name(std::move(InName)), FileName(std::move(InFileName)), Descriptor(std::move(InDescriptor))
    {
    }

    const FString& GetName() const override { return Name; }
    const FString& GetDescriptorFileName() const override { return FileName; }
    const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }

private:
    FString Name;
    FString FileName;
    FPluginDescriptor Descriptor;
};

/** A string field of a descriptor object; empty when absent, false (with the key in OutKey) when not a
 * string. */
bool ReadString(const nlohmann::json& Object, const char* Key, FString& Out, FString& OutKey)
{
    const auto Found = Object.find(Key);
    if (Found == Object.end())
    {
        return true;
    }
    // An explicit JSON null is present but not a string, so it fails here, unlike a missing key.
    if (!Found->is_string())
    {
        OutKey = Key;
        return false;
    }
    Out = FString(Found->get<std::string>().c_str());
    return true;
}

/** Parses a descriptor; on failure OutError names the key and what is wrong with it. */
bool ParseDescriptor(const std::string& Text, FPluginDescriptor& Out, FString& OutError)
{
    // The false turns parse exceptions off: malformed or empty text gives a discarded value, which
    // the next test rejects.
    const nlohmann::json Json = nlohmann::json::parse(Text, nullptr, false);
    if (Json.is_discarded() || !Json.is_object())
    {
        OutError = "not a JSON object";
        return false;
    }
    FString Key;
    if (!ReadString(Json, "FriendlyName", Out.FriendlyName, Key) ||
        !ReadString(Json, "VersionName", Out.VersionName, Key) ||
        !ReadString(Json, "Description", Out.Description, Key))
    {
        OutError = Key + ": not a string";
        return false;
    }
    const auto Modules = Json.find("Modules");
    if (Modules == Json.end())
    {
        return true;
    }
    if (!Modules->is_array())
    {
        OutError = "Modules: not an array";
        return false;
    }
    for (size_t Index = 0; Index < Modules->size(); ++Index)
    {
        const nlohmann::json& Entry = (*Modules)[Index];
        // A numeric Type in the second entry gives "Modules[1].Type: not a string".
        const FString Where = FString::Printf("Modules[%d]", static_cast<int32>(Index));
        FModuleDescriptor Module;
        if (!Entry.is_object())
        {
            OutError = Where + ": not an object";
            return false;
        }
        if (!ReadString(Entry, "Name", Module.Name, Key) || !ReadString(Entry, "Type", Module.Type, Key) ||
            !ReadString(Entry, "LoadingPhase", Module.LoadingPhase, Key))
        {
            OutError = Where + "." + Key + ": not a string";
            return false;
        }
        Out.Modules.Add(Module);
    }
    return true;
}

// The mutex is not recursive: DiscoverOnce and Read run with it held and must not call the public
// methods.
class FPluginManager final : public IPluginManager
{
public:
    TSharedPtr<IPlugin> FindPlugin(const FString& Name) override
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        DiscoverOnce();
        for (const TSharedRef<IPlugin>& Plugin : Plugins)
        {
            // When two descriptors share a name, the one whose path sorts first is returned.
            if (Plugin->GetName() == Name)
            {
                return Plugin;
            }
        }
        return nullptr;
    }

    TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        DiscoverOnce();
        // Returned by value, so the caller can iterate without the lock while another thread
        // refreshes.
        return Plugins;
    }

    void RefreshPluginsList() override
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        bDiscovered = false;
        DiscoverOnce();
    }

private:
    void DiscoverOnce()
    {
        if (bDiscovered)
        {
            return;
        }
        // Set even if the scan finds nothing, so a missing directory is not scanned again until
        // RefreshPluginsList.
        bDiscovered = true;
        Plugins.Reset();
        namespace fs = std::filesystem;
        const fs::path Root(*FPaths::ProjectPluginsDir());
        std::error_code Error;
        std::vector<fs::path> Files;
        // The error_code overloads report file-system errors without throwing; a missing root sets
        // Error and ends the loop with no files.
        for (fs::directory_iterator Dir(Root, Error), End; !Error && Dir != End; Dir.increment(Error))
        {
            if (!Dir->is_directory(Error))
            {
                continue;
            }
            // Looks one level down only: Plugins/A/A.uplugin is found, Plugins/Group/A/A.uplugin
            // is not.
            for (fs::directory_iterator File(Dir->path(), Error); !Error && File != End;
                 File.increment(Error))
            {
                if (File->path().extension() == ".uplugin")
                {
                    Files.push_back(File->path());
                }
            }
            // Keeps a failure inside one plug-in directory from carrying over into the scan of the
            // others.
            Error.clear();
        }
        // Directory order is the file system's; names give one order everywhere.
        std::sort(Files.begin(), Files.end());
        for (const fs::path& File : Files)
        {
            Read(File);
        }
    }

    void Read(const std::filesystem::path& File)
    {
        const FString FileName(File.string().c_str());
        std::ifstream Stream(File, std::ios::binary);
        const std::string Text((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
        FPluginDescriptor Descriptor;
        FString Reason;
        // The iterators read the stream's buffer directly and leave its state flags alone, so this
        // catches a file that could not be opened.
        if (!Stream.good() && !Stream.eof())
        {
            Reason = "cannot be read";
        }
        if (!Reason.IsEmpty() || !ParseDescriptor(Text, Descriptor, Reason))
        {
            UE_LOG(LogPluginManager, Error, "%s: %s", *FileName, *Reason);
            return;
        }
        // The name comes from the file, not its directory: Plugins/Foo/Bar.uplugin is found as
        // "Bar".
        Plugins.Add(
            MakeShared<FPlugin>(FString(File.stem().string().c_str()), FileName, std::move(Descriptor)));
    }

    std::mutex Mutex;
    TArray<TSharedRef<IPlugin>> Plugins;
    bool bDiscovered = false;
};
} // namespace

IPluginManager& IPluginManager::Get()
{
    static FPluginManager* Manager = new FPluginManager(); // never destroyed: lives until exit
    return *Manager;
}
