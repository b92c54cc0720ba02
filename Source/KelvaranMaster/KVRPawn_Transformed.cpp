// AKVRPawn_Transformed: registration and construction.
#include "KelvaranMaster/KVRPawn_Transformed.h"

#include "Animation/AnimationAsset.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRPawnTransformSwap.h"

// Registers the transformed fighter's class and its editable settings with reflection; the
// constructor only forwards to the base fighter. TransformDrainTimer is left out, so content sees
// the interval but not the running time.
IMPLEMENT_CLASS(AKVRPawn_Transformed, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Normal, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(TransformDrainInterval);
    REFLECT_PROPERTY(TransformDrainAmount);
    REFLECT_PROPERTY(DetransformParticle);
    REFLECT_PROPERTY(DetransformSound);
    REFLECT_PROPERTY(Detransform);
    // Abstract keeps this class from being spawned directly; a match needs a concrete subclass.
    Builder.SetClassFlags(CLASS_Abstract);
    Builder.SetConfig("Game");
}

AKVRPawn_Transformed::AKVRPawn_Transformed(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer)
{
}

namespace
{
using EState = EKVRPawnState;
using KVRPawnTransformSwap::IsDefeatedForGood;

bool IsInHitState(const AKVRPawn& Fighter)
{
    return Fighter.IsStunned() || Fighter.IsLaunched() || Fighter.IsFloored();
}
} // namespace

void AKVRPawn_Transformed::Tick(float DeltaSeconds)
{
    bool bHandedBack = false;
    if (!IsTransforming())
    {
        if (TransformDrainTimer < TransformDrainInterval)
        {
            TransformDrainTimer += DeltaSeconds;
        }
        else
        {
            TransformDrainTimer = 0.f;
            const int64 Sum = static_cast<int64>(Health) + HealthRegenAmount;
            Health = static_cast<int32>(FMath::Max<int64>(0, FMath::Min<int64>(Sum, Regen)));
        }
        if (Transform <= 0)
        {
            Transform = 0;
            QuitTransform(false);
            bHandedBack = Normal && Normal->GetController() && !GetController();
        }
    }
    // The form has no per-airtime limit on air specials and air EX moves.
    AirSpecials = 0;
    AirEXs = 0;
    if (bHandedBack)
    {
        // Parked now: its frame would act on a pawn nobody plays.
        APawn::Tick(DeltaSeconds);
        return;
    }
    Super::Tick(DeltaSeconds);
}

void AKVRPawn_Transformed::TransformPressed() {}

void AKVRPawn_Transformed::TransformReleased()
{
    if (IsInHitState(*this) || IsTransforming() || IsDefeatedForGood(*this) || WalkOnly ||
        IsPerformingUltra() || bIsPerformingSuper || (Opponent && Opponent->IsPerformingUltra()))
    {
        return;
    }
    QuitTransform(true);
}

void AKVRPawn_Transformed::StartTransform()
{
    if (IsInHitState(*this) || IsDefeatedForGood(*this) || WalkOnly)
    {
        return;
    }
    // Only the end of the playing animation lets the twin out of Transform, and only a possible return.
    if (!CurrentAnimation || !Normal || !KVRPawnTransformSwap::GetSwapGameMode(*this))
    {
        return;
    }
    PawnState = EState::KVRPS_Transform;
}

void AKVRPawn_Transformed::FinishTransform()
{
    const bool bRefused = IsInHitState(*this) || IsDefeatedForGood(*this) || WalkOnly;
    if ((bRefused || !ReturnToNormal()) && IsTransforming())
    {
        SetPawnState(EState::KVRPS_Idle, false);
    }
}

bool AKVRPawn_Transformed::ReturnToNormal()
{
    AKVRGameMode* Mode = KVRPawnTransformSwap::GetSwapGameMode(*this);
    if (!Mode || !Normal)
    {
        return false;
    }
    AKVRPawn& Incoming = *Normal;
    const KVRPawnTransformSwap::FHandOver HandOver =
        KVRPawnTransformSwap::HandOver(*this, Incoming, *Mode, KVRPawnTransformSwap::ECarry::Meters, false);
    Incoming.bIsPerformingSuper = false;
    Incoming.SetPawnState(EState::KVRPS_Idle, false);
    KVRPawnTransformSwap::Park(*this, HandOver);
    return true;
}

void AKVRPawn_Transformed::QuitTransform(bool bVoluntary)
{
    AKVRGameMode* Mode = KVRPawnTransformSwap::GetSwapGameMode(*this);
    UWorld* World = GetWorld();
    if (!Mode || !Normal || !World)
    {
        return;
    }
    if (bVoluntary)
    {
        const int64 Rest = static_cast<int64>(Transform) - TransformReadyPoints;
        Transform = static_cast<int32>(FMath::Max<int64>(0, Rest));
    }
    if (DetransformParticle)
    {
        UGameplayStatics::SpawnEmitterAtLocation(this, DetransformParticle, GetActorLocation(),
                                                 GetActorRotation());
    }
    if (DetransformSound)
    {
        UGameplayStatics::PlaySound2D(this, DetransformSound);
    }
    AKVRPawn& Incoming = *Normal;
    const KVRPawnTransformSwap::FHandOver HandOver =
        KVRPawnTransformSwap::HandOver(*this, Incoming, *Mode, KVRPawnTransformSwap::ECarry::FormEnded, true);
    Incoming.TransitionSequence = CurrentAnimation;
    if (bVoluntary)
    {
        if (HandOver.OutgoingInputs)
        {
            HandOver.OutgoingInputs->MoveBuffer.Reset();
        }
        if (UKVRFighterInputs* IncomingInputs = Incoming.GetFighterInputs())
        {
            IncomingInputs->MoveBuffer.Reset();
        }
        SetPawnState(EState::KVRPS_Idle, false);
        Incoming.SetPawnState(EState::KVRPS_Idle, false);
        Incoming.LastDetransformTime = static_cast<float>(World->GetTimeSeconds());
    }
    else
    {
        // The normal form carries on with what the twin was doing, its motion continued by the transition.
        Incoming.SetPawnState(PawnState, false);
        if (CurrentAnimation)
        {
            Incoming.PlayAnim(Incoming.TransitionSequence, false, -1.f, 0.f, 0.f, false, false);
        }
    }
    KVRPawnTransformSwap::Park(*this, HandOver);
}
