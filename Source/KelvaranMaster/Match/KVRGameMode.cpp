// AKVRGameMode: registration, construction and the match queries.
#include "KelvaranMaster/Match/KVRGameMode.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"

// Registers the game mode with reflection and answers queries about the running match. GetPlayer
// reads the fighters stored during set-up, while the two screen position queries follow the
// fighters the match camera frames and project them through the first player controller's view.
// Before set-up has filled these pointers the queries fall back to null or (0, 0).
IMPLEMENT_CLASS(AKVRGameMode, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(LastDamage);
    REFLECT_PROPERTY(TotalDamage);
    REFLECT_PROPERTY(MaxDamage);
    REFLECT_PROPERTY(MaxHits);
    REFLECT_PROPERTY(DamageScale);
    REFLECT_PROPERTY(UnassignedControllers, CPF_NativeAccessSpecifierPrivate);
    REFLECT_FUNCTION(GetPlayer, FUNC_BlueprintCallable | FUNC_BlueprintPure, "Index");
    REFLECT_FUNCTION(GetP1ScreenPos, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetP2ScreenPos, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(ShowHitboxes, FUNC_BlueprintCallable, "Visible");
    REFLECT_FUNCTION(TrainingRefill, FUNC_BlueprintCallable);
    REFLECT_FUNCTION(SetControllerId, FUNC_BlueprintCallable, "PlayerIndex", "NewControllerId");
    REFLECT_FUNCTION(UnassignController, FUNC_None, "Controller");
    REFLECT_FUNCTION(UnassignedControllerInput, FUNC_None, "Controller");
    // A native event content implements but does not call.
    Builder.template AddFunction<&ThisClass::Initialized_Implementation>("Initialized",
                                                                         FUNC_BlueprintEvent | FUNC_Event);
    Builder.SetConfig("Game");
}

AKVRGameMode::AKVRGameMode()
{
    // Set-up swaps this class for a moment to create idle controllers and then puts it back, so it
    // also holds for players created later.
    PlayerControllerClass = AKVRPlayerController::StaticClass();
}

AKVRPawn* AKVRGameMode::GetPlayer(int32 Index) const
{
    if (Index == 0)
    {
        return Player1.Get();
    }
    return Index == 1 ? Player2.Get() : nullptr;
}

FVector2D AKVRGameMode::GetScreenPos(const AKVRPawn* Fighter) const
{
    const UWorld* World = GetWorld();
    const APlayerController* Viewer = World ? World->GetFirstPlayerController() : nullptr;
    FVector2D Screen(0.f, 0.f);
    // A failed projection may leave a partial value in Screen, so zero is returned explicitly. A
    // caller cannot tell this result from a fighter really at the top left corner.
    if (!Fighter || !Viewer ||
        !Viewer->ProjectWorldLocationToScreen(Fighter->GetActorLocation(), Screen, false))
    {
        return FVector2D(0.f, 0.f);
    }
    return Screen;
}

FVector2D AKVRGameMode::GetP1ScreenPos() const
{
    const AKVRCamera* MatchCamera = Camera.Get();
    return MatchCamera ? GetScreenPos(MatchCamera->Player1.Get()) : FVector2D(0.f, 0.f);
}

FVector2D AKVRGameMode::GetP2ScreenPos() const
{
    const AKVRCamera* MatchCamera = Camera.Get();
    return MatchCamera ? GetScreenPos(MatchCamera->Player2.Get()) : FVector2D(0.f, 0.f);
}

void AKVRGameMode::Initialized()
{
    // Dispatches through reflection to the version content implements; the empty native body below
    // serves when there is none.
    EVENT_BODY(Initialized);
}

void AKVRGameMode::Initialized_Implementation() {}
