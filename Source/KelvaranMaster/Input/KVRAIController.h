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

    /** Seconds between a landing (or the first grounded frame) and the dummy's next jump. */
    static constexpr float JumpDelaySeconds = 0.05f;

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
    TObjectPtr<AKVRPlayerController> PlayerController;
    UKVRFighterInputs* Inputs = nullptr;
    /** The fighter possessed (the engine's own link stays in AController). */
    TObjectPtr<AKVRPawn> Pawn;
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

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // Level-scaled random tests; each makes at most one draw of FMath::FRand.
    /** True when a draw is at most Lo + (Hi - Lo) × AILevel. */
    bool RollChance(float Lo, float Hi) const;
    /** RollChance with Lo and Hi times Mult while the fighter has less than 0.3 of its health; false without
     *  a fighter or with a MaxHealth of 0 (no health to compare), without a draw. */
    bool RollChanceByHealth(float Lo, float Hi, float Mult) const;
    /** The smaller of N and the integer part of R^Power × (N + 1), in 0..N; Power above 1 favours 0. A
     *  negative N (an empty list) gives 0 without a draw. */
    int32 RollIndex(int32 N, float Power) const;

    /** A transform press: a transform entry in the move buffer and the fighter's press; the next Tick
     *  releases it. */
    void PressTransform();
    /** Timer callback of the Jump action. */
    void DoJump();
    /** Timer callback of the SuperJump action. */
    void DoSuperJump();
    /** The CPU brain: fight state, opening, super permission, the state's choices, then the input tail. */
    void TickAI(float DeltaTime);

    /** Whether the opponent can be hit now or soon: a grounded one unless floored; an airborne one, with two
     *  draws, when it lands or leaves its stun soon. An airborne opponent whose landing cannot be predicted
     *  counts as landing in 0 frames. */
    bool IsOpponentOpen(const AKVRPawn& Opponent) const;

    /** The cancel table of the fighter possessed. */
    const UMNComboSet* GetComboSet() const { return ComboSet; }
    /** The network's root super moves, in root order. */
    const TArray<UMNNode_Move*>& GetSuperMoves() const { return SuperMoves; }
    /** The network's root ultra moves, in root order. */
    const TArray<UMNNode_Move*>& GetUltraMoves() const { return UltraMoves; }

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;

private:
    // Controller steps (KVRAIController.cpp).
    /** Detaches an attached human when the action is no longer Human; false while the world's game mode is
     *  not a fighting one (the tick stops and the hand-back is retried next frame). */
    bool HandBackPlayerController();
    /** The action's frame; false for Human and CPU, whose frames end the tick. */
    bool RunAction(AKVRPawn& Fighter, float DeltaSeconds);
    /** The Jump and SuperJump actions: stand still, and on the ground start the jump delay once. */
    void RunJumpAction(AKVRPawn& Fighter, void (AKVRAIController::*Callback)());
    void TickPushBlock(AKVRPawn& Fighter) const;
    void TickAutoBurst(AKVRPawn& Fighter);
    /** The hit count at which the dummy bursts in the opponent's current combo, or -1 for none. */
    int32 ChooseBurstTarget(int32 ComboHits);
    /** Inserts an entry stamped now at the front of the move buffer. */
    void PushInput(EKVRPatternType PatternType, EKVRDirPattern DirPattern, EKVRInputDir Direction,
                   EKVRInputAttack Attack);
    /** Adds attack bits to the ones pressed this frame. */
    void PressAttack(EKVRInputAttack Attack);

    // Brain steps (KVRAIBrain.cpp).
    void ChooseFightState(const AKVRPawn& Fighter, const AKVRPawn& Opponent);
    /** Once a second (and at a fresh fight state), whether super moves may be used. */
    void UpdateSuperPermission(const AKVRPawn& Fighter, const AKVRPawn& Opponent, float DeltaTime);
    void TickNeutral(AKVRPawn& Fighter, const AKVRPawn& Opponent);
    void ChooseNeutralDirection(const AKVRPawn& Fighter, const AKVRPawn& Opponent);
    void TryNeutralPoke(const AKVRPawn& Fighter, const AKVRPawn& Opponent);
    void TryNeutralTransform(AKVRPawn& Fighter);
    /** Pressure, and with bCombo the Combo parts too. */
    void TickPressure(AKVRPawn& Fighter, const AKVRPawn& Opponent, bool bOpen, bool bCombo,
                      EKVRInputAttack PreviousAttack);
    /** A special repeated during a Special move; true when it acted. */
    bool TryRepeatSpecial(const AKVRPawn& Fighter);
    /** A follow-up of the current move from the cancel table, unless the frame already acted; true when it
     *  acted. */
    bool TryCancel(const AKVRPawn& Fighter, bool bOpen, bool bCombo, bool bActed);
    /** The cancel move to push: a permitted air- or ground-matching super in a combo, else the table's
     *  ranking; null when the chosen move needs bars the brain may not use. */
    UMNNode_Move* ChooseCancel(const AKVRPawn& Fighter, const TArray<UMNNode_Move*>& Cancels, bool bCombo,
                               EKVRInputAttack& OutAttack) const;
    /** Dashes in, walks, or presses an attack when the opponent is in reach. */
    void TryApproach(const AKVRPawn& Fighter, const AKVRPawn& Opponent, bool bOpen, bool bCombo,
                     EKVRInputAttack PreviousAttack);
    void TryComboAttack(const AKVRPawn& Fighter, const AKVRPawn& Opponent, float Distance);
    void TickDefense(AKVRPawn& Fighter);
    void TryDefensiveBurst(AKVRPawn& Fighter);
    /** Plays the frame's direction and attack bits into the inputs and the fighter's movement calls. */
    void PlayInputs(const FKVRInput& Previous, float DeltaTime);
};
