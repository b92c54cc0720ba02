// AVersusGameMode: the HUD class and the start of the round.
#include "Modes/VersusGameMode.h"

#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRHUD.h"

IMPLEMENT_CLASS(AVersusGameMode, "/Script/KelvaranContent") {}

AVersusGameMode::AVersusGameMode()
{
    HUDClass = AKVRHUD::StaticClass();
}

void AVersusGameMode::Initialized_Implementation()
{
    for (AKVRPawn* Fighter : {GetPlayer(0), GetPlayer(1)})
    {
        if (!Fighter)
        {
            continue;
        }
        Fighter->WalkOnly = false;
        if (Fighter->Transformed)
        {
            Fighter->Transformed->WalkOnly = false;
        }
        // The round starts from the neutral stance, with its animation.
        Fighter->SetPawnState(EKVRPawnState::KVRPS_Idle, false);
    }
}
