// Plug-in discovery: descriptors found by name below the project's plug-in directory; broken ones left out.
#include "Core/Logging/LogMacros.h"
#include "Core/Misc/Paths.h"
#include "CoreUObject/Interfaces/IPluginManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
/** A project of its own with the given plug-in descriptors; the real project is back at the end. */
class PluginManagerTest : public ::testing::Test
{
protected:
    // The old directory is saved in the initializer list, before the body redirects the project,
    // because the destructor has to put exactly this value back.
    PluginManagerTest() : PreviousProjectDir(FPaths::ProjectDir())
    {
        // The running test's name goes into the path, so each test of this fixture gets its own
        // folder, for example kvr-plugins-AProjectWithoutPluginsFindsNone.
        Root =
            std::filesystem::temp_directory_path() /
            ("kvr-plugins-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short can leave its folder behind; old descriptors in it would upset
        // the exact count of discovered plug-ins.
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root / "Plugins");
        FPaths::SetProjectDir(FString(Root.string().c_str()));
    }
    ~PluginManagerTest() override
    {
        // The directory is restored before the refresh. The manager is shared by the whole
        // process, so refreshing first would leave it listing plug-ins from the folder about to be
        // deleted.
        FPaths::SetProjectDir(PreviousProjectDir);
        IPluginManager::Get().RefreshPluginsList();
        std::filesystem::remove_all(Root);
    }

    // Stores Text unchecked as Plugins/Name/Name.uplugin, so malformed JSON can be written too.
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before a test refreshes the list.
    void WriteDescriptor(const std::string& Name, const std::string& Text) const
    {
        std::filesystem::create_directories(Root / "Plugins" / Name);
        std::ofstream(Root / "Plugins" / Name / (Name + ".uplugin")) << Text;
    }

    std::filesystem::path Root;
    FString PreviousProjectDir;
};
} // namespace

TEST_F(PluginManagerTest, FindsPluginsByNameWithTheirDescriptors)
{
    WriteDescriptor("Alpha", R"({"FriendlyName": "Alpha Tools", "VersionName": "2.5", "Description": "A",
        "Modules": [{"Name": "AlphaRuntime", "Type": "Runtime", "LoadingPhase": "PreDefault"}]})");
    // An empty object is still a valid descriptor: the plug-in takes its name from the file and
    // its version stays empty.
    WriteDescriptor("Bare", R"({})");
    IPluginManager::Get().RefreshPluginsList();

    const TSharedPtr<IPlugin> Alpha = IPluginManager::Get().FindPlugin("alpha");
    ASSERT_TRUE(Alpha.IsValid()) << "names ignore letter case";
    EXPECT_TRUE(Alpha->GetName().Equals("Alpha", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Alpha->GetDescriptor().VersionName.Equals("2.5"));
    EXPECT_TRUE(Alpha->GetDescriptor().FriendlyName.Equals("Alpha Tools"));
    ASSERT_EQ(Alpha->GetDescriptor().Modules.Num(), 1);
    EXPECT_TRUE(Alpha->GetDescriptor().Modules[0].LoadingPhase.Equals("PreDefault"));
    EXPECT_TRUE(Alpha->GetDescriptorFileName().EndsWith("Alpha.uplugin"));

    const TSharedPtr<IPlugin> Bare = IPluginManager::Get().FindPlugin("Bare");
    ASSERT_TRUE(Bare.IsValid());
    EXPECT_TRUE(Bare->GetDescriptor().VersionName.IsEmpty());
    EXPECT_FALSE(IPluginManager::Get().FindPlugin("Missing").IsValid());
    EXPECT_EQ(IPluginManager::Get().GetDiscoveredPlugins().Num(), 2);
}

TEST_F(PluginManagerTest, ABrokenDescriptorIsLeftOutWithAnErrorNamingItsFileAndKey)
{
    WriteDescriptor("Good", R"({"VersionName": "1.0"})");
    // Three ways to fail: JSON that ends early, a number where a string belongs, and the same
    // mistake inside a module entry.
    WriteDescriptor("Truncated", R"({"VersionName": )");
    WriteDescriptor("WrongType", R"({"VersionName": 3})");
    WriteDescriptor("BadModule", R"({"Modules": [{"Name": "X", "LoadingPhase": 7}]})");
    // The capture has to exist before the refresh, since that is when the errors are logged.
    FLogCapture Log;
    IPluginManager::Get().RefreshPluginsList();
    EXPECT_TRUE(IPluginManager::Get().FindPlugin("Good").IsValid());
    for (const char* Broken : {"Truncated", "WrongType", "BadModule"})
    {
        EXPECT_FALSE(IPluginManager::Get().FindPlugin(Broken).IsValid()) << Broken;
        EXPECT_TRUE(Log.Contains(FString(Broken) + ".uplugin")) << Broken;
    }
    EXPECT_TRUE(Log.Contains("VersionName: not a string"));
    // The key is reported as a path with the array index, so the first module's bad phase reads
    // Modules[0].LoadingPhase.
    EXPECT_TRUE(Log.Contains("Modules[0].LoadingPhase: not a string"));
}

TEST_F(PluginManagerTest, AProjectWithoutPluginsFindsNone)
{
    // The fixture has already created this folder; removing it tests a missing folder rather than
    // an empty one.
    std::filesystem::remove_all(Root / "Plugins");
    IPluginManager::Get().RefreshPluginsList();
    EXPECT_TRUE(IPluginManager::Get().GetDiscoveredPlugins().IsEmpty());
    EXPECT_FALSE(IPluginManager::Get().FindPlugin("QTVMirrorAnimation").IsValid());
}
