// UPawnMovementComponent: the pawn owner and its pending movement input.
#include "Engine/GameFramework/PawnMovementComponent.h"

#include "Engine/Components/SceneComponent.h"
#include "Engine/GameFramework/Controller.h"
#include "Engine/GameFramework/Pawn.h"

// Forwards movement input to the pawn that owns the updated component; the input is stored in the
// pawn, not here. SetUpdatedComponent finds that pawn, and without a valid one adding does nothing
// and reading gives zero. ConsumeInputVector empties the input, so a second call before new input
// arrives gets zero.
IMPLEMENT_CLASS(UPawnMovementComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(PawnOwner, CPF_Transient);
    REFLECT_FUNCTION(AddInputVector, FUNC_BlueprintCallable, "WorldVector", "bForce");
}

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    Super::SetUpdatedComponent(NewUpdatedComponent);
    // Reads the member rather than the argument, since the base turns an invalid component into
    // null. An owner that is not a pawn also gives null.
    PawnOwner = UpdatedComponent ? Cast<APawn>(UpdatedComponent->GetOwner()) : nullptr;
}

void UPawnMovementComponent::AddInputVector(const FVector WorldVector, const bool bForce)
{
    if (IsValid(PawnOwner))
    {
        PawnOwner->Internal_AddMovementInput(WorldVector, bForce);
    }
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
    return IsValid(PawnOwner) ? PawnOwner->Internal_ConsumeMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
    return IsValid(PawnOwner) ? PawnOwner->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetLastInputVector() const
{
    return IsValid(PawnOwner) ? PawnOwner->GetLastMovementInputVector() : FVector::ZeroVector;
}
