// Parsing a content file's text into its JSON tree.
#pragma once

#include "Core/CoreTypes.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace AssetsPrivate
{
/** Why a text is not JSON, and where (a byte offset into it). */
struct FJsonSyntaxError
{
    SIZE_T Offset = 0;
    std::string Detail;
    /** Not a syntax error but a number no double holds ("number overflow parsing '1e400'"). */
    bool bNumberOverflow = false;
    /** Not a syntax error but arrays and objects nested deeper than allowed (Offset is the bracket past it).
     */
    bool bTooDeep = false;
};

/**
 * Parses strict JSON (UTF-8, no comments, one value) into Out, keeping the order of object keys; a repeated
 * key keeps its first place and its last value. Arrays and objects nest at most MaxDepth levels (the parser
 * recurses once per level). Numbers without a fraction or exponent are integers when they fit 64 bits.
 */
bool ParseJsonText(std::string_view Text, int32 MaxDepth, nlohmann::ordered_json& Out,
                   FJsonSyntaxError& OutError);
} // namespace AssetsPrivate
