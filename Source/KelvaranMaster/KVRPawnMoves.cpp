// AKVRPawn: move selection from the buffered inputs.
#include "KelvaranMaster/KVRPawn.h"

// Matching inputs against the move network, readying and performing moves are not part of this fighter yet:
// the frame tick offers every fresh input, and none is used.
bool AKVRPawn::CheckInputMove(FKVRInputMove Input, UKVRFighterInputs* Inputs)
{
    (void)Input;
    (void)Inputs;
    return false;
}
