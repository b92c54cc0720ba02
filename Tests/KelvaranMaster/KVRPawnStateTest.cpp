// AKVRPawn state machine: the state setter, the predicates and what an ended animation leads to.
#include "Animation/AnimInstance.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <string>

namespace
{
using EState = EKVRPawnState;
} // namespace

// Each test writes fields straight onto the fighters First and Second, makes one call or fires one
// animation event, then reads back the state, the current animation slot and the counters.
// SetPawnState is the entry for requested states and EndAnimation the entry for finished
// animations. The two meet because an ended animation often leads back to Idle. Writing PawnState
// directly sets up a starting point without the side effects that the setter has.
class FKVRPawnStateTest : public FAnimatedFightersTest
{
protected:
    /** A CPU controller in the CPU action, so that the fighter reads its inputs. */
    UKVRFighterInputs* GiveInputs(AKVRPawn& Fighter)
    {
        AKVRAIController* CPU = World->SpawnActor<AKVRAIController>();
        CPU->Possess(&Fighter);
        CPU->Action = EKVRAIAction::KVRAIA_CPU;
        // The brain stays off: the tests write the inputs themselves.
        CPU->SetActorTickEnabled(false);
        return CPU->Inputs;
    }

    /** What the montage blending-out event delivers to the state machine. */
    void EndAnimation(AKVRPawn& Fighter, bool bInterrupted = false)
    {
        // The montage argument is null, so the handler has to work out what ended from the
        // fighter's own CurrentAnimation. A test must therefore start the animation with PlayAnim
        // before it calls this.
        Fighter.SkeletalMesh->GetAnimInstance()->OnMontageBlendingOut.Broadcast(nullptr, bInterrupted);
    }

    // The height is added to the present location, so calls add up: 30 and then 100 leaves the
    // fighter 130 above its start. bOnGround stays false until a test sets it back.
    void LiftIntoTheAir(AKVRPawn& Fighter, float Height)
    {
        Fighter.SetActorLocation(Fighter.GetActorLocation() + FVector(0.f, 0.f, Height));
        Fighter.MovementComponent->bOnGround = false;
    }
};

// NewState and Expected are separate because a request is not always what gets stored: asking for
// Defeat leaves the fighter in Stun here.
struct FStateSetterCase
{
    EState NewState;
    // Skipping suppresses the animation only. The requested state is still stored, as the skipping
    // rows for Idle and ChargeTransform show.
    bool bSkipAnims;
    bool bOnGround;
    EState Expected;
    /** The slot that plays afterwards, or null when no animation starts. */
    const char* Animation;
};

TEST_F(FKVRPawnStateTest, TheStateSetterStoresStatesAndPlaysTheirAnimations)
{
    // Only Idle, ChargeTransform and a grounded Defeat start an animation in this table; the other
    // states are stored silently and leave the animation to their callers. In the two Defeat rows
    // the expected Stun is also the state seeded before the call, so Defeat shows up in bDefeated
    // and not in PawnState.
    const FStateSetterCase Cases[] = {
        {EState::KVRPS_Idle, false, true, EState::KVRPS_Idle, "Idle"},
        {EState::KVRPS_Idle, true, true, EState::KVRPS_Idle, nullptr},
        {EState::KVRPS_Idle, false, false, EState::KVRPS_Idle, "Fall"},
        {EState::KVRPS_ChargeTransform, false, true, EState::KVRPS_ChargeTransform, "Charge_Ground"},
        {EState::KVRPS_ChargeTransform, false, false, EState::KVRPS_ChargeTransform, "Charge_Air"},
        {EState::KVRPS_ChargeTransform, true, true, EState::KVRPS_ChargeTransform, nullptr},
        {EState::KVRPS_Jump, false, true, EState::KVRPS_Jump, nullptr},
        {EState::KVRPS_SuperJump, false, true, EState::KVRPS_SuperJump, nullptr},
        {EState::KVRPS_Stun, false, true, EState::KVRPS_Stun, nullptr},
        {EState::KVRPS_Block, false, true, EState::KVRPS_Block, nullptr},
        {EState::KVRPS_CrouchBlock, false, true, EState::KVRPS_CrouchBlock, nullptr},
        {EState::KVRPS_Launch, false, true, EState::KVRPS_Launch, nullptr},
        {EState::KVRPS_Crouch, false, true, EState::KVRPS_Crouch, nullptr},
        {EState::KVRPS_Dash, false, true, EState::KVRPS_Dash, nullptr},
        {EState::KVRPS_Move, false, true, EState::KVRPS_Move, nullptr},
        {EState::KVRPS_Floored, false, true, EState::KVRPS_Floored, nullptr},
        {EState::KVRPS_SpecialMove, false, true, EState::KVRPS_SpecialMove, nullptr},
        {EState::KVRPS_HyperMove, false, true, EState::KVRPS_HyperMove, nullptr},
        {EState::KVRPS_Transform, false, true, EState::KVRPS_Transform, nullptr},
        {EState::KVRPS_Defeat, false, true, EState::KVRPS_Stun, "Crumble"},
        {EState::KVRPS_Defeat, false, false, EState::KVRPS_Stun, nullptr},
    };
    // One node serves all rows. It is put back on the fighter before each call, because each call
    // is expected to clear it.
    UMNNode_Move* Readied = NewObject<UMNNode_Move>();
    for (const FStateSetterCase& Case : Cases)
    {
        const std::string Label = "to state " + std::to_string(static_cast<int>(Case.NewState)) +
                                  (Case.bSkipAnims ? " skipping" : "") +
                                  (Case.bOnGround ? "" : " in the air");
        First->PawnState = EState::KVRPS_Stun;
        // A defeated fighter ignores later state requests, so a flag left over from the grounded
        // Defeat row would spoil the row after it.
        First->bDefeated = false;
        First->CurrentAnimation = nullptr;
        First->ReadiedInputNode = Readied;
        First->BufferedJumpDir = EKVRInputDir::KVRID_Up;
        First->MovementComponent->bOnGround = Case.bOnGround;
        // With no horizontal speed the airborne Idle row gets the plain Fall. A speed of 2 or -2
        // would select FallF or FallB instead.
        First->MovementComponent->XSpeed = 0.f;
        First->SetPawnState(Case.NewState, Case.bSkipAnims);
        EXPECT_EQ(First->PawnState, Case.Expected) << Label;
        EXPECT_EQ(First->bDefeated, Case.NewState == EState::KVRPS_Defeat) << Label;
        EXPECT_EQ(First->CurrentAnimation, Case.Animation ? Slot(*First, Case.Animation) : nullptr) << Label;
        // The readied move and the buffered jump are dropped in every row, even for a Defeat in
        // the air, which changes neither the state nor the animation.
        EXPECT_EQ(First->ReadiedInputNode, nullptr) << Label;
        EXPECT_EQ(First->BufferedJumpDir, EKVRInputDir::KVRID_None) << Label;
    }
}

// The readied node surviving shows that the check for an opponent comes before any clearing. A
// call without an opponent has no partial effect on the queued input.
TEST_F(FKVRPawnStateTest, WithoutOpponentTheStateSetterDoesNothing)
{
    UMNNode_Move* Readied = NewObject<UMNNode_Move>();
    First->ReadiedInputNode = Readied;
    First->Opponent = nullptr;
    First->SetPawnState(EState::KVRPS_Jump, false);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->ReadiedInputNode, Readied);
}

TEST_F(FKVRPawnStateTest, DefeatInTheAirKeepsTheLaunchAndFreezesTheState)
{
    // Launch is seeded here instead of Stun, so that a defeat which forced Stun in the air would
    // be noticed.
    First->PawnState = EState::KVRPS_Launch;
    LiftIntoTheAir(*First, 300.f);
    First->SetPawnState(EState::KVRPS_Defeat, false);
    EXPECT_TRUE(First->bDefeated);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Launch);
    // Once bDefeated is set, both a harmless request and a hit reaction are refused. The exception
    // is a defeat that still waits for Idle, covered by the time-over test.
    First->SetPawnState(EState::KVRPS_Idle, false);
    First->SetPawnState(EState::KVRPS_Stun, false);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Launch);
    EXPECT_TRUE(First->IsPausingMatchTimer());
}

TEST_F(FKVRPawnStateTest, DefeatLetsGoOfTheControllerAndStopsBothWalking)
{
    GiveInputs(*First);
    First->WalkOnly = false;
    // The speeds have opposite signs and neither is zero, so both checks prove a real change. The
    // defeat of one fighter also reaches through to the opponent's movement component.
    Second->MovementComponent->XSpeed = 4.f;
    First->MovementComponent->XSpeed = -4.f;
    First->SetPawnState(EState::KVRPS_Defeat, false);
    EXPECT_EQ(First->GetController(), nullptr);
    EXPECT_FLOAT_EQ(First->MovementComponent->XSpeed, 0.f);
    EXPECT_FLOAT_EQ(Second->MovementComponent->XSpeed, 0.f);
}

// bDefeatWaitForIdle lets an already defeated fighter finish what it is doing. The next Idle
// request on the ground is turned into the time-over animation: the flag is cleared and the state
// stays Stun instead of becoming Idle.
TEST_F(FKVRPawnStateTest, ATimeOverDefeatWaitsForIdleOnTheGround)
{
    First->PawnState = EState::KVRPS_Stun;
    First->bDefeated = true;
    First->bDefeatWaitForIdle = true;
    First->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_FALSE(First->bDefeatWaitForIdle);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Stun);
    EXPECT_EQ(First->CurrentAnimation, First->TimeOverDefeat);

    // The airborne half uses the other fighter because the first has already used up its flag. In
    // the air Idle is stored normally and the flag stays set, so the defeat animation is still
    // owed at a later Idle on the ground.
    Second->bDefeated = true;
    Second->bDefeatWaitForIdle = true;
    Second->PawnState = EState::KVRPS_Launch;
    LiftIntoTheAir(*Second, 300.f);
    Second->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_TRUE(Second->bDefeatWaitForIdle);
    EXPECT_EQ(Second->PawnState, EState::KVRPS_Idle);
}

// Combo data is split between the fighters. The hit count and the two scales of the combo that
// First suffers sit on Second, while bounces, spirals and air hits sit on First. First entering
// Idle has to reset both sides, or the next combo would start with, for example, damage scaled by
// 0.5.
TEST_F(FKVRPawnStateTest, EnteringIdleEndsBothCombos)
{
    Second->HitCount = 4;
    Second->ComboDamageScale = 0.5f;
    Second->HitStunScale = 0.7f;
    First->FloorBounces = 2;
    First->WallBounces = 1;
    First->Spirals = 1;
    First->AirHits = 2;
    First->bComboExtension = true;
    First->bResetComboExtensions = true;
    First->bSpiralCounted = true;
    First->DefensiveTransform = true;
    First->bIsPerformingMove = true;
    // Animations are skipped here, which shows that the resets do not depend on an Idle animation
    // being played.
    First->SetPawnState(EState::KVRPS_Idle, true);
    EXPECT_EQ(Second->HitCount, 0);
    EXPECT_FLOAT_EQ(Second->ComboDamageScale, 1.f);
    EXPECT_FLOAT_EQ(Second->HitStunScale, 1.f);
    EXPECT_EQ(First->FloorBounces, 0);
    EXPECT_EQ(First->WallBounces, 0);
    EXPECT_EQ(First->Spirals, 0);
    EXPECT_EQ(First->AirHits, 0);
    EXPECT_FALSE(First->bComboExtension || First->bResetComboExtensions || First->bSpiralCounted);
    EXPECT_FALSE(First->DefensiveTransform || First->bIsPerformingMove);
}

// Held directions are read as part of entering Idle, so a single Idle request can end in another
// state. The diagonal DownLeft counts as down, and Up leads to a jump that has already left the
// ground with the full JumpSpeed.Y.
TEST_F(FKVRPawnStateTest, EnteringIdleHoldingDownCrouchesAndHoldingUpJumps)
{
    UKVRFighterInputs* Inputs = GiveInputs(*First);
    First->WalkOnly = false;
    Inputs->DPadState = EKVRInputDir::KVRID_DownLeft;
    First->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Crouch);
    EXPECT_EQ(First->CurrentAnimation, First->IdleToCrouch);

    // The crouch from the first half is replaced by Stun, so the jump is reached from a fighter
    // that is coming out of a hit.
    First->PawnState = EState::KVRPS_Stun;
    Inputs->DPadState = EKVRInputDir::KVRID_Up;
    First->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Jump);
    EXPECT_EQ(First->CurrentAnimation, First->SingleJump);
    EXPECT_FALSE(First->MovementComponent->bOnGround);
    EXPECT_FLOAT_EQ(First->MovementComponent->YSpeed, First->JumpSpeed.Y);
}

// Positive X speed is forward for First, so 2 gives FallF and -2 gives FallB. The second request
// starts from Idle, which shows that asking for Idle again picks the fall anew.
TEST_F(FKVRPawnStateTest, FallingIntoIdlePicksTheFallBySpeedAndFacing)
{
    LiftIntoTheAir(*First, 300.f);
    First->MovementComponent->XSpeed = 2.f;
    First->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_EQ(First->CurrentAnimation, First->FallF);
    First->MovementComponent->XSpeed = -2.f;
    First->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_EQ(First->CurrentAnimation, First->FallB);
}

// The fighter starts on the ground and is never lifted, so it is the Idle request itself that
// turns on flight mode and clears bOnGround. The flight blend space then takes the place of the
// Idle slot.
TEST_F(FKVRPawnStateTest, AFlyingCharacterEntersFlightWithIdle)
{
    First->FlyingCharacter = true;
    First->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_TRUE(First->MovementComponent->bFlightMode);
    EXPECT_FALSE(First->MovementComponent->bOnGround);
    EXPECT_EQ(First->CurrentAnimation, First->FlightBlendSpace);
}

TEST_F(FKVRPawnStateTest, PlayerTwoEnteringIdleInTrainingRefillsBothFighters)
{
    GameInstance->bTrainingMode = true;
    // The world clock is moved on before the fighters are given the training game instance, so the
    // time check below has a running clock to compare with.
    Step(10);
    First->GameInstance = GameInstance;
    Second->GameInstance = GameInstance;
    First->Health = 10;
    // First entering Idle refills nobody, and its health stays at 10. Only Second acts as the
    // trigger, and it refills both fighters at once, so a round of both returning to Idle refills
    // them once and not twice.
    First->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_EQ(First->Health, 10);
    EXPECT_EQ(First->TrainingRefillCount, 0);
    Second->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_EQ(First->TrainingRefillCount, 1);
    EXPECT_EQ(Second->TrainingRefillCount, 1);
    EXPECT_EQ(First->Health, First->MaxHealth);
    EXPECT_EQ(Second->SuperPts, AKVRPawn::MaxSuperPoints);
    // Transform holds points here and is filled to its cap, like the super points.
    EXPECT_EQ(First->Transform, AKVRPawn::MaxTransformPoints);
    EXPECT_EQ(First->Rings, GameInstance->TrainingRingsRegen);
    // The refill puts the last detransformation five seconds into the past. This early in a
    // world's life the result can be negative, so the field must not be treated as a time that is
    // zero or more.
    EXPECT_FLOAT_EQ(First->LastDetransformTime, static_cast<float>(World->GetTimeSeconds()) - 5.f);
    GameInstance->bTrainingAutoRefill = false;
    // With automatic refill off the same request leaves the count at 1, although training mode is
    // still on.
    Second->SetPawnState(EState::KVRPS_Idle, false);
    EXPECT_EQ(Second->TrainingRefillCount, 1);
}

struct FStatePredicateCase
{
    EState State;
    bool bFloored;
    bool bStunned;
    bool bLaunched;
    bool bTransforming;
    bool bPerformingMove;
    bool bNeutral;
    bool bAvailable;
    bool bInputAllowed;
};

// PawnState is written directly, so the answers depend on the state alone and not on what the
// setter would play or reset.
TEST_F(FKVRPawnStateTest, PredicatesOverTheStates)
{
    // Available is wider than input allowed: Block and CrouchBlock are available but do not accept
    // input. Neutral is narrower than both and holds for Idle alone. Dash answers false to
    // everything, so code that needs to detect it has to compare the state itself.
    const FStatePredicateCase Cases[] = {
        {EState::KVRPS_Idle, false, false, false, false, false, true, true, true},
        {EState::KVRPS_Jump, false, false, false, false, false, false, true, true},
        {EState::KVRPS_SuperJump, false, false, false, false, false, false, true, true},
        {EState::KVRPS_Stun, false, true, false, false, false, false, false, false},
        {EState::KVRPS_Block, false, false, false, false, false, false, true, false},
        {EState::KVRPS_CrouchBlock, false, false, false, false, false, false, true, false},
        {EState::KVRPS_Launch, false, false, true, false, false, false, false, false},
        {EState::KVRPS_Crouch, false, false, false, false, false, false, true, true},
        {EState::KVRPS_Dash, false, false, false, false, false, false, false, false},
        {EState::KVRPS_Move, false, false, false, false, true, false, false, false},
        {EState::KVRPS_Floored, true, false, false, false, false, false, false, false},
        {EState::KVRPS_SpecialMove, false, false, false, false, true, false, false, false},
        {EState::KVRPS_HyperMove, false, false, false, false, true, false, false, false},
        {EState::KVRPS_ChargeTransform, false, false, false, false, false, false, true, true},
        {EState::KVRPS_Transform, false, false, false, true, false, false, false, false},
    };
    for (const FStatePredicateCase& Case : Cases)
    {
        First->PawnState = Case.State;
        const int State = static_cast<int>(Case.State);
        EXPECT_EQ(First->IsFloored(), Case.bFloored) << State;
        EXPECT_EQ(First->IsStunned(), Case.bStunned) << State;
        EXPECT_EQ(First->IsLaunched(), Case.bLaunched) << State;
        EXPECT_EQ(First->IsTransforming(), Case.bTransforming) << State;
        EXPECT_EQ(First->IsPerformingMove(), Case.bPerformingMove) << State;
        EXPECT_EQ(First->IsNeutral(), Case.bNeutral) << State;
        EXPECT_EQ(First->IsAvailable(), Case.bAvailable) << State;
        EXPECT_EQ(First->IsInputAllowed(), Case.bInputAllowed) << State;
    }
}

struct FAnimationPredicateCase
{
    const char* Animation;
    bool bRecovering;
    bool bLanding;
    bool bInvincible;
    bool bNeutralInIdle;
};

TEST_F(FKVRPawnStateTest, PredicatesOverTheAnimationInProgress)
{
    // Invincible and neutral are independent. The three push blocks are invincible yet still
    // neutral, while AirComboBreak is invincible but not neutral, and the landings are neither.
    const FAnimationPredicateCase Cases[] = {
        {"Idle", false, false, false, true},          {"LyingDownStand", true, false, true, false},
        {"LyingDownRollF", true, false, true, false}, {"LyingDownRollB", true, false, true, false},
        {"LyingUpStand", true, false, true, false},   {"LyingUpRollF", true, false, true, false},
        {"LyingUpRollB", true, false, true, false},   {"QuickRecoverF", true, false, true, false},
        {"QuickRecoverB", true, false, true, false},  {"Land", false, true, false, false},
        {"LandTurn", false, true, false, false},      {"AirComboBreak", false, false, true, false},
        {"St_PushBlock", false, false, true, true},   {"Cr_PushBlock", false, false, true, true},
        {"Air_PushBlock", false, false, true, true},
    };
    for (const FAnimationPredicateCase& Case : Cases)
    {
        // The state is held at Idle for all rows, so a false answer from IsNeutral can only come
        // from the animation.
        First->PawnState = EState::KVRPS_Idle;
        // The world is not stepped after this, so every animation is judged at its very start.
        // That matters for the push blocks, whose invincibility does not last.
        ASSERT_TRUE(First->PlayAnim(Slot(*First, Case.Animation), false, -1.f, 0.f, 0.f, false, true))
            << Case.Animation;
        EXPECT_EQ(First->IsRecovering(), Case.bRecovering) << Case.Animation;
        EXPECT_EQ(First->IsLanding(), Case.bLanding) << Case.Animation;
        EXPECT_EQ(First->IsInvincible(), Case.bInvincible) << Case.Animation;
        EXPECT_EQ(First->IsNeutral(), Case.bNeutralInIdle) << Case.Animation;
    }
}

// Two null pointers compare equal, so a plain comparison of CurrentAnimation with an unassigned
// slot would report a landing or a kill for a fighter that plays nothing.
TEST_F(FKVRPawnStateTest, AnEmptySlotNeverMatches)
{
    First->Land = nullptr;
    First->CurrentAnimation = nullptr;
    EXPECT_FALSE(First->IsLanding());
    EXPECT_FALSE(First->WasKilled());
}

TEST_F(FKVRPawnStateTest, AMoveLandingAnimationCountsAsLanding)
{
    UMNNode_Move* Node = NewObject<UMNNode_Move>();
    Node->Move.LandingAnim = MakeTestSequence("MoveLanding");
    // The landing animation belongs to the move and not to a slot on the fighter, so IsLanding has
    // to find it through CurrentNode.
    First->CurrentNode = Node;
    ASSERT_TRUE(First->PlayAnim(Node->Move.LandingAnim, false, -1.f, 0.f, 0.f, false, true));
    EXPECT_TRUE(First->IsLanding());
    Node->Move.MoveType = EKVRMoveType::KVRMT_Ultra;
    // The move type alone is not enough. The current node can still hold an ultra when no move is
    // running, so bIsPerformingMove must be set as well.
    EXPECT_FALSE(First->IsPerformingUltra());
    First->bIsPerformingMove = true;
    EXPECT_TRUE(First->IsPerformingUltra());
    // This rules out the walk-only phase, which would pause the timer on its own.
    First->WalkOnly = false;
    EXPECT_TRUE(First->IsPausingMatchTimer());
}

TEST_F(FKVRPawnStateTest, MatchTimerPausesForKnockOutsSupersAndTheWalkOnlyPhase)
{
    First->WalkOnly = true;
    EXPECT_TRUE(First->IsPausingMatchTimer());
    First->WalkOnly = false;
    EXPECT_FALSE(First->IsPausingMatchTimer());
    First->bIsPerformingSuper = true;
    EXPECT_TRUE(First->IsPausingMatchTimer());
    First->bIsPerformingSuper = false;
    First->bDefeated = true;
    EXPECT_TRUE(First->IsPausingMatchTimer());
    // A time-over defeat that still waits for Idle does not pause the timer, although bDefeated is
    // set. The pause returns once the flag is cleared.
    First->bDefeatWaitForIdle = true;
    EXPECT_FALSE(First->IsPausingMatchTimer());
}

TEST_F(FKVRPawnStateTest, APushBlockIsInvincibleOnlyInItsFirstFrame)
{
    ASSERT_TRUE(First->PlayAnim(First->St_PushBlock, false, -1.f, 0.f, 0.f, false, true));
    EXPECT_EQ(First->AnimationFramesElapsed(), 0);
    EXPECT_TRUE(First->IsInvincible());
    First->bInvincibilityEnding = false;
    Step(1);
    // Elapsed seconds become frames by multiplying by 60 and rounding down, so a partly finished
    // frame is not counted. The value is computed from GameTestStep so that it follows a change of
    // the step length.
    EXPECT_EQ(First->AnimationFramesElapsed(), FMath::FloorToInt(GameTestStep / 1.f * 60.f));
    EXPECT_FALSE(First->IsInvincible());
}

// This is the one test that lets an animation run out in world time instead of calling
// EndAnimation, so it covers the link from the animation instance to the handler.
TEST_F(FKVRPawnStateTest, AnAnimationThatEndsOnItsOwnReachesTheStateMachine)
{
    ASSERT_TRUE(First->PlayAnim(First->DashFW, false, -1.f, 0.f, 0.f, false, true));
    // The state is written after PlayAnim, so the end event finds Dash whatever PlayAnim does to
    // the state.
    First->PawnState = EState::KVRPS_Dash;
    // A 0.5 s sequence ends within 31 frames of 1/60 s.
    Step(31);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->AnimationEndCount, 1);
    EXPECT_EQ(First->LastEndedAnimation, First->DashFW);
    EXPECT_EQ(First->CurrentAnimation, First->Idle);
}

// Unreal reports an interruption when a montage is cut off before its end. Treating that as an end
// would let the state machine replace whatever cut it off, so neither the current animation nor
// the count may change.
TEST_F(FKVRPawnStateTest, AnInterruptedAnimationKeepsItsPlaceAndRaisesNoEnd)
{
    ASSERT_TRUE(First->PlayAnim(First->DashFW, false, -1.f, 0.f, 0.f, false, true));
    EndAnimation(*First, true);
    EXPECT_EQ(First->CurrentAnimation, First->DashFW);
    EXPECT_EQ(First->AnimationEndCount, 0);
}

TEST_F(FKVRPawnStateTest, AnAirHitThatEndsOnTheGroundGoesToIdle)
{
    ASSERT_TRUE(First->PlayAnim(First->Air_Hit, false, -1.f, 0.f, 0.f, false, true));
    First->PawnState = EState::KVRPS_Stun;
    EndAnimation(*First);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->CurrentAnimation, First->Idle);
    EXPECT_EQ(First->AnimationEndCount, 1);
}

// At a height of 30 the hit animation is replayed and the fighter stays stunned on its way to the
// ground. At 130 it breaks out with AirComboBreak and becomes Idle. The limit lies somewhere
// between the two heights.
TEST_F(FKVRPawnStateTest, AnAirHitEndingLowInTheAirPlaysAgainAndHighRecovers)
{
    LiftIntoTheAir(*First, 30.f);
    First->MovementComponent->YSpeed = 4.f;
    ASSERT_TRUE(First->PlayAnim(First->Air_Hit, false, -1.f, 0.f, 0.f, false, true));
    First->PawnState = EState::KVRPS_Stun;
    EndAnimation(*First);
    EXPECT_EQ(First->CurrentAnimation, First->Air_Hit);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Stun);

    LiftIntoTheAir(*First, 100.f);
    EndAnimation(*First);
    EXPECT_EQ(First->CurrentAnimation, First->AirComboBreak);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
}

// The height is 30 again, but this fighter hovers with no vertical speed. Nothing would bring it
// down to end the stun, so replaying the hit could go on without end.
TEST_F(FKVRPawnStateTest, AnAlwaysFlyingFighterHitLowInTheAirRecoversRatherThanReplayingTheHit)
{
    First->FlyingCharacter = true;
    LiftIntoTheAir(*First, 30.f);
    First->MovementComponent->bFlightMode = true;
    First->MovementComponent->YSpeed = 0.f;
    ASSERT_TRUE(First->PlayAnim(First->Air_Hit, false, -1.f, 0.f, 0.f, false, true));
    First->PawnState = EState::KVRPS_Stun;
    EndAnimation(*First);
    EXPECT_EQ(First->CurrentAnimation, First->AirComboBreak);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    // The second end event finishes AirComboBreak, and the fighter returns to flight instead of
    // dropping into a fall.
    EndAnimation(*First);
    EXPECT_TRUE(First->MovementComponent->bFlightMode);
    EXPECT_EQ(First->CurrentAnimation, First->FlightBlendSpace);
}

struct FAnimationEndCase
{
    const char* Ended;
    bool bInAir;
    EState StateBefore;
    EState StateAfter;
    const char* Next;
};

TEST_F(FKVRPawnStateTest, WhatAnEndedAnimationLeadsTo)
{
    // After a jump the fall follows the jump that ended and not the speed: SingleJumpF leads to
    // FallF although the X speed is 0. The Jump state is kept in the air, while the same
    // SingleJump ending on the ground gives Idle. Getting up also differs by state: LyingDown
    // stays Floored during LyingDownStand, but Crumble is already Idle.
    const FAnimationEndCase Cases[] = {
        {"Victory", false, EState::KVRPS_Idle, EState::KVRPS_Idle, "Idle"},
        {"DashBW", false, EState::KVRPS_Dash, EState::KVRPS_Idle, "Idle"},
        {"LaunchBackShort", true, EState::KVRPS_Launch, EState::KVRPS_Idle, "AirComboBreak"},
        {"AirComboBreak", true, EState::KVRPS_Idle, EState::KVRPS_Idle, "Fall"},
        {"LyingDown", false, EState::KVRPS_Floored, EState::KVRPS_Floored, "LyingDownStand"},
        {"LyingUp", false, EState::KVRPS_Floored, EState::KVRPS_Floored, "LyingUpStand"},
        {"Crumble", false, EState::KVRPS_Stun, EState::KVRPS_Idle, "LyingDownStand"},
        {"LyingUpStand", false, EState::KVRPS_Idle, EState::KVRPS_Idle, "Idle"},
        {"IdleToCrouch", false, EState::KVRPS_Crouch, EState::KVRPS_Crouch, "CrouchLoop"},
        {"CrouchToIdle", false, EState::KVRPS_Idle, EState::KVRPS_Idle, "Idle"},
        {"SingleJump", true, EState::KVRPS_Jump, EState::KVRPS_Jump, "Fall"},
        {"SingleJumpF", true, EState::KVRPS_Jump, EState::KVRPS_Jump, "FallF"},
        {"SingleJump", false, EState::KVRPS_Jump, EState::KVRPS_Idle, "Idle"},
        {"DoubleJumpB", true, EState::KVRPS_Jump, EState::KVRPS_Jump, "DoubleJumpFallB"},
        {"SupJump", true, EState::KVRPS_SuperJump, EState::KVRPS_SuperJump, "SupJumpFall"},
        {"St_MidLight", false, EState::KVRPS_Block, EState::KVRPS_Idle, "Idle"},
        {"WalkFW", false, EState::KVRPS_Idle, EState::KVRPS_Idle, "Idle"},
    };
    for (const FAnimationEndCase& Case : Cases)
    {
        // An airborne row leaves bOnGround false and the fighter raised, so both the flag and the
        // position are set again before each row.
        First->MovementComponent->bOnGround = true;
        StandAt(*First, -150.f);
        if (Case.bInAir)
        {
            LiftIntoTheAir(*First, 300.f);
        }
        First->MovementComponent->XSpeed = 0.f;
        ASSERT_TRUE(First->PlayAnim(Slot(*First, Case.Ended), false, -1.f, 0.f, 0.f, false, true))
            << Case.Ended;
        First->PawnState = Case.StateBefore;
        // The counter keeps growing over the rows, so each row checks for exactly one more end.
        const int32 EndsBefore = First->AnimationEndCount;
        EndAnimation(*First);
        EXPECT_EQ(First->PawnState, Case.StateAfter) << Case.Ended;
        EXPECT_EQ(First->CurrentAnimation, Slot(*First, Case.Next)) << Case.Ended;
        EXPECT_EQ(First->AnimationEndCount, EndsBefore + 1) << Case.Ended;
        // By now CurrentAnimation already holds the follow-up, so the animation that ended has to
        // be remembered separately.
        EXPECT_EQ(First->LastEndedAnimation, Slot(*First, Case.Ended)) << Case.Ended;
    }
}

// For a fighter that does not fly, the same ending in the air leads to Fall.
TEST_F(FKVRPawnStateTest, AnAirComboBreakEndingPutsAFlyingCharacterIntoFlight)
{
    First->FlyingCharacter = true;
    LiftIntoTheAir(*First, 300.f);
    ASSERT_TRUE(First->PlayAnim(First->AirComboBreak, false, -1.f, 0.f, 0.f, false, true));
    EndAnimation(*First);
    EXPECT_TRUE(First->MovementComponent->bFlightMode);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(First->CurrentAnimation, First->FlightBlendSpace);
}

TEST_F(FKVRPawnStateTest, ADefeatedFighterLiesDownWhenItsAnimationEnds)
{
    struct FCase
    {
        const char* Ended;
        const char* Next;
        bool bLyingDown;
    };
    // Defeat replaces the usual follow-ups: Crumble leads to LyingDown here, where a living
    // fighter would get LyingDownStand. Air_Hit goes through a further fall first, so bIsLyingDown
    // is still false after it.
    const FCase Cases[] = {
        {"Air_Hit", "LaunchDownFaceUp", false},
        {"FloorBounceUpMedium", "LyingUp", true},
        {"Crumble", "LyingDown", true},
    };
    for (const FCase& Case : Cases)
    {
        // The defeat is lifted while the animation starts and set again before it ends, so only
        // the end handling sees a defeated fighter.
        First->bDefeated = false;
        First->bIsLyingDown = false;
        ASSERT_TRUE(First->PlayAnim(Slot(*First, Case.Ended), false, -1.f, 0.f, 0.f, false, true))
            << Case.Ended;
        First->bDefeated = true;
        EndAnimation(*First);
        EXPECT_EQ(First->CurrentAnimation, Slot(*First, Case.Next)) << Case.Ended;
        EXPECT_EQ(First->bIsLyingDown, Case.bLyingDown) << Case.Ended;
    }
}

TEST_F(FKVRPawnStateTest, AMoveThatEndsReturnsToIdleFacingTheOpponent)
{
    First->bIsPerformingMove = true;
    // The wanted facing is changed while the move is still running. The turn is carried out when
    // the move ends, by mirroring the mesh with an X scale of -1 and asking for a fresh pose.
    First->MovementComponent->bShouldFaceRight = false;
    ASSERT_TRUE(First->PlayAnim(MakeTestSequence("Punch"), false, -1.f, 0.f, 0.f, false, true));
    EndAnimation(*First);
    EXPECT_FALSE(First->bIsPerformingMove);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_FALSE(First->MovementComponent->bIsFacingRight);
    EXPECT_EQ(First->SkeletalMesh->GetRelativeScale3D(), FVector(-1.f, 1.f, 1.f));
    EXPECT_TRUE(First->bRefreshPose);
}

// With down still held the fighter goes straight to CrouchLoop. Entering Idle from standing with
// down held plays IdleToCrouch first, which would look wrong for a fighter that is already low.
TEST_F(FKVRPawnStateTest, ACrouchBlockThatEndsWithDownHeldCrouchesAgain)
{
    UKVRFighterInputs* Inputs = GiveInputs(*First);
    Inputs->DPadState = EKVRInputDir::KVRID_Down;
    ASSERT_TRUE(First->PlayAnim(First->Cr_Block, false, -1.f, 0.f, 0.f, false, true));
    First->PawnState = EState::KVRPS_CrouchBlock;
    EndAnimation(*First);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Crouch);
    EXPECT_EQ(First->CurrentAnimation, First->CrouchLoop);
}
