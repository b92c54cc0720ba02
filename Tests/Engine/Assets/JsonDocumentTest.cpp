// The loader's own document: numbers convert exactly as a general JSON library converts them, strings read
// the same whether or not they were escaped, and the counts that stand in for the limits walk are right.
#include "Assets/Private/JsonText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

using AssetsPrivate::FJsonDocument;
using AssetsPrivate::FJsonSyntaxError;
using AssetsPrivate::FJsonValue;
using FLibraryJson = nlohmann::ordered_json;

namespace
{
uint64 BitsOf(double Value)
{
    uint64 Bits = 0;
    std::memcpy(&Bits, &Value, sizeof(Bits));
    return Bits;
}

/** Decimals of the shapes content writes and of the shapes at the edges of the short conversion. */
std::string MakeDecimal(std::mt19937_64& Random)
{
    std::uniform_int_distribution<int> Shape(0, 5);
    std::uniform_int_distribution<int> Exponent(-40, 40);
    char Text[64];
    const uint64 Bits = Random();
    const double Unit = static_cast<double>(Bits >> 11) / static_cast<double>(uint64(1) << 53);
    switch (Shape(Random))
    {
    case 0: // as a generator writes keys: a few places
        std::snprintf(Text, sizeof(Text), "%.5f", (Unit - 0.5) * 400.0);
        break;
    case 1: // every digit a double holds
        std::snprintf(Text, sizeof(Text), "%.17g", (Unit - 0.5) * 1e6);
        break;
    case 2: // mantissas near 2^53
        std::snprintf(Text, sizeof(Text), "%llu.%d",
                      static_cast<unsigned long long>((uint64(1) << 53) - 2 + Bits % 5),
                      static_cast<int>(Bits % 10));
        break;
    case 3: // exponents around the exact powers of ten
        std::snprintf(Text, sizeof(Text), "%llue%d", static_cast<unsigned long long>(Bits % 100000000),
                      Exponent(Random));
        break;
    case 4: // leading zeros in the fraction
        std::snprintf(Text, sizeof(Text), "-0.%0*llu", static_cast<int>(Bits % 30) + 1,
                      static_cast<unsigned long long>(Bits % 1000));
        break;
    default: // eighteen and nineteen digits
        std::snprintf(Text, sizeof(Text), "%llu.%llu", static_cast<unsigned long long>(Bits % 1000000000),
                      static_cast<unsigned long long>((Bits >> 20) % 10000000000ull));
        break;
    }
    return Text;
}
} // namespace

TEST(JsonDocument, DecimalsConvertAsTheReferenceConvertsThem)
{
    std::mt19937_64 Random(20261230);
    std::string Text = "[";
    constexpr int32 Count = 20000;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Text += (Index ? "," : "") + MakeDecimal(Random);
    }
    Text += ",0.1,0.3,1e22,1e23,9007199254740993.0,4.35,2.675,-0.0,1e-22,123456789012345678e-5]";
    FJsonDocument Document;
    FJsonSyntaxError Error;
    ASSERT_TRUE(Document.Parse(Text, 64, Error)) << Error.Detail;
    const FLibraryJson Reference = FLibraryJson::parse(Text);
    const FJsonValue& Root = Document.GetRoot();
    ASSERT_EQ(Root.size(), Reference.size());
    for (SIZE_T Index = 0; Index < Root.size(); ++Index)
    {
        ASSERT_TRUE(Root[Index].is_number());
        EXPECT_EQ(BitsOf(Root[Index].get<double>()), BitsOf(Reference[Index].get<double>()))
            << Reference[Index].dump() << " at " << Index;
    }
}

TEST(JsonDocument, StringsAndRepeatedKeysReadAsTheReferenceReadsThem)
{
    // More members than the pairwise check of repeated keys handles, so the table check runs too.
    std::string Large = "{";
    for (int32 Index = 0; Index < 40; ++Index)
    {
        Large += "\"K" + std::to_string(Index % 25) + "\": " + std::to_string(Index) + ",";
    }
    Large += "\"Plain\": \"text\", \"Escaped\": \"a\\u00e9\\n\\\"b\\\"\", \"Mixed\": \"\xC3\xA9 \\t end\"}";
    FJsonDocument Document;
    FJsonSyntaxError Error;
    ASSERT_TRUE(Document.Parse(Large, 64, Error)) << Error.Detail;
    EXPECT_EQ(Document.GetRoot().ToLibraryJson().dump(), FLibraryJson::parse(Large).dump());
    EXPECT_EQ(Document.GetRoot().size(), 28u);
    EXPECT_EQ(Document.GetRoot().find("Escaped")->GetString(), "a\xC3\xA9\n\"b\"");
    EXPECT_EQ(Document.GetRoot().find("K3")->get<int64>(), 28);
}

TEST(JsonDocument, CountsItsObjectsAndItsLargestContainer)
{
    struct FCase
    {
        const char* Text;
        int32 Objects;
        SIZE_T Largest;
    };
    const FCase Cases[] = {
        {"42", 0, 0},
        {"[]", 0, 0},
        {"{}", 1, 0},
        {R"([{"A": 1}, {"B": [1, 2, 3, 4]}, {}])", 3, 4},
        {R"({"A": 1, "A": 2, "B": {"C": [[], [1, 2]]}})", 2, 2},
    };
    for (const FCase& Case : Cases)
    {
        FJsonDocument Document;
        FJsonSyntaxError Error;
        ASSERT_TRUE(Document.Parse(Case.Text, 64, Error)) << Case.Text;
        EXPECT_EQ(Document.GetObjectCount(), Case.Objects) << Case.Text;
        EXPECT_EQ(Document.GetLargestContainer(), Case.Largest) << Case.Text;
    }
}

TEST(JsonDocument, DocumentsThatOutliveOthersKeepTheirTextAndValues)
{
    // Each document keeps its own text and storage, whatever the others' lives: one made from a file's text
    // in place and one from a copy, of growing and shrinking sizes.
    const auto MakeText = [](int32 Seed, int32 Count)
    {
        std::string Text = "{\"Name\": \"doc" + std::to_string(Seed) + "\", \"Keys\": [";
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Text +=
                (Index ? ", " : "") + std::string("{\"X\": ") + std::to_string(Seed * 1000 + Index) + ".5}";
        }
        return Text + "]}";
    };
    const auto Check = [](const FJsonDocument& Document, int32 Seed, int32 Count)
    {
        const FJsonValue& Root = Document.GetRoot();
        ASSERT_EQ(Root.find("Name")->GetString(), "doc" + std::to_string(Seed));
        const FJsonValue& Keys = *Root.find("Keys");
        ASSERT_EQ(Keys.size(), static_cast<SIZE_T>(Count));
        for (int32 Index = 0; Index < Count; ++Index)
        {
            EXPECT_EQ(Keys[static_cast<SIZE_T>(Index)].find("X")->get<double>(), Seed * 1000 + Index + 0.5);
        }
    };
    FJsonSyntaxError Error;
    auto Kept = std::make_unique<FJsonDocument>();
    ASSERT_TRUE(Kept->Parse(MakeText(1, 3000), 64, Error));
    for (int32 Seed = 2; Seed < 6; ++Seed)
    {
        const int32 Count = Seed % 2 ? 4000 : 500;
        FJsonDocument Passing;
        const std::string Text = MakeText(Seed, Count);
        char* Room = Passing.MakeText(Text.size());
        std::memcpy(Room, Text.data(), Text.size());
        ASSERT_TRUE(Passing.Parse(Passing.GetText(), 64, Error)) << Error.Detail;
        Check(Passing, Seed, Count);
        Check(*Kept, Seed <= 3 ? 1 : 7, Seed <= 3 ? 3000 : 2000);
        if (Seed == 3)
        {
            Kept = std::make_unique<FJsonDocument>(); // the first goes while others come and go
            ASSERT_TRUE(Kept->Parse(MakeText(7, 2000), 64, Error));
            Check(*Kept, 7, 2000);
        }
    }
}
