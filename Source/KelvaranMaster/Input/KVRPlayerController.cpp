// AKVRPlayerController: registration and construction.
#include "KelvaranMaster/Input/KVRPlayerController.h"

#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRPawn.h"

// Registers the human controller and builds it with a full-length input history and a
// fighter-inputs object that points back to it.
IMPLEMENT_CLASS(AKVRPlayerController, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Inputs, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_InstancedReference);
}

AKVRPlayerController::AKVRPlayerController(const FObjectInitializer& ObjectInitializer)
{
    bAutoManageActiveCameraTarget = false;
    // The member initialiser has already run, so this makes 32 default entries.
    InputBuffer.SetNum(InputBufferLength);
    Inputs = ObjectInitializer.CreateDefaultSubobject<UKVRFighterInputs>("FighterInputs");
    Inputs->Owner = this;
}
