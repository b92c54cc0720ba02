// Fuzz target for the content JSON parser: it accepts exactly what a general JSON library accepts (within
// its nesting bound, and but for text after a NUL byte) and builds the same tree.
#include "Assets/Private/JsonText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    constexpr int32 MaxDepth = 64;
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    nlohmann::ordered_json Parsed;
    AssetsPrivate::FJsonSyntaxError Error;
    const bool bParsed = AssetsPrivate::ParseJsonText(Text, MaxDepth, Parsed, Error);
    if (!bParsed && (Error.bTooDeep || Error.bNumberOverflow))
    {
        return 0;
    }
    nlohmann::ordered_json Reference;
    bool bReference = true;
    try
    {
        Reference = nlohmann::ordered_json::parse(Text);
    }
    catch (const nlohmann::ordered_json::exception&)
    {
        bReference = false;
    }
    // The library ends its input at a NUL byte; the content parser refuses what follows one instead.
    const bool bMayRefuseMore = Text.find('\0') != std::string_view::npos;
    if ((bParsed != bReference && !(bMayRefuseMore && bReference)) ||
        (bParsed && Parsed.dump() != Reference.dump()))
    {
        std::abort();
    }
    return 0;
}
