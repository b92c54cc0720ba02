// The camera shakers: registration (they have no reflected fields).
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"

IMPLEMENT_CLASS(UKVRCameraArmShaker, "/Script/KelvaranMaster") {}
IMPLEMENT_CLASS(UKVRHitShaker, "/Script/KelvaranMaster") {}
IMPLEMENT_CLASS(UKVRBounceShaker, "/Script/KelvaranMaster") {}
