// A strict JSON parser for content files: one pass over the text into a document that allocates in blocks.
#include "Assets/Private/JsonText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace AssetsPrivate
{
FJsonValue FJsonValue::MakeBool(bool bValue)
{
    FJsonValue Value;
    Value.Type = value_t::boolean;
    Value.Bool = bValue;
    return Value;
}

FJsonValue FJsonValue::MakeInteger(int64 InValue)
{
    FJsonValue Value;
    Value.Type = value_t::number_integer;
    Value.Integer = InValue;
    return Value;
}

FJsonValue FJsonValue::MakeUnsigned(uint64 InValue)
{
    FJsonValue Value;
    Value.Type = value_t::number_unsigned;
    Value.Unsigned = InValue;
    return Value;
}

FJsonValue FJsonValue::MakeFloat(double InValue)
{
    FJsonValue Value;
    Value.Type = value_t::number_float;
    Value.Float = InValue;
    return Value;
}

FJsonValue FJsonValue::MakeArray(const FJsonValue* InElements, SIZE_T Num)
{
    FJsonValue Value;
    Value.Type = value_t::array;
    Value.Count = static_cast<uint32>(Num);
    Value.Elements = InElements;
    return Value;
}

FJsonValue FJsonValue::MakeObject(const FJsonMember* InMembers, SIZE_T Num)
{
    FJsonValue Value;
    Value.Type = value_t::object;
    Value.Count = static_cast<uint32>(Num);
    Value.Members = InMembers;
    return Value;
}

FJsonValue::const_iterator FJsonValue::find(std::string_view Key) const
{
    for (auto It = begin(); It != end(); ++It)
    {
        if (It.key() == Key)
        {
            return It;
        }
    }
    return end();
}

nlohmann::ordered_json FJsonValue::ToLibraryJson() const
{
    using FLibraryJson = nlohmann::ordered_json;
    switch (Type)
    {
    case value_t::boolean:
        return FLibraryJson(Bool);
    case value_t::number_integer:
        return FLibraryJson(Integer);
    case value_t::number_unsigned:
        return FLibraryJson(Unsigned);
    case value_t::number_float:
        return FLibraryJson(Float);
    case value_t::string:
        return FLibraryJson(std::string(GetString()));
    case value_t::array:
    {
        FLibraryJson Out = FLibraryJson::array();
        for (SIZE_T Index = 0; Index < Count; ++Index)
        {
            Out.push_back(Elements[Index].ToLibraryJson());
        }
        return Out;
    }
    case value_t::object:
    {
        FLibraryJson Out = FLibraryJson::object();
        for (auto It = begin(); It != end(); ++It)
        {
            Out[std::string(It.key())] = It.value().ToLibraryJson();
        }
        return Out;
    }
    default:
        return FLibraryJson();
    }
}

char* FJsonDocument::MakeText(SIZE_T Size)
{
    OwnedText.reset(new char[Size + 1]);
    OwnedText[Size] = '\0';
    TextSize = Size;
    return OwnedText.get();
}

void* FJsonDocument::AllocateBytes(SIZE_T Bytes, SIZE_T Alignment)
{
    const SIZE_T Padding = (Alignment - reinterpret_cast<uintptr_t>(Cursor) % Alignment) % Alignment;
    if (!Cursor || Padding + Bytes > Left)
    {
        // Blocks double, starting near what the text is likely to need, so a file takes one or two of them.
        const SIZE_T Block = std::max(NextBlockBytes, Bytes + Alignment);
        NextBlockBytes = Block * 2;
        Blocks.push_back(std::unique_ptr<char[]>(new char[Block]));
        Cursor = Blocks.back().get();
        Left = Block;
        return AllocateBytes(Bytes, Alignment);
    }
    void* Result = Cursor + Padding;
    Cursor += Padding + Bytes;
    Left -= Padding + Bytes;
    return Result;
}

std::string_view FJsonDocument::CopyString(std::string_view Text)
{
    if (Text.empty())
    {
        return std::string_view();
    }
    char* Copy = Allocate<char>(Text.size());
    std::memcpy(Copy, Text.data(), Text.size());
    return std::string_view(Copy, Text.size());
}

namespace
{
using FJson = FJsonValue;

/** The values of the arrays or objects still open, innermost last: a push is a store in the common case. */
template <typename T>
class TOpenValues
{
public:
    explicit TOpenValues(SIZE_T InRoom) : Storage(InRoom), Data(Storage.data()), Room(InRoom) {}
    SIZE_T Num() const { return Count; }
    T* GetData() { return Data; }
    void Push(const T& Value) { Emplace() = Value; }
    /** A new last value to fill in, valid until the next push. */
    T& Emplace()
    {
        if (Count == Room)
        {
            Storage.resize(Room * 2);
            Data = Storage.data();
            Room = Storage.size();
        }
        return Data[Count++];
    }
    void SetNum(SIZE_T InCount) { Count = InCount; }

private:
    std::vector<T> Storage;
    /** Storage's data and size, kept at hand. */
    T* Data;
    SIZE_T Room;
    SIZE_T Count = 0;
};

bool IsDigit(char C)
{
    return static_cast<uint8>(C - '0') < 10;
}

bool IsNumberStart(char C)
{
    return IsDigit(C) || C == '-';
}

bool IsSpace(char C)
{
    // Most bytes are above the space, and one comparison tells them.
    constexpr uint64 Spaces =
        (uint64(1) << ' ') | (uint64(1) << '\n') | (uint64(1) << '\r') | (uint64(1) << '\t');
    const auto Byte = static_cast<uint8>(C);
    return Byte <= ' ' && ((Spaces >> Byte) & 1) != 0;
}

/** The number of up to eight digits whose values (0 to 9) are the bytes of Values, the first the lowest. */
uint64 EightDigitsValue(uint64 Values)
{
    // Neighbouring digits pair up into bytes, the pairs into 16-bit lanes, those into 32-bit lanes.
    Values = (Values * (10 * 256 + 1)) >> 8;
    Values = ((Values & 0x00FF00FF00FF00FFull) * (100 * 65536 + 1)) >> 16;
    return ((Values & 0x0000FFFF0000FFFFull) * ((uint64(10000) << 32) + 1)) >> 32;
}

/** The bytes a string's scan stops at: its end, an escape, a control character, any byte of a multi-byte
 * sequence. The NUL past the text is a control character, so the scan needs no bounds check. */
struct FStringStops
{
    bool bStop[256] = {};
    constexpr FStringStops()
    {
        for (int32 Byte = 0; Byte < 256; ++Byte)
        {
            bStop[Byte] = Byte == '"' || Byte == '\\' || Byte < 0x20 || Byte >= 0x80;
        }
    }
};
constexpr FStringStops StringStops;

/**
 * The parser walks a pointer over the text. The text is followed by a NUL byte (FJsonDocument::Parse sees to
 * it), which no token takes, so scans of digits, spaces and plain string bytes stop at the end without
 * checking it; where a NUL byte is found, its position tells the end of the text from a NUL inside it.
 */
class FJsonParser
{
public:
    FJsonParser(std::string_view InText, int32 InMaxDepth, FJsonDocument& InDocument,
                FJsonSyntaxError& InError)
        : Begin(InText.data()), End(InText.data() + InText.size()), P(Begin), MaxDepth(InMaxDepth),
          Document(InDocument), Error(InError)
    {
    }

    bool ParseDocument(FJson& Out)
    {
        if (End - Begin >= 3 && std::memcmp(Begin, "\xEF\xBB\xBF", 3) == 0)
        {
            P += 3; // editors may start a UTF-8 file with a byte order mark
        }
        SkipSpace();
        if (!ParseValue(Out))
        {
            return false;
        }
        SkipSpace();
        return P == End || Fail("unexpected text after the value");
    }

private:
    bool Fail(const char* Detail)
    {
        Error.Offset = static_cast<SIZE_T>(P - Begin);
        Error.Detail = Detail;
        return false;
    }

    bool AtEnd() const { return P >= End; }

    void SkipSpace()
    {
        while (IsSpace(*P))
        {
            ++P;
        }
    }

    bool ParseValue(FJson& Out)
    {
        switch (*P)
        {
        case '{':
            return EnterNested() && ParseObject(Out) && LeaveNested();
        case '[':
            return EnterNested() && ParseArray(Out) && LeaveNested();
        case '"':
        {
            std::string_view Value;
            if (!ParseString(Value))
            {
                return false;
            }
            Out = FJson(Value);
            return true;
        }
        case 't':
            return ParseLiteral("true", FJson::MakeBool(true), Out);
        case 'f':
            return ParseLiteral("false", FJson::MakeBool(false), Out);
        case 'n':
            return ParseLiteral("null", FJson(), Out);
        default:
            if (AtEnd())
            {
                return Fail("unexpected end of input; expected a value");
            }
            return ParseNumber(Out);
        }
    }

    bool EnterNested()
    {
        if (++Depth <= MaxDepth)
        {
            return true;
        }
        Error.Offset = static_cast<SIZE_T>(P - Begin);
        Error.Detail = "nesting too deep";
        Error.bTooDeep = true;
        return false;
    }
    bool LeaveNested()
    {
        --Depth;
        return true;
    }

    bool ParseLiteral(std::string_view Word, const FJson& Value, FJson& Out)
    {
        if (static_cast<SIZE_T>(End - P) < Word.size() || std::memcmp(P, Word.data(), Word.size()) != 0)
        {
            return Fail("invalid literal");
        }
        P += Word.size();
        Out = Value;
        return true;
    }

    bool ParseObject(FJson& Out)
    {
        ++P; // '{'
        const SIZE_T First = MemberStack.Num();
        SkipSpace();
        if (*P == '}')
        {
            ++P;
            Out = FJson::MakeObject(nullptr, 0);
            Document.NoteContainer(0, true);
            return true;
        }
        // A bit for each key's length and first letter: keys of distinct bits cannot repeat, and in most
        // objects every key has its own.
        uint64 KeyBits = 0;
        bool bKeysMayRepeat = false;
        while (true)
        {
            SkipSpace();
            if (*P != '"')
            {
                return Fail(AtEnd() ? "unexpected end of input; expected a key" : "expected a key string");
            }
            std::string_view Key;
            if (!ParseString(Key))
            {
                return false;
            }
            const uint64 KeyBit =
                uint64(1) << ((Key.size() + (Key.empty() ? 0u : static_cast<uint8>(Key.front()))) & 63u);
            bKeysMayRepeat = bKeysMayRepeat || (KeyBits & KeyBit) != 0;
            KeyBits |= KeyBit;
            if (*P != ':') // mostly right after the key
            {
                SkipSpace();
            }
            if (*P != ':')
            {
                return Fail(AtEnd() ? "unexpected end of input; expected ':'" : "expected ':'");
            }
            ++P;
            P += *P == ' ' ? 1 : 0; // files mostly write one space after a colon
            SkipSpace();
            // A number is written straight into its place (reading it pushes nothing, so the place stays): a
            // value written in parts elsewhere and then copied whole would be read back before its parts
            // land.
            if (IsNumberStart(*P))
            {
                FJsonMember& Member = MemberStack.Emplace();
                Member.Key = Key;
                if (!ParseNumber(Member.Value))
                {
                    return false;
                }
            }
            else
            {
                FJson Value;
                if (!ParseValue(Value))
                {
                    return false;
                }
                MemberStack.Push(FJsonMember{Key, Value});
            }
            if (*P != ',' && *P != '}') // mostly right after the value
            {
                SkipSpace();
            }
            if (*P == ',')
            {
                ++P;
                P += *P == ' ' ? 1 : 0; // files mostly write one space after a comma
                continue;
            }
            if (*P == '}')
            {
                ++P;
                Out = CloseObject(First, bKeysMayRepeat);
                return true;
            }
            return Fail(AtEnd() ? "unexpected end of input; expected ',' or '}'" : "expected ',' or '}'");
        }
    }

    bool ParseArray(FJson& Out)
    {
        ++P; // '['
        const SIZE_T First = ElementStack.Num();
        SkipSpace();
        if (*P == ']')
        {
            ++P;
            Out = FJson::MakeArray(nullptr, 0);
            Document.NoteContainer(0, false);
            return true;
        }
        while (true)
        {
            SkipSpace();
            if (IsNumberStart(*P))
            {
                if (!ParseNumber(ElementStack.Emplace())) // as in ParseObject
                {
                    return false;
                }
            }
            else
            {
                FJson Element;
                if (!ParseValue(Element))
                {
                    return false;
                }
                ElementStack.Push(Element);
            }
            if (*P != ',' && *P != ']') // mostly right after the value
            {
                SkipSpace();
            }
            if (*P == ',')
            {
                ++P;
                P += *P == ' ' ? 1 : 0; // files mostly write one space after a comma
                continue;
            }
            if (*P == ']')
            {
                ++P;
                const SIZE_T Num = ElementStack.Num() - First;
                FJson* Elements = Document.Allocate<FJson>(Num);
                std::copy(ElementStack.GetData() + First, ElementStack.GetData() + ElementStack.Num(),
                          Elements);
                ElementStack.SetNum(First);
                Out = FJson::MakeArray(Elements, Num);
                Document.NoteContainer(Num, false);
                return true;
            }
            return Fail(AtEnd() ? "unexpected end of input; expected ',' or ']'" : "expected ',' or ']'");
        }
    }

    /** Keys mostly differ in their length or first letter, which is cheaper to see than a full compare. */
    static bool IsSameKey(std::string_view A, std::string_view B)
    {
        return A.size() == B.size() && (A.empty() || (A[0] == B[0] && A == B));
    }

    /** Whether two of the members share a key (bKeysMayRepeat: whether their keys' bits said they may). */
    static bool HasRepeatedKey(const FJsonMember* Members, SIZE_T Num, bool bKeysMayRepeat)
    {
        constexpr SIZE_T MaxPairwise = 16;
        if (Num > MaxPairwise)
        {
            return true; // checked with a table
        }
        if (!bKeysMayRepeat)
        {
            return false;
        }
        for (SIZE_T Index = 1; Index < Num; ++Index)
        {
            for (SIZE_T Before = 0; Before < Index; ++Before)
            {
                if (IsSameKey(Members[Before].Key, Members[Index].Key))
                {
                    return true;
                }
            }
        }
        return false;
    }

    /** The object of the members from First on; a repeated key keeps its first place and takes the last
     * value. */
    FJson CloseObject(SIZE_T First, bool bKeysMayRepeat)
    {
        SIZE_T Num = MemberStack.Num() - First;
        FJsonMember* Members = MemberStack.GetData() + First;
        if (HasRepeatedKey(Members, Num, bKeysMayRepeat))
        {
            std::unordered_map<std::string_view, SIZE_T> Places;
            Places.reserve(Num);
            SIZE_T Kept = 0;
            for (SIZE_T Index = 0; Index < Num; ++Index)
            {
                const auto [Place, bNew] = Places.emplace(Members[Index].Key, Kept);
                if (bNew)
                {
                    Members[Kept++] = Members[Index];
                }
                else
                {
                    Members[Place->second].Value = Members[Index].Value;
                }
            }
            Num = Kept;
        }
        FJsonMember* Stored = Document.Allocate<FJsonMember>(Num);
        std::copy(Members, Members + Num, Stored);
        MemberStack.SetNum(First);
        Document.NoteContainer(Num, true);
        return FJson::MakeObject(Stored, Num);
    }

    static int32 HexValue(char C)
    {
        if (C >= '0' && C <= '9')
        {
            return C - '0';
        }
        if (C >= 'a' && C <= 'f')
        {
            return C - 'a' + 10;
        }
        if (C >= 'A' && C <= 'F')
        {
            return C - 'A' + 10;
        }
        return -1;
    }

    /** The four hex digits after "\u", or -1. */
    int32 ReadHex4()
    {
        if (End - P < 4)
        {
            return -1;
        }
        int32 Value = 0;
        for (int32 Digit = 0; Digit < 4; ++Digit)
        {
            const int32 Nibble = HexValue(P[Digit]);
            if (Nibble < 0)
            {
                return -1;
            }
            Value = Value * 16 + Nibble;
        }
        P += 4;
        return Value;
    }

    static void AppendUtf8(std::string& Out, uint32 CodePoint)
    {
        if (CodePoint < 0x80)
        {
            Out += static_cast<char>(CodePoint);
        }
        else if (CodePoint < 0x800)
        {
            Out += static_cast<char>(0xC0 | (CodePoint >> 6));
            Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
        }
        else if (CodePoint < 0x10000)
        {
            Out += static_cast<char>(0xE0 | (CodePoint >> 12));
            Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
        }
        else
        {
            Out += static_cast<char>(0xF0 | (CodePoint >> 18));
            Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
            Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
        }
    }

    bool ParseEscape(std::string& Out)
    {
        ++P; // '\'
        if (AtEnd())
        {
            return Fail("unexpected end of input in a string");
        }
        const char C = *P++;
        switch (C)
        {
        case '"':
            Out += '"';
            return true;
        case '\\':
            Out += '\\';
            return true;
        case '/':
            Out += '/';
            return true;
        case 'b':
            Out += '\b';
            return true;
        case 'f':
            Out += '\f';
            return true;
        case 'n':
            Out += '\n';
            return true;
        case 'r':
            Out += '\r';
            return true;
        case 't':
            Out += '\t';
            return true;
        case 'u':
            break;
        default:
            --P;
            return Fail("invalid string: forbidden character after backslash");
        }
        const int32 FirstUnit = ReadHex4();
        if (FirstUnit < 0)
        {
            return Fail("invalid string: '\\u' must be followed by 4 hex digits");
        }
        uint32 CodePoint = static_cast<uint32>(FirstUnit);
        if (CodePoint >= 0xDC00 && CodePoint <= 0xDFFF)
        {
            return Fail("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
        }
        if (CodePoint >= 0xD800 && CodePoint <= 0xDBFF)
        {
            if (End - P < 2 || P[0] != '\\' || P[1] != 'u')
            {
                return Fail("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
            }
            P += 2;
            const int32 Second = ReadHex4();
            if (Second < 0xDC00 || Second > 0xDFFF)
            {
                return Fail("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
            }
            CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (static_cast<uint32>(Second) - 0xDC00);
        }
        AppendUtf8(Out, CodePoint);
        return true;
    }

    /** The length of the well-formed UTF-8 sequence at P (its lead byte is 0x80 or above), or 0. */
    SIZE_T Utf8SequenceLength() const
    {
        const auto Byte = [this](SIZE_T Offset) -> uint32
        { return Offset < static_cast<SIZE_T>(End - P) ? static_cast<uint8>(P[Offset]) : 0u; };
        const auto InRange = [](uint32 Value, uint32 Low, uint32 High)
        { return Value >= Low && Value <= High; };
        const uint32 Lead = Byte(0);
        if (InRange(Lead, 0xC2, 0xDF))
        {
            return InRange(Byte(1), 0x80, 0xBF) ? 2 : 0;
        }
        uint32 SecondLow = 0x80;
        uint32 SecondHigh = 0xBF;
        SIZE_T Length = 0;
        if (InRange(Lead, 0xE0, 0xEF))
        {
            Length = 3;
            SecondLow = Lead == 0xE0 ? 0xA0 : 0x80;
            SecondHigh = Lead == 0xED ? 0x9F : 0xBF;
        }
        else if (InRange(Lead, 0xF0, 0xF4))
        {
            Length = 4;
            SecondLow = Lead == 0xF0 ? 0x90 : 0x80;
            SecondHigh = Lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
        {
            return 0;
        }
        if (!InRange(Byte(1), SecondLow, SecondHigh))
        {
            return 0;
        }
        for (SIZE_T Index = 2; Index < Length; ++Index)
        {
            if (!InRange(Byte(Index), 0x80, 0xBF))
            {
                return 0;
            }
        }
        return Length;
    }

    /** A string without escapes is a view of the text; one with escapes is decoded into the document. */
    [[gnu::always_inline]] bool ParseString(std::string_view& Out)
    {
        const char* const Start = P + 1; // past '"'
        const char* Stop = Start;
        while (!StringStops.bStop[static_cast<uint8>(*Stop)])
        {
            ++Stop;
        }
        if (*Stop == '"')
        {
            Out = std::string_view(Start, static_cast<SIZE_T>(Stop - Start));
            P = Stop + 1;
            return true;
        }
        // The slow reading writes a view of its own, so that Out (mostly a local of the caller) is only ever
        // written whole.
        std::string_view Read;
        if (!ParseStringWithStops(Read))
        {
            return false;
        }
        Out = Read;
        return true;
    }

    /** A string with escapes, bytes past ASCII or faults, read from its start. */
    bool ParseStringWithStops(std::string_view& Out)
    {
        ++P; // '"'
        const char* const Start = P;
        const char* RunStart = P;
        bool bEscaped = false;
        while (true)
        {
            while (!StringStops.bStop[static_cast<uint8>(*P)])
            {
                ++P;
            }
            const auto C = static_cast<uint8>(*P);
            if (C == '"')
            {
                if (bEscaped)
                {
                    Scratch.append(RunStart, static_cast<SIZE_T>(P - RunStart));
                    Out = Document.CopyString(Scratch);
                }
                else
                {
                    Out = std::string_view(Start, static_cast<SIZE_T>(P - Start));
                }
                ++P;
                return true;
            }
            if (AtEnd())
            {
                return Fail("unexpected end of input in a string");
            }
            if (C == '\\')
            {
                if (!bEscaped)
                {
                    Scratch.clear();
                    bEscaped = true;
                }
                Scratch.append(RunStart, static_cast<SIZE_T>(P - RunStart));
                if (!ParseEscape(Scratch))
                {
                    return false;
                }
                RunStart = P;
                continue;
            }
            if (C < 0x20)
            {
                return Fail("invalid string: control characters must be escaped");
            }
            const SIZE_T Length = Utf8SequenceLength();
            if (Length == 0)
            {
                return Fail("invalid string: ill-formed UTF-8 byte");
            }
            P += Length;
        }
    }

    /** Skips the digits at P, gathering them into Mantissa (which wraps past 19 digits: callers count them).
     */
    void ReadDigits(uint64& Mantissa)
    {
        static constexpr uint64 PowersOfTen[] = {1,      10,      100,      1000,     10000,
                                                 100000, 1000000, 10000000, 100000000};
        if constexpr (std::endian::native == std::endian::little)
        {
            // Eight bytes at a time: a byte is a digit when its value less '0' is at most 9, which adding
            // 0x76 leaves below 0x80 (a byte above 0x7F is marked by its own top bit). A carry out of a
            // marked byte reaches only the bytes after it.
            while (End - P >= 8)
            {
                uint64 Word = 0;
                std::memcpy(&Word, P, sizeof(Word));
                const uint64 Values = Word ^ 0x3030303030303030ull;
                const uint64 NotDigits = ((Values + 0x7676767676767676ull) | Values) & 0x8080808080808080ull;
                const int32 Count = NotDigits ? std::countr_zero(NotDigits) / 8 : 8;
                if (Count == 0)
                {
                    return;
                }
                // The digits moved up to the top bytes read as the same number with leading zeros.
                Mantissa = Mantissa * PowersOfTen[Count] + EightDigitsValue(Values << (8 * (8 - Count)));
                P += Count;
                if (Count < 8)
                {
                    return;
                }
            }
        }
        while (IsDigit(*P))
        {
            Mantissa = Mantissa * 10 + static_cast<uint64>(*P - '0');
            ++P;
        }
    }

    /**
     * A number as JSON writes it. Its digits are gathered as they are scanned: while there are at most 19 of
     * them they are exact in 64 bits, and a decimal of at most 53 bits scaled by a power of ten within 22 is
     * a quotient or product of two exact doubles, which one division or multiplication rounds as the full
     * conversion does. Every other number is converted from its text.
     */
    [[gnu::always_inline]] bool ParseNumber(FJson& Out)
    {
        const char* const Start = P;
        const bool bNegative = *P == '-';
        P += bNegative ? 1 : 0;
        if (!IsDigit(*P))
        {
            return Fail(bNegative ? "invalid number; expected a digit after '-'" : "unexpected character");
        }
        const char* const FirstDigit = P;
        uint64 Mantissa = 0;
        if (*P == '0')
        {
            ++P; // a leading zero is the whole integer part
        }
        else
        {
            ReadDigits(Mantissa);
        }
        int64 Digits = P - FirstDigit;
        int64 Exponent = 0;
        bool bInteger = true;
        if (*P == '.')
        {
            ++P;
            bInteger = false;
            if (!IsDigit(*P))
            {
                return Fail("invalid number; expected a digit after '.'");
            }
            const char* const FractionStart = P;
            ReadDigits(Mantissa);
            Digits += P - FractionStart;
            Exponent = -(P - FractionStart);
        }
        if (*P == 'e' || *P == 'E')
        {
            ++P;
            bInteger = false;
            const bool bNegativeExponent = *P == '-';
            if (*P == '+' || *P == '-')
            {
                ++P;
            }
            if (!IsDigit(*P))
            {
                return Fail("invalid number; expected a digit in the exponent");
            }
            constexpr int64 Large = 100000; // past it any mantissa over- or underflows
            int64 Written = 0;
            while (IsDigit(*P))
            {
                Written = std::min(Large, Written * 10 + (*P - '0'));
                ++P;
            }
            Exponent += bNegativeExponent ? -Written : Written;
        }
        constexpr int64 MaxExactDigits = 19;
        const bool bExact = Digits <= MaxExactDigits;
        if (bInteger)
        {
            if (bExact && !bNegative)
            {
                Out = FJson::MakeUnsigned(Mantissa);
                return true;
            }
            constexpr uint64 LargestNegative = uint64(1) << 63;
            if (bExact && Mantissa <= LargestNegative)
            {
                Out = FJson::MakeInteger(static_cast<int64>(~Mantissa + 1));
                return true;
            }
            FJson Integer; // a value of its own: see ParseString
            if (!bExact && ParseLongInteger(Start, bNegative, Integer))
            {
                Out = Integer;
                return true;
            }
            // Integers past 64 bits are read as numbers with a fraction, as JSON readers commonly do.
        }
        static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr uint64 MaxExactMantissa = uint64(1) << 53;
        if (bExact && Mantissa <= MaxExactMantissa && Exponent >= -22 && Exponent <= 22)
        {
            double Value = static_cast<double>(Mantissa);
            Value = Exponent < 0 ? Value / PowersOfTen[-Exponent] : Value * PowersOfTen[Exponent];
            Out = FJson::MakeFloat(bNegative ? -Value : Value);
            return true;
        }
        double Converted = 0.0;
        if (!ConvertFromText(Start, Converted))
        {
            return false;
        }
        Out = FJson::MakeFloat(Converted);
        return true;
    }

    /** An integer of more than 19 digits, when 64 bits hold it. */
    bool ParseLongInteger(const char* Start, bool bNegative, FJson& Out) const
    {
        if (bNegative)
        {
            int64 Value = 0;
            if (std::from_chars(Start, P, Value).ec == std::errc())
            {
                Out = FJson::MakeInteger(Value);
                return true;
            }
            return false;
        }
        uint64 Value = 0;
        if (std::from_chars(Start, P, Value).ec == std::errc())
        {
            Out = FJson::MakeUnsigned(Value);
            return true;
        }
        return false;
    }

    /** The double of the number from Start to P, which the short conversion does not take. */
    bool ConvertFromText(const char* Start, double& OutValue)
    {
        double Value = 0.0;
        const auto Result = std::from_chars(Start, P, Value);
        if (Result.ec == std::errc::result_out_of_range)
        {
            // Below the smallest double it is (nearly) zero, which strtod gives; above the largest it is
            // refused.
            Value = std::strtod(std::string(Start, P).c_str(), nullptr);
        }
        if (!std::isfinite(Value))
        {
            Error.Offset = static_cast<SIZE_T>(Start - Begin);
            Error.Detail = "number overflow parsing '" + std::string(Start, P) + "'";
            Error.bNumberOverflow = true;
            return false;
        }
        OutValue = Value;
        return true;
    }

    const char* Begin;
    const char* End;
    const char* P;
    int32 MaxDepth;
    int32 Depth = 0;
    FJsonDocument& Document;
    FJsonSyntaxError& Error;
    /** The values of the arrays and objects still open, innermost last. */
    // Room for the open arrays and objects of a typical file, so that they rarely grow.
    TOpenValues<FJson> ElementStack{256};
    TOpenValues<FJsonMember> MemberStack{256};
    /** The decoded text of a string with escapes. */
    std::string Scratch;
};
} // namespace

bool FJsonDocument::Parse(std::string_view Text, int32 MaxDepth, FJsonSyntaxError& OutError)
{
    if (Text.data() != OwnedText.get() || Text.size() != TextSize)
    {
        // The parser reads the NUL byte past the text: a text of the caller's is copied to have one (made
        // before the text it may be part of goes).
        std::unique_ptr<char[]> Copy(new char[Text.size() + 1]);
        if (!Text.empty())
        {
            std::memcpy(Copy.get(), Text.data(), Text.size());
        }
        Copy[Text.size()] = '\0';
        OwnedText = std::move(Copy);
        TextSize = Text.size();
        Text = GetText();
    }
    FJsonParser Parser(Text, MaxDepth, *this, OutError);
    // Values take about twice the bytes of their text in files of numbers, less in files of words.
    NextBlockBytes = std::max(NextBlockBytes, Text.size() * 2);
    Root = FJsonValue();
    ObjectCount = 0;
    LargestContainer = 0;
    return Parser.ParseDocument(Root);
}

bool ParseJsonText(std::string_view Text, int32 MaxDepth, nlohmann::ordered_json& Out,
                   FJsonSyntaxError& OutError)
{
    FJsonDocument Document;
    if (!Document.Parse(Text, MaxDepth, OutError))
    {
        return false;
    }
    Out = Document.GetRoot().ToLibraryJson();
    return true;
}
} // namespace AssetsPrivate
