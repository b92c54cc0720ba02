// Reflected enumerations: the names content uses are the enumerators' own identifiers, checked at compile
// time.
//
// Declaring a new reflected enumeration:
//
//   // In the header: a fixed underlying type, values from 0 to 255.
//   enum class EMyMode : uint8
//   {
//       MM_Off,
//       MM_On,
//       MM_MAX, // optional; an enumerator named MAX or ending in _MAX is a count, never reflected
//   };
//   DECLARE_UENUM(EMyMode)
//
//   // In one source file of the module: every enumerator, once, in any order.
//   IMPLEMENT_UENUM(EMyMode, "/Script/MyModule", MM_Off, MM_On)
//
// The registration stringizes each identifier for its content name and takes its value from the enumerator
// itself, so reordering or inserting enumerators never shifts what a name means. It does not compile when
// a listed name is not an enumerator (undeclared identifier), or when the list misses an enumerator or
// repeats one (static_assert). An enumeration inside a namespace (ENS::Type) registers under a name of its
// own: IMPLEMENT_UENUM_NAMED(ENS::Type, ENS, "/Script/MyModule", A, B).
#pragma once

#include "Core/CoreTypes.h"

#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ReflectionDetail
{
/** The compiler's spelling of this instantiation: it names V as an enumerator, or casts it when V has none.
 */
template <auto V>
constexpr std::string_view EnumValueSpelling()
{
    return __PRETTY_FUNCTION__;
}

/** The spelling of V alone ("EMyMode::MM_On", or "(EMyMode)7" for a value without an enumerator). */
constexpr std::string_view SpelledValue(std::string_view Text)
{
    const SIZE_T Start = Text.find("V = ");
    if (Start == std::string_view::npos)
    {
        return {};
    }
    Text.remove_prefix(Start + 4);
    const SIZE_T End = Text.find_first_of(";]");
    return End == std::string_view::npos ? Text : Text.substr(0, End);
}

/** Whether a value's spelling is an enumerator that counts as a value (not a cast, not a MAX count). */
constexpr bool IsReflectableSpelling(std::string_view Spelled)
{
    if (Spelled.empty() || Spelled.front() == '(' || (Spelled.front() >= '0' && Spelled.front() <= '9') ||
        Spelled.front() == '-')
    {
        return false;
    }
    const SIZE_T Colon = Spelled.rfind(':');
    const std::string_view Name = Colon == std::string_view::npos ? Spelled : Spelled.substr(Colon + 1);
    return Name != "MAX" && !(Name.size() > 4 && Name.substr(Name.size() - 4) == "_MAX");
}

template <typename E, SIZE_T Value>
constexpr bool HasEnumerator()
{
    return IsReflectableSpelling(SpelledValue(EnumValueSpelling<static_cast<E>(Value)>()));
}

template <typename E, SIZE_T... Values>
constexpr int32 CountEnumerators(std::index_sequence<Values...>)
{
    return (0 + ... + (HasEnumerator<E, Values>() ? 1 : 0));
}

/** Reflected values lie in 0 to 255; a value outside makes the registration's count check fail. */
template <typename E>
constexpr SIZE_T
    EnumProbeRange = std::numeric_limits<std::underlying_type_t<E>>::max() < 255
                         ? static_cast<SIZE_T>(std::numeric_limits<std::underlying_type_t<E>>::max()) + 1
                         : 256;

/** The number of enumerators of E that a registration must list (MAX counts excluded). */
template <typename E>
inline constexpr int32 EnumeratorCount = CountEnumerators<E>(std::make_index_sequence<EnumProbeRange<E>>());

/** Whether Listed holds every reflectable enumerator of E exactly once. */
template <typename E, SIZE_T N>
constexpr bool ListsEveryEnumeratorOnce(const E (&Listed)[N])
{
    for (SIZE_T Index = 0; Index < N; ++Index)
    {
        for (SIZE_T Other = Index + 1; Other < N; ++Other)
        {
            if (Listed[Index] == Listed[Other])
            {
                return false;
            }
        }
    }
    return static_cast<int32>(N) == EnumeratorCount<E>;
}
} // namespace ReflectionDetail

// A preprocessor loop over up to 256 arguments: KVR_FOR_EACH(M, A, x, y) expands to M(A, x) M(A, y).
#define KVR_PARENS ()
#define KVR_EXPAND(...) KVR_EXPAND4(KVR_EXPAND4(KVR_EXPAND4(KVR_EXPAND4(__VA_ARGS__))))
#define KVR_EXPAND4(...) KVR_EXPAND3(KVR_EXPAND3(KVR_EXPAND3(KVR_EXPAND3(__VA_ARGS__))))
#define KVR_EXPAND3(...) KVR_EXPAND2(KVR_EXPAND2(KVR_EXPAND2(KVR_EXPAND2(__VA_ARGS__))))
#define KVR_EXPAND2(...) KVR_EXPAND1(KVR_EXPAND1(KVR_EXPAND1(KVR_EXPAND1(__VA_ARGS__))))
#define KVR_EXPAND1(...) __VA_ARGS__
#define KVR_FOR_EACH(Macro, Arg, ...) __VA_OPT__(KVR_EXPAND(KVR_FOR_EACH_STEP(Macro, Arg, __VA_ARGS__)))
#define KVR_FOR_EACH_STEP(Macro, Arg, First, ...)                                                            \
    Macro(Arg, First) __VA_OPT__(KVR_FOR_EACH_AGAIN KVR_PARENS(Macro, Arg, __VA_ARGS__))
#define KVR_FOR_EACH_AGAIN() KVR_FOR_EACH_STEP

#define KVR_ENUM_VALUE(TEnum, Enumerator) TEnum::Enumerator,
#define KVR_ENUM_ENTRY(TEnum, Enumerator) {#Enumerator, static_cast<int64>(TEnum::Enumerator)},
