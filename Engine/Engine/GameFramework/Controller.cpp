// AController, APawn and AAIController: possession and the pawn's pending movement input.
#include "Engine/GameFramework/Controller.h"

#include "Engine/GameFramework/AIController.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/World/World.h"

#if __has_include("Engine/GameFramework/PawnMovementComponent.h")
#include "Engine/GameFramework/PawnMovementComponent.h"
#define KVR_HAS_PAWN_MOVEMENT 1
#else
// Without the header, GetMovementComponent is reduced to returning null, since its casts need the
// full class.
#define KVR_HAS_PAWN_MOVEMENT 0
#endif

// Links controllers to pawns and collects the movement input a pawn receives. The link has two
// sides, the controller's Pawn and the pawn's controller, and both are set in OnPossess and
// cleared in OnUnPossess. Possess first releases whatever either side held, and destroying either
// one releases the other. A pawn may also spawn and take its own controller while it initializes.
// Movement input adds up until it is consumed.
IMPLEMENT_CLASS(AController, "/Script/Engine")
{
    REFLECT_PROPERTY(Pawn, CPF_Transient);
}

AController::AController()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickGroup = TG_PrePhysics;
}

APawn* AController::GetPawn() const
{
    return Pawn.Get();
}

void AController::SetPawn(APawn* InPawn)
{
    Pawn = InPawn;
}

void AController::Possess(APawn* InPawn)
{
    if (!IsValid(InPawn) || !IsValid(this))
    {
        return;
    }
    // Old links go first, so no pawn or controller is left pointing at a former partner. If C1
    // holds P1 and C2 holds P2, C1->Possess(P2) frees P1, then P2, then links C1 with P2.
    // Possessing the current pawn again releases nothing but still runs OnPossess.
    if (APawn* Current = GetPawn(); Current && Current != InPawn)
    {
        UnPossess();
    }
    if (AController* Previous = InPawn->GetController(); Previous && Previous != this)
    {
        Previous->UnPossess();
    }
    OnPossess(InPawn);
}

void AController::UnPossess()
{
    if (!GetPawn())
    {
        return;
    }
    OnUnPossess();
}

void AController::OnPossess(APawn* InPawn)
{
    // Both sides are linked before PossessedBy, so an override there sees the finished state.
    SetPawn(InPawn);
    InPawn->SetControllerLink(this);
    InPawn->PossessedBy(this);
}

void AController::OnUnPossess()
{
    APawn* Current = GetPawn();
    // Cleared before the pawn is notified, so UnPossess called again from UnPossessed finds no
    // pawn and returns.
    SetPawn(nullptr);
    // A pawn already linked to another controller keeps that link and gets no UnPossessed call.
    if (Current && Current->GetController() == this)
    {
        Current->SetControllerLink(nullptr);
        Current->UnPossessed();
    }
}

void AController::PreDestroyFromGame()
{
    UnPossess();
}

IMPLEMENT_CLASS(AAIController, "/Script/Engine") {}

AAIController::AAIController() {}

void AAIController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
}

void AAIController::OnUnPossess()
{
    Super::OnUnPossess();
}

IMPLEMENT_CLASS(APawn, "/Script/Engine")
{
    REFLECT_PROPERTY(AutoPossessAI);
    REFLECT_PROPERTY(AIControllerClass);
    REFLECT_PROPERTY(Controller, CPF_Transient);
}

APawn::APawn()
{
    PrimaryActorTick.bCanEverTick = true;
    AIControllerClass = AAIController::StaticClass();
}

void APawn::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    UWorld* World = GetWorld();
    // Actors made before play begins are the stage's own: they count as placed in the world.
    const bool bPlacedInWorld = World && !World->HasBegunPlay();
    // Before play begins, PlacedInWorld matches and Spawned does not; afterwards it is the
    // reverse. PlacedInWorldOrSpawned matches both times, Disabled neither.
    const bool bAutoPossess = AutoPossessAI == EAutoPossessAI::PlacedInWorldOrSpawned ||
                              (AutoPossessAI == EAutoPossessAI::PlacedInWorld && bPlacedInWorld) ||
                              (AutoPossessAI == EAutoPossessAI::Spawned && !bPlacedInWorld);
    if (bAutoPossess && AIControllerClass.Get() && !GetController())
    {
        SpawnDefaultController();
    }
}

void APawn::SpawnDefaultController()
{
    UWorld* World = GetWorld();
    UClass* ControllerClass = AIControllerClass.Get();
    if (GetController() || !World || !ControllerClass)
    {
        return;
    }
    FActorSpawnParameters Parameters;
    Parameters.Instigator = this;
    const FVector Location = GetActorLocation();
    const FRotator Rotation = GetActorRotation();
    if (AController* NewController =
            Cast<AController>(World->SpawnActor(ControllerClass, &Location, &Rotation, Parameters)))
    {
        // Spawning alone links nothing; Possess sets both sides.
        NewController->Possess(this);
    }
}

void APawn::PossessedBy(AController* NewController)
{
    (void)NewController;
}

void APawn::UnPossessed() {}

void APawn::PreDestroyFromGame()
{
    if (AController* Current = GetController())
    {
        // Only the link is cut: the controller survives without a pawn.
        Current->UnPossess();
    }
}

UPawnMovementComponent* APawn::GetMovementComponent() const
{
#if KVR_HAS_PAWN_MOVEMENT
    if (UObject* Cached = CachedMovement.Get())
    {
        return static_cast<UPawnMovementComponent*>(Cached);
    }
    for (UActorComponent* Component : GetOwnedComponentsUnsafe())
    {
        if (UPawnMovementComponent* Movement = Cast<UPawnMovementComponent>(Component); IsValid(Movement))
        {
            // Later calls skip the search. A failed search is not remembered, so a component added
            // later is still found.
            CachedMovement = Movement;
            return Movement;
        }
    }
#endif
    return nullptr;
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
    if (ScaleValue != 0.f)
    {
        Internal_AddMovementInput(WorldDirection * ScaleValue, bForce);
    }
}

void APawn::Internal_AddMovementInput(const FVector& WorldAccel, bool bForce)
{
    // Movement input never consults the controller (no ignore-move-input coupling).
    (void)bForce;
    // Calls add up without clamping: (1, 0, 0) at scale 0.5 given twice yields (1, 0, 0).
    ControlInputVector += WorldAccel;
}

FVector APawn::Internal_ConsumeMovementInputVector()
{
    // Consuming empties the sum, so a second call without new input returns zero and also
    // overwrites the remembered last input with zero.
    LastControlInputVector = ControlInputVector;
    ControlInputVector = FVector::ZeroVector;
    return LastControlInputVector;
}
