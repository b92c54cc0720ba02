// UPawnMovementComponent: a movement component for a pawn, with the pawn's pending movement input.
#pragma once

#include "Engine/GameFramework/MovementComponent.h"

class APawn;

class UPawnMovementComponent : public UMovementComponent
{
    UCLASS_BODY(UPawnMovementComponent, UMovementComponent)

    UPawnMovementComponent() = default;

    /** The pawn owning the updated component (set by SetUpdatedComponent). */
    APawn* PawnOwner = nullptr;

    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
    APawn* GetPawnOwner() const { return PawnOwner; }

    /** Adds WorldVector to the pawn's pending input; the controller is never consulted. */
    void AddInputVector(FVector WorldVector, bool bForce = false);
    /** The pawn's pending input, which is then zeroed. */
    FVector ConsumeInputVector();
    FVector GetPendingInputVector() const;
    FVector GetLastInputVector() const;
};
