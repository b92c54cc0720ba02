// The mirror animation module.
#include "CoreUObject/Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, QTVMirrorAnimation)
