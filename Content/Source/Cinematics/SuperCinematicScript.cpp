// ASuperCinematicScript: the camera follows the super's fighter while the script runs.
#include "Cinematics/SuperCinematicScript.h"

#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"

// Turns the fight camera to the super's fighter when the cinematic starts and back when it ends or
// is interrupted. The start stores the camera's earlier target, and both ways out share
// ReleaseCamera, which restores it.
IMPLEMENT_CLASS(ASuperCinematicScript, "/Script/KelvaranContent") {}

void ASuperCinematicScript::OnCinematicStart_Implementation(AKVRPawn* Pawn, AActor* Camera)
{
    AKVRCamera* FightCamera = Cast<AKVRCamera>(Camera);
    if (!Pawn || !FightCamera)
    {
        return;
    }
    Fighter = Pawn;
    FramedCamera = FightCamera;
    FollowedBefore = FightCamera->ActorToFollow.Get();
    FightCamera->ActorToFollow = Pawn;
}

void ASuperCinematicScript::OnCinematicInterrupted_Implementation()
{
    ReleaseCamera();
}

void ASuperCinematicScript::OnCinematicEnd_Implementation()
{
    ReleaseCamera();
}

void ASuperCinematicScript::ReleaseCamera()
{
    AKVRCamera* Camera = FramedCamera.Get();
    if (Camera && Camera->ActorToFollow.Get() == Fighter.Get())
    {
        Camera->ActorToFollow = FollowedBefore.Get();
    }
    // Forgetting the camera makes a second release do nothing, so an end after an interruption
    // can't restore the old target again.
    FramedCamera = nullptr;
}
