// Project directory lookup.
#include "Core/Misc/Paths.h"

namespace
{
// The path sits in a function-local static, built on first use, so code that asks for it during
// static initialisation still finds it constructed.
FString& ProjectDirStorage()
{
#ifdef KVR_PROJECT_DIR
    static FString Dir(KVR_PROJECT_DIR);
#else
    static FString Dir(".");
#endif
    return Dir;
}
} // namespace

const FString& FPaths::ProjectDir()
{
    return ProjectDirStorage();
}

void FPaths::SetProjectDir(const FString& Dir)
{
    ProjectDirStorage() = Dir;
}

FString FPaths::Combine(const FString& A, const FString& B)
{
    if (A.IsEmpty())
    {
        return B;
    }
    if (B.IsEmpty())
    {
        return A;
    }
    const bool bASlash = A.EndsWith("/");
    const bool bBSlash = B.StartsWith("/");
    if (bASlash && bBSlash)
    {
        // Both pieces bring a slash, so B's is dropped: "a/" and "/b" give "a/b".
        return A + B.Mid(1);
    }
    return (bASlash || bBSlash) ? A + B : A + "/" + B;
}
