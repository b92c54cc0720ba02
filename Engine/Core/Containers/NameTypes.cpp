// The name table behind FName.
#include "Core/Containers/NameTypes.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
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

/**
 * Every spelling seen, with both of its indices. Names are looked up far more often than they are made (each
 * field of each content file is found by name), so the table is open addressed: a lookup is one hash and
 * mostly one probe, and compares text only where the whole hash matches.
 */
class FSpellingTable
{
public:
    explicit FSpellingTable(SIZE_T Room)
    {
        SIZE_T Slots = 16;
        while (Slots * MaxLoadNumerator < Room * MaxLoadDenominator)
        {
            Slots *= 2;
        }
        Table.resize(Slots);
    }

    static uint64 HashOf(std::string_view Text) { return std::hash<std::string_view>()(Text); }

    const FNameIndices* Find(std::string_view Text, uint64 Hash) const
    {
        const SIZE_T Mask = Table.size() - 1;
        for (SIZE_T Index = Hash & Mask;; Index = (Index + 1) & Mask)
        {
            const FSlot& Slot = Table[Index];
            if (!Slot.Text.data())
            {
                return nullptr;
            }
            if (Slot.Hash == Hash && Slot.Text == Text)
            {
                return &Slot.Indices;
            }
        }
    }

    /** Adds a spelling not yet in the table; Text must outlive the table. */
    void Add(std::string_view Text, uint64 Hash, FNameIndices Indices)
    {
        if ((Used + 1) * MaxLoadDenominator > Table.size() * MaxLoadNumerator)
        {
            Grow();
        }
        Place(FSlot{Hash, Text, Indices});
        ++Used;
    }

private:
    struct FSlot
    {
        uint64 Hash = 0;
        /** Null data: the slot is free (a stored spelling is never empty). */
        std::string_view Text;
        FNameIndices Indices;
    };
    static constexpr SIZE_T MaxLoadNumerator = 3;
    static constexpr SIZE_T MaxLoadDenominator = 4;

    void Place(const FSlot& Slot)
    {
        const SIZE_T Mask = Table.size() - 1;
        SIZE_T Index = Slot.Hash & Mask;
        while (Table[Index].Text.data())
        {
            Index = (Index + 1) & Mask;
        }
        Table[Index] = Slot;
    }

    void Grow()
    {
        std::vector<FSlot> Old(Table.size() * 2);
        Old.swap(Table);
        for (const FSlot& Slot : Old)
        {
            if (Slot.Text.data())
            {
                Place(Slot);
            }
        }
    }

    std::vector<FSlot> Table;
    SIZE_T Used = 0;
};

struct FNameTable
{
    /** Room for the names of the content a match loads, so that start-up does not rehash as it grows. */
    static constexpr SIZE_T ExpectedNames = 4096;

    // The keys of the maps view the text of these, which a deque never moves.
    std::deque<std::string> Spellings; // by display index; entry 0 is "None"
    /** Spellings of None other than "None", which read "None" but are known by their own text. */
    std::deque<std::string> OtherSpellingsOfNone;
    /** Every spelling seen, with both of its indices: the lookup of a known spelling makes no copy. */
    FSpellingTable BySpelling{ExpectedNames};
    /** The comparison index of each spelling, case folded. */
    std::unordered_map<std::string_view, uint32, FFoldedHash, FFoldedEqual> ComparisonByFolded;

    FNameTable()
    {
        ComparisonByFolded.reserve(ExpectedNames);
        const std::string_view None = Spellings.emplace_back("None");
        BySpelling.Add(None, FSpellingTable::HashOf(None), FNameIndices{0, 0});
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
    const uint64 Hash = FSpellingTable::HashOf(Text);
    if (const FNameIndices* Found = Table.BySpelling.Find(Text, Hash))
    {
        DisplayIndex = Found->Display;
        ComparisonIndex = Found->Comparison;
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
    Table.BySpelling.Add(Stored, Hash, FNameIndices{DisplayIndex, ComparisonIndex});
}

FName::FName(const std::string_view Text, const EFindName FindType)
{
    if (FindType == FNAME_Add)
    {
        *this = FName(Text);
        return;
    }
    if (Text.empty())
    {
        return;
    }
    const FNameTable& Table = FNameTable::Get();
    if (const FNameIndices* Found = Table.BySpelling.Find(Text, FSpellingTable::HashOf(Text)))
    {
        DisplayIndex = Found->Display;
        ComparisonIndex = Found->Comparison;
        return;
    }
    const auto Comparison = Table.ComparisonByFolded.find(Text);
    if (Comparison != Table.ComparisonByFolded.end())
    {
        // A name's comparison index is the display index of its first spelling.
        ComparisonIndex = Comparison->second;
        DisplayIndex = Comparison->second;
    }
}

FString FName::ToString() const
{
    return FString(FNameTable::Get().Spellings[DisplayIndex]);
}

const TCHAR* FName::GetPlainNameChars() const
{
    return FNameTable::Get().Spellings[DisplayIndex].c_str();
}
