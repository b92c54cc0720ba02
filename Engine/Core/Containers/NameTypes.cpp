// The name table behind FName.
#include "Core/Containers/NameTypes.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace
{
// Interns name text in one shared table, so that an FName is just two integers. The constructor
// finds or adds the exact spelling, then maps its lower-cased form to a comparison index shared by
// all casings. Index 0 is reserved for None in all three containers.
struct FNameTable
{
    // A deque keeps existing elements in place on push_back, so pointers from GetPlainNameChars
    // stay valid as names are added.
    std::deque<std::string> Spellings;  // by display index; entry 0 is "None"
    std::unordered_map<std::string, uint32> DisplayBySpelling;
    std::unordered_map<std::string, uint32> ComparisonByFolded;

    FNameTable()
    {
        Spellings.emplace_back("None");
        DisplayBySpelling.emplace("None", 0);
        ComparisonByFolded.emplace("none", 0);
    }

    static FNameTable& Get()
    {
        static FNameTable* Table = new FNameTable(); // never destroyed: names outlive every object
        return *Table;
    }
};

std::string Fold(std::string_view Text)
{
    std::string Folded(Text);
    for (char& C : Folded)
    {
        C = FStringUtil::ToLowerAscii(C);
    }
    return Folded;
}
} // namespace

FName::FName(std::string_view Text)
{
    if (Text.empty())
    {
        return;
    }
    FNameTable& Table = FNameTable::Get();
    const std::string Spelling(Text);
    if (const auto Found = Table.DisplayBySpelling.find(Spelling); Found != Table.DisplayBySpelling.end())
    {
        DisplayIndex = Found->second;
    }
    else
    {
        DisplayIndex = static_cast<uint32>(Table.Spellings.size());
        Table.Spellings.push_back(Spelling);
        Table.DisplayBySpelling.emplace(Spelling, DisplayIndex);
    }
    // emplace keeps an existing entry, so the first spelling's index serves every casing: if
    // "Door" gets 1 and "DOOR" then gets 2, both compare as 1.
    const auto [Comparison, bAdded] = Table.ComparisonByFolded.emplace(Fold(Text), DisplayIndex);
    ComparisonIndex = Comparison->second;
    if (ComparisonIndex == 0)
    {
        DisplayIndex = 0; // every spelling of None reads "None"
    }
}

FString FName::ToString() const { return FString(FNameTable::Get().Spellings[DisplayIndex]); }

const TCHAR* FName::GetPlainNameChars() const { return FNameTable::Get().Spellings[DisplayIndex].c_str(); }
