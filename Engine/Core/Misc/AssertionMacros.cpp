// Fatal error reporting.
#include "Core/Misc/AssertionMacros.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Flushes stdout first, because abort need not write out buffered text, then sends the message and
// its source position to stderr and ends the program.
void LowLevelFatalErrorImpl(const char* File, int32 Line, const char* Format, ...)
{
    std::fflush(stdout);
    std::fputs("Fatal error: ", stderr);
    va_list Args;
    va_start(Args, Format);
    std::vfprintf(stderr, Format, Args);
    va_end(Args);
    std::fprintf(stderr, "\n  at %s:%d\n", File, static_cast<int>(Line));
    std::fflush(stderr);
    std::abort();
}
