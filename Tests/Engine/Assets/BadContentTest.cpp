// Malformed and hostile content: every error names the file and the key, and nothing of the file loads.
#include "AssetTestTypes.h"
#include "Support/Content/TempContent.h"

#include "Assets/AssetLoader.h"
#include "CoreUObject/UObject/ObjectArray.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// Writes small JSON files into a temporary content root, asks the loader for them by their /Game
// path, and checks both the null result and the recorded errors. Most malformed inputs sit in a
// table that one loop runs through; links, mutual references and limits have tests of their own.
// The loader is a single shared object, so a test that tightens its limits has to put the old ones
// back before it can leave.
struct FBadCase
{
    const char* Title;
    // A std::string, because one case is built at run time.
    std::string Text;
    // Compared as a whole. It is empty when the error concerns the file and not one key.
    const char* Key;
    // Only a fragment that the reported reason must contain.
    const char* Reason;
};

std::string Deep(int Levels)
{
    // Deep(2) ends in "[[]]". The brackets always balance, so the text is well-formed and only its
    // depth can be refused.
    return R"({"Class": "AssetTestObject", "Pairs": )" + std::string(Levels, '[') + std::string(Levels, ']') +
           "}";
}
} // namespace

TEST(BadContent, EachErrorNamesFileAndKeyAndLoadsNothing)
{
    // Keys inside nested values are written as paths, such as Move.Attack or Parts[1].Name. Each
    // number fails at its own stage: 1e400 does not even fit a double, so parsing stops before a
    // key is known, while 1e39 parses but exceeds a float's range and is reported at Speed. 256 is
    // one more than a uint8 holds.
    const FBadCase Cases[] = {
        {"unknown property", R"({"Class": "AssetTestObject", "Colour": 1})", "Colour", "unknown property"},
        {"wrong type", R"({"Class": "AssetTestObject", "Count": "three"})", "Count", "expected a number"},
        {"float for an integer", R"({"Class": "AssetTestObject", "Count": 1.5})", "Count",
         "expected an integer"},
        {"unknown enumerator", R"({"Class": "AssetTestObject", "Move": {"Attack": "KVRIA_Kick"}})",
         "Move.Attack", "unknown enumerator 'KVRIA_Kick'"},
        {"unknown field of a structure", R"({"Class": "AssetTestObject", "Move": {"Speed": 1}})",
         "Move.Speed", "unknown field"},
        {"truncated file", R"({"Class": "AssetTestObject", "Count": 3)", "", "syntax error at line 1"},
        {"missing asset", R"({"Class": "AssetTestObject", "Elsewhere": "/Game/Nowhere/Gone"})", "Elsewhere",
         "failed to load"},
        {"missing inner object", R"({"Class": "AssetTestObject", "Single": "/Game/Bad.Bad:Nope"})", "Single",
         "missing object"},
        {"unknown inner name", R"({"Class": "AssetTestObject", "Single": "#Nope"})", "Single",
         "no object of this file"},
        {"very deep nesting", Deep(200), "", "nesting deeper than"},
        {"huge float", R"({"Class": "AssetTestObject", "Speed": 1e400})", "", "number overflow"},
        {"float beyond single precision", R"({"Class": "AssetTestObject", "Speed": 1e39})", "Speed",
         "out of range"},
        {"integer beyond its type", R"({"Class": "AssetTestObject", "Small": 256})", "Small", "out of range"},
        {"integer beyond 64 bits", R"({"Class": "AssetTestObject", "Big": 99999999999999999999999})", "Big",
         "out of range"},
        {"invalid UTF-8", "{\"Class\": \"AssetTestObject\", \"Label\": \"\xC3\x28\"}", "", "syntax error"},
        {"duplicate inner name",
         R"({"Class": "AssetTestObject", "Parts": [{"Class": "AssetTestPart", "Name": "P"},
                                                   {"Class": "AssetTestPart", "Name": "P"}]})",
         "Parts[1].Name", "duplicate name"},
        {"unknown class", R"({"Class": "AssetTestObject", "Single": {"Class": "NoSuchClass"}})",
         "Single.Class", "unknown class"},
        {"class outside the field's limit",
         R"({"Class": "AssetTestObject", "Single": {"Class": "AssetTestObject"}})", "Single.Class",
         "is not a AssetTestPart"},
        {"abstract class", R"({"Class": "AssetTestObject", "Parts": [{"Class": "AssetTestAbstractPart"}]})",
         "Parts[0].Class", "abstract"},
        {"class reference outside its limit",
         R"({"Class": "AssetTestObject", "PartClass": "AssetTestObject"})", "PartClass",
         "is not a AssetTestPart"},
        {"reference of the wrong class",
         R"({"Class": "AssetTestObject", "Single": "/Script/AssetsTests.AssetTestPart"})", "Single",
         "not a AssetTestPart"},
        {"path outside the content root",
         R"({"Class": "AssetTestObject", "Elsewhere": "/Game/../../etc/passwd"})", "Elsewhere",
         "malformed or forbidden path"},
        {"map entry that is not a pair", R"({"Class": "AssetTestObject", "Scores": [["a", 1, 2]]})",
         "Scores[0]", "[key, value] pair"},
        {"not an object", R"([1, 2, 3])", "", "the file must hold one object"},
        {"no class", R"({"Count": 1})", "Class", "names its class"},
        {"class inheritance cycle", R"({"Class": "Class", "Parent": "/Game/Bad.Bad_C"})", "Parent",
         "reference cycle"},
    };
    for (const FBadCase& Case : Cases)
    {
        // A new root for each case, so Bad.json is the only file in it.
        FTempContent Content;
        Content.Write("Bad.json", Case.Text);
        // Asks for the base class, so a refusal cannot come from the requested type.
        UObject* Loaded = FContentLoader::Get().LoadObject(UObject::StaticClass(), "/Game/Bad");
        const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Bad");
        EXPECT_EQ(Loaded, nullptr) << Case.Title;
        // Looks the object up by its full path, since a null result alone would not show that a
        // half-loaded object stayed behind.
        EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Bad.Bad"), nullptr)
            << Case.Title << ": nothing of it loads";
        // Stops the test here because the next line reads the first element.
        ASSERT_FALSE(Errors.IsEmpty()) << Case.Title;
        const FLoadError& Error = Errors[0];
        EXPECT_TRUE(Error.File.EndsWith("Bad.json")) << Case.Title << ": " << *Error.ToString();
        EXPECT_TRUE(Error.Key.Equals(Case.Key)) << Case.Title << ": " << *DescribeLoadErrors(Errors);
        EXPECT_TRUE(Error.Reason.Contains(Case.Reason)) << Case.Title << ": " << *DescribeLoadErrors(Errors);
        // Each case loads the same /Game/Bad, so objects left from this round are purged before
        // the next file takes that name.
        PurgePendingKillObjects();
    }
}

TEST(BadContent, AFailedAssetFailsItsReferrers)
{
    FTempContent Content;
    // Good is valid in itself and refers to Broken, which refers back to it. Loading Good
    // therefore reaches Broken while Good is still unfinished.
    Content.Write("Good.json", R"({"Class": "AssetTestObject", "Elsewhere": "/Game/Broken"})");
    Content.Write("Broken.json", R"({"Class": "AssetTestObject", "Elsewhere": "/Game/Good", "Count": "x"})");
    EXPECT_EQ(LoadObject<UAssetTestObject>(nullptr, "/Game/Good"), nullptr);
    // The failure is recorded for Good as well, not only for the file that holds the wrong value.
    EXPECT_FALSE(FContentLoader::Get().GetErrorsFor("/Game/Good").IsEmpty());
    EXPECT_EQ(LoadObject<UAssetTestObject>(nullptr, "/Game/Broken"), nullptr);
    // Good must not stay findable with a reference that could not be filled.
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Good.Good"), nullptr);
}

TEST(BadContent, LinksMayNotLeaveTheContentRoot)
{
    FTempContent Outside;
    // The file is valid content, so only its place outside the root can be the reason for refusing
    // it.
    Outside.Write("Secret.json", R"({"Class": "AssetTestObject", "Count": 1})");
    const FString OutsideRoot = Outside.GetRoot();
    FTempContent Content;
    // The link lies inside the root and its path has no "..", so the refusal has to come from
    // where the link leads.
    std::filesystem::create_directory_symlink(OutsideRoot.ToStdString(),
                                              Content.GetRoot().ToStdString() + "/Linked");
    EXPECT_EQ(LoadObject<UAssetTestObject>(nullptr, "/Game/Linked/Secret"), nullptr);
    // Last() needs at least one element.
    ASSERT_FALSE(FContentLoader::Get().GetErrors().IsEmpty());
    EXPECT_TRUE(FContentLoader::Get().GetErrors().Last().Reason.Contains("leaves the content root"));
}

TEST(BadContent, ErrorsOfOneFileAreAllReported)
{
    FTempContent Content;
    Content.Write("Many.json", R"({"Class": "AssetTestObject", "Count": "a", "Speed": "b", "Nope": 1})");
    EXPECT_EQ(LoadObject<UAssetTestObject>(nullptr, "/Game/Many"), nullptr);
    const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Many");
    // Checking goes on after a bad value: two wrong types and one unknown property give three
    // errors.
    ASSERT_EQ(Errors.Num(), 3) << *DescribeLoadErrors(Errors);
    EXPECT_TRUE(Errors[2].Key.Equals("Nope"));
}

TEST(BadContent, AnOverlongArrayIsRefusedBeforeAnyObjectIsMade)
{
    // The limits belong to the shared loader and would carry over into later tests.
    const FContentLimits Saved = FContentLoader::Get().GetLimits();
    FContentLimits Tight = Saved;
    // The file lists four parts, one more than this allows.
    Tight.MaxArrayLength = 3;
    FContentLoader::Get().SetLimits(Tight);
    FTempContent Content;
    // The parts come before the overlong list, so a loader that checks as it goes would make them first.
    Content.Write("Long.json", R"({"Class": "AssetTestObject",
                                   "Single": {"Class": "AssetTestPart", "Name": "Early"},
                                   "Parts": [{"Class": "AssetTestPart"}, {"Class": "AssetTestPart"},
                                             {"Class": "AssetTestPart"}, {"Class": "AssetTestPart"}]})");
    // A count of objects made also reveals one that was created and then thrown away, which a
    // lookup by path would miss.
    const uint32 MadeBefore = FUObjectArray::Get().GetObjectsMadeCount();
    EXPECT_EQ(LoadObject<UAssetTestObject>(nullptr, "/Game/Long"), nullptr);
    EXPECT_EQ(FUObjectArray::Get().GetObjectsMadeCount(), MadeBefore) << "no object of the file was made";
    const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Long");
    // Restored before the ASSERT below, which leaves the test on failure and would otherwise keep
    // the tight limit in force. The errors are already copied.
    FContentLoader::Get().SetLimits(Saved);
    ASSERT_EQ(Errors.Num(), 1) << *DescribeLoadErrors(Errors);
    EXPECT_TRUE(Errors[0].File.EndsWith("Long.json"));
    EXPECT_TRUE(Errors[0].Key.Equals("Parts")) << *Errors[0].ToString();
    EXPECT_TRUE(Errors[0].Reason.Contains("more than 3 elements")) << *Errors[0].ToString();
}

TEST(BadContent, TheObjectAndEntryLimitsHoldBeforeAnyObjectIsMade)
{
    // Like the table above, but each case brings the limits it runs under.
    struct FLimitCase
    {
        const char* Title;
        FContentLimits Limits;
        std::string Text;
        const char* Key;
        const char* Reason;
    };
    // The last two numbers in each set are the cap on elements or entries and the cap on objects.
    // With 3 objects allowed, the outer object and two parts use them up, so Parts[2] is the
    // fourth and is named in the error. In the second case three keys exceed 2 entries, and the
    // error names the whole map.
    const FLimitCase Cases[] = {
        {"too many objects", FContentLimits{16 * 1024 * 1024, 64, 100000, 3},
         R"({"Class": "AssetTestObject", "Parts": [{"Class": "AssetTestPart"}, {"Class": "AssetTestPart"},
                                                   {"Class": "AssetTestPart"}]})",
         "Parts[2]", "more than 3 objects"},
        {"a map written as an object with too many keys", FContentLimits{16 * 1024 * 1024, 64, 2, 100000},
         R"({"Class": "AssetTestObject", "Scores": {"a": 1, "b": 2, "c": 3}})", "Scores",
         "more than 2 entries"},
    };
    const FContentLimits Saved = FContentLoader::Get().GetLimits();
    for (const FLimitCase& Case : Cases)
    {
        FContentLoader::Get().SetLimits(Case.Limits);
        FTempContent Content;
        Content.Write("Many.json", Case.Text);
        // Taken anew in each round, because the count covers the whole process.
        const uint32 MadeBefore = FUObjectArray::Get().GetObjectsMadeCount();
        EXPECT_EQ(LoadObject<UAssetTestObject>(nullptr, "/Game/Many"), nullptr) << Case.Title;
        EXPECT_EQ(FUObjectArray::Get().GetObjectsMadeCount(), MadeBefore) << Case.Title;
        const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Many");
        // Put back in each round ahead of the ASSERT, so a failing case cannot leave its limits
        // behind.
        FContentLoader::Get().SetLimits(Saved);
        // Exactly one error: passing a limit is reported once, not again for what follows from it.
        ASSERT_EQ(Errors.Num(), 1) << Case.Title << ": " << *DescribeLoadErrors(Errors);
        EXPECT_TRUE(Errors[0].Key.Equals(Case.Key)) << Case.Title << ": " << *Errors[0].ToString();
        EXPECT_TRUE(Errors[0].Reason.Contains(Case.Reason)) << Case.Title << ": " << *Errors[0].ToString();
    }
}
