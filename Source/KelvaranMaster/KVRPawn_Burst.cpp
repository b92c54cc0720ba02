// AKVRPawn_Burst: the burst transformation, the ring scatter and the defeat fling.
#include "KelvaranMaster/KVRPawn_Burst.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Components/BoxComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Combat/KVRVeskoRing.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawnTransformSwap.h"
#include "KelvaranMaster/Match/KVRCamera.h"

IMPLEMENT_CLASS(AKVRPawn_Burst, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(RingClass);
    REFLECT_PROPERTY(RingLossSound);
    REFLECT_FUNCTION(ScatterRings, FUNC_BlueprintCallable, "Amt");
    Builder.SetClassFlags(CLASS_Abstract);
    Builder.SetConfig("Game");
}

namespace
{
using EState = EKVRPawnState;

bool IsTurning(const AKVRPawn& Fighter)
{
    const UAnimationAsset* Playing = Fighter.CurrentAnimation;
    return Playing && (Playing == Fighter.StandTurn || Playing == Fighter.CrouchTurn);
}

bool IsUsingSuperOrUltra(const AKVRPawn& Fighter)
{
    return Fighter.IsPerformingUltra() || Fighter.bIsPerformingSuper;
}
} // namespace

AKVRPawn_Burst::AKVRPawn_Burst(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void AKVRPawn_Burst::TransformPressed()
{
    StartTransform();
}

void AKVRPawn_Burst::TransformReleased() {}

bool AKVRPawn_Burst::HasCustomDefeat() const
{
    return true;
}

bool AKVRPawn_Burst::IsTransformReady() const
{
    return !IsTransformCoolingDown() && TransformLockout <= 0.f && Transform >= MaxTransformPoints;
}

void AKVRPawn_Burst::StartTransform()
{
    if (IsRecovering() || KVRPawnTransformSwap::IsDefeatedForGood(*this) || WalkOnly || !IsTransformReady() ||
        !Opponent || Opponent->IsTransforming() || bBlockBurst || IsUsingSuperOrUltra(*this) ||
        IsUsingSuperOrUltra(*Opponent))
    {
        return;
    }
    // Without its animation the burst would never end.
    if (!Transformation || !MovementComponent)
    {
        return;
    }
    if (PawnState == EState::KVRPS_Stun || PawnState == EState::KVRPS_Launch ||
        PawnState == EState::KVRPS_ChargeTransform || PawnState == EState::KVRPS_Transform ||
        PawnState == EState::KVRPS_Block || PawnState == EState::KVRPS_CrouchBlock ||
        PawnState == EState::KVRPS_Floored || IsTurning(*this))
    {
        DefensiveTransform = true;
    }
    // A grab that holds this fighter lets go.
    ThrowCollisionDelegate.Broadcast(true, FVector::ZeroVector);
    SetPawnState(EState::KVRPS_Transform, false);
    if (!IsTransforming())
    {
        return;
    }
    if (!PlayAnim(Transformation, false, -1.f, 0.f, 0.f, false, false))
    {
        SetPawnState(EState::KVRPS_Idle, false);
        return;
    }
    Transform = 0;
}

void AKVRPawn_Burst::FinishTransform()
{
    SetPawnState(EState::KVRPS_Idle, false);
}

void AKVRPawn_Burst::Kill()
{
    if (!Capsule || !MovementComponent)
    {
        return;
    }
    Capsule->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    MovementComponent->bIgnoreFloor = true;
    if (Camera)
    {
        Camera->ActorToFollow = Opponent;
    }
    MovementComponent->bOnGround = false;
    MovementComponent->XSpeed = 0.f;
    MovementComponent->YSpeed = KillRiseSpeed;
    MovementComponent->ZSpeed = KillDepthSpeed;
    PlayAnim(InstantDeath, true, -1.f, 0.f, 0.f, false, false);
    MovementComponent->UpdateFacing();
}

void AKVRPawn_Burst::ScatterRings(int32 Amt)
{
    UWorld* World = GetWorld();
    UClass* Class = RingClass.Get();
    if (!World || !GameMode || !Class || Amt <= 0)
    {
        return;
    }
    if (RingLossSound)
    {
        UGameplayStatics::PlaySound2D(this, RingLossSound);
    }
    const USceneComponent* Root = GetRootComponent();
    const FVector Right = Root ? Root->GetRightVector() : FVector(0.f, 1.f, 0.f);
    const FVector Up(0.f, 0.f, 1.f);
    FVector Forward = Up.RotateAngleAxis(RingFanFirstDegrees, Right);
    FVector Backward = Up.RotateAngleAxis(-RingFanFirstDegrees, Right);
    float Speed = FirstFanRingSpeed;
    const FTransform SpawnTransform =
        Root ? FTransform(Root->GetComponentRotation(), Root->GetComponentLocation(), FVector(1.f, 1.f, 1.f))
             : FTransform::Identity;

    FActorSpawnParameters Parameters;
    Parameters.Owner = this;
    Parameters.bDeferConstruction = true;
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    for (int32 Index = 0; Index < Amt; ++Index)
    {
        const bool bOdd = Index % 2 == 1;
        if (AActor* Ring = World->SpawnActor(Class, SpawnTransform, Parameters))
        {
            PrepareScatteredRing(*Ring);
            Ring->FinishSpawning(SpawnTransform);
            LaunchScatteredRing(*Ring, (bOdd ? Forward : Backward) * Speed);
        }
        if (bOdd)
        {
            Forward = Forward.RotateAngleAxis(RingFanStepDegrees, Right);
            Backward = Backward.RotateAngleAxis(-RingFanStepDegrees, Right);
        }
        if (Index == LastFirstFanRing)
        {
            Speed = LaterRingSpeed;
            Forward = Up.RotateAngleAxis(RingFanFirstDegrees, Right);
            Backward = Up.RotateAngleAxis(-RingFanFirstDegrees, Right);
        }
    }
}

// A scattered ring starts free, uncollectable for a moment, and bounces on the stage.
void AKVRPawn_Burst::PrepareScatteredRing(AActor& Ring)
{
    AKVRVeskoRing* Pickup = Cast<AKVRVeskoRing>(&Ring);
    if (!Pickup)
    {
        return;
    }
    Pickup->DisableTime = Pickup->DefaultDisableTime;
    Pickup->Mode = EKVRVeskoRingMode::RM_Free;
    if (Pickup->Box)
    {
        Pickup->Box->SetCollisionResponseToChannel(ECC_WorldStatic, ECR_Block);
    }
}

void AKVRPawn_Burst::LaunchScatteredRing(AActor& Ring, const FVector& Velocity)
{
    if (AKVRVeskoRing* Pickup = Cast<AKVRVeskoRing>(&Ring))
    {
        Pickup->Velocity = Velocity;
    }
}
