// Hashes for map and set keys: integers, enumerations and pointers; names and strings bring their own.
#pragma once

#include "Core/CoreTypes.h"

#include <type_traits>

inline uint32 HashCombine(uint32 A, uint32 B)
{
    // Boost's combine, widened: cheap and good enough for small keys.
    return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}

inline uint32 HashMix64(uint64 Value)
{
    Value ^= Value >> 33;
    Value *= 0xff51afd7ed558ccdull;
    Value ^= Value >> 33;
    return static_cast<uint32>(Value);
}

template <typename T>
requires(std::is_integral_v<T> || std::is_enum_v<T>) inline uint32 GetTypeHash(T Value)
{
    return HashMix64(static_cast<uint64>(Value));
}

template <typename T>
inline uint32 GetTypeHash(T* Pointer)
{
    return HashMix64(reinterpret_cast<uint64>(Pointer));
}

inline uint32 GetTypeHash(float Value)
{
    uint32 Bits = 0;
    static_assert(sizeof(Bits) == sizeof(Value));
    __builtin_memcpy(&Bits, &Value, sizeof(Bits));
    return HashMix64(Bits);
}

/** Hash functor for the standard library's containers, forwarding to GetTypeHash. */
struct FTypeHasher
{
    template <typename T>
    SIZE_T operator()(const T& Value) const
    {
        return GetTypeHash(Value);
    }
};
