// AKVRUnassignedPlayerController: registration and the report of a touched idle device.
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"

#include "Engine/Input/InputComponent.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Match/KVRGameMode.h"

// Registers the class with no properties, functions or settings of its own.
IMPLEMENT_CLASS(AKVRUnassignedPlayerController, "/Script/KelvaranMaster") {}

void AKVRUnassignedPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    UInputComponent* Input = InputComponent.Get();
    if (!Input)
    {
        return;
    }
    FInputKeyBinding& Press = Input->BindKey(FInputChord(EKeys::AnyKey), IE_Pressed, this,
                                             &AKVRUnassignedPlayerController::AlertGameMode);
    Press.bConsumeInput = false;
    Press.bExecuteWhenPaused = false;
    Input->BindAxis("HorizontalAxis", this, &AKVRUnassignedPlayerController::AxisInput);
    Input->BindAxis("VerticalAxis", this, &AKVRUnassignedPlayerController::AxisInput);
}

void AKVRUnassignedPlayerController::AxisInput(float Value)
{
    if (Value != 0.f)
    {
        AlertGameMode();
    }
}

void AKVRUnassignedPlayerController::AlertGameMode()
{
    // A controller the game mode has already handed over is destroyed and stays silent for the rest of the
    // frame's bindings.
    if (!IsValid(this))
    {
        return;
    }
    UWorld* World = GetWorld();
    if (AKVRGameMode* Mode = World ? Cast<AKVRGameMode>(World->GetAuthGameMode()) : nullptr)
    {
        Mode->UnassignedControllerInput(this);
    }
    // Nothing of this controller may be touched after the call: the game mode may have destroyed it.
}
