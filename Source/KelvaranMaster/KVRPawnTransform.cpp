// AKVRPawn: charging the transform meter, the transformation and the swap to the twin.
#include "Engine/Audio/Audio.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawnTransformSwap.h"

#include <limits>

namespace
{
using EState = EKVRPawnState;
using KVRPawnTransformSwap::IsDefeatedForGood;

bool IsOpponentPerformingUltra(const AKVRPawn& Fighter)
{
    return Fighter.Opponent && Fighter.Opponent->IsPerformingUltra();
}

void StopChargeSound(AKVRPawn& Fighter)
{
    if (Fighter.ChargeSoundLoop)
    {
        Fighter.ChargeSoundLoop->Deactivate();
    }
}
} // namespace

UAnimationAsset* AKVRPawn::NextTransformationAnimation() const
{
    return bTransformCinematicShown ? Transformation : Transformation_Cinematic;
}

void AKVRPawn::TransformPressed()
{
    if (IsLaunched() || IsFloored() || IsTransforming() || IsDefeatedForGood(*this) || WalkOnly ||
        IsTransformCoolingDown() || IsPerformingMove() || IsOpponentPerformingUltra(*this) ||
        Health <= ChargeDrainAmount || bBlockBurst)
    {
        return;
    }
    // Charging out of pressure makes the transformation a defensive one.
    if (PawnState == EState::KVRPS_Stun || PawnState == EState::KVRPS_ChargeTransform ||
        PawnState == EState::KVRPS_Block || PawnState == EState::KVRPS_CrouchBlock || IsPlaying(StandTurn) ||
        IsPlaying(CrouchTurn) || IsPlaying(AirComboBreak) || IsRecovering())
    {
        DefensiveTransform = true;
    }
    SetPawnState(EState::KVRPS_ChargeTransform, false);
    ChargeDrainTimer = 0.f;
    if (ChargeSoundLoop)
    {
        ChargeSoundLoop->Activate(false);
    }
}

void AKVRPawn::ChargeExchange()
{
    if (Health > ChargeDrainAmount)
    {
        Health -= ChargeDrainAmount;
        const int64 Sum = static_cast<int64>(Transform) + ChargeDrainAmount;
        Transform = static_cast<int32>(
            FMath::Clamp<int64>(Sum, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
        ChargeDrainTimer = 0.f;
    }
    else
    {
        // Charging never spends the last of the fighter's health.
        TransformReleased();
    }
    if (Transform >= MaxTransformPoints)
    {
        Transform = MaxTransformPoints;
        StopChargeSound(*this);
        // The release above may have started the transformation already; starting it again would restart
        // its animation.
        if (!IsTransforming())
        {
            StartTransform();
        }
    }
}

void AKVRPawn::TransformReleased()
{
    if (IsLaunched() || IsFloored() || IsTransforming() || IsDefeatedForGood(*this) || WalkOnly)
    {
        return;
    }
    if (PawnState == EState::KVRPS_ChargeTransform)
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
    ChargeDrainTimer = 0.f;
    StopChargeSound(*this);
    if (IsTransformReady())
    {
        StartTransform();
    }
}

void AKVRPawn::StartTransform()
{
    if (IsLaunched() || IsFloored() || IsDefeatedForGood(*this) || WalkOnly || !IsTransformReady() ||
        IsPerformingUltra() || bIsPerformingSuper || IsOpponentPerformingUltra(*this) || bBlockBurst)
    {
        return;
    }
    // A transformation that could not end in the twin would hold the fighter in Transform for good.
    UAnimationAsset* Animation = NextTransformationAnimation();
    if (!Animation || !Transformed || !MovementComponent || !Opponent ||
        !KVRPawnTransformSwap::GetSwapGameMode(*this))
    {
        return;
    }
    SetPawnState(EState::KVRPS_Transform, false);
    if (PawnState != EState::KVRPS_Transform)
    {
        return;
    }
    if (!PlaySlot(Animation, false))
    {
        SetPawnState(EState::KVRPS_Idle, false);
        return;
    }
    bTransformCinematicShown = true;
}

void AKVRPawn::FinishTransform()
{
    const bool bRefused = IsStunned() || IsLaunched() || IsFloored() || IsDefeatedForGood(*this) ||
                          WalkOnly || !IsTransformReady();
    if ((bRefused || !SwapToTwin()) && IsTransforming())
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
}

void AKVRPawn::SwapPawns()
{
    SwapToTwin();
}

bool AKVRPawn::SwapToTwin()
{
    AKVRGameMode* Mode = KVRPawnTransformSwap::GetSwapGameMode(*this);
    if (!Mode || !MovementComponent || !Transformed)
    {
        return false;
    }
    AKVRPawn& Twin = *Transformed;
    const KVRPawnTransformSwap::FHandOver HandOver =
        KVRPawnTransformSwap::HandOver(*this, Twin, *Mode, KVRPawnTransformSwap::ECarry::ToTwin, false);
    Twin.SetPawnState(EState::KVRPS_Idle, false);
    KVRPawnTransformSwap::Park(*this, HandOver);
    return true;
}
