// The name table behind FName.
#include "Core/Containers/NameTypes.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace
{
struct FExactHash
{
    using is_transparent = void;
    SIZE_T operator()(std::string_view Text) const { return std::hash<std::string_view>()(Text); }
};

/** Hashes and compares ignoring ASCII case, without making a folded copy. */
struct FFoldedHash
{
    using is_transparent = void;
    SIZE_T operator()(std::string_view Text) const
    {
        uint64 Hash = 14695981039346656037ull; // FNV-1a over the lower-cased bytes
        for (const char C : Text)
        {
            Hash = (Hash ^ static_cast<uint8>(FStringUtil::ToLowerAscii(C))) * 1099511628211ull;
        }
        return static_cast<SIZE_T>(Hash);
    }
};

struct FFoldedEqual
{
    using is_transparent = void;
    bool operator()(std::string_view A, std::string_view B) const
    {
        if (A.size() != B.size())
        {
            return false;
        }
        for (SIZE_T Index = 0; Index < A.size(); ++Index)
        {
            if (FStringUtil::ToLowerAscii(A[Index]) != FStringUtil::ToLowerAscii(B[Index]))
            {
                return false;
            }
        }
        return true;
    }
};

struct FNameIndices
{
    uint32 Display = 0;
    uint32 Comparison = 0;
};

struct FNameTable
{
    // The keys of the maps view the text of these, which a deque never moves.
    std::deque<std::string> Spellings; // by display index; entry 0 is "None"
    /** Spellings of None other than "None", which read "None" but are known by their own text. */
    std::deque<std::string> OtherSpellingsOfNone;
    /** Every spelling seen, with both of its indices: the lookup of a known spelling makes no copy. */
    std::unordered_map<std::string_view, FNameIndices, FExactHash, std::equal_to<>> BySpelling;
    /** The comparison index of each spelling, case folded. */
    std::unordered_map<std::string_view, uint32, FFoldedHash, FFoldedEqual> ComparisonByFolded;

    FNameTable()
    {
        // Room for the names of the content a match loads, so that start-up does not rehash as it grows.
        constexpr SIZE_T ExpectedNames = 8192;
        BySpelling.reserve(ExpectedNames);
        ComparisonByFolded.reserve(ExpectedNames);
        const std::string_view None = Spellings.emplace_back("None");
        BySpelling.emplace(None, FNameIndices{0, 0});
        ComparisonByFolded.emplace(None, 0);
    }

    static FNameTable& Get()
    {
        static FNameTable* Table = new FNameTable(); // never destroyed: names outlive every object
        return *Table;
    }
};
} // namespace

FName::FName(std::string_view Text)
{
    if (Text.empty())
    {
        return;
    }
    FNameTable& Table = FNameTable::Get();
    if (const auto Found = Table.BySpelling.find(Text); Found != Table.BySpelling.end())
    {
        DisplayIndex = Found->second.Display;
        ComparisonIndex = Found->second.Comparison;
        return;
    }
    const uint32 NewDisplay = static_cast<uint32>(Table.Spellings.size());
    const auto Comparison = Table.ComparisonByFolded.find(Text);
    ComparisonIndex = Comparison == Table.ComparisonByFolded.end() ? NewDisplay : Comparison->second;
    // Every spelling of None reads "None"; other spellings keep their own text.
    DisplayIndex = ComparisonIndex == 0 ? 0 : NewDisplay;
    const std::string_view Stored = DisplayIndex == NewDisplay
                                        ? Table.Spellings.emplace_back(Text)
                                        : Table.OtherSpellingsOfNone.emplace_back(Text);
    if (Comparison == Table.ComparisonByFolded.end())
    {
        Table.ComparisonByFolded.emplace(Stored, NewDisplay);
    }
    Table.BySpelling.emplace(Stored, FNameIndices{DisplayIndex, ComparisonIndex});
}

FString FName::ToString() const
{
    return FString(FNameTable::Get().Spellings[DisplayIndex]);
}

const TCHAR* FName::GetPlainNameChars() const
{
    return FNameTable::Get().Spellings[DisplayIndex].c_str();
}
