// Load-time renames of properties, classes and structures, so that content saved under old names loads.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/NameTypes.h"
#include "Core/Containers/UnrealString.h"
#include "Core/CoreTypes.h"

class UStruct;

namespace ECoreRedirectFlags
{
enum Type : uint32
{
    None = 0,
    Type_Object = 1u << 0,
    Type_Class = 1u << 1,
    Type_Struct = 1u << 2,
    Type_Enum = 1u << 3,
    Type_Function = 1u << 4,
    Type_Property = 1u << 5,
    Type_Package = 1u << 6,
};
}

/** One rename. A property rename's old name is "Owner.OldName" (owner without its type letter). */
struct FCoreRedirect
{
    FCoreRedirect(ECoreRedirectFlags::Type InFlags, const FString& InOldName, const FString& InNewName)
        : RedirectFlags(InFlags), OldName(InOldName), NewName(InNewName)
    {
    }

    ECoreRedirectFlags::Type RedirectFlags;
    FString OldName;
    FString NewName;
};

struct FCoreRedirects
{
    /** Registers a list of renames under a source name; they stay until exit. */
    static bool AddRedirectList(const TArray<FCoreRedirect>& Redirects, const FString& SourceString);
    /** The new name for an old one of the given kind, or OldName itself when none applies. */
    static FString GetRedirectedName(ECoreRedirectFlags::Type Type, const FString& OldName);
    /** The new name of a property saved as OldName in Owner or one of its parent types; none when not
     * renamed. */
    static FName FindPropertyRedirect(const UStruct* Owner, FName OldName);
    /** Every list registered so far, by source name, for diagnostics. */
    static TArray<FString> GetRedirectListNames();
    /** Forgets every rename (tests only). */
    static void ResetForTests();
};
