// AKVRPawn: queries about controllers, inputs and animation frames; facing, depth layer and small commands.
#include "KelvaranMaster/KVRPawn.h"

#include "Animation/AnimSequenceBase.h"
#include "Animation/AnimSingleNodeInstance.h"
#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRCamera.h"

namespace
{
// The mesh looks along -Y of the capsule when facing right and along +Y when facing left.
constexpr float FacingRightYaw = -90.f;
constexpr float FacingLeftYaw = 90.f;
} // namespace

// A person can control the fighter directly or through an AI controller set to Human that holds
// the player controller. That link may still be empty, so null can also mean a human fighter whose
// controller has not been attached.
AKVRPlayerController* AKVRPawn::GetPlayerController() const
{
    AController* Current = GetController();
    if (AKVRPlayerController* Human = Cast<AKVRPlayerController>(Current))
    {
        return Human;
    }
    if (const AKVRAIController* CPU = Cast<AKVRAIController>(Current))
    {
        if (CPU->Action == EKVRAIAction::KVRAIA_Human)
        {
            return CPU->PlayerController;
        }
    }
    return nullptr;
}

// The human's inputs come first, and an AI controller's own inputs count only while its action is
// CPU. Other actions give null, so callers need a fallback, such as the straight jump in Jump.
UKVRFighterInputs* AKVRPawn::GetFighterInputs() const
{
    if (const AKVRPlayerController* Human = GetPlayerController())
    {
        return Human->Inputs;
    }
    if (const AKVRAIController* CPU = Cast<AKVRAIController>(GetController()))
    {
        if (CPU->Action == EKVRAIAction::KVRAIA_CPU)
        {
            return CPU->Inputs;
        }
    }
    return nullptr;
}

// True only in the gap where the AI controller is set to Human but holds no player controller yet.
bool AKVRPawn::WantsPlayerController() const
{
    const AKVRAIController* CPU = Cast<AKVRAIController>(GetController());
    return CPU && CPU->Action == EKVRAIAction::KVRAIA_Human && !CPU->PlayerController;
}

FVector AKVRPawn::GetStageOrigin() const
{
    return MovementComponent ? MovementComponent->StageOrigin : FVector::ZeroVector;
}

EKVRMoveDir AKVRPawn::ResolveDirection(EKVRInputDir Direction, bool bUseActualFacing) const
{
    if (!MovementComponent)
    {
        return EKVRMoveDir::KVRMD_None;
    }
    // The two facings differ while a turn is pending. For a fighter facing right that should face
    // left, Right resolves to Forward with the actual facing and to Back with the intended one.
    const bool bFacingRight =
        bUseActualFacing ? MovementComponent->bIsFacingRight : MovementComponent->bShouldFaceRight;
    switch (Direction)
    {
    case EKVRInputDir::KVRID_Right:
        return bFacingRight ? EKVRMoveDir::KVRMD_Forward : EKVRMoveDir::KVRMD_Back;
    case EKVRInputDir::KVRID_UpRight:
        return bFacingRight ? EKVRMoveDir::KVRMD_UpForward : EKVRMoveDir::KVRMD_UpBack;
    case EKVRInputDir::KVRID_Up:
        return EKVRMoveDir::KVRMD_Up;
    case EKVRInputDir::KVRID_UpLeft:
        return bFacingRight ? EKVRMoveDir::KVRMD_UpBack : EKVRMoveDir::KVRMD_UpForward;
    case EKVRInputDir::KVRID_Left:
        return bFacingRight ? EKVRMoveDir::KVRMD_Back : EKVRMoveDir::KVRMD_Forward;
    case EKVRInputDir::KVRID_DownLeft:
        return bFacingRight ? EKVRMoveDir::KVRMD_DownBack : EKVRMoveDir::KVRMD_DownForward;
    case EKVRInputDir::KVRID_Down:
        return EKVRMoveDir::KVRMD_Down;
    case EKVRInputDir::KVRID_DownRight:
        return bFacingRight ? EKVRMoveDir::KVRMD_DownForward : EKVRMoveDir::KVRMD_DownBack;
    case EKVRInputDir::KVRID_None:
        break;
    }
    // None covers both a neutral stick and a missing movement component. The dash code reads it as
    // forward.
    return EKVRMoveDir::KVRMD_None;
}

EKVRInputDir AKVRPawn::GetHeldDirection() const
{
    const UKVRFighterInputs* Inputs = GetFighterInputs();
    // A neutral stick and absent inputs look the same to the caller.
    return Inputs ? Inputs->DPadState : EKVRInputDir::KVRID_None;
}

int32 AKVRPawn::AnimationFramesElapsed() const
{
    return SkeletalMesh ? AnimationFramesOf(SkeletalMesh->GetPosition()) : 0;
}

int32 AKVRPawn::AnimationFramesRemaining() const
{
    const UAnimSingleNodeInstance* Instance = SkeletalMesh ? SkeletalMesh->GetSingleNodeInstance() : nullptr;
    if (!Instance)
    {
        return 0;
    }
    // An instance exists only if the mesh does, so the mesh needs no second test.
    return AnimationFramesOf(Instance->GetLength() - SkeletalMesh->GetPosition());
}

// Converts a time in the asset to game frames at the current playing speed. With a RateScale of 2
// and a play rate of 1, 0.5 seconds last 0.25; at 60 frames per second that would be 15 frames. A
// frame only partly covered is rounded down.
int32 AKVRPawn::AnimationFramesOf(float Seconds) const
{
    const UAnimSingleNodeInstance* Instance = SkeletalMesh ? SkeletalMesh->GetSingleNodeInstance() : nullptr;
    if (!Instance)
    {
        return 0;
    }
    const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(Instance->GetCurrentAsset());
    // A stretched montage asset runs at the rate of its play (1 for every other play) times its own.
    const float Rate = (Sequence ? Sequence->RateScale : 1.f) * Instance->GetPlayRate();
    // A rate of 0 stands for an animation that never advances; no frame count answers for it.
    if (Rate == 0.f)
    {
        return 0;
    }
    const float Frames = Seconds / Rate * AnimationFramesPerSecond;
    // A rate close to 0 can push the quotient to infinity, and converting that to an integer is
    // undefined, so it reports 0.
    return FMath::IsFinite(Frames) ? FMath::FloorToInt(Frames) : 0;
}

void AKVRPawn::SetActorToFollow(AKVRPawn* ActorToFollow)
{
    if (Camera)
    {
        Camera->ActorToFollow = ActorToFollow;
    }
}

// Fails for a fighter without a human player, and for a player controller with no local player
// behind it.
bool AKVRPawn::SetControllerId(int32 Id)
{
    const AKVRPlayerController* Human = GetPlayerController();
    ULocalPlayer* Player = Human ? Human->GetLocalPlayer() : nullptr;
    if (!Player)
    {
        return false;
    }
    Player->SetControllerId(Id);
    return true;
}

void AKVRPawn::RefreshFacing()
{
    if (!MovementComponent || !SkeletalMesh)
    {
        return;
    }
    const bool bFacingRight = MovementComponent->bIsFacingRight;
    // A mirrored fighter flips its pose in the animation, others flip the mesh by a negative X
    // scale. Facing right writes the scale back to 1, which undoes an earlier flip.
    if (bMirrored)
    {
        // The helper hands the facing to the proxy: the pose is mirrored while the fighter faces left.
        EnsureCustomAnimInstance();
    }
    else
    {
        SkeletalMesh->SetRelativeScale3D(bFacingRight ? FVector(1.f, 1.f, 1.f) : FVector(-1.f, 1.f, 1.f));
    }
    // A killed fighter's death animation is authored for the unturned mesh.
    const FRotator Facing = IsPlaying(InstantDeath)
                                ? FRotator::ZeroRotator
                                : FRotator(0.f, bFacingRight ? FacingRightYaw : FacingLeftYaw, 0.f);
    SkeletalMesh->SetRelativeRotation(Facing, false, nullptr, ETeleportType::None);
}

void AKVRPawn::SetDepthLayerValue(float DepthValue)
{
    // The owned primitives in GetComponents' order, without its list: hits change the layer many times.
    const TArray<UActorComponent*>& Components = GetOwnedComponentsUnsafe();
    for (int32 Index = 0; Index < Components.Num(); ++Index)
    {
        UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Components[Index]);
        // The cast gives null for components that are not primitives, so this one test skips those
        // as well as primitives being destroyed.
        if (IsValid(Primitive))
        {
            Primitive->SetCustomPrimitiveDataFloat(DepthLayerDataIndex, DepthValue);
        }
    }
}

void AKVRPawn::BringToFront()
{
    // This guard and the one in SendToBack end the mutual calls. If A comes forward while B is in
    // front, B goes back and calls A again, which returns here because its flag is already set.
    if (bIsInFrontDepthLayer)
    {
        return;
    }
    SetDepthLayerValue(DepthOffset);
    // Set before the calls on the others, so that the exchange with the opponent ends after one round.
    bIsInFrontDepthLayer = true;
    if (Transformed)
    {
        Transformed->BringToFront();
    }
    if (Opponent)
    {
        Opponent->SendToBack();
    }
}

void AKVRPawn::SendToBack()
{
    if (!bIsInFrontDepthLayer)
    {
        return;
    }
    // Zero is the back layer and DepthOffset the front one.
    SetDepthLayerValue(0.f);
    // Cleared before the opponent is called: its BringToFront calls back into this method, which
    // must then stop at the guard.
    bIsInFrontDepthLayer = false;
    if (Transformed)
    {
        Transformed->SendToBack();
    }
    if (Opponent)
    {
        Opponent->BringToFront();
    }
}
