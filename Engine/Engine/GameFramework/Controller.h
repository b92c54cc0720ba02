// AController: an actor that possesses a pawn; the base of player and AI controllers.
#pragma once

#include "Engine/GameFramework/Actor.h"

class APawn;

class AController : public AActor
{
    UCLASS_BODY(AController, AActor)

    AController();

    /**
     * Takes InPawn: nothing for a null or destroyed pawn; lets go of its own other pawn and makes InPawn's
     * controller let go of it, then OnPossess.
     */
    void Possess(APawn* InPawn);
    /** Lets go of the pawn (OnUnPossess); nothing without one. */
    void UnPossess();
    APawn* GetPawn() const;
    template <typename T>
    T* GetPawn() const
    {
        return Cast<T>(GetPawn());
    }
    virtual bool IsLocalPlayerController() const { return false; }

protected:
    /** Links the pawn both ways and calls its PossessedBy. */
    virtual void OnPossess(APawn* InPawn);
    /** Unlinks the pawn (its UnPossessed runs). */
    virtual void OnUnPossess();
    void PreDestroyFromGame() override;
    /** Sets the link from the controller's side only (OnPossess and OnUnPossess use it). */
    void SetPawn(APawn* InPawn);

    TObjectPtr<APawn> Pawn;
};
