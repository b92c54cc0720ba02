// A strict JSON parser for content files: one pass over the text, values built in place.
#include "Assets/Private/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace AssetsPrivate
{
namespace
{
using FJson = nlohmann::ordered_json;

class FJsonParser
{
public:
    FJsonParser(std::string_view InText, int32 InMaxDepth, FJsonSyntaxError& InError)
        : Text(InText), MaxDepth(InMaxDepth), Error(InError)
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
            std::string Value;
            if (!ParseString(Value))
            {
                return false;
            }
            Out = std::move(Value);
            return true;
        }
        case 't':
            return ParseLiteral("true", FJson(true), Out);
        case 'f':
            return ParseLiteral("false", FJson(false), Out);
        case 'n':
            return ParseLiteral("null", FJson(nullptr), Out);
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

    bool ParseLiteral(std::string_view Word, FJson&& Value, FJson& Out)
    {
        if (Text.substr(Pos, Word.size()) != Word)
        {
            return Fail("invalid literal");
        }
        Pos += Word.size();
        Out = std::move(Value);
        return true;
    }

    bool ParseObject(FJson& Out)
    {
        ++Pos; // '{'
        Out = FJson(FJson::value_t::object);
        FJson::object_t& Members = Out.get_ref<FJson::object_t&>();
        SkipSpace();
        if (!AtEnd() && Peek() == '}')
        {
            ++Pos;
            return true;
        }
        while (true)
        {
            SkipSpace();
            if (AtEnd() || Peek() != '"')
            {
                return Fail(AtEnd() ? "unexpected end of input; expected a key" : "expected a key string");
            }
            std::string Key;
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
            // A repeated key keeps its first place and takes the last value.
            Members[std::move(Key)] = std::move(Value);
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
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool ParseArray(FJson& Out)
    {
        ++Pos; // '['
        Out = FJson(FJson::value_t::array);
        FJson::array_t& Elements = Out.get_ref<FJson::array_t&>();
        SkipSpace();
        if (!AtEnd() && Peek() == ']')
        {
            ++Pos;
            return true;
        }
        while (true)
        {
            SkipSpace();
            Elements.emplace_back();
            if (!ParseValue(Elements.back()))
            {
                return false;
            }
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
                return true;
            }
            return Fail("expected ',' or ']'");
        }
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

    bool ParseString(std::string& Out)
    {
        ++Pos; // '"'
        while (true)
        {
            // Copy the plain run in one go.
            const SIZE_T RunStart = Pos;
            while (Pos < Text.size())
            {
                const auto C = static_cast<uint8>(Text[Pos]);
                if (C == '"' || C == '\\' || C < 0x20 || C >= 0x80)
                {
                    break;
                }
                ++Pos;
            }
            Out.append(Text.data() + RunStart, Pos - RunStart);
            if (AtEnd())
            {
                return Fail("unexpected end of input in a string");
            }
            const auto C = static_cast<uint8>(Peek());
            if (C == '"')
            {
                ++Pos;
                return true;
            }
            if (C == '\\')
            {
                if (!ParseEscape(Out))
                {
                    return false;
                }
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
            Out.append(Text.data() + Pos, Length);
            Pos += Length;
        }
    }

    bool SkipDigits()
    {
        const SIZE_T Start = Pos;
        while (Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9')
        {
            ++Pos;
        }
        return Pos > Start;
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
        if (Peek() == '0')
        {
            ++Pos;
        }
        else
        {
            SkipDigits();
        }
        bool bInteger = true;
        if (!AtEnd() && Peek() == '.')
        {
            ++Pos;
            bInteger = false;
            if (!SkipDigits())
            {
                return Fail("invalid number; expected a digit after '.'");
            }
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E'))
        {
            ++Pos;
            bInteger = false;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
            {
                ++Pos;
            }
            if (!SkipDigits())
            {
                return Fail("invalid number; expected a digit in the exponent");
            }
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
                    Out = Value;
                    return true;
                }
            }
            else
            {
                uint64 Value = 0;
                if (std::from_chars(First, Last, Value).ec == std::errc())
                {
                    Out = Value;
                    return true;
                }
            }
            // Integers past 64 bits are read as numbers with a fraction, as JSON readers commonly do.
        }
        double Value = 0.0;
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
        Out = Value;
        return true;
    }

    std::string_view Text;
    int32 MaxDepth;
    int32 Depth = 0;
    FJsonSyntaxError& Error;
    SIZE_T Pos = 0;
};
} // namespace

bool ParseJsonText(std::string_view Text, int32 MaxDepth, nlohmann::ordered_json& Out,
                   FJsonSyntaxError& OutError)
{
    FJsonParser Parser(Text, MaxDepth, OutError);
    return Parser.ParseDocument(Out);
}
} // namespace AssetsPrivate
