// kvr-content check DIR|FILE: loads every content file it is given and prints each error as file, key and
// reason. kvr-content types [PACKAGE...]: lists the types registered under script packages, so content
// authors see the names content can use.
#include "Assets/AssetLoader.h"
#include "Core/CoreMinimal.h"
#include "Core/Misc/Paths.h"
#include "CoreUObject/Modules/ModuleManager.h"
#include "CoreUObject/UObject/Reflection.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Turns the command line into one of two jobs and reports the outcome as the exit code: 0 for
// success, 1 for a failed check or an empty package, 2 for wrong usage. Listing types starts the
// modules, builds the reflection registry and filters its types by package. Checking settles the
// content root, gathers the target files into one sorted list without duplicates, loads each
// through the shared content loader and then prints the errors the loader collected.
int PrintUsage()
{
    std::fprintf(stderr,
                 "usage: kvr-content check [--root CONTENT_DIR] DIR|FILE...\n"
                 "       kvr-content types [PACKAGE...]\n"
                 "check loads every .json asset below each DIR (or each FILE) and prints every error as\n"
                 "'file: key: reason'. Exits 0 when everything loads, 1 otherwise.\n"
                 "The content root (what /Game/ means) is --root, else the nearest enclosing directory\n"
                 "named Content, else the project's Content directory.\n"
                 "types lists every class, structure, enumeration and delegate registered under each\n"
                 "script package (default /Script/KelvaranMaster) as 'kind name', in registration order.\n"
                 "Exits 1 when a package has no types.\n");
    return 2;
}

/** The nearest directory named "Content" at or above Path, or empty. */
fs::path FindEnclosingContentRoot(const fs::path& Path)
{
    // A file starts the search at its parent, a directory at itself, so passing the Content
    // directory directly finds it. For /a/Content/Maps/x.json the steps are /a/Content/Maps, then
    // /a/Content, which is returned.
    for (fs::path Dir = fs::is_directory(Path) ? Path : Path.parent_path(); !Dir.empty();
         Dir = Dir.parent_path())
    {
        if (Dir.filename() == "Content")
        {
            return Dir;
        }
        // The parent of a root directory is the root itself, so without this break the loop would
        // never end.
        if (Dir == Dir.root_path())
        {
            break;
        }
    }
    return {};
}

// Appends to OutFiles, so one list can gather several targets. A file named directly is taken
// whatever its extension; below a directory only .json files count.
void CollectFiles(const fs::path& Path, std::vector<fs::path>& OutFiles)
{
    if (fs::is_regular_file(Path))
    {
        OutFiles.push_back(Path);
        return;
    }
    std::error_code Error;
    // Construction and increment report failures through Error instead of throwing. A failure ends
    // the walk, and the files found up to then stay in the list.
    for (fs::recursive_directory_iterator It(Path, fs::directory_options::skip_permission_denied, Error), End;
         !Error && It != End; It.increment(Error))
    {
        if (It->is_regular_file() && It->path().extension() == ".json")
        {
            OutFiles.push_back(It->path());
        }
    }
}

/** Prints every type the packages register, one "kind Name" a line; 1 when a package has none. */
int ListTypes(const std::vector<std::string>& Packages)
{
    // Types can only be found once the modules have started and the registry is built, so both
    // come before the first lookup.
    FModuleManager::Get().StartupModules();
    FReflectionRegistry::Get().EnsureBuilt();
    bool bAllFound = true;
    for (const std::string& PackageName : Packages)
    {
        const UPackage* Package = FindPackage(FName(PackageName));
        int32 Count = 0;
        for (const UField* Type : FReflectionRegistry::Get().GetRegisteredTypes())
        {
            // An unknown package leaves Package null, so nothing matches, the count stays 0 and
            // the result becomes 1. The remaining packages are still listed.
            if (Package && Type->GetOuter() == Package)
            {
                std::printf("%s %s\n", FReflectionRegistry::GetTypeKindName(*Type),
                            *FReflectionRegistry::GetDeclaredTypeName(*Type));
                ++Count;
            }
        }
        std::printf("%d type(s) in %s.\n", static_cast<int>(Count), PackageName.c_str());
        bAllFound = bAllFound && Count > 0;
    }
    return bAllFound ? 0 : 1;
}
} // namespace

int main(int ArgC, char** ArgV)
{
    if (ArgC >= 2 && std::string(ArgV[1]) == "types")
    {
        std::vector<std::string> Packages(ArgV + 2, ArgV + ArgC);
        if (Packages.empty())
        {
            Packages.push_back("/Script/KelvaranMaster");
        }
        return ListTypes(Packages);
    }
    if (ArgC < 3 || std::string(ArgV[1]) != "check")
    {
        return PrintUsage();
    }
    fs::path Root;
    std::vector<fs::path> Targets;
    for (int Index = 2; Index < ArgC; ++Index)
    {
        const std::string Arg = ArgV[Index];
        // When --root is the last argument it has no value, so it falls through to the next branch
        // and prints the usage.
        if (Arg == "--root" && Index + 1 < ArgC)
        {
            Root = fs::weakly_canonical(ArgV[++Index]);
        }
        else if (!Arg.empty() && Arg[0] == '-')
        {
            return PrintUsage();
        }
        else
        {
            // Unlike canonical, weakly_canonical accepts a path that does not exist, so a missing
            // target gets as far as the loop that reports it. It also gives different spellings of
            // one path the same form, which the duplicate removal relies on.
            Targets.push_back(fs::weakly_canonical(Arg));
        }
    }
    if (Targets.empty())
    {
        return PrintUsage();
    }
    if (Root.empty())
    {
        // Only the first target decides the root; later targets are loaded against the same one,
        // even if they lie below another Content directory.
        Root = FindEnclosingContentRoot(Targets.front());
    }
    if (Root.empty())
    {
        Root = fs::weakly_canonical(FPaths::ProjectContentDir().ToStdString());
    }

    FPlatformTime::SetSimulated(true);
    FModuleManager::Get().StartupModules();
    FContentLoader& Loader = FContentLoader::Get();
    Loader.SetContentRoot(FString(Root.string()));

    std::vector<fs::path> Files;
    bool bMissing = false;
    for (const fs::path& Target : Targets)
    {
        // A missing target is reported and makes the run fail, but the other targets are still
        // checked.
        if (!fs::exists(Target))
        {
            std::printf("%s: no such file or directory\n", Target.string().c_str());
            bMissing = true;
            continue;
        }
        CollectFiles(Target, Files);
    }
    // Unique removes only neighbouring duplicates, so the list must be sorted first. Given a
    // directory and a file inside it, that file is gathered twice and loaded once. Sorting also
    // fixes the load order, whatever order the directory walk returned.
    std::sort(Files.begin(), Files.end());
    Files.erase(std::unique(Files.begin(), Files.end()), Files.end());

    int32 Failed = 0;
    for (const fs::path& File : Files)
    {
        if (!Loader.LoadFile(FString(File.string())))
        {
            ++Failed;
        }
    }
    for (const FLoadError& Error : Loader.GetErrors())
    {
        std::printf("%s\n", *Error.ToString());
    }
    std::printf("%zu file(s) checked, %d failed to load, %d error(s).\n", Files.size(),
                static_cast<int>(Failed), static_cast<int>(Loader.GetErrors().Num()));
    // Recorded errors are tested as well as failed loads, so an error fails the run even when
    // LoadFile returned true. An existing directory without .json files gives 0 files and exit
    // code 0.
    return (Failed > 0 || bMissing || Loader.GetErrors().Num() > 0) ? 1 : 0;
}
