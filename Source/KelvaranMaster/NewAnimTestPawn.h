// ANewAnimTestPawn: a character that plays one animation asset on request, for trying animations.
#pragma once

#include "Animation/Character.h"
#include "CoreUObject/CoreUObject.h"

class UAnimationAsset;

/** Not a fighter: the game's notifies on its mesh find no fighter. */
class ANewAnimTestPawn : public ACharacter
{
    UCLASS_BODY(ANewAnimTestPawn, ACharacter)

    /** Ticks; its mesh, when it has one, plays in single-node mode. */
    explicit ANewAnimTestPawn(const FObjectInitializer& ObjectInitializer);

    /** Plays Anim at rate 1 on the mesh's single-node instance; nothing without one. */
    void PlayAnimation(UAnimationAsset* Anim, bool bLoop);
};
