// A strict JSON parser for content files: one pass over the text into a document that allocates in blocks.
#include "Assets/Private/JsonText.h"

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

FJsonValue::const_iterator FJsonValue::begin() const
{
    return const_iterator(is_object() ? Members : nullptr);
}

FJsonValue::const_iterator FJsonValue::end() const
{
    return const_iterator(is_object() ? Members + Count : nullptr);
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
    explicit TOpenValues(SIZE_T Room) : Storage(Room) {}
    SIZE_T Num() const { return Count; }
    T* GetData() { return Storage.data(); }
    void Push(const T& Value)
    {
        if (Count == Storage.size())
        {
            Storage.resize(Storage.size() * 2);
        }
        Storage[Count++] = Value;
    }
    void SetNum(SIZE_T InCount) { Count = InCount; }

private:
    std::vector<T> Storage;
    SIZE_T Count = 0;
};

class FJsonParser
{
public:
    FJsonParser(std::string_view InText, int32 InMaxDepth, FJsonDocument& InDocument,
                FJsonSyntaxError& InError)
        : Text(InText), MaxDepth(InMaxDepth), Document(InDocument), Error(InError)
    {
    }

    bool ParseDocument(FJson& Out)
    {
        if (Text.substr(0, 3) == "\xEF\xBB\xBF")
        {
            Pos = 3; // editors may start a UTF-8 file with a byte order mark
        }
        SkipSpace();
        if (!ParseValue(Out))
        {
            return false;
        }
        SkipSpace();
        return Pos == Text.size() || Fail("unexpected text after the value");
    }

private:
    bool Fail(const char* Detail)
    {
        Error.Offset = Pos;
        Error.Detail = Detail;
        return false;
    }

    bool AtEnd() const { return Pos >= Text.size(); }
    char Peek() const { return Text[Pos]; }

    void SkipSpace()
    {
        while (Pos < Text.size() &&
               (Text[Pos] == ' ' || Text[Pos] == '\n' || Text[Pos] == '\r' || Text[Pos] == '\t'))
        {
            ++Pos;
        }
    }

    bool ParseValue(FJson& Out)
    {
        if (AtEnd())
        {
            return Fail("unexpected end of input; expected a value");
        }
        switch (Peek())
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
            return ParseNumber(Out);
        }
    }

    bool EnterNested()
    {
        if (++Depth <= MaxDepth)
        {
            return true;
        }
        Error.Offset = Pos;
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
        if (Text.substr(Pos, Word.size()) != Word)
        {
            return Fail("invalid literal");
        }
        Pos += Word.size();
        Out = Value;
        return true;
    }

    bool ParseObject(FJson& Out)
    {
        ++Pos; // '{'
        const SIZE_T First = MemberStack.Num();
        SkipSpace();
        if (!AtEnd() && Peek() == '}')
        {
            ++Pos;
            Out = FJson::MakeObject(nullptr, 0);
            Document.NoteContainer(0, true);
            return true;
        }
        while (true)
        {
            SkipSpace();
            if (AtEnd() || Peek() != '"')
            {
                return Fail(AtEnd() ? "unexpected end of input; expected a key" : "expected a key string");
            }
            std::string_view Key;
            if (!ParseString(Key))
            {
                return false;
            }
            SkipSpace();
            if (AtEnd() || Peek() != ':')
            {
                return Fail(AtEnd() ? "unexpected end of input; expected ':'" : "expected ':'");
            }
            ++Pos;
            SkipSpace();
            FJson Value;
            if (!ParseValue(Value))
            {
                return false;
            }
            MemberStack.Push(FJsonMember{Key, Value});
            SkipSpace();
            if (AtEnd())
            {
                return Fail("unexpected end of input; expected ',' or '}'");
            }
            if (Peek() == ',')
            {
                ++Pos;
                continue;
            }
            if (Peek() == '}')
            {
                ++Pos;
                Out = CloseObject(First);
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool ParseArray(FJson& Out)
    {
        ++Pos; // '['
        const SIZE_T First = ElementStack.Num();
        SkipSpace();
        if (!AtEnd() && Peek() == ']')
        {
            ++Pos;
            Out = FJson::MakeArray(nullptr, 0);
            Document.NoteContainer(0, false);
            return true;
        }
        while (true)
        {
            SkipSpace();
            FJson Element;
            if (!ParseValue(Element))
            {
                return false;
            }
            ElementStack.Push(Element);
            SkipSpace();
            if (AtEnd())
            {
                return Fail("unexpected end of input; expected ',' or ']'");
            }
            if (Peek() == ',')
            {
                ++Pos;
                continue;
            }
            if (Peek() == ']')
            {
                ++Pos;
                const SIZE_T Num = ElementStack.Num() - First;
                FJson* Elements = Document.Allocate<FJson>(Num);
                std::copy(ElementStack.GetData() + First, ElementStack.GetData() + ElementStack.Num(),
                          Elements);
                ElementStack.SetNum(First);
                Out = FJson::MakeArray(Elements, Num);
                Document.NoteContainer(Num, false);
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    /** Keys mostly differ in their length or first letter, which is cheaper to see than a full compare. */
    static bool IsSameKey(std::string_view A, std::string_view B)
    {
        return A.size() == B.size() && (A.empty() || (A[0] == B[0] && A == B));
    }

    /** The object of the members from First on; a repeated key keeps its first place and takes the last
     * value. */
    FJson CloseObject(SIZE_T First)
    {
        SIZE_T Num = MemberStack.Num() - First;
        FJsonMember* Members = MemberStack.GetData() + First;
        // Objects are mostly small: comparing each key with those before it is cheaper than hashing them.
        constexpr SIZE_T MaxPairwise = 16;
        bool bRepeated = false;
        if (Num <= MaxPairwise)
        {
            for (SIZE_T Index = 1; Index < Num && !bRepeated; ++Index)
            {
                for (SIZE_T Before = 0; Before < Index; ++Before)
                {
                    if (IsSameKey(Members[Before].Key, Members[Index].Key))
                    {
                        bRepeated = true;
                        break;
                    }
                }
            }
        }
        else
        {
            bRepeated = true; // checked below with a table
        }
        if (bRepeated)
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
        if (Pos + 4 > Text.size())
        {
            return -1;
        }
        int32 Value = 0;
        for (int32 Digit = 0; Digit < 4; ++Digit)
        {
            const int32 Nibble = HexValue(Text[Pos + static_cast<SIZE_T>(Digit)]);
            if (Nibble < 0)
            {
                return -1;
            }
            Value = Value * 16 + Nibble;
        }
        Pos += 4;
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
        ++Pos; // '\'
        if (AtEnd())
        {
            return Fail("unexpected end of input in a string");
        }
        const char C = Text[Pos++];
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
            --Pos;
            return Fail("invalid string: forbidden character after backslash");
        }
        const int32 First = ReadHex4();
        if (First < 0)
        {
            return Fail("invalid string: '\\u' must be followed by 4 hex digits");
        }
        uint32 CodePoint = static_cast<uint32>(First);
        if (CodePoint >= 0xDC00 && CodePoint <= 0xDFFF)
        {
            return Fail("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
        }
        if (CodePoint >= 0xD800 && CodePoint <= 0xDBFF)
        {
            if (Pos + 2 > Text.size() || Text[Pos] != '\\' || Text[Pos + 1] != 'u')
            {
                return Fail("invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
            }
            Pos += 2;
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

    /** The length of the well-formed UTF-8 sequence at Pos (its lead byte is 0x80 or above), or 0. */
    SIZE_T Utf8SequenceLength() const
    {
        const auto Byte = [this](SIZE_T Offset) -> uint32
        { return Pos + Offset < Text.size() ? static_cast<uint8>(Text[Pos + Offset]) : 0u; };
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
    bool ParseString(std::string_view& Out)
    {
        ++Pos; // '"'
        const SIZE_T Start = Pos;
        SIZE_T RunStart = Pos;
        bool bEscaped = false;
        while (true)
        {
            while (Pos < Text.size())
            {
                const auto C = static_cast<uint8>(Text[Pos]);
                if (C == '"' || C == '\\' || C < 0x20 || C >= 0x80)
                {
                    break;
                }
                ++Pos;
            }
            if (AtEnd())
            {
                return Fail("unexpected end of input in a string");
            }
            const auto C = static_cast<uint8>(Peek());
            if (C == '"')
            {
                if (bEscaped)
                {
                    Scratch.append(Text.data() + RunStart, Pos - RunStart);
                    Out = Document.CopyString(Scratch);
                }
                else
                {
                    Out = Text.substr(Start, Pos - Start);
                }
                ++Pos;
                return true;
            }
            if (C == '\\')
            {
                if (!bEscaped)
                {
                    Scratch.clear();
                    bEscaped = true;
                }
                Scratch.append(Text.data() + RunStart, Pos - RunStart);
                if (!ParseEscape(Scratch))
                {
                    return false;
                }
                RunStart = Pos;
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
            Pos += Length;
        }
    }

    /** A decimal's digits as they are read: enough of them to convert a short one without reading it again.
     */
    struct FDecimal
    {
        uint64 Mantissa = 0;
        /** Digits from the first that is not zero. */
        int32 Digits = 0;
        /** The power of ten the mantissa is scaled by. */
        int32 Exponent = 0;
    };

    /** Skips a run of digits, gathering them into Decimal; false when there is none. */
    bool ReadDigits(FDecimal& Decimal, bool bFraction)
    {
        const SIZE_T Start = Pos;
        constexpr int32 MaxDigits = 18; // past it the mantissa could wrap: such a number is read in full
        while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9')
        {
            const auto Digit = static_cast<uint64>(Text[Pos] - '0');
            Decimal.Digits += (Decimal.Mantissa != 0 || Digit != 0) ? 1 : 0;
            if (Decimal.Digits <= MaxDigits)
            {
                Decimal.Mantissa = Decimal.Mantissa * 10 + Digit;
                Decimal.Exponent -= bFraction ? 1 : 0;
            }
            ++Pos;
        }
        return Pos > Start;
    }

    /** Skips the exponent's digits; false when there are none. Its value is kept while it is small. */
    bool ReadExponentDigits(int32& OutValue)
    {
        const SIZE_T Start = Pos;
        constexpr int32 Large = 100000;
        OutValue = 0;
        while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9')
        {
            OutValue = std::min(Large, OutValue * 10 + (Text[Pos] - '0'));
            ++Pos;
        }
        return Pos > Start;
    }

    /**
     * The double of a decimal whose digits fit 53 bits and whose power of ten is within 22: both are exact
     * doubles, so one multiplication or division rounds as the full conversion does. False for any other
     * number (the full conversion reads it).
     */
    static bool ConvertShortDecimal(const FDecimal& Decimal, bool bNegative, double& OutValue)
    {
        static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr uint64 MaxExactMantissa = uint64(1) << 53;
        constexpr int32 MaxDigits = 18;
        if (Decimal.Digits > MaxDigits || Decimal.Mantissa > MaxExactMantissa || Decimal.Exponent < -22 ||
            Decimal.Exponent > 22)
        {
            return false;
        }
        double Value = static_cast<double>(Decimal.Mantissa);
        Value = Decimal.Exponent < 0 ? Value / PowersOfTen[-Decimal.Exponent]
                                     : Value * PowersOfTen[Decimal.Exponent];
        OutValue = bNegative ? -Value : Value;
        return true;
    }

    bool ParseNumber(FJson& Out)
    {
        const SIZE_T Start = Pos;
        const bool bNegative = Peek() == '-';
        if (bNegative)
        {
            ++Pos;
        }
        if (AtEnd() || Peek() < '0' || Peek() > '9')
        {
            return Fail(bNegative ? "invalid number; expected a digit after '-'" : "unexpected character");
        }
        FDecimal Decimal;
        if (Peek() == '0')
        {
            ++Pos;
        }
        else
        {
            ReadDigits(Decimal, false);
        }
        bool bInteger = true;
        if (!AtEnd() && Peek() == '.')
        {
            ++Pos;
            bInteger = false;
            if (!ReadDigits(Decimal, true))
            {
                return Fail("invalid number; expected a digit after '.'");
            }
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E'))
        {
            ++Pos;
            bInteger = false;
            const bool bNegativeExponent = !AtEnd() && Peek() == '-';
            if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
            {
                ++Pos;
            }
            int32 Written = 0;
            if (!ReadExponentDigits(Written))
            {
                return Fail("invalid number; expected a digit in the exponent");
            }
            Decimal.Exponent += bNegativeExponent ? -Written : Written;
        }
        const char* First = Text.data() + Start;
        const char* Last = Text.data() + Pos;
        if (bInteger)
        {
            if (bNegative)
            {
                int64 Value = 0;
                if (std::from_chars(First, Last, Value).ec == std::errc())
                {
                    Out = bNegative ? FJson::MakeInteger(static_cast<int64>(Value))
                                    : FJson::MakeUnsigned(static_cast<uint64>(Value));
                    return true;
                }
            }
            else
            {
                uint64 Value = 0;
                if (std::from_chars(First, Last, Value).ec == std::errc())
                {
                    Out = bNegative ? FJson::MakeInteger(static_cast<int64>(Value))
                                    : FJson::MakeUnsigned(static_cast<uint64>(Value));
                    return true;
                }
            }
            // Integers past 64 bits are read as numbers with a fraction, as JSON readers commonly do.
        }
        double Value = 0.0;
        if (ConvertShortDecimal(Decimal, bNegative, Value))
        {
            Out = FJson::MakeFloat(Value);
            return true;
        }
        const auto Result = std::from_chars(First, Last, Value);
        if (Result.ec == std::errc::result_out_of_range)
        {
            // Below the smallest double it is (nearly) zero, which strtod gives; above the largest it is
            // refused.
            Value = std::strtod(std::string(First, Last).c_str(), nullptr);
        }
        if (!std::isfinite(Value))
        {
            Error.Offset = Start;
            Error.Detail = "number overflow parsing '" + std::string(First, Last) + "'";
            Error.bNumberOverflow = true;
            return false;
        }
        Out = FJson::MakeFloat(Value);
        return true;
    }

    std::string_view Text;
    int32 MaxDepth;
    int32 Depth = 0;
    FJsonDocument& Document;
    FJsonSyntaxError& Error;
    SIZE_T Pos = 0;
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
