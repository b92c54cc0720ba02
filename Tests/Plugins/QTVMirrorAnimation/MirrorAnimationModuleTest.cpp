// The mirror animation module: its start-up renames, assets saved under the former names, and the function
// library.
#include "Animation/AnimSequence.h"
#include "Animation/Skeleton.h"
#include "Assets/AssetLoader.h"
#include "Core/Misc/Paths.h"
#include "CoreUObject/Interfaces/IPluginManager.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationAnimNodeMirrorAnimation.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationFunctionLibrary.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationModule.h"
#include "Support/Content/TempContent.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
/** Points the content loader at this suite's own content (saved under the module's former names). */
class FLegacyContentRoot
{
public:
    // The current root is remembered before the body replaces it, so the destructor can put it
    // back.
    FLegacyContentRoot() : PreviousRoot(FContentLoader::Get().GetContentRoot())
    {
        FContentLoader::Get().SetContentRoot(
            FPaths::Combine(FPaths::ProjectDir(), "Tests/Plugins/QTVMirrorAnimation/Content"));
        // The cache is emptied along with the change of root, so that nothing loaded from the
        // previous root answers for a path under the new one.
        FContentLoader::Get().ResetCache();
    }
    // Runs even when a failed assertion leaves the test early, so later tests find the usual root.
    // The cache is emptied again so that the legacy assets do not linger.
    ~FLegacyContentRoot()
    {
        FContentLoader::Get().SetContentRoot(PreviousRoot);
        FContentLoader::Get().ResetCache();
    }
    // A copy would restore the root a second time, possibly while the original is still in use.
    FLegacyContentRoot(const FLegacyContentRoot&) = delete;
    FLegacyContentRoot& operator=(const FLegacyContentRoot&) = delete;

private:
    FString PreviousRoot;
};
} // namespace

TEST(MirrorAnimationModule, StartUpRegistersTheRenamesOnce)
{
    IModuleInterface* Module = FModuleManager::Get().GetModule("QTVMirrorAnimation");
    // The cast gives null both for a missing module and for one of another class, so this
    // assertion also guards the calls through Module below.
    ASSERT_NE(dynamic_cast<FQTVMirrorAnimationModule*>(Module), nullptr);
    EXPECT_FALSE(Module->IsGameModule());
    EXPECT_TRUE(Module->SupportsDynamicReloading());
    EXPECT_TRUE(FCoreRedirects::GetRedirectListNames().Contains(FQTVMirrorAnimationModule::RedirectListName));
    const TArray<FCoreRedirect> Redirects = FQTVMirrorAnimationModule::MakeRedirects();
    // The count is fixed on purpose: adding or dropping a rename means changing this number too.
    ASSERT_EQ(Redirects.Num(), 19);
    for (const FCoreRedirect& Redirect : Redirects)
    {
        SCOPED_TRACE(*Redirect.OldName);
        EXPECT_TRUE(Redirect.RedirectFlags == ECoreRedirectFlags::Type_Property ||
                    Redirect.RedirectFlags == ECoreRedirectFlags::Type_Class);
        // Looking each old name up in the global registry shows that start-up really registered
        // the list; checking MakeRedirects alone would only show that it can be built.
        EXPECT_TRUE(FCoreRedirects::GetRedirectedName(Redirect.RedirectFlags, Redirect.OldName)
                        .Equals(Redirect.NewName));
    }
    // The node's own fields are renamed like the table's.
    EXPECT_EQ(FCoreRedirects::FindPropertyRedirect(FQTVMirrorAnimationAnimNodeMirrorAnimation::StaticStruct(),
                                                   "_MirrorTable"),
              FName("MirrorTable"));
    EXPECT_EQ(FCoreRedirects::FindPropertyRedirect(FQTVMirrorAnimationAnimNodeMirrorAnimation::StaticStruct(),
                                                   "_Enabled"),
              FName("Enabled"));
}

TEST(MirrorAnimationModule, AssetsSavedUnderTheFormerNamesLoadIntoTheNewFields)
{
    // Must exist before the first load, because /Game/Legacy is found only under this suite's own
    // content.
    FLegacyContentRoot ContentRoot;
    const UQTVMirrorAnimationMirrorTable* Table =
        LoadObject<UQTVMirrorAnimationMirrorTable>(nullptr, "/Game/Legacy/MirrorTable");
    ASSERT_NE(Table, nullptr) << *DescribeLoadErrors();
    ASSERT_NE(Table->Skeleton, nullptr);
    EXPECT_EQ(Table->Skeleton->GetReferenceSkeleton().GetNum(), 3);
    ASSERT_EQ(Table->BoneKeyword.Num(), 2);
    // The saved table holds two keyword pairs. Checking the second one shows that entries after
    // the first are read into the renamed fields as well.
    EXPECT_EQ(Table->BoneKeyword[1], FQTVMirrorAnimationBoneKeyword(".L", ".R"));
    ASSERT_EQ(Table->SingleBoneConfig.Num(), 1);
    EXPECT_EQ(Table->SingleBoneConfig[0],
              FQTVMirrorAnimationSingleBoneConfig("root", EQTVMirrorAnimationAxis::AxisZ));
    ASSERT_EQ(Table->DoubleBoneConfig.Num(), 1);
    // The expected pair needs both axes set, since the comparison covers the whole entry. They
    // differ, Y and Z, so a mix-up between the location and rotation fields would show.
    FQTVMirrorAnimationDoubleBoneConfig Hands("hand_l", "hand_r");
    Hands.LocationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisY;
    Hands.RotationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisZ;
    EXPECT_EQ(Table->DoubleBoneConfig[0], Hands);
    EXPECT_EQ(Table->ComponentRightAxis, EQTVMirrorAnimationAxis::AxisY);
    EXPECT_FALSE(Table->MirrorLocationData);
    EXPECT_EQ(Table->GetFileVersion(), FName("1.0"));

    const UAnimSequence* Sequence = LoadObject<UAnimSequence>(nullptr, "/Game/Legacy/MirroredWave");
    ASSERT_NE(Sequence, nullptr) << *DescribeLoadErrors();
    // Compares the exact class, so an object of a derived class would not pass. The class rename
    // has to lead to UAnimSequence itself.
    EXPECT_EQ(Sequence->GetClass(), UAnimSequence::StaticClass())
        << "the former class is the engine's sequence";
    EXPECT_EQ(Sequence->NumberOfKeys, 2);
}

TEST(MirrorAnimationFunctionLibrary, AnswersAsAGameWithoutEditorServices)
{
    // A real object is used beside null to show that the answer "None" does not depend on the
    // asset.
    UObject* Asset = NewObject<UQTVMirrorAnimationMirrorTable>();
    EXPECT_TRUE(UQTVMirrorAnimationFunctionLibrary::GetPathNameForLoadedAsset(Asset).Equals("None"));
    EXPECT_TRUE(UQTVMirrorAnimationFunctionLibrary::GetPathNameForLoadedAsset(nullptr).Equals("None"));
    // Starts as true, so the false expected below must have been written by the call.
    bool bSuccessful = true;
    EXPECT_TRUE(UQTVMirrorAnimationFunctionLibrary::GetUserPreference("Key", bSuccessful).IsEmpty());
    EXPECT_FALSE(bSuccessful);
    EXPECT_FALSE(UQTVMirrorAnimationFunctionLibrary::SaveLoadedAsset(Asset));
    EXPECT_FALSE(UQTVMirrorAnimationFunctionLibrary::SetUserPreference("Key", "Value"));
    // Returns nothing to check; the test only requires that the call comes back.
    UQTVMirrorAnimationFunctionLibrary::SyncBrowserToObjects({"/Game/Anything"});

    // The version comes from the plug-in's descriptor file.
    const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin("QTVMirrorAnimation");
    ASSERT_TRUE(Plugin.IsValid());
    EXPECT_FALSE(Plugin->GetDescriptor().VersionName.IsEmpty());
    // Compared with the descriptor instead of a literal, so a new plug-in version needs no change
    // here.
    EXPECT_EQ(UQTVMirrorAnimationFunctionLibrary::GetVersion(), FName(Plugin->GetDescriptor().VersionName));
    EXPECT_FALSE(UQTVMirrorAnimationFunctionLibrary::GetVersion().IsNone());

    const UClass* Library = UQTVMirrorAnimationFunctionLibrary::StaticClass();
    // Looks the functions up by name in the class's reflection data, which the direct C++ calls
    // above do not exercise.
    for (const char* Function : {"GetPathNameForLoadedAsset", "GetUserPreference", "GetVersion",
                                 "SaveLoadedAsset", "SetUserPreference", "SyncBrowserToObjects"})
    {
        EXPECT_NE(Library->FindFunctionByName(Function), nullptr) << Function;
    }
}

TEST(MirrorAnimationFunctionLibrary, VersionOfAPluginThatIsNotFoundIsNone)
{
    // A copy, needed to restore the directory after SetProjectDir has replaced it.
    const FString ProjectDir = FPaths::ProjectDir();
    const std::filesystem::path Empty =
        std::filesystem::temp_directory_path() / "kvr-no-plugins-mirror-version";
    // An existing but empty Plugins folder gives the refresh a valid project in which it finds no
    // plug-in.
    std::filesystem::create_directories(Empty / "Plugins");
    FPaths::SetProjectDir(FString(Empty.string().c_str()));
    // The plug-in list is refreshed explicitly after each change of project directory, since the
    // lookups answer from that list.
    IPluginManager::Get().RefreshPluginsList();
    // These two checks do not end the test when they fail, so the project directory is restored
    // below either way.
    EXPECT_FALSE(IPluginManager::Get().FindPlugin("QTVMirrorAnimation").IsValid());
    EXPECT_TRUE(UQTVMirrorAnimationFunctionLibrary::GetVersion().IsNone());
    FPaths::SetProjectDir(ProjectDir);
    IPluginManager::Get().RefreshPluginsList();
    // Removed only after the project directory points back to the real project.
    std::filesystem::remove_all(Empty);
    // Confirms that the plug-in is found again, which the tests that run later in the same process
    // rely on.
    EXPECT_TRUE(IPluginManager::Get().FindPlugin("QTVMirrorAnimation").IsValid());
}
