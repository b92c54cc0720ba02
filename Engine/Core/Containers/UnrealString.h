// FString: the engine's UTF-8 string, with case-insensitive comparison by default.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/CoreTypes.h"

#include <string>
#include <string_view>

namespace ESearchCase
{
enum Type
{
    CaseSensitive,
    IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
    FromStart,
    FromEnd,
};
}

class FString
{
public:
    FString() = default;
    FString(const TCHAR* Text) : Data(Text ? Text : "") {}
    FString(std::string Text) : Data(std::move(Text)) {}
    FString(std::string_view Text) : Data(Text) {}
    FString(int32 Count, const TCHAR* Text) : Data(Text, static_cast<SIZE_T>(Count)) {}

    /** Formats with the C printf rules; %s takes a const TCHAR*. The format is always code, never data. */
    static FString Printf(const TCHAR* Format, ...) __attribute__((format(printf, 1, 2)));
    static FString FromInt(int64 Value) { return FString(std::to_string(Value)); }
    /** The shortest text of Value that reads back the same, with at least one decimal digit. */
    static FString SanitizeFloat(double Value);
    static FString Chr(TCHAR Character) { return FString(std::string(1, Character)); }

    const TCHAR* operator*() const { return Data.c_str(); }
    const std::string& ToStdString() const { return Data; }
    std::string_view View() const { return Data; }
    int32 Len() const { return static_cast<int32>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    void Empty() { Data.clear(); }
    void Reset() { Data.clear(); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
    TCHAR& operator[](int32 Index)
    {
        check(IsValidIndex(Index));
        return Data[static_cast<SIZE_T>(Index)];
    }
    TCHAR operator[](int32 Index) const
    {
        check(IsValidIndex(Index));
        return Data[static_cast<SIZE_T>(Index)];
    }

    FString& operator+=(const FString& Other)
    {
        Data += Other.Data;
        return *this;
    }
    FString& operator+=(const TCHAR* Other)
    {
        Data += Other;
        return *this;
    }
    FString& operator+=(TCHAR Character)
    {
        Data += Character;
        return *this;
    }
    FString& AppendChar(TCHAR Character) { return *this += Character; }
    FString& Append(const FString& Other) { return *this += Other; }
    friend FString operator+(const FString& A, const FString& B) { return FString(A.Data + B.Data); }
    friend FString operator+(const FString& A, const TCHAR* B) { return FString(A.Data + B); }
    friend FString operator+(const TCHAR* A, const FString& B) { return FString(A + B.Data); }

    /** Equality ignores ASCII case; use Equals(..., CaseSensitive) for exact comparison. */
    friend bool operator==(const FString& A, const FString& B)
    {
        return A.Equals(B, ESearchCase::IgnoreCase);
    }
    friend bool operator==(const FString& A, const TCHAR* B)
    {
        return A.Equals(FString(B), ESearchCase::IgnoreCase);
    }
    friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
    friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
    /** Orders ignoring ASCII case, for sorted lists of names. */
    friend bool operator<(const FString& A, const FString& B)
    {
        return A.Compare(B, ESearchCase::IgnoreCase) < 0;
    }
    bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
    int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

    /**
     * Index of the first (or, from the end, last) occurrence of Sub at or after (before) StartPosition, or
     * INDEX_NONE. Case folding covers A-Z only; an empty Sub is never found.
     */
    int32 Find(const FString& Sub, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
    bool Contains(const FString& Sub, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
    {
        return Find(Sub, SearchCase, SearchDir) != INDEX_NONE;
    }
    bool FindChar(TCHAR Character, int32& OutIndex) const;
    bool FindLastChar(TCHAR Character, int32& OutIndex) const;
    bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

    /** Replaces every non-overlapping occurrence, left to right; returns how many were replaced. */
    int32 ReplaceInline(const FString& From, const FString& To,
                        ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    FString Replace(const FString& From, const FString& To,
                    ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    /** Removes Count characters from Index; out-of-range parts are ignored. */
    void RemoveAt(int32 Index, int32 Count = 1);
    /** Inserts Str before Index (clamped into the string). */
    void InsertAt(int32 Index, const FString& Str);
    FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
    FString Left(int32 Count) const { return Mid(0, Count); }
    FString Right(int32 Count) const;
    FString LeftChop(int32 Count) const { return Left(Len() - Count); }
    FString RightChop(int32 Count) const { return Mid(Count); }
    FString ToUpper() const;
    FString ToLower() const;
    FString TrimStartAndEnd() const;
    bool Split(const FString& Separator, FString* OutLeft, FString* OutRight,
               ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
    int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;
    bool IsNumeric() const;

private:
    std::string Data;
};

/** Case-insensitive, as the string's equality. */
uint32 GetTypeHash(const FString& Str);

namespace FStringUtil
{
inline TCHAR ToLowerAscii(TCHAR C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<TCHAR>(C - 'A' + 'a') : C;
}
inline TCHAR ToUpperAscii(TCHAR C)
{
    return (C >= 'a' && C <= 'z') ? static_cast<TCHAR>(C - 'a' + 'A') : C;
}
bool EqualsIgnoreCase(std::string_view A, std::string_view B);
uint32 HashIgnoreCase(std::string_view Text);
} // namespace FStringUtil
