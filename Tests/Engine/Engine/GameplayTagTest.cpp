// Gameplay tags without a registry: dotted-parent matching, container rules and the forms content writes.
#include "Assets/AssetLoader.h"
#include "Engine/GameplayTags/GameplayTagContainer.h"
#include "Support/Content/TempContent.h"

#include <gtest/gtest.h>

// Checks gameplay tags from single names up to content files. Tag and Tags build values from plain
// strings, and the tests compare matching, container queries and text conversion against them.
// UTagHolder gives the loader an object with one tag and one container to fill, so the last test
// can show that the JSON forms lead to the same containers and that a malformed name is reported.
// Matching runs one way throughout: a tag matches its parents, not its children.
class UTagHolder : public UObject
{
    UCLASS_BODY(UTagHolder, UObject)

    FGameplayTag Tag;
    FGameplayTagContainer Tags;
};

IMPLEMENT_CLASS(UTagHolder, "/Script/EngineTests")
{
    // Registering the members makes them known to the loader under these names; the JSON keys
    // "Tag" and "Tags" below refer to them.
    REFLECT_PROPERTY(Tag);
    REFLECT_PROPERTY(Tags);
}

namespace
{
FGameplayTag Tag(const char* Name)
{
    return FGameplayTag::RequestGameplayTag(FName(Name));
}

// Adds the names one by one through AddTag, so expected values follow the same rules on duplicates
// as the containers under test.
FGameplayTagContainer Tags(std::initializer_list<const char*> Names)
{
    FGameplayTagContainer Container;
    for (const char* Name : Names)
    {
        Container.AddTag(Tag(Name));
    }
    return Container;
}

// One row of the match table. The direction matters: bMatches is the answer when TagName is asked
// whether it matches TagToCheck.
struct FMatchCase
{
    const char* TagName;
    const char* TagToCheck;
    bool bMatches;
};

class GameplayTagMatchTest : public ::testing::TestWithParam<FMatchCase>
{
};

TEST_P(GameplayTagMatchTest, ATagMatchesItselfAndItsDottedParents)
{
    const FMatchCase& Case = GetParam();
    EXPECT_EQ(Tag(Case.TagName).MatchesTag(Tag(Case.TagToCheck)), Case.bMatches)
        << Case.TagName << " vs " << Case.TagToCheck;
    // A container with a single tag has to give the same answer as the tag itself, so HasTag
    // cannot drift away from MatchesTag.
    EXPECT_EQ(Tags({Case.TagName}).HasTag(Tag(Case.TagToCheck)), Case.bMatches);
}

// The rows fix three rules. A child matches its parents but a parent does not match its child;
// case is ignored; and a match has to end at a dot, so "Move.Specials" does not match
// "Move.Special" although the text begins the same way.
INSTANTIATE_TEST_SUITE_P(GameplayTagTest, GameplayTagMatchTest,
                         ::testing::Values(FMatchCase{"Move.Special.Fireball", "Move.Special.Fireball", true},
                                           FMatchCase{"Move.Special.Fireball", "Move.Special", true},
                                           FMatchCase{"Move.Special.Fireball", "Move", true},
                                           FMatchCase{"Move.Special.Fireball", "move.SPECIAL", true},
                                           FMatchCase{"Move.Special", "Move.Special.Fireball", false},
                                           FMatchCase{"Move.Specials", "Move.Special", false},
                                           FMatchCase{"Move", "Mov", false}, FMatchCase{"Move", "", false},
                                           FMatchCase{"", "Move", false}));

TEST(GameplayTagTest, DirectParentDropsTheLastSegment)
{
    EXPECT_EQ(Tag("A.B.C").RequestDirectParent(), Tag("A.B"));
    // A tag with a single segment has no parent, which is reported as an invalid tag.
    EXPECT_FALSE(Tag("A").RequestDirectParent().IsValid());
}

TEST(GameplayTagTest, ContainerKeepsDistinctValidTagsInOrder)
{
    // "a.b" repeats "A.B" in another case and adds nothing, so the first spelling stays at index 0
    // and "C" follows at index 1.
    FGameplayTagContainer Container = Tags({"A.B", "C", "a.b", ""});
    ASSERT_EQ(Container.Num(), 2);
    EXPECT_EQ(Container.First(), Tag("A.B"));
    EXPECT_EQ(Container.Last(), Tag("C"));
    // An index past the end gives an invalid tag instead of failing.
    EXPECT_FALSE(Container.GetByIndex(2).IsValid());
    EXPECT_TRUE(Container.RemoveTag(Tag("A.B")));
    // The result tells whether something was removed, so a second removal of the same tag gives
    // false.
    EXPECT_FALSE(Container.RemoveTag(Tag("A.B")));
    EXPECT_EQ(Container, Tags({"C"}));
}

TEST(GameplayTagTest, ExactQueriesIgnoreParents)
{
    const FGameplayTagContainer Container = Tags({"Move.Special", "State.Air"});
    // "Move" is not in the container itself; it is found as the parent of "Move.Special". The
    // exact forms look at the stored tags alone and miss it.
    EXPECT_TRUE(Container.HasTag(Tag("Move")));
    EXPECT_FALSE(Container.HasTagExact(Tag("Move")));
    EXPECT_TRUE(Container.HasAny(Tags({"Move", "Other"})));
    EXPECT_FALSE(Container.HasAnyExact(Tags({"Move", "Other"})));
    // Each wanted tag may be met by a different entry: "Move" by "Move.Special" and "State" by
    // "State.Air".
    EXPECT_TRUE(Container.HasAll(Tags({"Move", "State"})));
    EXPECT_FALSE(Container.HasAllExact(Tags({"Move", "State"})));
    // The empty container: nothing to find any of, nothing missing from all.
    EXPECT_FALSE(Container.HasAny(FGameplayTagContainer::EmptyContainer));
    EXPECT_TRUE(Container.HasAll(FGameplayTagContainer::EmptyContainer));
    // Filter returns the container's own tags that match, so the result holds "State.Air" and not
    // the "State" that was asked for.
    EXPECT_EQ(Container.Filter(Tags({"State"})), Tags({"State.Air"}));
    // Equality ignores the order of the tags but not their number, as the next line shows.
    EXPECT_EQ(Tags({"A", "B"}), Tags({"B", "A"}));
    EXPECT_NE(Tags({"A", "B"}), Tags({"A"}));
}

TEST(GameplayTagTest, TextFormRoundTripsAndRefusesMalformedNames)
{
    FGameplayTagContainer Container;
    // Spaces around a name are trimmed, while a space inside one is refused below. Writing the
    // text back always uses a comma and one space.
    ASSERT_TRUE(Container.FromStringSimple(" A.B ,C "));
    EXPECT_EQ(Container, Tags({"A.B", "C"}));
    EXPECT_EQ(Container.ToStringSimple(), FString("A.B, C"));
    EXPECT_TRUE(Container.FromStringSimple(""));
    EXPECT_TRUE(Container.IsEmpty());
    // One bad name refuses the whole text: "A,,B" does not even leave "A" in the container.
    for (const char* Bad : {"A..B", ".A", "A.", "A B", "A,,B"})
    {
        EXPECT_FALSE(Container.FromStringSimple(Bad)) << Bad;
        EXPECT_TRUE(Container.IsEmpty()) << Bad;
    }
}

TEST(GameplayTagTest, ContentWritesTagsByNameOrAsAList)
{
    FTempContent Content;
    // The container is written here as an object with a list; the next file writes the same tags
    // as one comma-separated string.
    Content.Write("Tags/ByField.json", R"({"Class": "/Script/EngineTests.TagHolder", "Tag": "Move.Throw",
        "Tags": {"GameplayTags": ["Move.Special", "State.Air"]}})");
    Content.Write("Tags/ByText.json",
                  R"({"Class": "/Script/EngineTests.TagHolder", "Tags": "Move.Special, State.Air"})");
    // A single malformed entry fails the whole object, so the load returns null instead of an
    // object without that tag.
    Content.Write("Tags/Bad.json",
                  R"({"Class": "/Script/EngineTests.TagHolder", "Tags": {"GameplayTags": ["A..B"]}})");

    const auto* ByField = LoadObject<UTagHolder>(nullptr, "/Game/Tags/ByField");
    const auto* ByText = LoadObject<UTagHolder>(nullptr, "/Game/Tags/ByText");
    ASSERT_NE(ByField, nullptr);
    ASSERT_NE(ByText, nullptr);
    EXPECT_EQ(ByField->Tag, Tag("Move.Throw"));
    EXPECT_EQ(ByField->Tags, Tags({"Move.Special", "State.Air"}));
    EXPECT_EQ(ByText->Tags, ByField->Tags);

    EXPECT_EQ(LoadObject<UTagHolder>(nullptr, "/Game/Tags/Bad"), nullptr);
    const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Tags/Bad");
    ASSERT_EQ(Errors.Num(), 1);
    // The key names the property, the field and the list index, which points at the exact entry.
    EXPECT_EQ(Errors[0].Key, FString("Tags.GameplayTags[0]"));
}
} // namespace
