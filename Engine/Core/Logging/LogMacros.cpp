// Log output and captures.
#include "Core/Logging/LogMacros.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Formats each log line once, hands it to the innermost live capture, then decides whether it also
// goes to stderr. The active capture and the console level are shared by the whole process, and
// captures form a stack linked through Previous. A Fatal line is recorded and printed before the
// process aborts.
DEFINE_LOG_CATEGORY(LogTemp)
DEFINE_LOG_CATEGORY(LogCore)

namespace
{
FLogCapture*& ActiveCapture()
{
    static FLogCapture* Capture = nullptr;
    return Capture;
}

ELogVerbosity::Type& ConsoleVerbosity()
{
    static ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
    return Verbosity;
}

const TCHAR* VerbosityName(ELogVerbosity::Type Verbosity)
{
    switch (Verbosity)
    {
    case ELogVerbosity::Fatal:
        return "Fatal";
    case ELogVerbosity::Error:
        return "Error";
    case ELogVerbosity::Warning:
        return "Warning";
    case ELogVerbosity::Display:
        return "Display";
    case ELogVerbosity::Log:
        return "Log";
    default:
        return "Verbose";
    }
}
} // namespace

void FLogging::Logf(const FLogCategory& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    char Buffer[2048];
    // Longer text is cut to 2047 characters plus the terminator, in captures as well as on stderr.
    std::vsnprintf(Buffer, sizeof(Buffer), Format, Args);
    va_end(Args);

    FLogCapture* Capture = ActiveCapture();
    if (Capture)
    {
        Capture->Record(FLogLine{FString(Category.Name), Verbosity, FString(Buffer)});
    }
    // Lower values are more severe: at the default level Log (5), Warning (3) passes and Verbose
    // (6) does not. Fatal skips both this level and a silent capture.
    const bool bToConsole = (!Capture || Capture->EchoesToConsole()) && Verbosity <= ConsoleVerbosity();
    if (bToConsole || Verbosity == ELogVerbosity::Fatal)
    {
        std::fprintf(stderr, "%s: %s: %s\n", Category.Name, VerbosityName(Verbosity), Buffer);
    }
    if (Verbosity == ELogVerbosity::Fatal)
    {
        std::fflush(stderr);
        std::abort();
    }
}

void FLogging::SetConsoleVerbosity(ELogVerbosity::Type Verbosity)
{
    ConsoleVerbosity() = Verbosity;
}

FLogCapture::FLogCapture(bool bEchoToConsole) : bEcho(bEchoToConsole), Previous(ActiveCapture())
{
    ActiveCapture() = this;
}

FLogCapture::~FLogCapture()
{
    // Captures must end in reverse order of creation, or this would reinstate the wrong one.
    ActiveCapture() = Previous;
}

bool FLogCapture::Contains(const FString& Text) const
{
    return Lines.ContainsByPredicate([&Text](const FLogLine& Line) { return Line.Text.Contains(Text); });
}
