// The content files' JSON parser gives the tree a general JSON library gives, and refuses what it refuses.
#include "Assets/Private/JsonText.h"

#include <gtest/gtest.h>

using AssetsPrivate::FJsonSyntaxError;
using AssetsPrivate::ParseJsonText;
using FJson = nlohmann::ordered_json;

TEST(JsonText, WellFormedTextGivesTheReferenceTree)
{
    const char* Texts[] = {
        R"({"Class": "A", "B": [1, -2, 3.5, -0.25, 1e3, 2E-2, 0, -0], "C": {"D": null, "E": true, "F": false}})",
        R"([])",
        R"({})",
        R"(  [ [ ], { }, [ [ 1 ] ] ]  )",
        R"("text with \"quotes\", \\ \/ \b\f\n\r\t escapes")",
        R"("\u0041\u00e9\u20ac\ud83d\ude00 and é€😀 as UTF-8")",
        R"({"Same": 1, "Other": 2, "Same": 3})",
        R"([18446744073709551615, -9223372036854775808, 18446744073709551616, 99999999999999999999999])",
        R"([1e-400, 123456789.123456789, 0.1, 5e-324])",
        "\t\r\n 42 \n",
        "\xEF\xBB\xBF{\"After\": \"a byte order mark\"}",
    };
    for (const char* Text : Texts)
    {
        FJson Parsed;
        FJsonSyntaxError Error;
        ASSERT_TRUE(ParseJsonText(Text, 64, Parsed, Error)) << Text << ": " << Error.Detail;
        const FJson Reference = FJson::parse(Text);
        EXPECT_EQ(Parsed, Reference) << Text;
        EXPECT_EQ(Parsed.dump(), Reference.dump()) << Text << ": same types, same key order";
    }
}

TEST(JsonText, MalformedTextIsRefusedWhereItGoesWrong)
{
    struct FCase
    {
        std::string Text;
        SIZE_T Offset;
        const char* Detail;
    };
    const FCase Cases[] = {
        {R"({"A": 1)", 7, "end of input"},
        {R"({"A" 1})", 5, "expected ':'"},
        {R"({"A": 1,})", 8, "expected a key"},
        {R"([1 2])", 3, "expected ',' or ']'"},
        {R"([01])", 2, "expected ',' or ']'"},
        {R"([1.])", 3, "digit after '.'"},
        {R"([-])", 2, "digit after '-'"},
        {R"([1e])", 3, "exponent"},
        {R"([tru])", 1, "invalid literal"},
        {R"("\x")", 2, "after backslash"},
        {R"("\u12")", 3, "4 hex digits"},
        {R"("\udc00")", 7, "surrogate"},
        {R"("\ud800x")", 7, "surrogate"},
        {"\"a\nb\"", 2, "control characters"},
        {"\"\xC3\x28\"", 1, "ill-formed UTF-8"},
        {"\"\xED\xA0\x80\"", 1, "ill-formed UTF-8"},
        {"\"\xF4\x90\x80\x80\"", 1, "ill-formed UTF-8"},
        {R"({"A": 1} x)", 9, "after the value"},
        {"", 0, "end of input"},
        {R"([1e400])", 1, "number overflow parsing '1e400'"},
    };
    for (const FCase& Case : Cases)
    {
        FJson Parsed;
        FJsonSyntaxError Error;
        EXPECT_FALSE(ParseJsonText(Case.Text, 64, Parsed, Error)) << Case.Text;
        EXPECT_EQ(Error.Offset, Case.Offset) << Case.Text << ": " << Error.Detail;
        EXPECT_NE(Error.Detail.find(Case.Detail), std::string::npos) << Case.Text << ": " << Error.Detail;
        EXPECT_FALSE(FJson::accept(Case.Text)) << Case.Text << ": the reference refuses it too";
    }
}

TEST(JsonText, NestingPastTheLimitIsRefusedAtTheBracketPastIt)
{
    FJson Parsed;
    FJsonSyntaxError Error;
    EXPECT_TRUE(ParseJsonText(R"([[{"A": [1]}]])", 4, Parsed, Error)) << Error.Detail;
    EXPECT_FALSE(ParseJsonText(R"([[{"A": [[1]]}]])", 4, Parsed, Error));
    EXPECT_TRUE(Error.bTooDeep);
    EXPECT_EQ(Error.Offset, 9u);
    EXPECT_TRUE(ParseJsonText(R"(["[[[[[[", "]]]]"])", 1, Parsed, Error))
        << "brackets inside strings do not nest";
}

TEST(JsonText, ANulByteDoesNotEndTheFile)
{
    // A general JSON library stops at the NUL and takes the object; a content file with bytes after it is
    // damaged.
    const std::string Text("{} \0 trailing", 13);
    FJson Parsed;
    FJsonSyntaxError Error;
    EXPECT_FALSE(ParseJsonText(Text, 64, Parsed, Error));
    EXPECT_EQ(Error.Offset, 3u);
}
