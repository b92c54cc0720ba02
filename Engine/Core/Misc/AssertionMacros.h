// Fatal errors and checks: a broken precondition in code stops the program with a message.
#pragma once

#include "Core/CoreTypes.h"

/** Writes "Fatal error: " and the formatted text to stderr, flushes and aborts. */
[[noreturn]] void LowLevelFatalErrorImpl(const char* File, int32 Line, const char* Format, ...)
    __attribute__((format(printf, 3, 4)));

#define LowLevelFatalError(Format, ...) LowLevelFatalErrorImpl(__FILE__, __LINE__, Format, ##__VA_ARGS__)

#define check(Expr)                                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        if (!(Expr)) [[unlikely]]                                                                            \
            LowLevelFatalErrorImpl(__FILE__, __LINE__, "Assertion failed: %s", #Expr);                       \
    } while (0)

#define checkf(Expr, Format, ...)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        if (!(Expr)) [[unlikely]]                                                                            \
            LowLevelFatalErrorImpl(__FILE__, __LINE__, Format, ##__VA_ARGS__);                               \
    } while (0)

#define checkNoEntry() LowLevelFatalErrorImpl(__FILE__, __LINE__, "Enclosing block should never be called")

/** A body for an abstract operation of a class that must still be constructible. */
#define PURE_VIRTUAL(Func, ...)                                                                              \
    {                                                                                                        \
        LowLevelFatalError("Pure virtual not implemented (%s)", #Func);                                      \
        __VA_ARGS__                                                                                          \
    }
