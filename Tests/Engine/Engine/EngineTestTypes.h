// Small actors, components and a fixture shared by the world, tick, timer and input tests.
#pragma once

#include "Engine/Components/SceneComponent.h"
#include "Engine/GameFramework/AIController.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/Input/InputDevices.h"
#include "Engine/Input/InputSettings.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** The fixed step of every gameplay-style test. */
inline constexpr float TestStep = 0.016666668f;

/**
 * Destroys the loaded content assets other than classes (which stay registered by name), so that a later test
 * can load the same paths from its own content root.
 */
void UnloadContentAssets();

/** What the test objects did, in order ("Name:Event"). */
std::vector<std::string>& TestLog();

class UTestLogComponent : public USceneComponent
{
    UCLASS_BODY(UTestLogComponent, USceneComponent)

    UTestLogComponent();
    int32 Phase = 4;
    float LastDelta = -1.f;
    int32 TickCount = 0;
    int32 TransformUpdates = 0;
    bool bDestroyOwnerInTick = false;

    void TickComponent(float DeltaTime, ELevelTick TickType,
                       FActorComponentTickFunction* ThisTickFunction) override;
    int32 GetPrePhysicsTickPhase() const override { return Phase; }
    void OnUpdateTransform() override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
};

class ATestActor : public AActor
{
    UCLASS_BODY(ATestActor, AActor)

    ATestActor();
    UTestLogComponent* Body = nullptr;
    float LastDelta = -1.f;
    int32 TickCount = 0;
    int32 TimerFires = 0;
    bool bDestroySelfInTick = false;
    TWeakObjectPtr<AActor> DestroyInTick;

    void Tick(float DeltaSeconds) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void OnTimer();
    void OnTimerDestroySelf();
};

class ATestPawn : public APawn
{
    UCLASS_BODY(ATestPawn, APawn)

    ATestPawn();
    bool bBegunPlay = false;
    int32 PossessedCount = 0;
    int32 UnPossessedCount = 0;
    void BeginPlay() override;
    void PossessedBy(AController* NewController) override;
    void UnPossessed() override;
};

class ATestPlayerController : public APlayerController
{
    UCLASS_BODY(ATestPlayerController, APlayerController)

    TArray<FKey> Pressed;
    TArray<FKey> Released;
    TArray<float> Horizontal;
    int32 SetupControllerId = -1;
    int32 PlayerTicks = 0;
    bool bRemoveSelfOnPress = false;
    /** When set, also receive the pressed keys and axis values (they outlive a controller that removes
     * itself). */
    TArray<FKey>* PressedOut = nullptr;
    TArray<float>* HorizontalOut = nullptr;

    void SetupInputComponent() override;
    void PlayerTick(float DeltaTime) override;
    void OnPressed(FKey Key);
    void OnReleased(FKey Key);
    void OnHorizontal(float Value);
};

class ATestGameMode : public AGameModeBase
{
    UCLASS_BODY(ATestGameMode, AGameModeBase)

    ATestGameMode();
    /** Spawned in BeginPlay: an auto-possessed pawn, checked before SpawnActor returned. */
    bool bSpawnPawnInBeginPlay = false;
    bool bSpawnedPawnHadBegunPlay = false;
    bool bSpawnedPawnWasPossessed = false;
    void BeginPlay() override;
};

/** A world with a game instance, a test game mode and begun play, on the simulated clock. */
class FWorldFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /** Advances the platform clock and ticks one fixed step. */
    void Step(int32 Frames = 1);
    template <typename T>
    T* Spawn(const FVector& Location = FVector::ZeroVector)
    {
        const FRotator Rotation = FRotator::ZeroRotator;
        return Cast<T>(World->SpawnActor(T::StaticClass(), &Location, &Rotation));
    }

    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
};
