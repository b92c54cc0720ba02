// AAIController: a controller driven by code, ticking in the first pre-physics phase.
#pragma once

#include "Engine/GameFramework/Controller.h"

class AAIController : public AController
{
    UCLASS_BODY(AAIController, AController)

    AAIController();

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;
};
