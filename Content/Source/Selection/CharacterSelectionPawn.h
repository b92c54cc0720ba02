// ACharacterSelectionPawn: a fighter as the character-select screen shows it: its mesh looping one animation.
#pragma once

#include "KelvaranMaster/KVRPawn_CharacterSelection.h"

class UAnimationAsset;
class USkeletalMeshComponent;

class ACharacterSelectionPawn : public AKVRPawn_CharacterSelection
{
    UCLASS_BODY(ACharacterSelectionPawn, AKVRPawn_CharacterSelection)

    /** The mesh, in single-node mode, is the root. */
    ACharacterSelectionPawn();

    USkeletalMeshComponent* Mesh = nullptr;
    /** What the mesh loops; the stage sets it per fighter. */
    UAnimationAsset* Animation = nullptr;

    /** Starts the loop and poses the mesh at once, so the first frame already shows the fighter posed. */
    void BeginPlay() override;
    /** Switches the loop and shows its first pose in the same frame. */
    void ShowAnimation(UAnimationAsset* NewAnimation);
};
