// AKVRAIController: the controller of a fighter no human possesses (CPU opponent, training dummy), and its
// vocabulary.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/AIController.h"
#include "Engine/Timer/TimerManager.h"
#include "KelvaranMaster/Input/KVRInput.h"

class AKVRPawn;
class AKVRPlayerController;
class UKVRFighterInputs;
class UMNComboSet;
class UMNNode_Move;
class UWorld;

/** What a CPU controller does each frame. */
enum class EKVRAIAction : uint8
{
    KVRAIA_Stand,
    KVRAIA_Crouch,
    KVRAIA_Jump,
    KVRAIA_SuperJump,
    KVRAIA_Forward,
    /** Hands the fighter to a human who joins on it. */
    KVRAIA_Human,
    /** Fights as the CPU. */
    KVRAIA_CPU,
};
DECLARE_UENUM(EKVRAIAction)

/** How a training dummy blocks. */
enum class EKVRAIBlock : uint8
{
    KVRAIB_None,
    KVRAIB_All,
    KVRAIB_Crouch,
    KVRAIB_Standing,
};
DECLARE_UENUM(EKVRAIBlock)

/** Whether a training dummy bursts during the opponent's combo. */
enum class EKVRAIAutoBurst : uint8
{
    KVRAIAB_Off,
    KVRAIAB_Random,
    KVRAIAB_Fixed,
};
DECLARE_UENUM(EKVRAIAutoBurst)

/** The CPU brain's fight state. */
enum class EKVRAIFightState : uint8
{
    KVRAIFS_Neutral,
    KVRAIFS_Pressure,
    KVRAIFS_Defense,
    KVRAIFS_Zoning,
    KVRAIFS_Combo,
};
DECLARE_UENUM(EKVRAIFightState)

class AKVRAIController : public AAIController
{
    UCLASS_BODY(AKVRAIController, AAIController)

    /** Makes its own fighter inputs and cancel table. */
    explicit AKVRAIController(const FObjectInitializer& ObjectInitializer);

    EKVRAIAction Action = EKVRAIAction::KVRAIA_Stand;
    EKVRAIBlock Block = EKVRAIBlock::KVRAIB_None;
    bool bPushBlock = false;
    EKVRAIAutoBurst AutoBurst = EKVRAIAutoBurst::KVRAIAB_Off;
    /** Combo hit count for the burst (the upper bound of the random one). */
    int32 FixedAutoBurst = 5;
    int32 BurstTarget = 0;
    bool bBurstTargetChosen = false;
    /** CPU level: 0 weakest, 1 strongest; not clamped. */
    float AILevel = 1.f;
    /** A human controller attached in training. */
    AKVRPlayerController* PlayerController = nullptr;
    UKVRFighterInputs* Inputs = nullptr;
    AKVRPawn* Pawn = nullptr;
    bool bPawnIsTransformed = false;
    UWorld* World = nullptr;
    /** The jump delay of the Jump and SuperJump actions. */
    FTimerHandle JumpTimer;
    EKVRAIFightState FightState = EKVRAIFightState::KVRAIFS_Neutral;
    float StateTime = 0.f;
    /** The brain's held direction and the attack bits pressed this frame. */
    FKVRInput AIInput;
    bool bUseSuper = false;
    bool bTransformPending = false;

private:
    UMNComboSet* ComboSet = nullptr;
    TArray<UMNNode_Move*> SuperMoves;
    TArray<UMNNode_Move*> UltraMoves;

public:
    float TransformCooldown = 0.f;
};
