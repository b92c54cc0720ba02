// UKVRAnimNotify_CinematicScript: registration and the life of each player's script.
#include "KelvaranMaster/Animation/KVRAnimNotify_CinematicScript.h"

#include "Animation/AnimSequenceBase.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRCinematicScript.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"

// Runs one cinematic script per player for the length of an animation window. The begin spawns the
// script at the fighter, points the fighter at it, starts it and records it in Slots; the end
// takes it out of the slot and hands it to EndScript. The slot is the only link between the two
// calls, so a script that gets none is ended within the begin.
IMPLEMENT_CLASS(UKVRAnimNotify_CinematicScript, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(ScriptClass, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

// PlayerIndex 0 and 1 map to themselves; -1 or 2 gives INDEX_NONE, which callers must test before
// indexing Slots.
int32 UKVRAnimNotify_CinematicScript::FindSlot(const AKVRPawn& Fighter)
{
    return Fighter.PlayerIndex >= 0 && Fighter.PlayerIndex < PlayerSlotCount ? Fighter.PlayerIndex
                                                                             : INDEX_NONE;
}

AKVRCinematicScript* UKVRAnimNotify_CinematicScript::GetSlotScript(int32 Slot) const
{
    if (Slot < 0 || Slot >= PlayerSlotCount)
    {
        return nullptr;
    }
    AKVRCinematicScript* Script = Slots[Slot].Get();
    // The weak pointer can still resolve while the actor is being destroyed, so both states are
    // checked; otherwise such a script could get a second end event.
    return IsValid(Script) && !Script->IsActorBeingDestroyed() ? Script : nullptr;
}

void UKVRAnimNotify_CinematicScript::EndScript(AKVRCinematicScript* Script, AKVRPawn& Fighter)
{
    // The pointer is cleared only if it still names this script, so ending an old one cannot
    // detach a newer one.
    if (Fighter.CinematicScript.Get() == Script)
    {
        Fighter.CinematicScript = nullptr;
    }
    if (IsValid(Script) && !Script->IsActorBeingDestroyed())
    {
        // The end event must come before Destroy, while the script is still a live actor.
        Script->OnCinematicEnd();
        Script->Destroy();
    }
}

void UKVRAnimNotify_CinematicScript::NotifyBegin(USkeletalMeshComponent* MeshComp,
                                                 UAnimSequenceBase* Animation, float TotalDuration)
{
    Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    UWorld* World = MeshComp ? MeshComp->GetWorld() : nullptr;
    AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp);
    UClass* Class = ScriptClass.Get();
    if (!World || !Fighter || !Class)
    {
        return;
    }
    const USceneComponent* Root = Fighter->GetRootComponent();
    const FTransform SpawnTransform = Root ? Root->GetComponentTransform() : FTransform::Identity;
    AKVRCinematicScript* Script = Cast<AKVRCinematicScript>(World->SpawnActor(Class, SpawnTransform));
    if (!Script)
    {
        return;
    }
    AKVRCamera* Camera = Fighter->Camera.Get();
    if (!UGameplayStatics::GetPlayerController(World, 0) || !Camera)
    {
        // Nothing would ever end a script that never started.
        Script->Destroy();
        return;
    }
    const int32 Slot = FindSlot(*Fighter);
    if (Slot != INDEX_NONE)
    {
        // The window this one replaces did not close, so its script is ended here.
        if (AKVRCinematicScript* Previous = GetSlotScript(Slot))
        {
            EndScript(Previous, *Fighter);
        }
    }
    // Set after the previous script has ended and before the start event, so the new script can
    // already be reached through the fighter while it starts.
    Fighter->CinematicScript = Script;
    Script->OnCinematicStart(Fighter, Camera);
    if (Slot == INDEX_NONE)
    {
        // Without a slot no window end could find the script again.
        EndScript(Script, *Fighter);
        return;
    }
    Slots[Slot] = Script;
}

void UKVRAnimNotify_CinematicScript::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::NotifyEnd(MeshComp, Animation);
    AKVRPawn* Fighter = UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(MeshComp);
    const int32 Slot = Fighter ? FindSlot(*Fighter) : INDEX_NONE;
    if (Slot == INDEX_NONE)
    {
        return;
    }
    AKVRCinematicScript* Script = GetSlotScript(Slot);
    // Emptied before EndScript, so anything the end event triggers already finds the slot free.
    Slots[Slot] = nullptr;
    if (Script)
    {
        EndScript(Script, *Fighter);
    }
}
