// AKVRGameMode: turns a fighting stage into a match and holds its fighters, camera and damage statistics.
#pragma once

#include "Core/Logging/LogMacros.h"
#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/GameModeBase.h"

class AKVRCamera;
class AKVRPawn;
class AKVRPawn_Transformed;
class AKVRPlayerController;
class AKVRUnassignedPlayerController;
class AKVRStageBounds;
class APlayerController;
class UKVRGameInstance;
struct FKVRCameraWorldSettings;

/** Match set-up: each step that stops the set-up says why in a warning. */
DECLARE_LOG_CATEGORY_EXTERN(LogKVRMatchSetup, Log, All)

class AKVRGameMode : public AGameModeBase
{
    UCLASS_BODY(AKVRGameMode, AGameModeBase)

    /** Human players get an AKVRPlayerController. */
    AKVRGameMode();

    /** Controller ids set-up tries for idle controllers. */
    static constexpr int32 MaxControllerIds = 8;
    /** How far above the ceiling the parked transformed forms wait. */
    static constexpr float ParkingHeightAboveCeiling = 500.f;
    /** The field of view a stage gets when its camera settings hold none that a camera can use. */
    static constexpr float FallbackFieldOfView = 90.f;

    int32 LastDamage = 0;
    int32 TotalDamage = 0;
    int32 MaxDamage = 0;
    int32 MaxHits = 0;
    float DamageScale = 1.f;
    /** The fighter playing player 1 (the transformation swap re-points it to the live form). */
    TObjectPtr<AKVRPawn> Player1;
    TObjectPtr<AKVRPawn> Player2;
    TObjectPtr<AKVRCamera> Camera;

private:
    /** Idle controllers of the controller ids nobody plays with; entries may be null. */
    TArray<TObjectPtr<APlayerController>> UnassignedControllers;

public:
    /**
     * Sets the match up: players and CPU fighters created, placed and faced, their transformed forms parked,
     * everything linked, idle controllers made, the camera spawned and configured; then Initialized. A
     * missing prerequisite ends it silently, keeping what was done.
     */
    void BeginPlay() override;

    /** Player1 for 0, Player2 for 1, null otherwise. */
    AKVRPawn* GetPlayer(int32 Index) const;
    /** Screen position of the camera's player 1; (0, 0) without a camera or a projection. */
    FVector2D GetP1ScreenPos() const;
    /** Screen position of the camera's player 2; (0, 0) without a camera or a projection. */
    FVector2D GetP2ScreenPos() const;
    const TArray<TObjectPtr<APlayerController>>& GetUnassignedControllers() const
    {
        return UnassignedControllers;
    }

    // Training services and controller assignment.
    /** Training only: stores the flag in the game instance and shows or hides both forms' hit shapes. */
    void ShowHitboxes(bool Visible);
    /** The fighters' own training refill on both players, in any mode. */
    void TrainingRefill();
    /** Moves player 0 or 1 to another local controller id and mirrors it in the game instance; false
     *  without that player or its human controller. */
    bool SetControllerId(int32 PlayerIndex, int32 NewControllerId);
    /** Turns a human player's controller back into an idle one of the same id; the fighter stays. */
    void UnassignController(AKVRPlayerController* Controller);
    /** An idle controller was touched: in training it takes over the CPU dummy waiting for a human. */
    void UnassignedControllerInput(AKVRUnassignedPlayerController* Controller);

    /** Raised once at the end of a complete set-up; content implements it. */
    void Initialized();
    virtual void Initialized_Implementation();

private:
    /** The world, the game instance and the stage bounds set-up needs. */
    struct FMatchSetup
    {
        UWorld* World = nullptr;
        UKVRGameInstance* GameInstance = nullptr;
        AKVRStageBounds* Bounds = nullptr;
    };

    bool GatherPrerequisites(FMatchSetup& Setup) const;
    void RemoveAllPlayers(UWorld* World) const;
    /** The id player 1 is created with: the stored one, else the lowest free id player 2 has not claimed. */
    int32 ChoosePlayer1ControllerId(const UKVRGameInstance& GameInstance) const;
    /** Player 1's fighter: the human's pawn, or a CPU fighter spawned in its place. */
    bool SetUpPlayer1(const FMatchSetup& Setup, APlayerController* HumanController);
    /** Player 2's fighter: a spawned CPU fighter, or a second human player's pawn. */
    bool SetUpPlayer2(const FMatchSetup& Setup);
    /** Stands a fighter at its start on the bounds' forward axis, on the floor, with its gains. */
    void PlaceFighter(AKVRPawn& Fighter, const FMatchSetup& Setup, int32 Index) const;
    /** Spawns, parks and links a fighter's transformed form; false when the spawn fails. */
    bool SpawnTransformed(const FMatchSetup& Setup, AKVRPawn& Fighter, UClass* TransformedClass,
                          int32 Index) const;
    /** The same settings for a fighter and its transformed form. */
    void GiveStartValues(AKVRPawn& Fighter, const FMatchSetup& Setup, int32 Index) const;
    void LinkFighters();
    void CreateUnassignedControllers(const UKVRGameInstance& GameInstance);
    void SetMovementLimits(float MaxDistance) const;
    bool SpawnCamera(UWorld* World);
    void ConfigureCamera(const FKVRCameraWorldSettings& Settings, const AKVRStageBounds& Bounds) const;
    /** Player 1, player 2 and their transformed forms, for writes every one of them gets. */
    TArray<AKVRPawn*> GetAllFighters() const;
    FVector2D GetScreenPos(const AKVRPawn* Fighter) const;
    /** Creates a controller of ControllerClass and no pawn for a controller id, the player classes restored
     *  afterwards. */
    APlayerController* CreatePlayerWithoutPawn(int32 ControllerId, UClass* ControllerClass);
};
