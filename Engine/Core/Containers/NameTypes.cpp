// The name table behind FName.
#include "Core/Containers/NameTypes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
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
template <typename EqualType>
class TSpellingTable
{
public:
    explicit TSpellingTable(SIZE_T Room)
    {
        SIZE_T Slots = 16;
        while (Slots * MaxLoadNumerator < Room * MaxLoadDenominator)
        {
            Slots *= 2;
        }
        Table.resize(Slots);
    }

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
            if (Slot.Hash == Hash && EqualType()(Slot.Text, Text))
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

struct FExactEqual
{
    bool operator()(std::string_view A, std::string_view B) const { return A == B; }
};

/** Every spelling as written. */
struct FSpellingTable : TSpellingTable<FExactEqual>
{
    using TSpellingTable::TSpellingTable;
    static uint64 HashOf(std::string_view Text) { return std::hash<std::string_view>()(Text); }
};

/** Every name once, by its case-folded text: the comparison index of its first spelling. */
struct FFoldedTable : TSpellingTable<FFoldedEqual>
{
    using TSpellingTable::TSpellingTable;
    static uint64 HashOf(std::string_view Text) { return FFoldedHash()(Text); }
};

/**
 * The text of every spelling, kept in large blocks that never move: a match names new objects every few
 * frames, and a block holds thousands of names, so naming one rarely allocates.
 */
class FSpellingStore
{
public:
    /** A copy of Text, followed by a terminating zero, that lives as long as the store. */
    std::string_view Store(std::string_view Text)
    {
        const SIZE_T Needed = Text.size() + 1;
        if (Needed > BlockBytes - Used || Blocks.empty())
        {
            Blocks.push_back(std::make_unique<char[]>(std::max(BlockBytes, Needed)));
            Used = 0;
        }
        char* Copy = Blocks.back().get() + Used;
        std::memcpy(Copy, Text.data(), Text.size());
        Copy[Text.size()] = '\0';
        // A block made for one long spelling is full at once.
        Used = Needed > BlockBytes ? BlockBytes : Used + Needed;
        return std::string_view(Copy, Text.size());
    }

private:
    static constexpr SIZE_T BlockBytes = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> Blocks;
    SIZE_T Used = 0;
};

struct FNameTable
{
    /** Room for the names of the content a match loads, so that start-up does not rehash as it grows. */
    static constexpr SIZE_T ExpectedNames = 4096;

    /** The text of every spelling (spellings of None other than "None" too, which read "None" but are known
     *  by their own text); the tables and Spellings view it. */
    FSpellingStore Text;
    std::vector<std::string_view> Spellings; // by display index; entry 0 is "None"
    /** Every spelling seen, with both of its indices: the lookup of a known spelling makes no copy. */
    FSpellingTable BySpelling{ExpectedNames};
    /** The comparison index of each spelling, case folded (in Comparison). */
    FFoldedTable ComparisonByFolded{ExpectedNames};

    FNameTable()
    {
        Spellings.reserve(ExpectedNames);
        const std::string_view None = Spellings.emplace_back(Text.Store("None"));
        BySpelling.Add(None, FSpellingTable::HashOf(None), FNameIndices{0, 0});
        ComparisonByFolded.Add(None, FFoldedTable::HashOf(None), FNameIndices{0, 0});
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
    const uint64 FoldedHash = FFoldedTable::HashOf(Text);
    const FNameIndices* Comparison = Table.ComparisonByFolded.Find(Text, FoldedHash);
    ComparisonIndex = Comparison ? Comparison->Comparison : NewDisplay;
    // Every spelling of None reads "None"; other spellings keep their own text.
    DisplayIndex = ComparisonIndex == 0 ? 0 : NewDisplay;
    const std::string_view Stored = Table.Text.Store(Text);
    if (DisplayIndex == NewDisplay)
    {
        Table.Spellings.push_back(Stored);
    }
    if (!Comparison)
    {
        Table.ComparisonByFolded.Add(Stored, FoldedHash, FNameIndices{NewDisplay, NewDisplay});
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
    if (const FNameIndices* Comparison = Table.ComparisonByFolded.Find(Text, FFoldedTable::HashOf(Text)))
    {
        // A name's comparison index is the display index of its first spelling.
        ComparisonIndex = Comparison->Comparison;
        DisplayIndex = Comparison->Comparison;
    }
}

FString FName::ToString() const
{
    return FString(FNameTable::Get().Spellings[DisplayIndex]);
}

const TCHAR* FName::GetPlainNameChars() const
{
    // Each stored spelling ends with a zero.
    return FNameTable::Get().Spellings[DisplayIndex].data();
}
