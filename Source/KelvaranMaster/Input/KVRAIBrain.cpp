// AKVRAIController::TickAI, the CPU brain: each frame a fight state, an opening, the super permission, the
// state's choices of direction, attacks and buffered moves, then the tail that plays them as a human would.
#include "KelvaranMaster/Input/KVRAIController.h"

#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "MoveNetworkRuntime/MNComboSet.h"
#include "MoveNetworkRuntime/MNNode.h"

namespace
{
using EAttack = EKVRInputAttack;
using EDir = EKVRInputDir;
using EState = EKVRPawnState;

/** The two ends of a level-scaled roll (RollChance). */
struct FChance
{
    // Chance at level 0. UpdateSuperPermission builds its own pair of ends and blends them as Lo +
    // (Hi - Lo) * AILevel.
    float Lo;
    float Hi;
};

/** A chance written as its value at level 0 and its growth per level. */
struct FSlope
{
    float Base;
    // Added once per whole level, so {0.2, 0.3} gives 0.2 at level 0, 0.35 at level 0.5 and 0.5 at
    // level 1.
    float PerLevel;
};

// Fight-state choices, per frame.
constexpr FChance ComboChoice{0.055f, 0.85f};
/** The same range as ComboChoice, written as a slope of its own. */
constexpr FSlope PressureChoice{0.055f, 0.795f};
// Defense and Neutral top out far below Combo and Pressure, so even a high level is slower to fall
// back than to go on the offensive.
constexpr FChance DefenseChoice{0.0375f, 0.44f};
constexpr FChance NeutralChoice{0.0375f, 0.32f};

// The opening against an airborne opponent, in 60 Hz frames.
constexpr int32 OpeningNearFrames = 25;
// Worked with the base below: 20 frames left gives 0.15 * (25 - 20) + 0.1 = 0.85. IsOpponentOpen
// uses half of that at level 0 and the full value at level 1.
constexpr float OpeningChancePerFrame = 0.15f;
constexpr float OpeningChanceBase = 0.1f;
/** From this many frames before its landing the opponent counts as open for sure. */
constexpr int32 OpenForSureFrames = 12;
constexpr float OpeningLossPerFrame = 0.2f;

// Super permission: the meter factor per point and the level-scaled ends per unit of that factor.
constexpr float SuperFactorPerPoint = 2e-7f;
// Applied to the opponent's Transform and added to 0.5, so 200000 points make the factor 0.7.
constexpr float TransformFactorPerPoint = 1e-6f;
constexpr float SuperChanceLoPerFactor = 0.0559f;
constexpr float SuperChanceHiPerFactor = 0.6019f;
constexpr float TrainingSuperFactor = 0.1f;
/** A state time at most this far from 0 counts as a fresh fight state. */
constexpr float FreshStateTime = 1e-8f;

// Neutral.
constexpr float NeutralTurnChance = 0.1f;
constexpr FSlope FaceOpponentChoice{0.2f, 0.3f};
/** Farther apart than this (units along the plane) a flying CPU moves diagonally. */
constexpr float FlightDiagonalDistance = 100.f;
constexpr FSlope PokeTry{0.1f, 0.27f};
/** Pokes are likeliest inside this distance (units, three-dimensional). */
constexpr float PokeDistance = 80.f;
// At 40 units the chance is 0.1 + 40 * 0.005 = 0.3 and at 140 units about 0.05. It reaches zero
// near 200 units and is negative beyond, which ends pokes from afar.
constexpr float PokeChanceAtDistance = 0.1f;
constexpr float PokeGainPerUnitCloser = 0.005f;
constexpr float PokeLossPerUnitFarther = 0.00083333341f;
constexpr FChance LowPoke{0.1f, 0.4f};
constexpr float FlightTwoButtonChance = 0.001f;
constexpr FSlope TwoButtonChoice{0.001f, 0.024f};
constexpr FChance TransformChoice{0.002f, 0.007f};
constexpr float LowHealthTransformMult = 2.f;
/** Seconds the transformed form waits before it may turn back, after a Neutral frame with the meter ready. */
constexpr float NeutralTransformCooldown = 15.f;

// Pressure and Combo.
constexpr FChance LetGoOfDirection{0.0375f, 0.1f};
constexpr FChance RepeatSpecial{0.1f, 0.99f};
constexpr FChance CancelChoice{0.01f, 0.37f};
/** Power of the cancel ranking roll: the first follow-up by far most often. */
constexpr float CancelRankPower = 10.f;
/** Units along the plane beyond which a dash in grows likelier. */
constexpr float DashInDistance = 100.f;
/** Units along the plane inside which a dash is cut short. */
constexpr float DashStopDistance = 80.f;
// Shared by dashing in and cutting a dash short. A dash in needs more than 120 units to have a
// positive chance: 170 units give 0.7 - 0.2 = 0.5. The stop chance is 0.2 at 80 units, 0.7 at 30,
// and runs out at 100.
constexpr float DistanceChancePerUnit = 0.01f;
constexpr float DashChanceOffset = 0.2f;
/** The share of a distance-scaled chance used at level 0. */
constexpr float LowEndShare = 0.1f;
constexpr FChance WalkInChoice{0.0375f, 0.1f};
/** Frames ahead at which an airborne fighter judges whether the opponent will be in reach. */
constexpr int32 AirReachFrames = 8;
constexpr float AirReachBelow = -96.f;
constexpr float AirReachAbove = 64.f;
constexpr float ComboAttackLo = 0.01f;
constexpr float ComboAttackHiGrounded = 0.2f;
constexpr float ComboAttackHiElse = 0.37f;
/** Units along the plane around which a combo attack is pressed at its base chance. */
constexpr float ComboAttackDistance = 100.f;
// At 60 units the chance is 0.25 + 40 * 0.0025 = 0.35, at 0 units 0.5. It falls to zero at 180
// units and is negative beyond.
constexpr float ComboAttackChanceAtDistance = 0.25f;
constexpr float ComboAttackGainPerUnitCloser = 0.0025f;
constexpr float ComboAttackLossPerUnitFarther = 0.003125f;

// Defense.
/** Block-stun frames left from which a push-block gets likelier. */
constexpr int32 PushBlockFromFrames = 15;
// Counted on the frames above PushBlockFromFrames: 30 frames left give 0.02 * 15 = 0.3 as the
// upper end and a tenth of it as the lower.
constexpr float PushBlockChancePerFrame = 0.02f;
constexpr int32 BurstLatestFrame = 9;
constexpr FChance HealthyBurst{0.002f, 0.007f};
constexpr FChance LowHealthBurst{0.004f, 0.014f};
constexpr float LowHealthShare = 0.3f;
constexpr float HealthyBurstCooldown = 10.f;
constexpr float LowHealthBurstCooldown = 5.f;

/** One draw: true when it is at most the chance at Level. */
bool DrawWithin(const FSlope& Chance, float Level)
{
    // A chance of 1 or more passes on any draw and a negative one on none, so callers may pass
    // values outside 0 to 1 without clamping them first.
    return FMath::FRand() <= Chance.Base + Chance.PerLevel * Level;
}

bool IsBlocking(const AKVRPawn& Fighter)
{
    return Fighter.PawnState == EState::KVRPS_Block || Fighter.PawnState == EState::KVRPS_CrouchBlock;
}

// Block states are left out on purpose of the test: an airborne opponent that blocks counts as
// having no stun frames in IsOpponentOpen.
bool IsHitReacting(const AKVRPawn& Fighter)
{
    return Fighter.PawnState == EState::KVRPS_Stun || Fighter.PawnState == EState::KVRPS_Launch ||
           Fighter.PawnState == EState::KVRPS_Floored;
}

/** An empty slot never matches. */
bool IsPlaying(const AKVRPawn& Fighter, const UAnimationAsset* Slot)
{
    return Slot && Fighter.CurrentAnimation == Slot;
}

bool IsPlayingPushBlock(const AKVRPawn& Fighter)
{
    return IsPlaying(Fighter, Fighter.St_PushBlock) || IsPlaying(Fighter, Fighter.Cr_PushBlock) ||
           IsPlaying(Fighter, Fighter.Air_PushBlock);
}

/** The button of the bit numbered Power (Light 0, Medium 1, Heavy 2, Special 3). */
EAttack ButtonOf(int32 Power)
{
    // Power must stay within 0 to 3 to name a single button; callers draw it with a highest index
    // of 3 or use a fixed 3.
    return static_cast<EAttack>(1 << Power);
}

/** The attack a cancel into a move presses: the classes A and AA as one of their members. */
EAttack AttackForClass(EAttack MoveAttack, bool bWithA)
{
    if (MoveAttack == EAttack::KVRIA_AA)
    {
        return EAttack::KVRIA_MediumHeavy;
    }
    // The class A turns into Light only when the caller asks for it. ChooseCancel asks for
    // ordinary follow-ups and not for supers, whose A is passed on as it is.
    return bWithA && MoveAttack == EAttack::KVRIA_A ? EAttack::KVRIA_Light : MoveAttack;
}

/** Attack bits of Set that Other lacks. */
EAttack ButtonsMissingFrom(EAttack Set, EAttack Other)
{
    // The complement is cast back to uint8 because ~ works on a promoted int. With Set holding
    // Light and Medium (3) and Other holding Medium (2), Light (1) is left.
    const uint8 Bits = static_cast<uint8>(Set) & static_cast<uint8>(~static_cast<uint8>(Other));
    // The mask drops bits that are not buttons, so what reaches AttackPressed and AttackReleased
    // holds button bits alone.
    return static_cast<EAttack>(Bits & KVRInputAttackButtonMask);
}

// Screen axis, not relative to facing: right is positive whichever way the fighter looks. None and
// the pure verticals give 0.
float HorizontalAxisOf(EDir Direction)
{
    switch (Direction)
    {
    case EDir::KVRID_Right:
    case EDir::KVRID_UpRight:
    case EDir::KVRID_DownRight:
        return 1.f;
    case EDir::KVRID_UpLeft:
    case EDir::KVRID_Left:
    case EDir::KVRID_DownLeft:
        return -1.f;
    default:
        return 0.f;
    }
}

float VerticalAxisOf(EDir Direction)
{
    switch (Direction)
    {
    case EDir::KVRID_UpRight:
    case EDir::KVRID_Up:
    case EDir::KVRID_UpLeft:
        return 1.f;
    case EDir::KVRID_DownLeft:
    case EDir::KVRID_Down:
    case EDir::KVRID_DownRight:
        return -1.f;
    default:
        return 0.f;
    }
}

/** The screen direction toward which the fighter faces. */
EDir ForwardOf(const AKVRPawn& Fighter)
{
    // This reads where the fighter faces now, while CancelDirection and ChooseNeutralDirection
    // read bShouldFaceRight. The two flags can be told apart, so do not swap one for the other.
    return Fighter.MovementComponent->bIsFacingRight ? EDir::KVRID_Right : EDir::KVRID_Left;
}

// Height is ignored, so an opponent straight overhead is at distance 0. TryNeutralPoke measures
// with GetDistanceTo instead, where height counts.
float PlaneDistance(const AKVRPawn& Fighter, const AKVRPawn& Opponent)
{
    return FMath::Abs(Fighter.GetActorLocation().X - Opponent.GetActorLocation().X);
}

// Without a world, or with a game instance of another class, the answer is false and the match
// rules apply.
bool IsTraining(const UWorld* World)
{
    const UKVRGameInstance* GameInstance = World ? Cast<UKVRGameInstance>(World->GetGameInstance()) : nullptr;
    return GameInstance && GameInstance->bTrainingMode;
}

/** The screen direction that makes the fighter's move search resolve Move's direction as authored. */
EDir CancelDirection(const AKVRPawn& Fighter, const UMNNode_Move& Move)
{
    // The move's direction is written for a fighter facing right; it is mirrored below when the
    // fighter should face left, so an authored Right is buffered as Left.
    const EDir FacingRight = Move.GetInputDir();
    if (Fighter.MovementComponent->bShouldFaceRight)
    {
        return FacingRight;
    }
    return static_cast<EDir>(MirrorRingDirection(static_cast<uint8>(FacingRight)));
}
} // namespace

void AKVRAIController::TickAI(float DeltaTime)
{
    // Copied before the attack is cleared, because PlayInputs finds presses and releases by
    // comparing the two frames. The direction is not cleared: it stays held until a decision
    // changes it.
    const FKVRInput Previous = AIInput;
    AIInput.Attack = EAttack::KVRIA_None;
    // The wait runs down only in the transformed form. In the untransformed form it is wiped every
    // frame, so a wait set by TryNeutralTransform or TryDefensiveBurst matters only if the change
    // really happens.
    TransformCooldown = bPawnIsTransformed ? FMath::Max(0.f, TransformCooldown - DeltaTime) : 0.f;

    AKVRPawn* Fighter = Pawn.Get();
    const AKVRPawn* Opponent = Fighter ? Fighter->Opponent.Get() : nullptr;
    // Without both fighters and their movement there is nothing to judge; the tail still plays the inputs.
    if (Fighter && Fighter->MovementComponent && Opponent && Opponent->MovementComponent)
    {
        // The order matters: a state change here sets StateTime to 0, which UpdateSuperPermission
        // takes as its cue for a new draw, and the switch then acts on both results.
        ChooseFightState(*Fighter, *Opponent);
        const bool bOpen = IsOpponentOpen(*Opponent);
        UpdateSuperPermission(*Fighter, *Opponent, DeltaTime);
        switch (FightState)
        {
        case EKVRAIFightState::KVRAIFS_Neutral:
            TickNeutral(*Fighter, *Opponent);
            break;
        case EKVRAIFightState::KVRAIFS_Pressure:
        case EKVRAIFightState::KVRAIFS_Combo:
            TickPressure(*Fighter, *Opponent, bOpen, FightState == EKVRAIFightState::KVRAIFS_Combo,
                         Previous.Attack);
            break;
        case EKVRAIFightState::KVRAIFS_Defense:
            TickDefense(*Fighter);
            break;
        case EKVRAIFightState::KVRAIFS_Zoning:
            break;
        }
    }
    // Runs whatever was decided, so a button dropped this frame is released even when there is no
    // opponent.
    PlayInputs(Previous, DeltaTime);
}

void AKVRAIController::ChooseFightState(const AKVRPawn& Fighter, const AKVRPawn& Opponent)
{
    // The first situation that matches decides alone; when its roll fails the old state stays and
    // no later branch is tried. The rolls thus act as reaction time: at level 0 Pressure is drawn
    // at 0.055 per frame, about 18 frames on average.
    EKVRAIFightState Choice = FightState;
    if (Fighter.HitCount > 0 && !Opponent.IsRecovering())
    {
        if (RollChance(ComboChoice.Lo, ComboChoice.Hi))
        {
            Choice = EKVRAIFightState::KVRAIFS_Combo;
        }
    }
    else if (IsBlocking(Opponent) || Opponent.IsRecovering())
    {
        if (DrawWithin(PressureChoice, AILevel))
        {
            Choice = EKVRAIFightState::KVRAIFS_Pressure;
        }
    }
    else if (Opponent.HitCount > 0 || IsBlocking(Fighter) || Fighter.IsRecovering())
    {
        if (RollChance(DefenseChoice.Lo, DefenseChoice.Hi))
        {
            Choice = EKVRAIFightState::KVRAIFS_Defense;
        }
    }
    else if (RollChance(NeutralChoice.Lo, NeutralChoice.Hi))
    {
        Choice = EKVRAIFightState::KVRAIFS_Neutral;
    }
    // Choosing the running state again must not restart StateTime, or the super permission would
    // be drawn anew each time instead of about once a second.
    if (Choice != FightState)
    {
        FightState = Choice;
        StateTime = 0.f;
    }
}

bool AKVRAIController::IsOpponentOpen(const AKVRPawn& Opponent) const
{
    const UKVRMovementComponent& Movement = *Opponent.MovementComponent;
    if (Movement.bOnGround)
    {
        // On the ground no draw is made: the opponent is open unless it is floored.
        return !Opponent.IsFloored();
    }
    // The movement's own landing prediction answers 0 wherever the arithmetic has no answer.
    const int32 FramesToLand = Movement.FramesUntilFloor();
    // An opponent in the air that is not reacting to a hit gets 0 here. Nearest is then 0 and the
    // chance 0.15 * 25 + 0.1 = 3.85, so the first draw passes even at level 0 and the landing draw
    // alone decides.
    const int32 StunFrames = IsHitReacting(Opponent) ? Opponent.AnimationFramesRemaining() : 0;
    // Both counts must be long for this early no. If just one is, the shorter one sets the chance
    // below, which is therefore worked out from fewer than 25 frames.
    if (FramesToLand >= OpeningNearFrames && StunFrames >= OpeningNearFrames)
    {
        return false;
    }
    const int32 Nearest = FMath::Min(FramesToLand, StunFrames);
    const float Chance =
        OpeningChancePerFrame * static_cast<float>(OpeningNearFrames - Nearest) + OpeningChanceBase;
    if (!DrawWithin(FSlope{0.5f * Chance, 0.5f * Chance}, AILevel))
    {
        return false;
    }
    // With 12 or more frames to land the limit is 1 or higher and the draw passes. With 9 frames
    // it is 1 - 0.2 * 3 = 0.4, and by 7 frames it has sunk to about zero.
    return FMath::FRand() <= 1.f - OpeningLossPerFrame * static_cast<float>(OpenForSureFrames - FramesToLand);
}

void AKVRAIController::UpdateSuperPermission(const AKVRPawn& Fighter, const AKVRPawn& Opponent,
                                             float DeltaTime)
{
    const bool bFreshState = FMath::Abs(StateTime) <= FreshStateTime;
    // Permission is kept between draws. A new one comes in a fresh state or when this frame
    // crosses a whole second: 0.99 plus 0.02 goes from 0 to 1 and draws, 0.50 plus 0.02 does not.
    if (!bFreshState && FMath::TruncToInt(StateTime) == FMath::TruncToInt(StateTime + DeltaTime))
    {
        return;
    }
    if (Opponent.MaxHealth == 0)
    {
        // No health to compare: no permission, and no draw.
        bUseSuper = false;
        return;
    }
    // The meter raises the factor above 0.5 only while it is not full; a full one counts the same
    // as an empty one.
    const float TransformFactor =
        Opponent.Transform < AKVRPawn::MaxTransformPoints
            ? static_cast<float>(Opponent.Transform) * TransformFactorPerPoint + 0.5f
            : 0.5f;
    const float MaxHealth = static_cast<float>(Opponent.MaxHealth);
    // Runs from 0.5 at full health to 1 at no health, so a weakened opponent up to doubles the
    // chance of a super.
    const float HealthFactor = (MaxHealth - static_cast<float>(Opponent.Health)) * 0.5f / MaxHealth + 0.5f;
    // With 1000000 super points against an opponent at full health and an empty transform meter
    // this is 1000000 * 0.5 * 2e-7 * 0.5 = 0.05, which makes the chance about 0.003 at level 0 and
    // 0.03 at level 1.
    float Factor =
        static_cast<float>(Fighter.SuperPts) * TransformFactor * SuperFactorPerPoint * HealthFactor;
    if (IsTraining(World))
    {
        Factor *= TrainingSuperFactor;
    }
    const float Lo = SuperChanceLoPerFactor * Factor;
    const float Hi = SuperChanceHiPerFactor * Factor;
    bUseSuper = FMath::FRand() <= Lo + (Hi - Lo) * AILevel;
}

void AKVRAIController::TickNeutral(AKVRPawn& Fighter, const AKVRPawn& Opponent)
{
    // In the other nine frames of ten, on average, the held direction carries on, so the fighter
    // walks in stretches instead of jittering.
    if (FMath::FRand() <= NeutralTurnChance)
    {
        ChooseNeutralDirection(Fighter, Opponent);
    }
    // Comes after the direction choice because a poke that does not go low is buffered with the
    // direction held at that moment.
    TryNeutralPoke(Fighter, Opponent);
    // In flight the chance is flat and ignores the level; otherwise it grows from 0.001 to 0.025
    // at level 1. This roll is separate from the poke, so one frame can ask for both.
    const bool bTwoButtons = Fighter.MovementComponent->bFlightMode ? FMath::FRand() <= FlightTwoButtonChance
                                                                    : DrawWithin(TwoButtonChoice, AILevel);
    if (bTwoButtons)
    {
        PressAttack(EAttack::KVRIA_MediumHeavy);
        PushInput(EKVRPatternType::KVRPT_None, EKVRDirPattern::KVRDP_None, EDir::KVRID_None,
                  EAttack::KVRIA_MediumHeavy);
    }
    TryNeutralTransform(Fighter);
}

void AKVRAIController::ChooseNeutralDirection(const AKVRPawn& Fighter, const AKVRPawn& Opponent)
{
    const UKVRMovementComponent& Movement = *Fighter.MovementComponent;
    if (DrawWithin(FaceOpponentChoice, AILevel))
    {
        // Toward the side the fighter should face, even if it has not turned yet.
        AIInput.Direction = Movement.bShouldFaceRight ? EDir::KVRID_Right : EDir::KVRID_Left;
        return;
    }
    if (Movement.bFlightMode)
    {
        const FVector Own = Fighter.GetActorLocation();
        const FVector Other = Opponent.GetActorLocation();
        // At equal height the fighter counts as below and goes up.
        const bool bAbove = Own.Z > Other.Z;
        if (PlaneDistance(Fighter, Opponent) > FlightDiagonalDistance)
        {
            const bool bRightOfOpponent = Own.X > Other.X;
            AIInput.Direction = bAbove ? (bRightOfOpponent ? EDir::KVRID_DownLeft : EDir::KVRID_DownRight)
                                       : (bRightOfOpponent ? EDir::KVRID_UpLeft : EDir::KVRID_UpRight);
        }
        else
        {
            AIInput.Direction = bAbove ? EDir::KVRID_Down : EDir::KVRID_Up;
        }
        return;
    }
    // Any of the nine, None included; a draw of exactly 1 gives the last.
    const int32 Index = FMath::Min(8, FMath::TruncToInt(FMath::FRand() * 9.f));
    AIInput.Direction = static_cast<EDir>(Index);
}

void AKVRAIController::TryNeutralPoke(const AKVRPawn& Fighter, const AKVRPawn& Opponent)
{
    if (!DrawWithin(PokeTry, AILevel))
    {
        return;
    }
    const float Distance = Fighter.GetDistanceTo(&Opponent);
    const float Chance = Distance < PokeDistance
                             ? PokeChanceAtDistance + (PokeDistance - Distance) * PokeGainPerUnitCloser
                             : PokeChanceAtDistance - (Distance - PokeDistance) * PokeLossPerUnitFarther;
    // Written as a negated test so that a chance that is not a number also ends the attempt.
    if (!(FMath::FRand() <= Chance))
    {
        return;
    }
    const EAttack Button = ButtonOf(RollIndex(3, 2.f));
    PressAttack(Button);
    // Only the buffered entry goes low. AIInput.Direction is untouched, so the fighter's held
    // direction, and with it the crouch in PlayInputs, does not change.
    const EDir Direction = RollChance(LowPoke.Lo, LowPoke.Hi) ? EDir::KVRID_Down : AIInput.Direction;
    PushInput(EKVRPatternType::KVRPT_None, EKVRDirPattern::KVRDP_None, Direction, Button);
}

void AKVRAIController::TryNeutralTransform(AKVRPawn& Fighter)
{
    if (bPawnIsTransformed)
    {
        // The roll stands before the wait, so a draw is spent while the wait still runs, but the
        // form is not changed back until it has reached 0.
        if (RollChanceByHealth(TransformChoice.Lo, TransformChoice.Hi, LowHealthTransformMult) &&
            TransformCooldown <= 0.f)
        {
            PressTransform();
        }
        return;
    }
    if (!Fighter.IsTransformReady())
    {
        return;
    }
    if (RollChanceByHealth(TransformChoice.Lo, TransformChoice.Hi, LowHealthTransformMult))
    {
        PressTransform();
    }
    // Set whether or not the roll passed. If the fighter stays untransformed, TickAI clears it in
    // the next frame.
    TransformCooldown = NeutralTransformCooldown;
}

void AKVRAIController::TickPressure(AKVRPawn& Fighter, const AKVRPawn& Opponent, bool bOpen, bool bCombo,
                                    EKVRInputAttack PreviousAttack)
{
    if (AIInput.Direction != EDir::KVRID_None && RollChance(LetGoOfDirection.Lo, LetGoOfDirection.Hi))
    {
        AIInput.Direction = EDir::KVRID_None;
    }
    // Tried first, since a repeated special rules out both the cancel and the approach of this
    // frame.
    bool bActed = bCombo && TryRepeatSpecial(Fighter);
    if (Fighter.CurrentNode && !Fighter.ReadiedInputNode)
    {
        // TryCancel refuses when bActed is already true, and the trailing bActed keeps that
        // earlier success from being overwritten by its false.
        bActed = TryCancel(Fighter, bOpen, bCombo, bActed) || bActed;
    }
    if (!bActed)
    {
        TryApproach(Fighter, Opponent, bOpen, bCombo, PreviousAttack);
    }
}

bool AKVRAIController::TryRepeatSpecial(const AKVRPawn& Fighter)
{
    const UMNNode_Move* Current = Fighter.CurrentNode;
    // The roll is last, so no draw is made unless the fighter is on the ground in a Special move
    // without a direction pattern. The null test on Current must stay ahead of the reads through
    // it.
    if (!Fighter.IsPerformingMove() || !Current || Current->Move.Attack != EAttack::KVRIA_Special ||
        Current->Move.DirPattern != EKVRDirPattern::KVRDP_None || !Fighter.MovementComponent->bOnGround ||
        !RollChance(RepeatSpecial.Lo, RepeatSpecial.Hi))
    {
        return false;
    }
    PressAttack(EAttack::KVRIA_Special);
    AIInput.Direction = EDir::KVRID_None;
    return true;
}

bool AKVRAIController::TryCancel(const AKVRPawn& Fighter, bool bOpen, bool bCombo, bool bActed)
{
    const FKVRMoveCancels* Cancels = ComboSet ? ComboSet->GetCancelMap().Find(Fighter.CurrentNode) : nullptr;
    const bool bGround = Fighter.MovementComponent->bOnGround;
    // On the ground a cancel needs an open opponent; in the air that is waived. Either way an
    // attack must have landed or a super be running. The empty check also protects ChooseCancel,
    // which indexes the list straight away.
    if (!(!bGround || bOpen) || bActed || !Cancels || Cancels->Nodes.IsEmpty() ||
        !(Fighter.bHasLandedAttack || Fighter.bIsPerformingSuper) ||
        !RollChance(CancelChoice.Lo, CancelChoice.Hi))
    {
        return false;
    }
    EAttack Attack = EAttack::KVRIA_None;
    const UMNNode_Move* Move = ChooseCancel(Fighter, Cancels->Nodes, bCombo, Attack);
    if (!Move)
    {
        return false;
    }
    // The brain's own held direction is left as it is: the cancel is a buffered entry only.
    PushInput(Move->Move.PatternType, Move->Move.DirPattern, CancelDirection(Fighter, *Move), Attack);
    return true;
}

UMNNode_Move* AKVRAIController::ChooseCancel(const AKVRPawn& Fighter, const TArray<UMNNode_Move*>& Cancels,
                                             bool bCombo, EKVRInputAttack& OutAttack) const
{
    const bool bAir = !Fighter.MovementComponent->bOnGround;
    int32 SuperCount = 0;
    for (const UMNNode_Move* Super : SuperMoves)
    {
        SuperCount += Super && Super->Move.bAir == bAir ? 1 : 0;
    }
    // Supers replace the listed follow-ups here: they come from SuperMoves, not from the current
    // move's cancels, and only in Combo, with permission and with no super running.
    if (bUseSuper && SuperCount > 0 && bCombo && !Fighter.bIsPerformingSuper)
    {
        int32 Pick = RollIndex(SuperCount - 1, 1.f);
        for (UMNNode_Move* Super : SuperMoves)
        {
            // Pick counts down only on supers that fit the air or ground state, because the tests
            // before it short-circuit. With Pick at 1 the first fitting super lowers it to 0 and
            // the second is taken.
            if (Super && Super->Move.bAir == bAir && Pick-- == 0)
            {
                OutAttack = AttackForClass(Super->Move.Attack, false);
                return Super;
            }
        }
        return nullptr;
    }
    UMNNode_Move* Move = Cancels[RollIndex(Cancels.Num() - 1, CancelRankPower)];
    // A move that costs bars is refused without super permission. No second candidate is drawn, so
    // the cancel is simply given up for this frame.
    if (!Move || (!bUseSuper && Move->Move.RequiredBars != 0))
    {
        return nullptr;
    }
    OutAttack = AttackForClass(Move->Move.Attack, true);
    return Move;
}

void AKVRAIController::TryApproach(const AKVRPawn& Fighter, const AKVRPawn& Opponent, bool bOpen, bool bCombo,
                                   EKVRInputAttack PreviousAttack)
{
    // A fighter that is mid-move or has an input readied must not walk, dash or start a fresh
    // attack; follow-ups then belong to TryCancel.
    if (Fighter.ReadiedInputNode || Fighter.IsPerformingMove())
    {
        return;
    }
    const bool bGround = Fighter.MovementComponent->bOnGround;
    const float Distance = PlaneDistance(Fighter, Opponent);
    if (bGround && Fighter.PawnState != EState::KVRPS_Dash)
    {
        const float DashChance = (Distance - DashInDistance) * DistanceChancePerUnit - DashChanceOffset;
        if (RollChance(LowEndShare * DashChance, DashChance))
        {
            const EDir Forward = ForwardOf(Fighter);
            PressAttack(EAttack::KVRIA_MediumHeavy);
            PushInput(EKVRPatternType::KVRPT_None, EKVRDirPattern::KVRDP_None, Forward,
                      EAttack::KVRIA_MediumHeavy);
            AIInput.Direction = Forward;
            return;
        }
        // Walking in does not end the decision: the same frame can still go on to an attack below.
        if (RollChance(WalkInChoice.Lo, WalkInChoice.Hi))
        {
            AIInput.Direction = ForwardOf(Fighter);
        }
    }
    else if (bGround)
    {
        const float StopChance = (DashStopDistance - Distance) * DistanceChancePerUnit + DashChanceOffset;
        if (RollChance(LowEndShare * StopChance, StopChance))
        {
            // Down cuts the dash short, and returning here keeps an attack from being pressed in
            // the same frame.
            AIInput.Direction = EDir::KVRID_Down;
            return;
        }
    }
    // An attack needs a frame without buttons before it. PlayInputs reports only buttons absent
    // from the previous frame, so the gap lets the same button count as a new press.
    if (!bCombo || PreviousAttack != EAttack::KVRIA_None)
    {
        return;
    }
    bool bHittable = bOpen;
    if (!bGround)
    {
        // In the air this replaces bOpen. Both heights are taken AirReachFrames ahead, so an
        // opponent that will be 50 units higher passes and one 70 units higher does not.
        const float Rise = Opponent.MovementComponent->GetFuturePosition(AirReachFrames).Z -
                           Fighter.MovementComponent->GetFuturePosition(AirReachFrames).Z;
        bHittable = Rise > AirReachBelow && Rise < AirReachAbove;
    }
    if (bHittable)
    {
        TryComboAttack(Fighter, Opponent, Distance);
    }
}

void AKVRAIController::TryComboAttack(const AKVRPawn& Fighter, const AKVRPawn& Opponent, float Distance)
{
    const bool bGround = Fighter.MovementComponent->bOnGround;
    const bool bOpponentGround = Opponent.MovementComponent->bOnGround;
    if (!RollChance(ComboAttackLo, bGround && bOpponentGround ? ComboAttackHiGrounded : ComboAttackHiElse))
    {
        return;
    }
    const float Chance =
        Distance < ComboAttackDistance
            ? ComboAttackChanceAtDistance + (ComboAttackDistance - Distance) * ComboAttackGainPerUnitCloser
            : ComboAttackChanceAtDistance - (Distance - ComboAttackDistance) * ComboAttackLossPerUnitFarther;
    if (!(FMath::FRand() <= Chance))
    {
        return;
    }
    // In the air Medium or Heavy; on the ground Special against an airborne opponent, else any button.
    int32 Power = 3;
    if (!bGround)
    {
        // The drawn 0 or 1 is shifted by one to land on Medium or Heavy, leaving Light and Special
        // out in the air.
        Power = RollIndex(1, 0.5f) + 1;
    }
    else if (bOpponentGround)
    {
        Power = RollIndex(3, 2.f);
    }
    const EAttack Button = ButtonOf(Power);
    PressAttack(Button);
    // The roll is drawn even against an airborne opponent, but only a grounded one is attacked
    // low.
    const EDir Direction =
        RollChance(LowPoke.Lo, LowPoke.Hi) && bOpponentGround ? EDir::KVRID_Down : EDir::KVRID_None;
    PushInput(EKVRPatternType::KVRPT_None, EKVRDirPattern::KVRDP_None, Direction, Button);
}

void AKVRAIController::TickDefense(AKVRPawn& Fighter)
{
    // A push-block already playing must end before another is asked for.
    if (!IsPlayingPushBlock(Fighter) && IsBlocking(Fighter))
    {
        const int32 Excess = Fighter.AnimationFramesRemaining() - PushBlockFromFrames;
        const float Chance = Excess > 0 ? PushBlockChancePerFrame * static_cast<float>(Excess) : 0.f;
        if (RollChance(LowEndShare * Chance, Chance))
        {
            PressAttack(EAttack::KVRIA_MediumHeavy);
            PushInput(EKVRPatternType::KVRPT_None, EKVRDirPattern::KVRDP_None, EDir::KVRID_None,
                      EAttack::KVRIA_MediumHeavy);
        }
    }
    TryDefensiveBurst(Fighter);
}

void AKVRAIController::TryDefensiveBurst(AKVRPawn& Fighter)
{
    // A burst is possible only in the first frames of a hit reaction, elapsed 0 to 9, with the
    // meter ready and outside training. Each such frame rolls again, so the chance of one reaction
    // builds up over the window.
    if (IsBlocking(Fighter) || bTransformPending || !Fighter.IsTransformReady() || IsTraining(World) ||
        !IsHitReacting(Fighter) || Fighter.AnimationFramesRemaining() < 1 ||
        Fighter.AnimationFramesElapsed() > BurstLatestFrame || bPawnIsTransformed)
    {
        return;
    }
    // Without a health to compare the roll fails and the shorter wait applies.
    const bool bComparable = Fighter.MaxHealth != 0;
    // Exactly 30 percent health still counts as healthy. The integers are cast first, since
    // whole-number division would give 0 for any health below the maximum.
    const bool bHealthy =
        bComparable &&
        static_cast<float>(Fighter.Health) / static_cast<float>(Fighter.MaxHealth) >= LowHealthShare;
    // Low health doubles both ends of the chance, and the wait set below is halved.
    const FChance Burst = bHealthy ? HealthyBurst : LowHealthBurst;
    if (bComparable && RollChance(Burst.Lo, Burst.Hi))
    {
        PressTransform();
    }
    TransformCooldown = bHealthy ? HealthyBurstCooldown : LowHealthBurstCooldown;
}

void AKVRAIController::PlayInputs(const FKVRInput& Previous, float DeltaTime)
{
    // A transformation swap during the decisions re-possesses: the live form takes the inputs.
    AKVRPawn* Fighter = Pawn.Get();
    const EDir Direction = AIInput.Direction;
    if (Inputs)
    {
        // The pattern check needs both the old and the new direction, and it comes before
        // DPadState is overwritten.
        Inputs->CheckDirPatterns(Previous.Direction, Direction);
        Inputs->DPadState = Direction;
    }
    if (Fighter)
    {
        // Down and both lower diagonals crouch. The stance is set before the presses below, so an
        // attack arrives with the fighter already in it.
        if (VerticalAxisOf(Direction) < 0.f)
        {
            Fighter->Crouch();
        }
        else
        {
            Fighter->Uncrouch();
        }
    }
    const EAttack Released = ButtonsMissingFrom(Previous.Attack, AIInput.Attack);
    // A button held in both frames appears in neither set. Light followed by Medium gives a
    // release of Light and then a press of Medium, in that order.
    const EAttack Pressed = ButtonsMissingFrom(AIInput.Attack, Previous.Attack);
    if (Inputs && Released != EAttack::KVRIA_None)
    {
        Inputs->AttackReleased(Released);
    }
    if (Inputs && Pressed != EAttack::KVRIA_None)
    {
        Inputs->AttackPressed(Pressed);
    }
    if (Fighter)
    {
        Fighter->MoveHorizontal(HorizontalAxisOf(Direction));
        Fighter->MoveVertical(VerticalAxisOf(Direction));
    }
    if (Inputs)
    {
        // Ticked last, once this frame's direction, releases and presses have all been handed
        // over.
        Inputs->Tick(DeltaTime);
    }
    // Stores the same sum UpdateSuperPermission tested this frame, so the next frame starts where
    // that test ended and a whole second is not drawn for twice.
    StateTime += DeltaTime;
}
