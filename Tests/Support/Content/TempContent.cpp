// Scratch content roots for tests.
#include "Support/Content/TempContent.h"

#include "Core/Misc/Paths.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

// Redirects the content loader to another root for the lifetime of an object and restores the
// earlier root in the destructor. The earlier root is read in the initializer list, before the
// body replaces it, so nested objects must end in reverse order of creation. The scratch variant
// also owns a directory and clears the loader's errors at both ends. The free functions turn
// loader errors and form names into strings for tests.
FTempContent::FTempContent() : PreviousRoot(FContentLoader::Get().GetContentRoot())
{
    static int32 Counter = 0;
    // The process id separates test processes running side by side and the counter separates roots
    // within one: process 812 gets kvr-content-812-0, then kvr-content-812-1.
    const std::filesystem::path Path =
        std::filesystem::temp_directory_path() /
        ("kvr-content-" + std::to_string(getpid()) + "-" + std::to_string(Counter++));
    // Process ids are reused, so a directory of this name may remain from an earlier run.
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
    Root = FString(Path.string());
    FContentLoader::Get().SetContentRoot(Root);
    FContentLoader::Get().ClearErrors();
}

FTempContent::~FTempContent()
{
    FContentLoader::Get().SetContentRoot(PreviousRoot);
    FContentLoader::Get().ClearErrors();
    std::error_code Ignored;
    // The error_code overload reports a filesystem failure without throwing, since an exception
    // leaving a destructor would end the program.
    std::filesystem::remove_all(Root.ToStdString(), Ignored);
}

void FTempContent::Write(const std::string& RelativePath, const std::string& Text) const
{
    const std::filesystem::path Path = std::filesystem::path(Root.ToStdString()) / RelativePath;
    std::filesystem::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
}

FProjectContentRoot::FProjectContentRoot() : PreviousRoot(FContentLoader::Get().GetContentRoot())
{
    FContentLoader::Get().SetContentRoot(FPaths::ProjectContentDir());
}

FProjectContentRoot::~FProjectContentRoot()
{
    FContentLoader::Get().SetContentRoot(PreviousRoot);
}

FString DescribeLoadErrors(const TArray<FLoadError>& Errors)
{
    FString All;
    for (const FLoadError& Error : Errors)
    {
        All += Error.ToString() + "\n";
    }
    return All;
}

FString DescribeLoadErrors()
{
    return DescribeLoadErrors(FContentLoader::Get().GetErrors());
}

const char* const DemoForms[4] = {"Kael", "Vesko", "KaelTransformed", "VeskoTransformed"};

std::string DemoMoveNetworkPath(const std::string& Form)
{
    const std::string Suffix = "Transformed";
    // The size test keeps the subtraction from wrapping and treats a bare "Transformed" as a plain
    // form.
    const bool bTransformed =
        Form.size() > Suffix.size() && Form.compare(Form.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
    if (bTransformed)
    {
        // "VeskoTransformed" has 16 characters, and 16 - 11 leaves "Vesko".
        const std::string Fighter = Form.substr(0, Form.size() - Suffix.size());
        return "/Game/Fighters/" + Fighter + "/" + Form + "MoveNetwork";
    }
    return "/Game/Fighters/" + Form + "/MoveNetwork";
}
