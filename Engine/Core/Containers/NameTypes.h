// FName: interned names that compare and hash ignoring ASCII case and keep the spelling they were made from.
#pragma once

#include "Core/Containers/UnrealString.h"
#include "Core/CoreTypes.h"
#include "Core/Templates/TypeHash.h"

#include <string_view>

/** Whether making a name from text may add it to the name table. */
enum EFindName
{
    /** Only names already made: unknown text gives the none name, and the table does not grow. */
    FNAME_Find,
    FNAME_Add,
};

class FName
{
public:
    /** The none name. */
    constexpr FName() = default;
    /** Interns Text; "" and any spelling of "None" give the none name. */
    FName(const TCHAR* Text) : FName(std::string_view(Text ? Text : "")) {}
    FName(std::string_view Text);
    FName(const std::string& Text) : FName(std::string_view(Text)) {}
    explicit FName(const FString& Text) : FName(Text.View()) {}
    /** With FNAME_Find, the name Text already is (in any case; an unseen spelling reads as the first one
     *  seen), or the none name: for text from outside that is only compared with known names. */
    FName(std::string_view Text, EFindName FindType);

    bool IsNone() const { return ComparisonIndex == 0; }
    bool IsValid() const { return true; }
    /** The spelling this value was made from ("None" for the none name). */
    FString ToString() const;
    void ToString(FString& Out) const { Out = ToString(); }
    FString GetPlainNameString() const { return ToString(); }
    const TCHAR* GetPlainNameChars() const;
    uint32 GetComparisonIndex() const { return ComparisonIndex; }

    friend bool operator==(FName A, FName B) { return A.ComparisonIndex == B.ComparisonIndex; }
    friend bool operator!=(FName A, FName B) { return A.ComparisonIndex != B.ComparisonIndex; }
    /** A fast, stable order (by interning), not alphabetical. */
    friend bool operator<(FName A, FName B) { return A.ComparisonIndex < B.ComparisonIndex; }
    bool LexicalLess(FName Other) const { return ToString() < Other.ToString(); }
    bool IsEqual(FName Other, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
    {
        return SearchCase == ESearchCase::IgnoreCase ? *this == Other : DisplayIndex == Other.DisplayIndex;
    }

private:
    uint32 ComparisonIndex = 0;
    uint32 DisplayIndex = 0;
};

inline constexpr FName NAME_None{};

inline uint32 GetTypeHash(FName Name)
{
    return HashMix64(Name.GetComparisonIndex());
}
