// AKVRUnassignedPlayerController: registration.
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"

// Registers the class with no properties, functions or settings of its own.
IMPLEMENT_CLASS(AKVRUnassignedPlayerController, "/Script/KelvaranMaster") {}
