// The shading module: no start-up work of its own.
#include "CoreUObject/Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, TzExtendedShadingPro)
