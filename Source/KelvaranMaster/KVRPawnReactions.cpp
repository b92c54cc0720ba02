// AKVRPawn: what the movement component reports (landings, walls) and the wake-up of a lying fighter.
#include "KelvaranMaster/KVRPawn.h"

// The landing reactions (bounces, floor states, auto-jumps, landing animations) and the wall reactions are
// not part of this fighter yet: a landing or a wall touch changes only what the movement component itself
// did.
void AKVRPawn::OnLanded_Implementation() {}

void AKVRPawn::OnWallTouch() {}

void AKVRPawn::WakeUp(bool bFaceDown, bool bForceRoll)
{
    (void)bFaceDown;
    (void)bForceRoll;
}
