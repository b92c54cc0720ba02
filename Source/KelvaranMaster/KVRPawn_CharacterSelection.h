// AKVRPawn_CharacterSelection: the native base of the character-select screen's pawns; not a fighter.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/Pawn.h"

class USkeletalMeshComponent;

/** Content adds the meshes; this class only gives them an immediate pose update. */
class AKVRPawn_CharacterSelection : public APawn
{
    UCLASS_BODY(AKVRPawn_CharacterSelection, APawn)

protected:
    /** Poses SkeletalMesh now, so an animation content just set shows in this frame. */
    void RefreshAnimation(USkeletalMeshComponent* SkeletalMesh);
};
