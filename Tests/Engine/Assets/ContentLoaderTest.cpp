// The content loader: values by property name, references, inner objects, redirects and content classes.
#include "AssetTestTypes.h"
#include "Support/Content/TempContent.h"

#include "Assets/AssetLoader.h"

#include <gtest/gtest.h>

namespace
{
// Writes small JSON files into temporary content, loads them by their /Game path and compares the
// resulting objects with what was written. GoogleTest builds a new fixture for each test, so
// Content is not shared between them. Files have to be written before the load that needs them,
// because a path that has been loaded keeps answering with the same object until the loader's
// cache is reset. Load gives null on failure, so tests assert on the result before reading it and
// print the loader's errors.
class ContentLoaderTest : public ::testing::Test
{
protected:
    FTempContent Content;

    UAssetTestObject* Load(const char* Path) { return LoadObject<UAssetTestObject>(nullptr, Path); }
};
} // namespace

TEST_F(ContentLoaderTest, MoveAndBindingsLoadWithEveryField)
{
    // Covers two spellings of an enumerator, with its type in front (EKVRMoveType::KVRMT_Special)
    // and without (KVRPT_Single). It also covers both forms of a map: a list of [key, value] pairs
    // for Directions and an object for Attacks.
    Content.Write("Moves/Hadoken.json", R"({
        "Class": "/Script/AssetsTests.AssetTestObject",
        "Move": {
            "bJumpCancel": true, "bDashCancel": true, "bBlockMoveWithActorTag": true, "BlockActorTag": "Fireball",
            "bAllowLandingBuffer": false, "bDontBreakOnLanding": true, "bCantStartSeries": true, "bAir": true,
            "MoveType": "EKVRMoveType::KVRMT_Special", "RequiredBars": 2, "PatternType": "KVRPT_Single",
            "DirPattern": "KVRDP_QuarterCircle", "Direction": "KVRMD_DownForward", "Attack": "KVRIA_LightMedium",
            "AllowedNextMoves": [3, 1, 2]
        },
        "Bindings": {
            "Directions": [["KVRID_Up", "W"], ["KVRID_Left", "A"], ["KVRID_Down", "S"]],
            "Attacks": {"KVRIA_Heavy": "L", "KVRIA_Light": "J", "KVRIA_Transform": "Gamepad_RightShoulder"}
        }
    })");
    UAssetTestObject* Asset = Load("/Game/Moves/Hadoken");
    ASSERT_NE(Asset, nullptr) << *DescribeLoadErrors();

    // Starts from a default move and repeats the authored values, so one comparison covers the
    // whole structure instead of one expectation per field.
    FKVRMove Expected;
    Expected.bJumpCancel = Expected.bDashCancel = Expected.bBlockMoveWithActorTag = true;
    Expected.BlockActorTag = "Fireball";
    Expected.bAllowLandingBuffer = false;
    Expected.bDontBreakOnLanding = Expected.bCantStartSeries = Expected.bAir = true;
    Expected.MoveType = EKVRMoveType::KVRMT_Special;
    Expected.RequiredBars = 2;
    Expected.PatternType = EKVRPatternType::KVRPT_Single;
    Expected.DirPattern = EKVRDirPattern::KVRDP_QuarterCircle;
    Expected.Direction = EKVRMoveDir::KVRMD_DownForward;
    Expected.Attack = EKVRInputAttack::KVRIA_LightMedium;
    Expected.AllowedNextMoves = {3, 1, 2};
    EXPECT_EQ(Asset->Move, Expected);

    TArray<EKVRInputDir> DirectionOrder;
    Asset->Bindings.Directions.GenerateKeyArray(DirectionOrder);
    EXPECT_EQ(DirectionOrder, (TArray<EKVRInputDir>{EKVRInputDir::KVRID_Up, EKVRInputDir::KVRID_Left,
                                                    EKVRInputDir::KVRID_Down}))
        << "maps keep the authored order";
    EXPECT_EQ(Asset->Bindings.Directions.FindRef(EKVRInputDir::KVRID_Left), EKeys::A);
    TArray<EKVRInputAttack> AttackOrder;
    Asset->Bindings.Attacks.GenerateKeyArray(AttackOrder);
    EXPECT_EQ(AttackOrder.Num(), 3);
    // The object form keeps the written order too: Heavy comes first in the text and must come
    // first in the map.
    EXPECT_EQ(AttackOrder[0], EKVRInputAttack::KVRIA_Heavy);
    EXPECT_EQ(Asset->Bindings.Attacks.FindRef(EKVRInputAttack::KVRIA_Transform),
              EKeys::Gamepad_RightShoulder);
    // Read before the second load below, so it counts the calls made by a single load.
    EXPECT_EQ(Asset->PostLoadCalls, 1);
    // The short path and the full Package.Asset path must lead to the same object, not to a second
    // copy.
    EXPECT_EQ(Load("/Game/Moves/Hadoken.Hadoken"), Asset) << "one load per path";
}

TEST_F(ContentLoaderTest, ScalarsStructsContainersAndSubobjects)
{
    // The values sit on edges: 255 is the top of a uint8 and 9000000000 does not fit in 32 bits.
    // Pairs uses "#First" before Parts defines it, and First and Second point at each other, so
    // names must resolve whatever the order in the text. Scores and Tags each repeat a key to show
    // how duplicates are handled.
    Content.Write("Thing.json", R"({
        "Class": "AssetTestObject",
        "Count": -7, "Small": 255, "Big": 9000000000, "Speed": 2.5, "bFlag": true, "Label": "héllo", "Title": "T",
        "Offset": [1, 2.5, -3],
        "Pairs": [{"Label": "a", "Weight": 0.5, "Part": "#First"}, {"Label": "b"}],
        "Parts": [{"Class": "AssetTestPart", "Name": "First", "Size": 4, "Next": "#Second"},
                  {"Class": "/Script/AssetsTests.AssetTestSpecialPart", "Name": "Second", "Power": 9, "Next": "#First"}],
        "Scores": [["x", 1], ["y", 2], ["x", 3]],
        "Tags": ["one", "two", "one"],
        "Single": {"Size": 12},
        "PartClass": "AssetTestSpecialPart",
        "Soft": "Material'/Game/Nowhere/Mat.Mat'",
        "Owned": {"Size": 77}
    })");
    UAssetTestObject* Asset = Load("/Game/Thing");
    ASSERT_NE(Asset, nullptr) << *DescribeLoadErrors();
    EXPECT_EQ(Asset->Count, -7);
    EXPECT_EQ(Asset->Small, 255);
    EXPECT_EQ(Asset->Big, 9000000000ll);
    EXPECT_EQ(Asset->Speed, 2.5f);
    EXPECT_TRUE(Asset->bFlag);
    EXPECT_TRUE(Asset->Label.Equals("héllo"));
    EXPECT_EQ(Asset->Offset, FVector(1, 2.5f, -3));
    ASSERT_EQ(Asset->Parts.Num(), 2);
    UAssetTestPart* First = Asset->Parts[0];
    UAssetTestPart* Second = Asset->Parts[1];
    EXPECT_EQ(First->GetOuter(), Asset) << "inner objects belong to the object that holds them";
    EXPECT_EQ(First->Next, Second) << "forward references by name";
    EXPECT_EQ(Second->Next, First);
    EXPECT_TRUE(Second->IsA<UAssetTestSpecialPart>());
    EXPECT_EQ(Asset->Pairs[0].Part, First);
    // The second pair leaves out Weight, so it keeps the default from the structure.
    EXPECT_EQ(Asset->Pairs[1].Weight, 0.0);
    // Three pairs go in but "x" comes twice, so two entries remain: x = 3 and y = 2.
    EXPECT_EQ(Asset->Scores.Num(), 2);
    EXPECT_EQ(Asset->Scores.FindRef("x"), 3) << "the last one added wins, in place";
    EXPECT_EQ(Asset->Tags.Num(), 2);
    // Single is null by default, so the JSON object has to create a part here; Owned below already
    // has one and must not be replaced.
    ASSERT_NE(Asset->Single, nullptr);
    EXPECT_EQ(Asset->Single->Size, 12) << "an object without a class takes the field's class";
    EXPECT_EQ(Asset->PartClass.Get(), UAssetTestSpecialPart::StaticClass());
    // The class name and quotes around the path are stripped. No such asset was written, so the
    // load succeeding also shows that a soft path is stored without loading its target.
    EXPECT_EQ(Asset->Soft.ToString(), FString("/Game/Nowhere/Mat.Mat"));
    EXPECT_EQ(Asset->Owned, Asset->GetDefaultSubobjectByName("Owned"))
        << "a default subobject is edited in place";
    EXPECT_EQ(Asset->Owned->Size, 77);
}

TEST_F(ContentLoaderTest, ReferencesAcrossFilesMayFormCycles)
{
    Content.Write("A.json", R"({"Class": "AssetTestObject", "Elsewhere": "/Game/B", "Count": 1})");
    // "/Game/A.A:Inner" reads as package, asset, then inner object after the colon.
    Content.Write("B.json",
                  R"({"Class": "AssetTestObject", "Elsewhere": "/Game/A.A", "Single": "/Game/A.A:Inner",
                                "Count": 2})");
    Content.Write("A2.json", R"({"Class": "AssetTestObject"})");
    // A file's inner objects can be named from other files.
    Content.Write("A.json", R"({"Class": "AssetTestObject", "Elsewhere": "/Game/B", "Count": 1,
                                "Parts": [{"Class": "AssetTestPart", "Name": "Inner"}]})");
    // Loading A brings in B, which points back at A and at a part inside A while A is still being
    // loaded. Both must therefore be found by path before A is finished, and B must receive the
    // very same objects rather than copies.
    UAssetTestObject* A = Load("/Game/A");
    ASSERT_NE(A, nullptr) << *DescribeLoadErrors();
    UAssetTestObject* B = Cast<UAssetTestObject>(A->Elsewhere);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Elsewhere, A);
    EXPECT_EQ(B->Single, A->Parts[0]);
}

TEST_F(ContentLoaderTest, RenamedPropertyLoadsThroughARedirect)
{
    // Has to come before the load, since old names are looked up while the file is read. A
    // property redirect is written as owner class, dot, old name.
    FCoreRedirects::AddRedirectList(
        {FCoreRedirect(ECoreRedirectFlags::Type_Property, "AssetTestObject._Count", "Count"),
         FCoreRedirect(ECoreRedirectFlags::Type_Property, "AssetTestPart._Size", "Size"),
         FCoreRedirect(ECoreRedirectFlags::Type_Class, "/Script/AssetsTests.OldPart",
                       "/Script/AssetsTests.AssetTestSpecialPart")},
        "LoaderTestRedirects");
    // The part needs two redirects together. OldPart becomes AssetTestSpecialPart, and "_Size" is
    // then looked up on that class, although the rename is registered for its parent
    // AssetTestPart.
    Content.Write("Old.json", R"({"Class": "AssetTestObject", "_Count": 41,
                                  "Parts": [{"Class": "/Script/AssetsTests.OldPart", "_Size": 5}]})");
    UAssetTestObject* Asset = Load("/Game/Old");
    ASSERT_NE(Asset, nullptr) << *DescribeLoadErrors();
    EXPECT_EQ(Asset->Count, 41);
    ASSERT_EQ(Asset->Parts.Num(), 1);
    EXPECT_TRUE(Asset->Parts[0]->IsA<UAssetTestSpecialPart>());
    EXPECT_EQ(Asset->Parts[0]->Size, 5) << "renames apply to the subtypes of the named owner";
}

TEST_F(ContentLoaderTest, ContentClassesGiveTheirDefaultsToEveryObject)
{
    // A file of class "Class" defines a new class, named after the file with _C added. The chain
    // here is UAssetTestObject, Tuned_C, MoreTuned_C, and MoreTuned sets only Speed, so a Count of
    // 5 on its objects must have come through Tuned.
    Content.Write("Classes/Tuned.json", R"({"Class": "Class", "Parent": "/Script/AssetsTests.AssetTestObject",
        "Defaults": {"Count": 5, "Owned": {"Size": 9}, "Parts": [{"Class": "AssetTestPart", "Size": 3}]}})");
    Content.Write("Classes/MoreTuned.json", R"({"Class": "Class", "Parent": "/Game/Classes/Tuned.Tuned_C",
        "Defaults": {"Speed": 1.5}})");
    // Here null is a valid value for a class reference, and Elsewhere, a plain UObject pointer,
    // takes a class as its target.
    Content.Write("Uses.json", R"({"Class": "AssetTestObject", "PartClass": null,
        "Single": {"Class": "AssetTestPart"}, "Elsewhere": "/Game/Classes/MoreTuned.MoreTuned_C"})");
    // LoadClass is given the path of the file, without _C, and still has to return the generated
    // class.
    UClass* More = LoadClass<UAssetTestObject>(nullptr, "/Game/Classes/MoreTuned");
    ASSERT_NE(More, nullptr) << *DescribeLoadErrors();
    EXPECT_EQ(More->GetName(), FString("MoreTuned_C"));
    EXPECT_EQ(FindClassByName("MoreTuned_C"), More);

    // Two objects of one class are needed to tell a part made for each object from one shared
    // through the defaults. With a shared part, changing it on one object would change the other.
    UAssetTestObject* First = NewObject<UAssetTestObject>(nullptr, More);
    UAssetTestObject* Second = NewObject<UAssetTestObject>(nullptr, More);
    EXPECT_EQ(First->Count, 5) << "the parent's defaults apply first";
    EXPECT_EQ(First->Speed, 1.5f);
    EXPECT_EQ(First->Owned->Size, 9);
    ASSERT_EQ(First->Parts.Num(), 1);
    ASSERT_EQ(Second->Parts.Num(), 1);
    EXPECT_NE(First->Parts[0], Second->Parts[0]) << "inner objects of defaults are made per object";
    EXPECT_EQ(First->Parts[0]->GetOuter(), First);
    // The class's own default object must carry the inherited value, not just the objects made
    // from it.
    EXPECT_EQ(GetDefault<UAssetTestObject>(More)->Count, 5);
    EXPECT_NE(Load("/Game/Uses"), nullptr) << *DescribeLoadErrors();
}

TEST_F(ContentLoaderTest, TopLevelNameIsAPropertyAndPostLoadChecksCanFailTheAsset)
{
    // Holds the key Name at both levels: at the top it fills the property, and inside Parts it
    // gives the inner object its name.
    Content.Write("Named.json", R"({"Class": "AssetTestObject", "Name": "Display name",
                                    "Parts": [{"Class": "AssetTestPart", "Name": "Inner"}]})");
    UAssetTestObject* Named = Load("/Game/Named");
    ASSERT_NE(Named, nullptr) << *DescribeLoadErrors();
    EXPECT_TRUE(Named->Name.Equals("Display name"));
    EXPECT_EQ(Named->GetName(), FString("Named")) << "the asset is named after its file";
    EXPECT_EQ(Named->Parts[0]->GetName(), FString("Inner"));

    Content.Write("Checked.json", R"({"Class": "AssetTestObject", "Count": 666})");
    // Checked is loaded only through this referrer, yet its error must be filed under its own path
    // and file. The value 666 is read without trouble and fails later, in PostLoad, which reports
    // exactly one error.
    Content.Write("UsesChecked.json", R"({"Class": "AssetTestObject", "Elsewhere": "/Game/Checked"})");
    EXPECT_EQ(Load("/Game/UsesChecked"), nullptr) << "a referrer of a failed asset fails too";
    const TArray<FLoadError> CheckErrors = FContentLoader::Get().GetErrorsFor("/Game/Checked");
    ASSERT_EQ(CheckErrors.Num(), 1);
    EXPECT_TRUE(CheckErrors[0].File.EndsWith("Checked.json"));
    EXPECT_TRUE(CheckErrors[0].Key.Equals("Count"));
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Checked.Checked"), nullptr);
}

TEST_F(ContentLoaderTest, ReloadingAfterTheCacheIsForgottenMakesNewObjectsAndKeepsTheOldOnes)
{
    Content.Write("Again.json", R"({"Class": "AssetTestObject", "Count": 1})");
    Content.Write("AgainClass.json",
                  R"({"Class": "Class", "Parent": "AssetTestObject", "Defaults": {"Count": 2}})");
    UAssetTestObject* First = Load("/Game/Again");
    UClass* FirstClass = LoadClass<UAssetTestObject>(nullptr, "/Game/AgainClass");
    ASSERT_NE(First, nullptr);
    ASSERT_NE(FirstClass, nullptr);
    EXPECT_EQ(FSoftObjectPath("/Game/Again").ResolveObject(), First)
        << "a package path resolves to its asset";

    // Without this the next load would return First again and the rewritten file would never be
    // read. Only the loader's memory of paths is dropped; First and FirstClass are still used
    // below.
    FContentLoader::Get().ResetCache();
    Content.Write("Again.json", R"({"Class": "AssetTestObject", "Count": 3})");
    UAssetTestObject* Second = Load("/Game/Again");
    UClass* SecondClass = LoadClass<UAssetTestObject>(nullptr, "/Game/AgainClass");
    ASSERT_NE(Second, nullptr) << *DescribeLoadErrors();
    ASSERT_NE(SecondClass, nullptr) << *DescribeLoadErrors();
    EXPECT_NE(Second, First);
    EXPECT_EQ(Second->Count, 3);
    EXPECT_TRUE(IsValid(First)) << "objects loaded before stay alive";
    EXPECT_EQ(First->Count, 1);
    // Both classes are called AgainClass_C and come from the same unchanged file, so only the
    // pointer tells them apart.
    EXPECT_EQ(FindClassByName("AgainClass_C"), SecondClass) << "the newest content class answers its name";
    // The replaced class must still make objects with its defaults, since code may hold on to it
    // after a reset.
    EXPECT_EQ(NewObject<UAssetTestObject>(nullptr, FirstClass)->Count, 2);
}
