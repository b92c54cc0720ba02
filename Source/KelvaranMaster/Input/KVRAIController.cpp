// AKVRAIController: registration, possession, the per-frame actions of the dummy, the hand-back of an
// attached human, and the level-scaled random tests.
#include "KelvaranMaster/Input/KVRAIController.h"

#include "Core/HAL/PlatformTime.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNComboSet.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"

// Runs a fighter that no human is driving, one frame at a time. Possession caches the fighter, its
// cancel table and its root super and ultra moves. Each Tick then detaches a leftover human,
// releases last frame's transform press and runs the chosen action, and for the dummy actions it
// goes on to push block and auto burst. Jumps leave the frame through a short timer, whose
// callbacks look the fighter up again. The random tests at the end share AILevel as their
// difficulty scale.
IMPLEMENT_UENUM(EKVRAIAction, "/Script/KelvaranMaster", KVRAIA_Stand, KVRAIA_Crouch, KVRAIA_Jump,
                KVRAIA_SuperJump, KVRAIA_Forward, KVRAIA_Human, KVRAIA_CPU)
IMPLEMENT_UENUM(EKVRAIBlock, "/Script/KelvaranMaster", KVRAIB_None, KVRAIB_All, KVRAIB_Crouch,
                KVRAIB_Standing)
IMPLEMENT_UENUM(EKVRAIAutoBurst, "/Script/KelvaranMaster", KVRAIAB_Off, KVRAIAB_Random, KVRAIAB_Fixed)
IMPLEMENT_UENUM(EKVRAIFightState, "/Script/KelvaranMaster", KVRAIFS_Neutral, KVRAIFS_Pressure,
                KVRAIFS_Defense, KVRAIFS_Zoning, KVRAIFS_Combo)

IMPLEMENT_CLASS(AKVRAIController, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Action);
    REFLECT_PROPERTY(Block);
    REFLECT_PROPERTY(bPushBlock);
    REFLECT_PROPERTY(AutoBurst);
    REFLECT_PROPERTY(FixedAutoBurst);
    REFLECT_PROPERTY(AILevel);
    REFLECT_PROPERTY(PlayerController, CPF_None);
    REFLECT_PROPERTY(Inputs, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_InstancedReference);
    REFLECT_PROPERTY(ComboSet, CPF_NativeAccessSpecifierPrivate);
    REFLECT_PROPERTY(SuperMoves, CPF_NativeAccessSpecifierPrivate);
    REFLECT_PROPERTY(UltraMoves, CPF_NativeAccessSpecifierPrivate);
    // The strings name the parameters in declaration order, so a changed signature needs its
    // strings changed too.
    REFLECT_FUNCTION(RollChance, FUNC_Native | FUNC_Const, "Lo", "Hi");
    REFLECT_FUNCTION(RollChanceByHealth, FUNC_Native | FUNC_Const, "Lo", "Hi", "Mult");
    REFLECT_FUNCTION(RollIndex, FUNC_Native | FUNC_Const, "N", "Power");
    REFLECT_FUNCTION(PressTransform, FUNC_Native);
    REFLECT_FUNCTION(DoJump, FUNC_Native);
    REFLECT_FUNCTION(DoSuperJump, FUNC_Native);
    REFLECT_FUNCTION(TickAI, FUNC_Native, "DeltaTime");
}

namespace
{
/** A fighter's share of its health below which the health-scaled rolls change. */
constexpr float LowHealthShare = 0.3f;

bool IsBlocking(const AKVRPawn& Fighter)
{
    return Fighter.PawnState == EKVRPawnState::KVRPS_Block ||
           Fighter.PawnState == EKVRPawnState::KVRPS_CrouchBlock;
}
} // namespace

AKVRAIController::AKVRAIController(const FObjectInitializer& ObjectInitializer)
{
    // Tick drives the actions, the push block and the burst; without this flag it would not be
    // called.
    PrimaryActorTick.bCanEverTick = true;
    Inputs = ObjectInitializer.CreateDefaultSubobject<UKVRFighterInputs>("FighterInputs");
    ComboSet = ObjectInitializer.CreateDefaultSubobject<UMNComboSet>("ComboSet");
}

void AKVRAIController::BeginPlay()
{
    Super::BeginPlay();
    // Tick returns early while World is null, so no action runs before this point.
    World = GetWorld();
    if (Inputs)
    {
        Inputs->SetMotionProcessors();
    }
}

void AKVRAIController::OnPossess(APawn* InPawn)
{
    Super::OnPossess(InPawn);
    AKVRPawn* Fighter = Cast<AKVRPawn>(InPawn);
    Pawn = Fighter;
    if (!Fighter)
    {
        return;
    }
    if (ComboSet)
    {
        ComboSet->Build(Fighter->MoveNetwork);
    }
    // Emptied keeping their storage: a transformation possesses a new fighter and back again.
    SuperMoves.Reset();
    UltraMoves.Reset();
    if (const UMoveNetwork* Network = Fighter->MoveNetwork)
    {
        // Only root nodes are scanned, and roots that are not move nodes fail the cast and are
        // skipped. Both lists keep the network's order and hold plain pointers to its nodes, which
        // is why OnUnPossess empties them.
        for (UMNNode* Root : Network->RootNodes)
        {
            UMNNode_Move* Move = Cast<UMNNode_Move>(Root);
            if (Move && Move->Move.MoveType == EKVRMoveType::KVRMT_Super)
            {
                SuperMoves.Add(Move);
            }
            else if (Move && Move->Move.MoveType == EKVRMoveType::KVRMT_Ultra)
            {
                UltraMoves.Add(Move);
            }
        }
    }
    bPawnIsTransformed = Fighter->IsA(AKVRPawn_Transformed::StaticClass());
}

void AKVRAIController::OnUnPossess()
{
    Super::OnUnPossess();
    Pawn = nullptr;
    if (ComboSet)
    {
        ComboSet->Reset();
    }
    SuperMoves.Reset();
    UltraMoves.Reset();
}

// The order matters. The hand-back comes first so that a human who is still attached is let go
// before a dummy action moves the fighter. The transform release precedes the action because
// TickAI may press transform again; released afterwards, that press would end in the frame it
// began.
void AKVRAIController::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    AKVRPawn* Fighter = Pawn.Get();
    if (!World || !Fighter || !Fighter->MovementComponent)
    {
        return;
    }
    if (!HandBackPlayerController())
    {
        return;
    }
    if (bTransformPending)
    {
        Fighter->TransformReleased();
        bTransformPending = false;
    }
    if (!RunAction(*Fighter, DeltaSeconds))
    {
        return;
    }
    TickPushBlock(*Fighter);
    TickAutoBurst(*Fighter);
}

// Returns true at once when nobody is attached or the action is Human, which keeps the attachment.
// Otherwise the human loses its pawn link first, then its assignment in the game mode.
// PlayerController is cleared only after the mode was found, so a failed cast leaves it set for
// the next attempt.
bool AKVRAIController::HandBackPlayerController()
{
    AKVRPlayerController* Human = PlayerController.Get();
    if (!Human || Action == EKVRAIAction::KVRAIA_Human)
    {
        return true;
    }
    Human->PossessedPawn = nullptr;
    AKVRGameMode* Mode = Cast<AKVRGameMode>(World->GetAuthGameMode());
    if (!Mode)
    {
        return false;
    }
    // A controller without a local player has no id to hand back; it is only let go.
    Mode->UnassignController(Human);
    PlayerController = nullptr;
    return true;
}

bool AKVRAIController::RunAction(AKVRPawn& Fighter, float DeltaSeconds)
{
    switch (Action)
    {
    case EKVRAIAction::KVRAIA_Stand:
        Fighter.MoveHorizontal(0.f);
        Fighter.Uncrouch();
        return true;
    case EKVRAIAction::KVRAIA_Crouch:
        Fighter.Crouch();
        return true;
    case EKVRAIAction::KVRAIA_Jump:
        RunJumpAction(Fighter, &AKVRAIController::DoJump);
        return true;
    case EKVRAIAction::KVRAIA_SuperJump:
        RunJumpAction(Fighter, &AKVRAIController::DoSuperJump);
        return true;
    case EKVRAIAction::KVRAIA_Forward:
        // In the air no direction is sent, so the walk is only steered from the ground. The sign
        // follows the current facing and turns with the fighter when it switches sides.
        if (Fighter.MovementComponent->bOnGround)
        {
            Fighter.MoveHorizontal(Fighter.MovementComponent->bIsFacingRight ? 1.f : -1.f);
        }
        Fighter.Uncrouch();
        return true;
    case EKVRAIAction::KVRAIA_Human:
        // The link is written only when it differs, so a human attached while this action runs
        // gets the fighter on the next tick.
        if (AKVRPlayerController* Human = PlayerController.Get(); Human && Human->PossessedPawn != &Fighter)
        {
            Human->PossessedPawn = &Fighter;
        }
        return false;
    case EKVRAIAction::KVRAIA_CPU:
        TickAI(DeltaSeconds);
        return false;
    }
    // Reached only by an Action value outside the enumerators; the tick then ends as it does for
    // Human and CPU.
    return false;
}

void AKVRAIController::RunJumpAction(AKVRPawn& Fighter, void (AKVRAIController::*Callback)())
{
    Fighter.MoveHorizontal(0.f);
    Fighter.Uncrouch();
    FTimerManager& Timers = World->GetTimerManager();
    // This runs every frame, and setting an active timer again restarts it. Without the active
    // test, frames shorter than the 0.05 s delay would keep pushing the jump back and it would not
    // fire.
    if (Fighter.MovementComponent->bOnGround && !Timers.IsTimerActive(JumpTimer))
    {
        Timers.SetTimer(JumpTimer, this, Callback, JumpDelaySeconds, false);
    }
}

void AKVRAIController::DoJump()
{
    // The fighter may have been unpossessed during the delay, so the callback reads Pawn again
    // instead of relying on the one that started the timer.
    if (AKVRPawn* Fighter = Pawn.Get())
    {
        Fighter->Jump(false, false);
    }
}

void AKVRAIController::DoSuperJump()
{
    if (AKVRPawn* Fighter = Pawn.Get())
    {
        Fighter->SuperJump();
    }
}

void AKVRAIController::TickPushBlock(AKVRPawn& Fighter) const
{
    if (bPushBlock && IsBlocking(Fighter))
    {
        Fighter.PushBlock();
    }
}

// Compares the opponent's hit count with the target on each dummy frame. The sign test rejects the
// -1 that stands for no combo, and a negative FixedAutoBurst with it. After a burst the random
// target is dropped, so a later one is drawn afresh.
void AKVRAIController::TickAutoBurst(AKVRPawn& Fighter)
{
    const AKVRPawn* Opponent = Fighter.Opponent.Get();
    if (AutoBurst == EKVRAIAutoBurst::KVRAIAB_Off || !Fighter.IsTransformReady() || !Opponent)
    {
        return;
    }
    const int32 Target = ChooseBurstTarget(Opponent->HitCount);
    if (Target >= 0 && Opponent->HitCount == Target)
    {
        Fighter.TransformPressed();
        bBurstTargetChosen = false;
    }
}

// The random target is drawn once per combo and held until the count falls below 1; drawing every
// frame would skew bursts towards early hits. With FixedAutoBurst 5 and a combo first seen at 2
// hits, Spare is 3; a draw of 0.6 gives 0.6 × 4 = 2.4, cut to 2, so the burst comes at hit 4.
int32 AKVRAIController::ChooseBurstTarget(int32 ComboHits)
{
    if (AutoBurst == EKVRAIAutoBurst::KVRAIAB_Fixed)
    {
        return FixedAutoBurst;
    }
    if (ComboHits < 1)
    {
        bBurstTargetChosen = false;
        return -1;
    }
    if (!bBurstTargetChosen)
    {
        // A combo first seen beyond the upper bound bursts at once.
        const int32 Spare = FixedAutoBurst - ComboHits;
        int32 Extra = 0;
        if (Spare >= 0)
        {
            // The + 1 gives the upper bound itself a full share of the draws; Min covers a draw of
            // exactly 1, which would land one past it.
            Extra = FMath::Min(Spare, FMath::TruncToInt(FMath::FRand() * static_cast<float>(Spare + 1)));
        }
        BurstTarget = ComboHits + Extra;
        bBurstTargetChosen = true;
    }
    return BurstTarget;
}

void AKVRAIController::PressTransform()
{
    PushInput(EKVRPatternType::KVRPT_None, EKVRDirPattern::KVRDP_None, EKVRInputDir::KVRID_None,
              EKVRInputAttack::KVRIA_Transform);
    if (AKVRPawn* Fighter = Pawn.Get())
    {
        Fighter->TransformPressed();
    }
    // Set even without a fighter; Tick does not reach the release until one is possessed.
    bTransformPending = true;
}

void AKVRAIController::PushInput(EKVRPatternType PatternType, EKVRDirPattern DirPattern,
                                 EKVRInputDir Direction, EKVRInputAttack Attack)
{
    if (!Inputs)
    {
        return;
    }
    FKVRInputMove Entry;
    Entry.PatternType = PatternType;
    Entry.DirPattern = DirPattern;
    Entry.Direction = Direction;
    Entry.Attack = Attack;
    // The stamp matters because the fighter ignores entries that are too old, and index 0 is where
    // the buffer keeps its newest entry.
    Entry.Time = FPlatformTime::Seconds();
    Inputs->MoveBuffer.Insert(Entry, 0);
}

void AKVRAIController::PressAttack(EKVRInputAttack Attack)
{
    // Bits accumulate, so several presses in one frame become one combined attack.
    AIInput.Attack = CombineAttacks(AIInput.Attack, Attack);
}

bool AKVRAIController::RollChance(float Lo, float Hi) const
{
    // With Lo 0.2, Hi 0.6 and AILevel 0.5 the threshold is 0.4. A Lo above Hi makes the chance
    // fall as the level rises. Levels outside 0..1 extrapolate past both ends.
    return FMath::FRand() <= Lo + (Hi - Lo) * AILevel;
}

bool AKVRAIController::RollChanceByHealth(float Lo, float Hi, float Mult) const
{
    const AKVRPawn* Fighter = Pawn.Get();
    if (!Fighter || Fighter->MaxHealth == 0)
    {
        return false;
    }
    // The casts keep the fraction in the division. At 250 of 1000 health the share is 0.25, so Lo
    // 0.1 and Hi 0.3 with Mult 2 become 0.2 and 0.6.
    if (static_cast<float>(Fighter->Health) / static_cast<float>(Fighter->MaxHealth) < LowHealthShare)
    {
        Lo *= Mult;
        Hi *= Mult;
    }
    return RollChance(Lo, Hi);
}

// N is the highest index, not the count, so a caller passes the list size minus one. The 0
// returned for an empty list is not a valid index into it; check for emptiness first. With N 3 and
// Power 2, a draw of 0.5 gives 0.25 × 4 = 1, where Power 1 would give 2.
int32 AKVRAIController::RollIndex(int32 N, float Power) const
{
    if (N < 0)
    {
        return 0;
    }
    const float Scaled = FMath::Pow(FMath::FRand(), Power) * static_cast<float>(N + 1);
    return FMath::Min(N, FMath::TruncToInt(Scaled));
}
