// The hand-over between a fighter's normal pawn and its transformed twin.
#include "KelvaranMaster/KVRPawnTransformSwap.h"

#include "Engine/Components/CapsuleComponent.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameMode.h"

namespace KVRPawnTransformSwap
{
namespace
{
float ScaledHalfHeight(const AKVRPawn& Fighter)
{
    return Fighter.Capsule ? Fighter.Capsule->GetScaledCapsuleHalfHeight() : 0.f;
}

void CopyCarried(const AKVRPawn& From, AKVRPawn& To, ECarry Carry)
{
    To.Opponent = From.Opponent;
    To.MaxHealth = From.MaxHealth;
    To.Health = From.Health;
    To.Regen = From.Regen;
    To.SuperPts = From.SuperPts;
    To.Transform = From.Transform;
    if (Carry == ECarry::Meters)
    {
        return;
    }
    To.HitCount = From.HitCount;
    To.ComboDamageScale = From.ComboDamageScale;
    To.HitStunScale = From.HitStunScale;
    if (Carry == ECarry::ToTwin)
    {
        To.bDefeated = From.bDefeated;
        To.bDefeatWaitForIdle = From.bDefeatWaitForIdle;
    }
}

void CopyMovement(const AKVRPawn& From, AKVRPawn& To)
{
    if (!From.MovementComponent || !To.MovementComponent)
    {
        return;
    }
    const UKVRMovementComponent& Source = *From.MovementComponent;
    UKVRMovementComponent& Target = *To.MovementComponent;
    Target.bOnGround = Source.bOnGround;
    Target.bIsFacingRight = Source.bIsFacingRight;
    To.RefreshFacing();
    Target.bShouldFaceRight = Source.bShouldFaceRight;
    Target.XSpeed = Source.XSpeed;
    Target.YSpeed = Source.YSpeed;
}

void Relink(const AKVRPawn& Outgoing, AKVRPawn& Incoming, AKVRGameMode& Mode)
{
    if (Outgoing.Opponent)
    {
        Outgoing.Opponent->Opponent = &Incoming;
    }
    TObjectPtr<AKVRPawn>* ModeSlot = nullptr;
    TObjectPtr<AKVRPawn>* CameraSlot = nullptr;
    AKVRCamera* Camera = Outgoing.Camera.Get();
    if (Outgoing.PlayerIndex == 0)
    {
        ModeSlot = &Mode.Player1;
        CameraSlot = Camera ? &Camera->Player1 : nullptr;
    }
    else if (Outgoing.PlayerIndex == 1)
    {
        ModeSlot = &Mode.Player2;
        CameraSlot = Camera ? &Camera->Player2 : nullptr;
    }
    if (ModeSlot)
    {
        *ModeSlot = &Incoming;
    }
    if (CameraSlot)
    {
        *CameraSlot = &Incoming;
    }
}
} // namespace

AKVRGameMode* GetSwapGameMode(const AKVRPawn& Outgoing)
{
    const UWorld* World = Outgoing.GetWorld();
    if (!World || !Outgoing.GetController())
    {
        return nullptr;
    }
    return Cast<AKVRGameMode>(World->GetAuthGameMode());
}

FHandOver HandOver(AKVRPawn& Outgoing, AKVRPawn& Incoming, AKVRGameMode& Mode, ECarry Carry,
                   bool bKeepFeetLevel)
{
    FHandOver Result;
    AController* Controller = Outgoing.GetController();
    const FVector OutgoingLocation = Outgoing.GetActorLocation();
    Result.ParkingLocation = Incoming.GetActorLocation();
    Result.OutgoingInputs = Outgoing.GetFighterInputs();
    const EKVRInputDir HeldDirection =
        Result.OutgoingInputs ? Result.OutgoingInputs->DPadState : EKVRInputDir::KVRID_None;

    Controller->UnPossess();
    Controller->Possess(&Incoming);
    UKVRFighterInputs* IncomingInputs = Incoming.GetFighterInputs();
    if (Result.OutgoingInputs && IncomingInputs)
    {
        IncomingInputs->DPadState = HeldDirection;
    }

    const float Raise = bKeepFeetLevel ? ScaledHalfHeight(Incoming) - ScaledHalfHeight(Outgoing) : 0.f;
    Incoming.SetActorLocation(OutgoingLocation + FVector(0.f, 0.f, Raise), false, nullptr,
                              ETeleportType::None);
    Relink(Outgoing, Incoming, Mode);

    Incoming.SetActorHiddenInGame(false);
    Incoming.SetActorTickEnabled(true);
    if (Incoming.MovementComponent)
    {
        Incoming.MovementComponent->SetComponentTickEnabled(true);
    }
    CopyCarried(Outgoing, Incoming, Carry);
    CopyMovement(Outgoing, Incoming);
    return Result;
}

void Park(AKVRPawn& Outgoing, const FHandOver& HandOver)
{
    Outgoing.SetActorLocation(HandOver.ParkingLocation, false, nullptr, ETeleportType::None);
    Outgoing.SetActorHiddenInGame(true);
    Outgoing.SetActorTickEnabled(false);
    if (Outgoing.MovementComponent)
    {
        Outgoing.MovementComponent->SetComponentTickEnabled(false);
    }
}

bool IsDefeatedForGood(const AKVRPawn& Fighter)
{
    return Fighter.bDefeated && !Fighter.bDefeatWaitForIdle;
}
} // namespace KVRPawnTransformSwap
