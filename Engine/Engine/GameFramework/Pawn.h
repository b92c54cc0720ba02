// APawn: an actor a controller possesses, with its pending movement input.
#pragma once

#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/Controller.h"

class AController;
class UPawnMovementComponent;

class APawn : public AActor
{
    UCLASS_BODY(APawn, AActor)

    APawn();

    /** When the pawn gets a controller of AIControllerClass by itself. */
    EAutoPossessAI AutoPossessAI = EAutoPossessAI::PlacedInWorld;
    TSubclassOf<AController> AIControllerClass;

    AController* GetController() const { return Controller.Get(); }
    template <typename T>
    T* GetController() const
    {
        return Cast<T>(GetController());
    }
    bool IsControlled() const { return GetController() != nullptr; }
    /** Spawns a controller of AIControllerClass and has it possess the pawn (nothing when already
     * controlled). */
    virtual void SpawnDefaultController();
    /** Called by the controller's OnPossess. */
    virtual void PossessedBy(AController* NewController);
    /** Called by the controller's OnUnPossess. */
    virtual void UnPossessed();

    /** The pawn's first pawn movement component, or null. */
    UPawnMovementComponent* GetMovementComponent() const;
    /** Adds WorldDirection × ScaleValue to the pending movement input. */
    void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false);
    /** Adds to the pending movement input (what UPawnMovementComponent::AddInputVector calls). */
    void Internal_AddMovementInput(const FVector& WorldAccel, bool bForce = false);
    FVector GetPendingMovementInputVector() const { return ControlInputVector; }
    /** Returns the pending input and zeroes it. */
    FVector Internal_ConsumeMovementInputVector();
    FVector GetLastMovementInputVector() const { return LastControlInputVector; }

    void PostInitializeComponents() override;

    /** Sets the controller link from the pawn's side (AController uses it). */
    void SetControllerLink(AController* InController) { Controller = InController; }

protected:
    void PreDestroyFromGame() override;

    TObjectPtr<AController> Controller;
    FVector ControlInputVector = FVector::ZeroVector;
    FVector LastControlInputVector = FVector::ZeroVector;

private:
    mutable FWeakObjectPtr CachedMovement;
};
