// UKVRBlueprintFunctionLibrary: fighter animation playback for any mesh, and the fighter behind a component.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Kismet/BlueprintFunctionLibrary.h"

class AKVRPawn;
class UActorComponent;
class UAnimationAsset;
class USkeletalMeshComponent;

/** An asset made ready for single-node playback, with the play rate that stretches it. */
struct FKVRPlayableAnimation
{
    /** The asset to play: a blend space or montage as given, or a dynamic montage on the "Default" slot. */
    UAnimationAsset* Asset = nullptr;
    /** The rate of this one play: 1, except for a montage asset stretched to a desired duration. */
    float PlayRate = 1.f;
};

class UKVRBlueprintFunctionLibrary : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UKVRBlueprintFunctionLibrary, UBlueprintFunctionLibrary)

    /** The slot every fighter montage plays on. */
    static const FName DefaultSlotName;

    /**
     * Plays an asset on ChildMesh the way a fighter plays its own (as a montage on "Default" unless it is a
     * montage or blend space already, stretched to DesiredDuration when that is above 0), without blending
     * from the last pose and without touching any fighter. False without a mesh or a playable asset.
     */
    static bool PlayAnimAsMontage(USkeletalMeshComponent* ChildMesh, UAnimationAsset* AnimationAsset,
                                  bool bLoop, float DesiredDuration, float BlendInTime, float BlendOutTime);
    /** The component's owner when it is a fighter, else that owner's owner when it is one, else null. */
    static AKVRPawn* GetKVRPawnOwner(UActorComponent* InComp);

    /**
     * What a fighter mesh plays for Asset: a blend space as it is; a montage with zero-time blends (the asset
     * itself changes, for every fighter); anything else wrapped in a new dynamic montage. A DesiredDuration
     * above 0 makes one pass take that long, through the new montage's own rate or, for a shared montage
     * asset, through the play rate of this play alone. A null Asset in the result means nothing can play.
     */
    static FKVRPlayableAnimation ConvertForPlayback(UAnimationAsset* Asset, float DesiredDuration,
                                                    float BlendInTime, float BlendOutTime);
};
