// The demo content's module: the C++ content classes register in "/Script/KelvaranContent".
#include "CoreUObject/Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, KelvaranContent)
