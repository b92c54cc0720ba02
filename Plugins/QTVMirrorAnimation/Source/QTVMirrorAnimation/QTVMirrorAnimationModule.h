// The mirror animation module: at start-up it registers the renames that let assets saved under the module's
// former names load.
#pragma once

#include "CoreUObject/Modules/ModuleManager.h"
#include "CoreUObject/UObject/CoreRedirects.h"

class FQTVMirrorAnimationModule : public IModuleInterface
{
public:
    /** The name the renames are registered under. */
    static constexpr const TCHAR* RedirectListName = "QTVMirrorAnimationRedirects";

    /** The renames, in the order they are registered. */
    static TArray<FCoreRedirect> MakeRedirects();

    void StartupModule() override;
    /** The renames stay registered. */
    void ShutdownModule() override {}
};
