// UKVRAnimNotify_CinematicScript: runs a cinematic script for the length of its window.
#pragma once

#include "Animation/AnimNotifyState.h"
#include "CoreUObject/CoreUObject.h"

class AKVRCinematicScript;
class AKVRPawn;

/**
 * Spawns ScriptClass when the window opens and ends and destroys it when the window closes. The notify object
 * is shared by every fighter that plays its animation, so the script it runs is kept per PlayerIndex. A
 * script never outlives its window: one that cannot start, one of a fighter without a player slot and one a
 * new window replaces are ended at once.
 */
class UKVRAnimNotify_CinematicScript : public UAnimNotifyState
{
    UCLASS_BODY(UKVRAnimNotify_CinematicScript, UAnimNotifyState)

    /** Player 1 and player 2 each have a slot. */
    static constexpr int32 PlayerSlotCount = 2;

    TSubclassOf<AKVRCinematicScript> ScriptClass;

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;

    /** The running script in a slot, or null. */
    AKVRCinematicScript* GetSlotScript(int32 Slot) const;

private:
    /** The slot of a fighter's PlayerIndex, or INDEX_NONE. */
    static int32 FindSlot(const AKVRPawn& Fighter);
    /** The script's end event and its destruction; the fighter stops pointing at it. */
    static void EndScript(AKVRCinematicScript* Script, AKVRPawn& Fighter);

    /** Held weakly: a script destroyed elsewhere reads as an empty slot. */
    TWeakObjectPtr<AKVRCinematicScript> Slots[PlayerSlotCount];
};
