// Fixed-size integer names, character and text macros shared by the whole engine layer.
#pragma once

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;

// Text is UTF-8 throughout.
using TCHAR = char;
// TCHAR is char, so the macro pastes its argument through unchanged and TEXT("abc") is an ordinary
// narrow literal of four chars, counting the terminator. Code relies on this by handing TCHAR
// format strings directly to the C printf family. TEXT and TCHAR must therefore change together: a
// wide TCHAR would need a prefix on the literal here and different formatting calls. Because text
// is UTF-8, one TCHAR is one byte and not one character: a character outside ASCII takes two to
// four of them.
#define TEXT(x) x

// Signed and below zero, so it can never equal a valid index, and 0 stays usable as the first
// element. Keep it in signed variables: converted to SIZE_T it becomes the largest value, so a
// test such as Index < 0 would no longer catch it.
inline constexpr int32 INDEX_NONE = -1;

// Expands to plain inline, which lets a function be defined in a header included by several source
// files without breaking the one-definition rule. It does not oblige the compiler to inline the
// call, so nothing may depend on that.
#define FORCEINLINE inline

// Lets a header name an enumeration class as a set of bit flags.
#define ENUM_CLASS_FLAGS(Enum)                                                                               \
    inline constexpr Enum operator|(Enum A, Enum B)                                                          \
    {                                                                                                        \
        return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) |                              \
                                 static_cast<std::underlying_type_t<Enum>>(B));                              \
    }                                                                                                        \
    inline constexpr Enum operator&(Enum A, Enum B)                                                          \
    {                                                                                                        \
        return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) &                              \
                                 static_cast<std::underlying_type_t<Enum>>(B));                              \
    }                                                                                                        \
    inline constexpr Enum operator~(Enum A)                                                                  \
    {                                                                                                        \
        return static_cast<Enum>(~static_cast<std::underlying_type_t<Enum>>(A));                             \
    }                                                                                                        \
    inline Enum& operator|=(Enum& A, Enum B)                                                                 \
    {                                                                                                        \
        return A = A | B;                                                                                    \
    }                                                                                                        \
    inline Enum& operator&=(Enum& A, Enum B)                                                                 \
    {                                                                                                        \
        return A = A & B;                                                                                    \
    }                                                                                                        \
    inline constexpr bool EnumHasAnyFlags(Enum A, Enum B)                                                    \
    {                                                                                                        \
        return static_cast<std::underlying_type_t<Enum>>(A & B) != 0;                                        \
    }
