// The CPU brain (AKVRAIController::TickAI) with scripted draws: the tail that plays its inputs, the press and
// release edges, the opening rule, the super permission at whole seconds, cancels on a small network,
// push-blocks in Defense, and a brain without an opponent. Each frame's script is used up exactly, which pins
// the order and the number of draws.
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "MoveNetworkRuntime/MNComboSet.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <cmath>
#include <vector>

namespace
{
using EAttack = EKVRInputAttack;
using EDir = EKVRInputDir;
using EFight = EKVRAIFightState;
using EState = EKVRPawnState;

/** A draw that fails every roll of the brain (none of its chances reaches 1 in these tests). */
constexpr float Fail = 1.f;
/** A draw that passes every roll, even one whose chance is 0. */
constexpr float Pass = 0.f;
} // namespace

class FKVRAIBrainTest : public FAnimatedFightersTest
{
protected:
    void SetUp() override
    {
        FAnimatedFightersTest::SetUp();
        First->WalkOnly = false;
        Second->WalkOnly = false;
        CPU = World->SpawnActor<AKVRAIController>();
        ASSERT_NE(CPU, nullptr);
        CPU->Possess(First);
        CPU->Action = EKVRAIAction::KVRAIA_CPU;
        // The tests run the brain themselves, one frame at a time.
        CPU->SetActorTickEnabled(false);
        // Mid-second: no super permission roll unless a test asks for one.
        CPU->StateTime = 0.5f;
    }

    /** One brain frame on exactly these draws. */
    void Think(std::vector<float> Draws)
    {
        const int64 Expected = static_cast<int64>(Draws.size());
        FScopedScriptedFRand Script(std::move(Draws));
        CPU->TickAI(GameTestStep);
        EXPECT_EQ(FMath::GetFRandDrawCount(), Expected) << "draws made by the frame";
    }

    void LiftOpponent(float FeetHeight, float VerticalSpeed)
    {
        const float HalfHeight = Second->Capsule->GetScaledCapsuleHalfHeight();
        Second->SetActorLocation(FVector(150.f, 0.f, FeetHeight + HalfHeight));
        Second->MovementComponent->bOnGround = false;
        Second->MovementComponent->YSpeed = VerticalSpeed;
    }

    AKVRAIController* CPU = nullptr;
};

TEST_F(FKVRAIBrainTest, TheTailPlaysTheHeldDirectionAndTheReleasedButtons)
{
    struct FRow
    {
        EDir Direction;
        bool bFlying;
        bool bCrouched;
        float WalkSign;
        float FlightAccelX;
        float FlightAccelY;
    };
    const float Accel = First->FlightAccel;
    const FRow Rows[] = {
        {EDir::KVRID_Right, false, false, 1.f, 0.f, 0.f},
        {EDir::KVRID_Left, false, false, -1.f, 0.f, 0.f},
        {EDir::KVRID_DownRight, false, true, 0.f, 0.f, 0.f},
        {EDir::KVRID_Down, false, true, 0.f, 0.f, 0.f},
        {EDir::KVRID_Up, false, false, 0.f, 0.f, 0.f},
        {EDir::KVRID_None, false, false, 0.f, 0.f, 0.f},
        {EDir::KVRID_UpLeft, true, false, 0.f, -Accel, Accel},
        {EDir::KVRID_DownRight, true, false, 0.f, Accel, -Accel},
        {EDir::KVRID_Up, true, false, 0.f, 0.f, Accel},
    };
    // A Neutral frame whose every roll fails keeps the held direction: only the tail acts.
    for (const FRow& Row : Rows)
    {
        SCOPED_TRACE(static_cast<int>(Row.Direction));
        // Idle with nothing held (a held direction would crouch or jump on entering Idle).
        CPU->Inputs->DPadState = EDir::KVRID_None;
        StandAt(*First, -150.f);
        First->SetPawnState(EState::KVRPS_Idle, false);
        UKVRMovementComponent& Movement = *First->MovementComponent;
        Movement.bFlightMode = Row.bFlying;
        Movement.bOnGround = !Row.bFlying;
        Movement.XSpeed = 0.f;
        Movement.XAccel = 0.f;
        Movement.YAccel = 0.f;
        // Light was pressed last frame and is not pressed now: a release.
        CPU->AIInput.Direction = Row.Direction;
        CPU->AIInput.Attack = EAttack::KVRIA_Light;
        CPU->Inputs->AttackState = EAttack::KVRIA_LightHeavy;
        const float StateTime = CPU->StateTime;
        Think({Fail, Fail, Fail, Fail});
        EXPECT_EQ(CPU->Inputs->DPadState, Row.Direction);
        EXPECT_EQ(First->PawnState == EState::KVRPS_Crouch, Row.bCrouched);
        EXPECT_EQ(FMath::Sign(Movement.XSpeed), Row.WalkSign);
        EXPECT_FLOAT_EQ(Movement.XAccel, Row.FlightAccelX);
        EXPECT_FLOAT_EQ(Movement.YAccel, Row.FlightAccelY);
        EXPECT_EQ(CPU->Inputs->AttackState, EAttack::KVRIA_Heavy);
        EXPECT_EQ(CPU->AIInput.Attack, EAttack::KVRIA_None);
        EXPECT_FLOAT_EQ(CPU->StateTime, StateTime + GameTestStep);
        EXPECT_EQ(CPU->FightState, EFight::KVRAIFS_Neutral);
    }
}

TEST_F(FKVRAIBrainTest, AButtonHeldOverTwoFramesIsOnePressAndPressedAgainAfterAReleaseIsTwo)
{
    // A Neutral frame that pokes with Light: state roll, direction gate, poke try, poke chance, the button
    // (RollIndex 0), not low, no two-button press. The meter is empty, so no transform roll.
    const std::vector<float> Poke = {Fail, Fail, Pass, Pass, Pass, Fail, Fail};
    const std::vector<float> Quiet = {Fail, Fail, Fail, Fail};
    // 50 units apart a poke's chance is 0.1 + 30 × 0.005.
    StandAt(*Second, -100.f);
    Think(Poke);
    EXPECT_EQ(CPU->Inputs->AttackState, EAttack::KVRIA_Light);
    ASSERT_EQ(CPU->Inputs->MoveBuffer.Num(), 1);
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Attack, EAttack::KVRIA_Light);
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Direction, EDir::KVRID_None);
    // Held on: no second press reaches the inputs (which would set the bit again).
    CPU->Inputs->AttackState = EAttack::KVRIA_None;
    Think(Poke);
    EXPECT_EQ(CPU->Inputs->AttackState, EAttack::KVRIA_None);
    EXPECT_EQ(CPU->Inputs->MoveBuffer.Num(), 2);
    // Let go, then pressed again: a release and a second press.
    CPU->Inputs->AttackState = EAttack::KVRIA_Light;
    Think(Quiet);
    EXPECT_EQ(CPU->Inputs->AttackState, EAttack::KVRIA_None);
    Think(Poke);
    EXPECT_EQ(CPU->Inputs->AttackState, EAttack::KVRIA_Light);
}

TEST_F(FKVRAIBrainTest, APokeGoesLowWhenItsRollSaysSoAndItsButtonFollowsTheIndexTable)
{
    // RollIndex(3, 2) on 0.6 gives Medium; the low roll passes: a Down Medium entry.
    StandAt(*Second, -100.f);
    Think({Fail, Fail, Pass, Pass, 0.6f, Pass, Fail});
    ASSERT_EQ(CPU->Inputs->MoveBuffer.Num(), 1);
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Attack, EAttack::KVRIA_Medium);
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Direction, EDir::KVRID_Down);
    // From 80 units on the poke chance falls off: 150 units apart it is 0.1 - 70 × 0.00083333341.
    StandAt(*Second, 0.f);
    const float Distance = First->GetDistanceTo(Second);
    ASSERT_FLOAT_EQ(Distance, 150.f);
    const float Chance = 0.1f - (Distance - 80.f) * 0.00083333341f;
    CPU->Inputs->MoveBuffer.Reset();
    Think({Fail, Fail, Pass, Chance + 0.001f, Fail});
    EXPECT_TRUE(CPU->Inputs->MoveBuffer.IsEmpty());
    Think({Fail, Fail, Pass, Chance - 0.001f, Pass, Fail, Fail});
    EXPECT_EQ(CPU->Inputs->MoveBuffer.Num(), 1);
}

TEST_F(FKVRAIBrainTest, TheOpeningRuleFollowsTheLandingAndStunFrames)
{
    UKVRMovementComponent& Movement = *Second->MovementComponent;
    // Grounded: open unless floored, without a draw.
    {
        FScopedScriptedFRand Script({});
        EXPECT_TRUE(CPU->IsOpponentOpen(*Second));
        Second->PawnState = EState::KVRPS_Floored;
        EXPECT_FALSE(CPU->IsOpponentOpen(*Second));
        EXPECT_EQ(FMath::GetFRandDrawCount(), 0);
        Second->PawnState = EState::KVRPS_Idle;
    }
    // Falling from rest: n frames fall a × n(n + 1) / 2 with a = (scale / 60) × gravity / 60.
    const float Fall = Movement.OverallMovementScale / 60.f * Movement.Gravity / 60.f;
    auto HeightLandingIn = [Fall](int32 Frames)
    {
        // Just below n frames' fall, so that the n-th frame lands.
        return Fall * static_cast<float>(Frames * (Frames + 1)) / 2.f - 0.2f;
    };
    struct FRow
    {
        int32 FramesToLand;
        float SecondDraw;
        bool bExpected;
    };
    // Not stunned: open 12 or more frames out; 10 frames out only for a draw up to 1 - 0.2 × 2; shut when 7
    // or fewer remain.
    const FRow Rows[] = {{15, 0.99f, true},  {12, 1.f, true},   {10, 0.59f, true},
                         {10, 0.61f, false}, {7, 0.01f, false}, {5, 0.5f, false}};
    for (const FRow& Row : Rows)
    {
        LiftOpponent(HeightLandingIn(Row.FramesToLand), 0.f);
        FScopedScriptedFRand Script({Pass, Row.SecondDraw});
        EXPECT_EQ(CPU->IsOpponentOpen(*Second), Row.bExpected) << Row.FramesToLand << " frames to land";
        EXPECT_EQ(FMath::GetFRandDrawCount(), 2);
    }
    // Launched with 25 or more frames both of stun and to the floor: shut, without a draw.
    LiftOpponent(HeightLandingIn(30), 0.f);
    Second->PawnState = EState::KVRPS_Launch;
    Second->PlayAnim(MakeTestSequence("Launch", 1.f), false, -1.f, 0.f, 0.f, false, false);
    {
        FScopedScriptedFRand Script({Pass, Pass});
        EXPECT_FALSE(CPU->IsOpponentOpen(*Second));
        EXPECT_EQ(FMath::GetFRandDrawCount(), 0);
    }
    // Stunned for 30 frames, 20 from the floor: l = 0.15 × (25 - 20) + 0.1 = 0.85, whose half is the chance
    // of the first roll at level 0.
    CPU->AILevel = 0.f;
    LiftOpponent(HeightLandingIn(20), 0.f);
    Second->PawnState = EState::KVRPS_Stun;
    Second->PlayAnim(MakeTestSequence("Stun", 0.5f), false, -1.f, 0.f, 0.f, false, false);
    ASSERT_EQ(Second->AnimationFramesRemaining(), 30);
    {
        FScopedScriptedFRand Script({0.43f});
        EXPECT_FALSE(CPU->IsOpponentOpen(*Second));
        EXPECT_EQ(FMath::GetFRandDrawCount(), 1);
    }
    {
        FScopedScriptedFRand Script({0.42f, Pass});
        EXPECT_TRUE(CPU->IsOpponentOpen(*Second));
        EXPECT_EQ(FMath::GetFRandDrawCount(), 2);
    }
}

TEST_F(FKVRAIBrainTest, ALandingThatCannotBePredictedCountsAsZeroFrames)
{
    UKVRMovementComponent& Movement = *Second->MovementComponent;
    struct FRow
    {
        const char* Name;
        float Gravity;
        float VerticalSpeed;
        float Scale;
    };
    const FRow Rows[] = {
        {"no gravity and no speed", 0.f, 0.f, 100.f}, {"no movement scale", 19.6f, -3.f, 0.f},
        {"gravity pulling up", -19.6f, 5.f, 100.f},   {"a speed that is not a number", 19.6f, NAN, 100.f},
        {"an endless speed", 0.f, -INFINITY, 100.f},
    };
    for (const FRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        Movement.Gravity = Row.Gravity;
        Movement.OverallMovementScale = Row.Scale;
        LiftOpponent(300.f, Row.VerticalSpeed);
        // 0 frames: the first roll passes, the second needs a draw up to 1 - 0.2 × 12 < 0, which none is.
        FScopedScriptedFRand Script({Pass, Pass});
        EXPECT_FALSE(CPU->IsOpponentOpen(*Second));
        EXPECT_EQ(FMath::GetFRandDrawCount(), 2);
    }
}

TEST_F(FKVRAIBrainTest, SuperPermissionIsDrawnAtAFreshStateAndAtEachWholeSecond)
{
    // f = 3,000,000 × (100,000 × 1e-6 + 0.5) × 2e-7 × ((1 - 0.5) × 0.5 + 0.5) = 0.27; at level 1 the chance
    // is 0.6019 f.
    First->SuperPts = 3000000;
    Second->Transform = 100000;
    Second->Health = Second->MaxHealth / 2;
    const float Factor = 3000000.f * (100000.f * 1e-6f + 0.5f) * 2e-7f * (0.5f * 0.5f + 0.5f);
    const float AtLevelOne = 0.6019f * Factor;
    CPU->FightState = EFight::KVRAIFS_Zoning;
    struct FRow
    {
        float StateTime;
        bool bDraws;
    };
    const FRow Rows[] = {
        {0.f, true}, {0.5f, false}, {1.f - GameTestStep / 2.f, true}, {1.2f, false}, {2.99f, true}};
    for (const FRow& Row : Rows)
    {
        CPU->StateTime = Row.StateTime;
        CPU->bUseSuper = false;
        // The Neutral roll fails, so Zoning stays; then the permission draw, if any.
        if (Row.bDraws)
        {
            Think({Fail, AtLevelOne - 0.001f});
            EXPECT_TRUE(CPU->bUseSuper) << Row.StateTime;
        }
        else
        {
            Think({Fail});
            EXPECT_FALSE(CPU->bUseSuper) << Row.StateTime;
        }
    }
    CPU->StateTime = 0.f;
    Think({Fail, AtLevelOne + 0.001f});
    EXPECT_FALSE(CPU->bUseSuper);
    // Training makes it ten times rarer.
    GameInstance->bTrainingMode = true;
    CPU->StateTime = 0.f;
    Think({Fail, AtLevelOne * 0.1f + 0.001f});
    EXPECT_FALSE(CPU->bUseSuper);
    CPU->StateTime = 0.f;
    Think({Fail, AtLevelOne * 0.1f - 0.001f});
    EXPECT_TRUE(CPU->bUseSuper);
    // No health to compare: no permission, and no draw for it.
    Second->MaxHealth = 0;
    CPU->StateTime = 0.f;
    Think({Fail});
    EXPECT_FALSE(CPU->bUseSuper);
}

class FKVRAIBrainCancelTest : public FKVRAIBrainTest
{
protected:
    void SetUp() override
    {
        FKVRAIBrainTest::SetUp();
        Network = NewObject<UMoveNetwork>();
        Current = AddMove(EKVRMoveType::KVRMT_Normal, EAttack::KVRIA_Light, EKVRMoveDir::KVRMD_None, true);
        Fireball = AddMove(EKVRMoveType::KVRMT_Special, EAttack::KVRIA_A, EKVRMoveDir::KVRMD_Forward, false);
        Fireball->Move.DirPattern = EKVRDirPattern::KVRDP_QuarterCircle;
        Fireball->Move.PatternType = EKVRPatternType::KVRPT_Single;
        TwoButtons = AddMove(EKVRMoveType::KVRMT_Normal, EAttack::KVRIA_AA, EKVRMoveDir::KVRMD_None, false);
        BarsMove = AddMove(EKVRMoveType::KVRMT_EX, EAttack::KVRIA_Heavy, EKVRMoveDir::KVRMD_None, false);
        BarsMove->Move.RequiredBars = 1;
        for (UMNNode_Move* Child : {Fireball, TwoButtons, BarsMove})
        {
            Current->ChildrenNodes.Add(Child);
            Child->ParentNodes.Add(Current);
        }
        First->MoveNetwork = Network;
        // Possessing again builds the table of this network.
        CPU->Possess(First);
        Cancels = CPU->GetComboSet()->GetCancels(Current);
        ASSERT_EQ(Cancels.Num(), 3);
        // Mid-move after a hit, facing left (the cancels are entered mirrored), in a combo.
        First->CurrentNode = Current;
        First->bIsPerformingMove = true;
        First->bHasLandedAttack = true;
        First->HitCount = 1;
        First->MovementComponent->bShouldFaceRight = false;
        First->MovementComponent->bIsFacingRight = false;
        CPU->FightState = EFight::KVRAIFS_Combo;
    }

    UMNNode_Move* AddMove(EKVRMoveType Type, EAttack Attack, EKVRMoveDir Direction, bool bRoot)
    {
        UMNNode_Move* Node = NewObject<UMNNode_Move>(Network);
        Node->Move.MoveType = Type;
        Node->Move.Attack = Attack;
        Node->Move.Direction = Direction;
        Node->Graph = Network;
        Network->AllNodes.Add(Node);
        if (bRoot)
        {
            Network->RootNodes.Add(Node);
        }
        return Node;
    }

    /** The draw that makes RollIndex(2, 10) give Index. */
    static float DrawForIndex(int32 Index)
    {
        return Index == 0 ? 0.f : static_cast<float>(std::pow((Index + 0.5) / 3.0, 0.1));
    }

    UMoveNetwork* Network = nullptr;
    UMNNode_Move* Current = nullptr;
    UMNNode_Move* Fireball = nullptr;
    UMNNode_Move* TwoButtons = nullptr;
    UMNNode_Move* BarsMove = nullptr;
    TArray<UMNNode_Move*> Cancels;
};

TEST_F(FKVRAIBrainCancelTest, ACancelPushesTheChosenFollowUpSoThatTheMoveSearchFindsIt)
{
    struct FRow
    {
        UMNNode_Move* Move;
        EDir Direction;
        EAttack Attack;
    };
    // Facing left, a forward motion is entered toward the left; A is pressed as Light, AA as Medium+Heavy.
    const FRow Rows[] = {{Fireball, EDir::KVRID_Left, EAttack::KVRIA_Light},
                         {TwoButtons, EDir::KVRID_None, EAttack::KVRIA_MediumHeavy}};
    for (const FRow& Row : Rows)
    {
        CPU->Inputs->MoveBuffer.Reset();
        // The Combo roll, the cancel roll, the ranking.
        Think({Pass, Pass, DrawForIndex(Cancels.Find(Row.Move))});
        ASSERT_EQ(CPU->Inputs->MoveBuffer.Num(), 1);
        const FKVRInputMove& Entry = CPU->Inputs->MoveBuffer[0];
        EXPECT_EQ(Entry.PatternType, Row.Move->Move.PatternType);
        EXPECT_EQ(Entry.DirPattern, Row.Move->Move.DirPattern);
        EXPECT_EQ(Entry.Direction, Row.Direction);
        EXPECT_EQ(Entry.Attack, Row.Attack);
        // The entry is not the brain's held input.
        EXPECT_EQ(CPU->AIInput.Attack, EAttack::KVRIA_None);
        UMNNode_Move* Found = nullptr;
        EXPECT_TRUE(First->FindMoveNode(Current->ChildrenNodes, Found, Entry, false, false, false));
        EXPECT_EQ(Found, Row.Move);
    }
}

TEST_F(FKVRAIBrainCancelTest, AFollowUpNeedingBarsIsSkippedWithoutSuperPermission)
{
    CPU->bUseSuper = false;
    // The frame does not count as acted, but the move under way keeps the approach from pressing anything.
    Think({Pass, Pass, DrawForIndex(Cancels.Find(BarsMove))});
    EXPECT_TRUE(CPU->Inputs->MoveBuffer.IsEmpty());
    CPU->bUseSuper = true;
    Think({Pass, Pass, DrawForIndex(Cancels.Find(BarsMove))});
    ASSERT_EQ(CPU->Inputs->MoveBuffer.Num(), 1);
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Attack, EAttack::KVRIA_Heavy);
}

TEST_F(FKVRAIBrainCancelTest, WithSuperPermissionAComboCancelsIntoARootSuperOfItsFooting)
{
    UMNNode_Move* AirSuper =
        AddMove(EKVRMoveType::KVRMT_Super, EAttack::KVRIA_Special, EKVRMoveDir::KVRMD_None, true);
    AirSuper->Move.bAir = true;
    UMNNode_Move* GroundSuper =
        AddMove(EKVRMoveType::KVRMT_Super, EAttack::KVRIA_AA, EKVRMoveDir::KVRMD_None, true);
    CPU->Possess(First);
    ASSERT_EQ(CPU->GetSuperMoves().Num(), 2);
    CPU->bUseSuper = true;
    // One ground super: RollIndex(0, 1) draws once and picks it; AA is pressed as Medium+Heavy.
    Think({Pass, Pass, 0.7f});
    ASSERT_EQ(CPU->Inputs->MoveBuffer.Num(), 1);
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Attack, EAttack::KVRIA_MediumHeavy);
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].PatternType, GroundSuper->Move.PatternType);
    // Pressure never supers: the ranking picks from the table.
    CPU->Inputs->MoveBuffer.Reset();
    First->HitCount = 0;
    Second->PawnState = EState::KVRPS_Block;
    CPU->FightState = EFight::KVRAIFS_Pressure;
    Think({Pass, Pass, DrawForIndex(Cancels.Find(TwoButtons))});
    ASSERT_EQ(CPU->Inputs->MoveBuffer.Num(), 1);
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Attack, EAttack::KVRIA_MediumHeavy);
}

TEST_F(FKVRAIBrainTest, DefensePushBlocksMoreOftenTheLongerTheBlockStunLeft)
{
    CPU->FightState = EFight::KVRAIFS_Defense;
    struct FRow
    {
        int32 FramesLeft;
        float Draw;
        bool bPushes;
    };
    // t = 0.02 × (frames - 15) at level 1: 40 frames give 0.5; 15 or fewer give 0, which only a 0 passes.
    const FRow Rows[] = {{40, 0.49f, true}, {40, 0.51f, false}, {15, Pass, true}, {15, 1.f / 32767.f, false}};
    for (const FRow& Row : Rows)
    {
        CPU->Inputs->MoveBuffer.Reset();
        CPU->AIInput.Attack = EAttack::KVRIA_None;
        First->St_Block = MakeTestSequence("Block", static_cast<float>(Row.FramesLeft) / 60.f);
        First->PlayAnim(First->St_Block, false, -1.f, 0.f, 0.f, false, false);
        First->PawnState = EState::KVRPS_Block;
        ASSERT_EQ(First->AnimationFramesRemaining(), Row.FramesLeft);
        // The Defense roll (kept either way), then the push-block roll.
        Think({Fail, Row.Draw});
        EXPECT_EQ(!CPU->Inputs->MoveBuffer.IsEmpty(), Row.bPushes) << Row.FramesLeft << " frames";
        if (Row.bPushes)
        {
            EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Attack, EAttack::KVRIA_MediumHeavy);
        }
    }
    // During the push-block itself, no roll.
    First->PlayAnim(First->St_PushBlock, false, -1.f, 0.f, 0.f, false, false);
    First->PawnState = EState::KVRPS_Block;
    Think({Fail});
}

TEST_F(FKVRAIBrainTest, ABrainWhoseOpponentIsGoneOnlyPlaysItsInputs)
{
    CPU->AIInput.Direction = EDir::KVRID_Right;
    Second->Destroy();
    EXPECT_EQ(First->Opponent.Get(), nullptr);
    const float StateTime = CPU->StateTime;
    Think({});
    EXPECT_EQ(CPU->Inputs->DPadState, EDir::KVRID_Right);
    EXPECT_FLOAT_EQ(CPU->StateTime, StateTime + GameTestStep);
    // Its own fighter gone too: still no draw and nothing read.
    First->Destroy();
    Think({});
    EXPECT_FLOAT_EQ(CPU->StateTime, StateTime + 2.f * GameTestStep);
}

TEST_F(FKVRAIBrainTest, ADefensiveBurstComesEarlyInAHitReactionAndSetsTheWaitByHealth)
{
    CPU->FightState = EFight::KVRAIFS_Defense;
    First->Transform = AKVRPawn::MaxTransformPoints;
    First->LastDetransformTime = -100.f;
    ASSERT_TRUE(First->IsTransformReady());
    Second->HitCount = 1;
    struct FRow
    {
        const char* Name;
        float HealthShare;
        bool bNoMaxHealth;
        bool bTraining;
        /** The burst roll's draw; negative: no roll is made. */
        float Draw;
        bool bBursts;
        float Cooldown;
    };
    // Healthy: Roll(0.002, 0.007), then 10 s; below 0.3 of the health: Roll(0.004, 0.014), then 5 s.
    const FRow Rows[] = {
        {"healthy, passing", 0.5f, false, false, 0.007f, true, 10.f},
        {"healthy, failing", 0.5f, false, false, 0.0071f, false, 10.f},
        {"low health, passing", 0.2f, false, false, 0.014f, true, 5.f},
        {"no health to compare", 0.5f, true, false, -1.f, false, 5.f},
        {"training", 0.5f, false, true, -1.f, false, 0.f},
    };
    for (const FRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        First->Health = static_cast<int32>(Row.HealthShare * 1000000.f);
        First->MaxHealth = Row.bNoMaxHealth ? 0 : 1000000;
        GameInstance->bTrainingMode = Row.bTraining;
        CPU->bTransformPending = false;
        CPU->Inputs->MoveBuffer.Reset();
        First->PlayAnim(MakeTestSequence("Stun", 0.5f), false, -1.f, 0.f, 0.f, false, false);
        First->PawnState = EState::KVRPS_Stun;
        // The Defense roll, then the burst roll if one is made.
        if (Row.Draw < 0.f)
        {
            Think({Fail});
        }
        else
        {
            Think({Fail, Row.Draw});
        }
        EXPECT_EQ(CPU->bTransformPending, Row.bBursts);
        EXPECT_EQ(!CPU->Inputs->MoveBuffer.IsEmpty() &&
                      CPU->Inputs->MoveBuffer[0].Attack == EAttack::KVRIA_Transform,
                  Row.bBursts);
        EXPECT_FLOAT_EQ(CPU->TransformCooldown, Row.Cooldown);
    }
}
