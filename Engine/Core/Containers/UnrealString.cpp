// FString's search, edit and format operations.
#include "Core/Containers/UnrealString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
// Folding covers only A-Z, so the bytes of a multi-byte UTF-8 character must match exactly in
// either mode.
bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
{
    return SearchCase == ESearchCase::CaseSensitive
               ? A == B
               : FStringUtil::ToLowerAscii(A) == FStringUtil::ToLowerAscii(B);
}

// An empty Sub matches at any position up to the end of Text, so the callers turn empty text away
// first. ReplaceInline would otherwise never advance.
bool MatchesAt(const std::string& Text, SIZE_T Position, const std::string& Sub, ESearchCase::Type SearchCase)
{
    // This keeps the loop's index inside Text, and lets callers pass a Sub longer than what
    // remains.
    if (Position + Sub.size() > Text.size())
    {
        return false;
    }
    for (SIZE_T I = 0; I < Sub.size(); ++I)
    {
        if (!CharsEqual(Text[Position + I], Sub[I], SearchCase))
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool FStringUtil::EqualsIgnoreCase(std::string_view A, std::string_view B)
{
    // Folding maps one byte to one byte, so texts of different length can't be equal.
    if (A.size() != B.size())
    {
        return false;
    }
    for (SIZE_T I = 0; I < A.size(); ++I)
    {
        if (ToLowerAscii(A[I]) != ToLowerAscii(B[I]))
        {
            return false;
        }
    }
    return true;
}

// Must fold the same way as EqualsIgnoreCase: strings that compare equal have to hash equal, or
// hashed lookups would miss them.
uint32 FStringUtil::HashIgnoreCase(std::string_view Text)
{
    uint32 Hash = 2166136261u; // FNV-1a over the lower-cased bytes
    for (const TCHAR C : Text)
    {
        // The cast stops a byte above 127 from being sign-extended into the upper bits of the hash
        // where TCHAR is signed.
        Hash ^= static_cast<uint8>(ToLowerAscii(C));
        Hash *= 16777619u;
    }
    return Hash;
}

uint32 GetTypeHash(const FString& Str)
{
    return FStringUtil::HashIgnoreCase(Str.View());
}

FString FString::Printf(const TCHAR* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    // Measuring uses up an argument list, so the first pass reads a copy and Args stays fresh for
    // the second.
    va_list Copy;
    va_copy(Copy, Args);
    const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    std::string Result;
    // An encoding error gives a negative length; that and an empty result both return an empty
    // string.
    if (Needed > 0)
    {
        Result.resize(static_cast<SIZE_T>(Needed));
        // The size includes the terminating zero, which lands on the one the string already keeps
        // past its last character.
        std::vsnprintf(Result.data(), Result.size() + 1, Format, Args);
    }
    va_end(Args);
    return FString(std::move(Result));
}

FString FString::SanitizeFloat(double Value)
{
    char Buffer[64];
    // Tries ever more digits until the text reads back as the same value: 0.25 gives "0.2" at one
    // digit, which fails, then "0.25". 17 digits are enough for any finite double. NaN never
    // equals itself, so it runs through all passes and keeps its last text.
    for (int Precision = 1; Precision <= 17; ++Precision)
    {
        std::snprintf(Buffer, sizeof(Buffer), "%.*g", Precision, Value);
        if (std::strtod(Buffer, nullptr) == Value)
        {
            break;
        }
    }
    std::string Text(Buffer);
    // Only plain integers get the suffix, so 5 becomes "5.0". The "n" catches "inf" and "nan", and
    // "e" catches exponents.
    if (Text.find_first_of(".eEn") == std::string::npos)
    {
        Text += ".0";
    }
    return FString(std::move(Text));
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
    return SearchCase == ESearchCase::CaseSensitive ? Data == Other.Data
                                                    : FStringUtil::EqualsIgnoreCase(Data, Other.Data);
}

// Bytewise order, in which a string that is a prefix of the other comes first.
int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
    const SIZE_T Common = std::min(Data.size(), Other.Data.size());
    for (SIZE_T I = 0; I < Common; ++I)
    {
        TCHAR A = Data[I];
        TCHAR B = Other.Data[I];
        if (SearchCase == ESearchCase::IgnoreCase)
        {
            A = FStringUtil::ToLowerAscii(A);
            B = FStringUtil::ToLowerAscii(B);
        }
        if (A != B)
        {
            // Compared as unsigned, so non-ASCII bytes sort after ASCII ones even where TCHAR is
            // signed.
            return static_cast<uint8>(A) < static_cast<uint8>(B) ? -1 : 1;
        }
    }
    return Data.size() == Other.Data.size() ? 0 : (Data.size() < Other.Data.size() ? -1 : 1);
}

int32 FString::Find(const FString& Sub, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
                    int32 StartPosition) const
{
    // Also guarantees that LastStart below isn't negative.
    if (Sub.Data.empty() || Sub.Data.size() > Data.size())
    {
        return INDEX_NONE;
    }
    const int32 LastStart = Len() - Sub.Len();
    if (SearchDir == ESearchDir::FromStart)
    {
        // The default INDEX_NONE, like any negative start, begins at 0.
        for (int32 I = std::max(StartPosition, 0); I <= LastStart; ++I)
        {
            if (MatchesAt(Data, static_cast<SIZE_T>(I), Sub.Data, SearchCase))
            {
                return I;
            }
        }
        return INDEX_NONE;
    }
    // From the end, StartPosition is where the match must end at the latest.
    int32 First = LastStart;
    if (StartPosition != INDEX_NONE)
    {
        // In "abcabc", looking for "bc" with StartPosition 5 gives min(4, 3) = 3, so the match at
        // 4 is passed over and 1 is returned. A StartPosition shorter than Sub makes First
        // negative and nothing is found.
        First = std::min(First, StartPosition - Sub.Len());
    }
    for (int32 I = First; I >= 0; --I)
    {
        if (MatchesAt(Data, static_cast<SIZE_T>(I), Sub.Data, SearchCase))
        {
            return I;
        }
    }
    return INDEX_NONE;
}

bool FString::FindChar(TCHAR Character, int32& OutIndex) const
{
    const SIZE_T Position = Data.find(Character);
    // OutIndex is written on failure too, as INDEX_NONE.
    OutIndex = Position == std::string::npos ? INDEX_NONE : static_cast<int32>(Position);
    return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Character, int32& OutIndex) const
{
    const SIZE_T Position = Data.rfind(Character);
    OutIndex = Position == std::string::npos ? INDEX_NONE : static_cast<int32>(Position);
    return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
    return !Prefix.Data.empty() && MatchesAt(Data, 0, Prefix.Data, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
    // The size test must come before the subtraction, which is unsigned and would wrap for a
    // longer Suffix.
    return !Suffix.Data.empty() && Suffix.Data.size() <= Data.size() &&
           MatchesAt(Data, Data.size() - Suffix.Data.size(), Suffix.Data, SearchCase);
}

int32 FString::ReplaceInline(const FString& From, const FString& To, ESearchCase::Type SearchCase)
{
    if (From.Data.empty())
    {
        return 0;
    }
    std::string Result;
    int32 Count = 0;
    SIZE_T Position = 0;
    // Data is only read here while Result is built, so replaced text is never searched again and
    // From or To may be this very string. Replacing "aa" by "b" in "aaa" gives "ba" and a count of
    // 1.
    while (Position < Data.size())
    {
        if (MatchesAt(Data, Position, From.Data, SearchCase))
        {
            Result += To.Data;
            Position += From.Data.size();
            ++Count;
        }
        else
        {
            Result += Data[Position++];
        }
    }
    if (Count > 0)
    {
        Data = std::move(Result);
    }
    return Count;
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase::Type SearchCase) const
{
    FString Copy(*this);
    Copy.ReplaceInline(From, To, SearchCase);
    return Copy;
}

void FString::RemoveAt(int32 Index, int32 Count)
{
    if (Index < 0 || Index >= Len() || Count <= 0)
    {
        return;
    }
    // Trimming Count against the remaining length avoids computing Index + Count, which could
    // overflow.
    Data.erase(static_cast<SIZE_T>(Index), static_cast<SIZE_T>(std::min(Count, Len() - Index)));
}

void FString::InsertAt(int32 Index, const FString& Str)
{
    const int32 Clamped = std::clamp(Index, 0, Len());
    Data.insert(static_cast<SIZE_T>(Clamped), Str.Data);
}

FString FString::Mid(int32 Start, int32 Count) const
{
    const int64 First = std::clamp<int64>(Start, 0, Len());
    // The sum is 64-bit because the default Count is the largest int32. A negative Start uses up
    // part of Count: Mid(-2, 5) of "abcdef" is "abc". A Start past the end gives an empty string.
    const int64 End = std::clamp<int64>(static_cast<int64>(Start) + std::max(Count, 0), First, Len());
    return FString(Data.substr(static_cast<SIZE_T>(First), static_cast<SIZE_T>(End - First)));
}

FString FString::Right(int32 Count) const
{
    const int32 Clamped = std::clamp(Count, 0, Len());
    return FString(Data.substr(static_cast<SIZE_T>(Len() - Clamped)));
}

FString FString::ToUpper() const
{
    std::string Result(Data);
    // Works byte by byte, so non-ASCII letters keep their case.
    for (TCHAR& C : Result)
    {
        C = FStringUtil::ToUpperAscii(C);
    }
    return FString(std::move(Result));
}

FString FString::ToLower() const
{
    std::string Result(Data);
    for (TCHAR& C : Result)
    {
        C = FStringUtil::ToLowerAscii(C);
    }
    return FString(std::move(Result));
}

FString FString::TrimStartAndEnd() const
{
    const SIZE_T First = Data.find_first_not_of(" \t\r\n");
    if (First == std::string::npos)
    {
        return FString();
    }
    // Can't fail here, since First has already found a character to keep.
    const SIZE_T Last = Data.find_last_not_of(" \t\r\n");
    return FString(Data.substr(First, Last - First + 1));
}

bool FString::Split(const FString& Separator, FString* OutLeft, FString* OutRight,
                    ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
    const int32 Index = Find(Separator, SearchCase, SearchDir);
    // Without a match, which includes an empty Separator, both outputs keep their old values.
    if (Index == INDEX_NONE)
    {
        return false;
    }
    if (OutLeft)
    {
        *OutLeft = Left(Index);
    }
    if (OutRight)
    {
        *OutRight = Mid(Index + Separator.Len());
    }
    // "a=b=c" split at "=" gives "a" and "b=c" from the start, but "a=b" and "c" from the end.
    return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
    OutArray.Reset();
    const std::string Separator(Delimiter ? Delimiter : "");
    // With no delimiter the whole string is the single entry, unless it is empty and empties are
    // culled.
    if (Separator.empty())
    {
        if (!bCullEmpty || !Data.empty())
        {
            OutArray.Add(*this);
        }
        return OutArray.Num();
    }
    SIZE_T Start = 0;
    while (true)
    {
        // The delimiter is matched with exact case, unlike the default of Find and Split.
        const SIZE_T End = Data.find(Separator, Start);
        const std::string Piece =
            Data.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
        // "a,,b" gives two entries when culling and three otherwise. A trailing delimiter leaves
        // one last empty piece, treated the same way.
        if (!bCullEmpty || !Piece.empty())
        {
            OutArray.Add(FString(Piece));
        }
        if (End == std::string::npos)
        {
            break;
        }
        Start = End + Separator.size();
    }
    return OutArray.Num();
}

bool FString::IsNumeric() const
{
    if (Data.empty())
    {
        return false;
    }
    char* End = nullptr;
    std::strtod(Data.c_str(), &End);
    // The whole text must be consumed: "1.5" passes and "1.5x" doesn't. Whatever strtod reads
    // counts, including leading white space, exponents and "inf".
    return End == Data.c_str() + Data.size();
}
