// AKVRHUD: registration.
#include "KelvaranMaster/Match/KVRHUD.h"

#include "Engine/HUD/Texture2D.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"

// Registers the icon row's five settings as editable properties; the controller and the computed
// layout values stay out of reflection.
IMPLEMENT_CLASS(AKVRHUD, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(InputDebugTexture, CPF_Edit);
    REFLECT_PROPERTY(YOffset, CPF_Edit);
    REFLECT_PROPERTY(IconSize, CPF_Edit);
    REFLECT_PROPERTY(IconClearance, CPF_Edit);
    REFLECT_PROPERTY(InputsToDisplay, CPF_Edit);
}
