// AKVRCinematicScript: registration and the empty default bodies of its events.
#include "KelvaranMaster/KVRCinematicScript.h"

#include "KelvaranMaster/KVRPawn.h"

// Registers three events that content can answer. Calling the plain method raises the event
// through its event body, while the matching _Implementation holds the native default, which does
// nothing. A native subclass therefore overrides the _Implementation, and callers use the plain
// method.
IMPLEMENT_CLASS(AKVRCinematicScript, "/Script/KelvaranMaster")
{
    REFLECT_EVENT(OnCinematicEnd);
    REFLECT_EVENT(OnCinematicInterrupted);
    REFLECT_EVENT(OnCinematicStart, "Pawn", "Camera");
    Builder.SetConfig("Engine");
}

AKVRCinematicScript::AKVRCinematicScript()
{
    PrimaryActorTick.bCanEverTick = true;
}

void AKVRCinematicScript::OnCinematicEnd()
{
    EVENT_BODY(OnCinematicEnd);
}
void AKVRCinematicScript::OnCinematicInterrupted()
{
    EVENT_BODY(OnCinematicInterrupted);
}
void AKVRCinematicScript::OnCinematicStart(AKVRPawn* Pawn, AActor* Camera)
{
    // The arguments go in the order of the names given at registration.
    EVENT_BODY(OnCinematicStart, Pawn, Camera);
}

void AKVRCinematicScript::OnCinematicEnd_Implementation() {}
void AKVRCinematicScript::OnCinematicInterrupted_Implementation() {}
void AKVRCinematicScript::OnCinematicStart_Implementation(AKVRPawn* Pawn, AActor* Camera)
{
    (void)Pawn;
    (void)Camera;
}
