// The game module: the primary game module of the project; its types register in "/Script/KelvaranMaster".
#include "CoreUObject/Modules/ModuleManager.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, KelvaranMaster, "KelvaranMaster")
