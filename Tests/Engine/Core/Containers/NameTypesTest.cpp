// Names: one spelling is one name however many names the table holds, names compare ignoring case but keep
// the spelling they were made with, and every spelling of None is None.
#include "Core/Containers/NameTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NameTypes, ManyNamesKeepTheirIdentityAndSpellingAsTheTableGrows)
{
    // Far more names than the table starts with room for, so that it grows while they are made.
    constexpr int32 Count = 20000;
    std::vector<FName> Names;
    Names.reserve(Count);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Names.emplace_back("GrowthName_" + std::to_string(Index));
    }
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const std::string Spelling = "GrowthName_" + std::to_string(Index);
        const FName Again(Spelling);
        ASSERT_EQ(Again, Names[static_cast<SIZE_T>(Index)]) << Spelling;
        ASSERT_EQ(Again.ToString().ToStdString(), Spelling);
        ASSERT_EQ(std::string(Names[static_cast<SIZE_T>(Index)].GetPlainNameChars()), Spelling);
    }
    EXPECT_NE(Names[0], Names[1]);
}

TEST(NameTypes, ASpellingLongerThanAWholeBlockOfTextIsKeptWholeAmongShortOnes)
{
    const FName Before("BeforeLongName");
    const std::string Long(100000, 'q');
    const FName LongName(Long);
    const FName After("AfterLongName");
    const std::string Upper(Long.size(), 'Q');
    EXPECT_EQ(FName(Upper), LongName);
    EXPECT_EQ(std::string(LongName.GetPlainNameChars()), Long);
    EXPECT_EQ(FName(Upper).ToString().ToStdString(), Upper);
    EXPECT_EQ(std::string(Before.GetPlainNameChars()), "BeforeLongName");
    EXPECT_EQ(std::string(After.GetPlainNameChars()), "AfterLongName");
}

TEST(NameTypes, CaseVariantsAreOneNameWithTheirOwnSpellings)
{
    const FName First("CaseVariantName");
    const FName Lower("casevariantname");
    const FName Upper("CASEVARIANTNAME");
    EXPECT_EQ(First, Lower);
    EXPECT_EQ(First, Upper);
    EXPECT_EQ(Lower.ToString().ToStdString(), "casevariantname");
    EXPECT_EQ(Upper.ToString().ToStdString(), "CASEVARIANTNAME");
    EXPECT_EQ(FName("casevariantname").ToString().ToStdString(), "casevariantname");
    EXPECT_NE(First, FName("CaseVariantNameB"));
}

TEST(NameTypes, EverySpellingOfNoneIsNone)
{
    for (const char* Spelling : {"None", "none", "NONE", "nOnE", ""})
    {
        const FName Name(Spelling);
        EXPECT_TRUE(Name.IsNone()) << Spelling;
        EXPECT_EQ(Name, FName()) << Spelling;
        EXPECT_EQ(Name.ToString().ToStdString(), "None") << Spelling;
    }
}

TEST(NameTypes, FindingANameNeverAddsOne)
{
    const FName Made("FindOnlyKnownName");
    const FName Exact("FindOnlyKnownName", FNAME_Find);
    EXPECT_EQ(Exact, Made);
    EXPECT_EQ(Exact.ToString().ToStdString(), "FindOnlyKnownName");
    // Another case of a known name is that name, read in the spelling it was made with.
    const FName OtherCase("FINDONLYKNOWNNAME", FNAME_Find);
    EXPECT_EQ(OtherCase, Made);
    EXPECT_EQ(OtherCase.ToString().ToStdString(), "FindOnlyKnownName");
    // Unknown text is none, and stays unknown: the first find did not add it.
    EXPECT_TRUE(FName("FindOnlyNeverMadeName", FNAME_Find).IsNone());
    EXPECT_TRUE(FName("FindOnlyNeverMadeName", FNAME_Find).IsNone());
    EXPECT_TRUE(FName("findonlyNEVERmadename", FNAME_Find).IsNone());
    EXPECT_TRUE(FName("", FNAME_Find).IsNone());
    EXPECT_TRUE(FName("none", FNAME_Find).IsNone());
}
