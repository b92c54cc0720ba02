// UE_LOG and log categories: lines go to stderr and to any active capture.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/UnrealString.h"
#include "Core/CoreTypes.h"

namespace ELogVerbosity
{
enum Type : uint8
{
    NoLogging = 0,
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
    All = VeryVerbose,
};
}

struct FLogCategory
{
    const TCHAR* Name;
};

struct FLogLine
{
    FString Category;
    ELogVerbosity::Type Verbosity;
    FString Text;
};

namespace FLogging
{
/** Writes one line; a Fatal line aborts after writing. */
void Logf(const FLogCategory& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
    __attribute__((format(printf, 3, 4)));
/** The most verbose level written to stderr (captures see every line). */
void SetConsoleVerbosity(ELogVerbosity::Type Verbosity);
} // namespace FLogging

/** While alive, records every log line; by default it keeps them off stderr. Captures nest. */
class FLogCapture
{
public:
    explicit FLogCapture(bool bEchoToConsole = false);
    ~FLogCapture();
    FLogCapture(const FLogCapture&) = delete;
    FLogCapture& operator=(const FLogCapture&) = delete;

    const TArray<FLogLine>& GetLines() const { return Lines; }
    /** True when some recorded line contains Text. */
    bool Contains(const FString& Text) const;
    void Clear() { Lines.Reset(); }

    void Record(const FLogLine& Line) { Lines.Add(Line); }
    bool EchoesToConsole() const { return bEcho; }

private:
    TArray<FLogLine> Lines;
    bool bEcho;
    FLogCapture* Previous;
};

#define DECLARE_LOG_CATEGORY_EXTERN(Name, DefaultVerbosity, CompileVerbosity) extern const FLogCategory Name;
#define DEFINE_LOG_CATEGORY(Name) const FLogCategory Name{#Name};
#define DEFINE_LOG_CATEGORY_STATIC(Name, DefaultVerbosity, CompileVerbosity)                                 \
    static const FLogCategory Name{#Name};

#define UE_LOG(Category, Verbosity, Format, ...)                                                             \
    FLogging::Logf(Category, ELogVerbosity::Verbosity, Format, ##__VA_ARGS__)

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All)
