// UKVRBlueprintFunctionLibrary: the asset conversion shared with the fighter, and the owner lookup.
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"

#include "Animation/AnimMontage.h"
#include "Animation/BlendSpace.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Components/ActorComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "KelvaranMaster/KVRPawn.h"

IMPLEMENT_CLASS(UKVRBlueprintFunctionLibrary, "/Script/KelvaranMaster")
{
    REFLECT_FUNCTION(PlayAnimAsMontage, FUNC_BlueprintCallable, "ChildMesh", "AnimationAsset", "bLoop",
                     "DesiredDuration", "BlendInTime", "BlendOutTime");
    REFLECT_FUNCTION(GetKVRPawnOwner, FUNC_BlueprintCallable, "InComp");
}

const FName UKVRBlueprintFunctionLibrary::DefaultSlotName("Default");

FKVRPlayableAnimation UKVRBlueprintFunctionLibrary::ConvertForPlayback(UAnimationAsset* Asset,
                                                                       float DesiredDuration,
                                                                       float BlendInTime, float BlendOutTime)
{
    FKVRPlayableAnimation Result;
    if (Cast<UBlendSpaceBase>(Asset))
    {
        Result.Asset = Asset;
        return Result;
    }
    // A duration of 0 would ask for an unbounded rate; like a negative one it keeps the asset's own rate.
    const bool bStretch = DesiredDuration > 0.f;
    if (UAnimMontage* Montage = Cast<UAnimMontage>(Asset))
    {
        Montage->BlendIn = FAlphaBlend(0.f);
        Montage->BlendOut = FAlphaBlend(0.f);
        Result.Asset = Montage;
        // The asset is shared by every fighter and every later play, so the stretch goes into this play's
        // rate, which multiplies the asset's own.
        if (bStretch && Montage->RateScale != 0.f)
        {
            Result.PlayRate = Montage->GetPlayLength() / DesiredDuration / Montage->RateScale;
        }
        return Result;
    }
    UAnimMontage* Dynamic = UAnimMontage::CreateSlotAnimationAsDynamicMontage(
        Cast<UAnimSequenceBase>(Asset), DefaultSlotName, BlendInTime, BlendOutTime, 1.f, 1, -1.f, 0.f);
    if (!Dynamic)
    {
        return Result;
    }
    // The dynamic montage belongs to this play alone, so it carries the stretch itself.
    if (bStretch)
    {
        Dynamic->RateScale = Dynamic->GetPlayLength() / DesiredDuration;
    }
    Result.Asset = Dynamic;
    return Result;
}

bool UKVRBlueprintFunctionLibrary::PlayAnimAsMontage(USkeletalMeshComponent* ChildMesh,
                                                     UAnimationAsset* AnimationAsset, bool bLoop,
                                                     float DesiredDuration, float BlendInTime,
                                                     float BlendOutTime)
{
    if (!ChildMesh || !AnimationAsset)
    {
        return false;
    }
    const FKVRPlayableAnimation Playable =
        ConvertForPlayback(AnimationAsset, DesiredDuration, BlendInTime, BlendOutTime);
    if (!Playable.Asset)
    {
        return false;
    }
    ChildMesh->PlayAnimation(Playable.Asset, bLoop);
    ChildMesh->SetPlayRate(Playable.PlayRate);
    return true;
}

AKVRPawn* UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(UActorComponent* InComp)
{
    AActor* Owner = InComp ? InComp->GetOwner() : nullptr;
    if (AKVRPawn* Fighter = Cast<AKVRPawn>(Owner))
    {
        return Fighter;
    }
    return Owner ? Cast<AKVRPawn>(Owner->GetOwner()) : nullptr;
}
