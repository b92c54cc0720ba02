// Starts every linked module before the tests of a suite that links the object model.
#include "CoreUObject/Modules/ModuleManager.h"

void StartTestModules()
{
    FModuleManager::Get().StartupModules();
}
