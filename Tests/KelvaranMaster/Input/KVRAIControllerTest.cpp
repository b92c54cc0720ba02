// AKVRAIController: the level-scaled rolls with scripted draws, possession and its lists, the dummy's
// actions, push-block and auto-burst, and the hand-back of a training human.
#include "KelvaranMaster/Input/KVRAIController.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "MoveNetworkRuntime/MNComboSet.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <vector>

/** A fighter whose transform readiness the test sets and whose transform presses it counts. */
class AKVRAIBurstTestFighter : public AKVRTestFighter
{
    UCLASS_BODY(AKVRAIBurstTestFighter, AKVRTestFighter)

    explicit AKVRAIBurstTestFighter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

    // The burst tests need a fighter that can transform, so this starts true and a row clears it
    // only where a burst has to be refused.
    bool bReady = true;
    // Both counters run for the whole life of the fighter and nothing here resets them, so the
    // tests compare running totals.
    int32 TransformPresses = 0;
    int32 TransformReleases = 0;

    // The three overrides do not call Super: readiness is just the flag, and a press or release is
    // counted without changing the fighter's form.
    bool IsTransformReady() const override { return bReady; }
    void TransformPressed() override { ++TransformPresses; }
    void TransformReleased() override { ++TransformReleases; }
};
IMPLEMENT_CLASS(AKVRAIBurstTestFighter, "/Script/GameTests") {}

namespace
{
using EAction = EKVRAIAction;
using EState = EKVRPawnState;

// Creates a move node with Network as its outer and adds it to AllNodes. Only bRoot puts it among
// the roots, in call order, and parent-child links are left to the caller.
UMNNode_Move* AddMove(UMoveNetwork& Network, EKVRMoveType Type, EKVRInputAttack Attack, bool bRoot,
                      bool bAir = false)
{
    UMNNode_Move* Node = NewObject<UMNNode_Move>(&Network);
    Node->Move.MoveType = Type;
    Node->Move.Attack = Attack;
    Node->Move.bAir = bAir;
    Node->Graph = &Network;
    Network.AllNodes.Add(Node);
    if (bRoot)
    {
        Network.RootNodes.Add(Node);
    }
    return Node;
}
} // namespace

class FKVRAIControllerTest : public FAnimatedFightersTest
{
protected:
    void SetUp() override
    {
        FAnimatedFightersTest::SetUp();
        First->WalkOnly = false;
        // The controller starts without a fighter. Each test possesses one itself, because what
        // possession does and what happens without a pawn are both under test.
        CPU = World->SpawnActor<AKVRAIController>();
        ASSERT_NE(CPU, nullptr);
    }

    /** Fresh fighters of the counting class; the first is possessed by the controller. */
    AKVRAIBurstTestFighter* UseBurstFighters()
    {
        // The fixture's own fighters do not count presses, so both are replaced. First and Second
        // point to the new pair once SpawnFighters has run, which is why the cast at the end
        // succeeds.
        First->Destroy();
        Second->Destroy();
        SpawnFighters(-150.f, 150.f, AKVRAIBurstTestFighter::StaticClass(),
                      AKVRAIBurstTestFighter::StaticClass());
        FillSlots(*First);
        FillSlots(*Second);
        CPU->Possess(First);
        return Cast<AKVRAIBurstTestFighter>(First);
    }

    AKVRAIController* CPU = nullptr;
};

TEST_F(FKVRAIControllerTest, RollChanceComparesOneDrawWithTheLevelScaledChance)
{
    struct FRow
    {
        float Level;
        float Lo;
        float Hi;
        float Draw;
        bool bExpected;
    };
    // RollChance(0.1, 0.4): 0.1 at level 0, 0.4 at level 1, 0.7 at level 2 (no clamping).
    const FRow Rows[] = {
        {0.f, 0.1f, 0.4f, 0.1f, true},  {0.f, 0.1f, 0.4f, 0.11f, false},
        {1.f, 0.1f, 0.4f, 0.4f, true},  {1.f, 0.1f, 0.4f, 0.41f, false},
        {2.f, 0.1f, 0.4f, 0.69f, true}, {2.f, 0.1f, 0.4f, 0.71f, false},
        {0.5f, 0.f, 0.f, 0.f, true},    {0.5f, 0.f, 0.f, 1.f / 32767.f, false},
        {1.f, 0.f, 1.f, 1.f, true},
    };
    // The chance is Lo + Level × (Hi − Lo), and a draw equal to it still succeeds. At level 2 that
    // is 0.1 + 2 × 0.3 = 0.7, so 0.69 passes and 0.71 fails. With Lo and Hi both 0, a draw of
    // exactly 0 passes and the smallest step above it does not.
    for (const FRow& Row : Rows)
    {
        CPU->AILevel = Row.Level;
        // Each row opens its own script, and the draw count starts again with it, so the check
        // below expects 1 on every pass.
        FScopedScriptedFRand Script({Row.Draw});
        EXPECT_EQ(CPU->RollChance(Row.Lo, Row.Hi), Row.bExpected)
            << "level " << Row.Level << ", draw " << Row.Draw;
        // One roll must cost one draw. A second one would shift all later rolls in a scripted or
        // seeded sequence.
        EXPECT_EQ(FMath::GetFRandDrawCount(), 1);
    }
}

TEST_F(FKVRAIControllerTest, RollIndexFavoursTheFrontByItsPowerAndNeverLeavesTheRange)
{
    struct FRow
    {
        int32 N;
        float Power;
        float Draw;
        int32 Expected;
    };
    // RollIndex(3, 2): 0 below 0.5, 1 up to sqrt(0.5), 2 up to sqrt(0.75), 3 above and at 1.
    const FRow Rows[] = {
        {3, 2.f, 0.f, 0},   {3, 2.f, 0.49f, 0},  {3, 2.f, 0.5f, 1},   {3, 2.f, 0.70f, 1},
        {3, 2.f, 0.71f, 2}, {3, 2.f, 0.86f, 2},  {3, 2.f, 0.87f, 3},  {3, 2.f, 1.f, 3},
        {0, 1.f, 1.f, 0},   {1, 0.5f, 0.24f, 0}, {1, 0.5f, 0.26f, 1}, {2, 1.f, 0.5f, 1},
    };
    // N is the last index, not the length. The expected values follow from the integer part of
    // Draw^Power × (N + 1), held at N: for N 3 and Power 2, 0.70 gives 0.49 × 4 = 1.96, so 1,
    // while a draw of 1 gives 4 and is held at 3. A power below 1 favours the back instead: with N
    // 1 and Power 0.5, index 0 needs a draw below 0.25.
    for (const FRow& Row : Rows)
    {
        FScopedScriptedFRand Script({Row.Draw});
        EXPECT_EQ(CPU->RollIndex(Row.N, Row.Power), Row.Expected) << "N " << Row.N << ", draw " << Row.Draw;
        // Even N 0, where the answer can only be 0, uses up a draw.
        EXPECT_EQ(FMath::GetFRandDrawCount(), 1);
    }
    // An empty list has no index to draw.
    FScopedScriptedFRand Script({0.9f});
    // -1 is what the length of an empty list minus one gives. The 0 returned is no valid index
    // into such a list, so a caller still has to know that the list is empty.
    EXPECT_EQ(CPU->RollIndex(-1, 1.f), 0);
    EXPECT_EQ(FMath::GetFRandDrawCount(), 0);
}

TEST_F(FKVRAIControllerTest, RollChanceByHealthDoublesAtLowHealthAndFailsWithoutHealthToCompare)
{
    // Level 0 reduces the chance to its first argument, 0.1, so below only the health and the
    // factor 2 can change the outcome.
    CPU->AILevel = 0.f;
    // Without a fighter there is no health to compare.
    {
        // A draw of 0 would pass any chance that is not negative, so a false result here must come
        // from leaving before the roll, as the draw count of 0 confirms.
        FScopedScriptedFRand Script({0.f});
        EXPECT_FALSE(CPU->RollChanceByHealth(0.1f, 0.2f, 2.f));
        EXPECT_EQ(FMath::GetFRandDrawCount(), 0);
    }
    CPU->Possess(First);
    // Half health does not count as low: the chance stays 0.1 and a draw of 0.15 fails. At a
    // quarter the factor 2 raises it to 0.2, and the same draw passes.
    First->Health = First->MaxHealth / 2;
    {
        FScopedScriptedFRand Script({0.15f});
        EXPECT_FALSE(CPU->RollChanceByHealth(0.1f, 0.2f, 2.f));
    }
    First->Health = First->MaxHealth / 4;
    {
        FScopedScriptedFRand Script({0.15f});
        EXPECT_TRUE(CPU->RollChanceByHealth(0.1f, 0.2f, 2.f));
    }
    // With no maximum there is no health ratio to form, since it would divide by zero, so the roll
    // is refused before any draw.
    First->MaxHealth = 0;
    {
        FScopedScriptedFRand Script({0.f});
        EXPECT_FALSE(CPU->RollChanceByHealth(0.1f, 0.2f, 2.f));
        EXPECT_EQ(FMath::GetFRandDrawCount(), 0);
    }
}

TEST_F(FKVRAIControllerTest, PossessionBuildsTheCancelTableAndListsTheRootSupersInRootOrder)
{
    UMoveNetwork* Network = NewObject<UMoveNetwork>();
    // The roots are added as ground super, punch, ultra, air super. The super list must keep that
    // order with the other two left out, and an air move belongs in it as much as a ground one.
    UMNNode_Move* GroundSuper = AddMove(*Network, EKVRMoveType::KVRMT_Super, EKVRInputAttack::KVRIA_AA, true);
    UMNNode_Move* Punch = AddMove(*Network, EKVRMoveType::KVRMT_Normal, EKVRInputAttack::KVRIA_Light, true);
    UMNNode_Move* Ultra = AddMove(*Network, EKVRMoveType::KVRMT_Ultra, EKVRInputAttack::KVRIA_AA, true);
    UMNNode_Move* AirSuper =
        AddMove(*Network, EKVRMoveType::KVRMT_Super, EKVRInputAttack::KVRIA_A, true, true);
    UMNNode_Move* FollowUp =
        AddMove(*Network, EKVRMoveType::KVRMT_Normal, EKVRInputAttack::KVRIA_Heavy, false);
    // A super below the roots is no root super.
    UMNNode_Move* InnerSuper = AddMove(*Network, EKVRMoveType::KVRMT_Super, EKVRInputAttack::KVRIA_AA, false);
    // AddMove does not link nodes, so the punch gets its children here. Both count as its cancels,
    // which gives the 2 expected below, although InnerSuper stays out of the super list.
    Punch->ChildrenNodes = {FollowUp, InnerSuper};
    // The network has to be in place before Possess, because possession is what reads it to build
    // the lists and the cancel table.
    First->MoveNetwork = Network;

    CPU->Possess(First);
    EXPECT_EQ(CPU->Pawn.Get(), First);
    EXPECT_FALSE(CPU->bPawnIsTransformed);
    EXPECT_EQ(CPU->GetSuperMoves(), (TArray<UMNNode_Move*>{GroundSuper, AirSuper}));
    EXPECT_EQ(CPU->GetUltraMoves(), (TArray<UMNNode_Move*>{Ultra}));
    EXPECT_EQ(CPU->GetComboSet()->GetCancels(Punch).Num(), 2);

    // Letting go of the fighter must empty the lists and the cancel table, or they would still
    // point at moves of a network the controller no longer plays. The combo set object itself
    // stays.
    CPU->UnPossess();
    EXPECT_EQ(CPU->Pawn.Get(), nullptr);
    EXPECT_TRUE(CPU->GetSuperMoves().IsEmpty());
    EXPECT_TRUE(CPU->GetUltraMoves().IsEmpty());
    EXPECT_TRUE(CPU->GetComboSet()->GetCancelMap().IsEmpty());

    // A network without super roots, and a transformed form.
    AKVRTestTransformed* Twin = World->SpawnActor<AKVRTestTransformed>();
    Twin->MoveNetwork = NewObject<UMoveNetwork>();
    CPU->Possess(Twin);
    EXPECT_TRUE(CPU->bPawnIsTransformed);
    EXPECT_TRUE(CPU->GetSuperMoves().IsEmpty());
}

TEST_F(FKVRAIControllerTest, APawnThatIsNoFighterIsIgnoredAndADestroyedFighterReadsNull)
{
    APawn* Plain = World->SpawnActor<APawn>();
    CPU->Possess(Plain);
    EXPECT_EQ(CPU->Pawn.Get(), nullptr);
    CPU->Possess(First);
    // There is no UnPossess here: the reference to the fighter has to read null by itself once the
    // actor is destroyed.
    First->Destroy();
    EXPECT_EQ(CPU->Pawn.Get(), nullptr);
    // The CPU action gives the tick the most reason to use the fighter, so two frames with a null
    // Pawn must pass without touching it.
    CPU->Action = EAction::KVRAIA_CPU;
    Step(2);
    EXPECT_EQ(CPU->Pawn.Get(), nullptr);
}

TEST_F(FKVRAIControllerTest, TheDummyActionsDriveTheFighterEachFrame)
{
    struct FRow
    {
        const char* Name;
        EAction Action;
        bool bStartInTheAir;
        bool bStartCrouched;
        /** Checked after one frame. */
        EState StateAfterOneFrame;
        bool bJumpTimerSet;
        /** Sign of the walking speed after one frame. */
        float WalkSign;
    };
    const FRow Rows[] = {
        {"Stand uncrouches", EAction::KVRAIA_Stand, false, true, EState::KVRPS_Idle, false, 0.f},
        {"Crouch crouches", EAction::KVRAIA_Crouch, false, false, EState::KVRPS_Crouch, false, 0.f},
        {"Jump on the ground waits", EAction::KVRAIA_Jump, false, false, EState::KVRPS_Idle, true, 0.f},
        {"Jump in the air waits for a landing", EAction::KVRAIA_Jump, true, false, EState::KVRPS_Idle, false,
         0.f},
        {"SuperJump on the ground waits", EAction::KVRAIA_SuperJump, false, false, EState::KVRPS_Idle, true,
         0.f},
        {"Forward walks the way the fighter faces", EAction::KVRAIA_Forward, false, false, EState::KVRPS_Idle,
         false, 1.f},
        {"Forward in the air only uncrouches", EAction::KVRAIA_Forward, true, false, EState::KVRPS_Idle,
         false, 0.f},
    };
    // All rows share one fighter and one controller, so each pass first undoes what the row before
    // left behind.
    for (const FRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        CPU->UnPossess();
        // A ground jump row leaves this timer running. Without the clear, the next row, a jump in
        // the air that expects no timer, would fail.
        World->GetTimerManager().ClearTimer(CPU->JumpTimer);
        StandAt(*First, -150.f);
        First->SetPawnState(EState::KVRPS_Idle, false);
        if (Row.bStartCrouched)
        {
            ASSERT_TRUE(First->Crouch());
        }
        if (Row.bStartInTheAir)
        {
            // The height keeps the fighter from landing within the single frame, and the flag is
            // cleared by hand because no movement step has run since the fighter was lifted.
            First->SetActorLocation(First->GetActorLocation() + FVector(0.f, 0.f, 300.f));
            First->MovementComponent->bOnGround = false;
        }
        CPU->Action = Row.Action;
        CPU->Possess(First);
        Step();
        // For rows that start in the air just the timer and the walking speed are compared. Their
        // state entry is not read.
        if (!Row.bStartInTheAir)
        {
            EXPECT_EQ(First->PawnState, Row.StateAfterOneFrame);
        }
        EXPECT_EQ(World->GetTimerManager().IsTimerActive(CPU->JumpTimer), Row.bJumpTimerSet);
        const float Speed = First->MovementComponent->XSpeed;
        // Comparing the sign keeps the test independent of the actual walking speed. First stands
        // at -150 with its opponent on the positive side, so walking forward gives 1.
        EXPECT_EQ(Speed > 0.f ? 1.f : (Speed < 0.f ? -1.f : 0.f), Row.WalkSign);
    }
}

TEST_F(FKVRAIControllerTest, TheJumpActionsJumpAfterTheDelayAndAgainAfterEachLanding)
{
    CPU->Possess(First);
    CPU->Action = EAction::KVRAIA_Jump;
    // The first frame just starts the timer. The fighter stays idle until the delay has run out.
    Step();
    ASSERT_TRUE(World->GetTimerManager().IsTimerActive(CPU->JumpTimer));
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    // The delay is three frames; the timer fires within the frame after it has passed.
    const int32 DelayFrames = FMath::CeilToInt(AKVRAIController::JumpDelaySeconds / GameTestStep);
    Step(DelayFrames);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Jump);
    EXPECT_FALSE(First->MovementComponent->bOnGround);
    // Airborne: no new delay until the fighter is down again.
    Step();
    EXPECT_FALSE(World->GetTimerManager().IsTimerActive(CPU->JumpTimer));
    int32 Frames = 0;
    // The limit of 600 frames keeps a fighter that does not come down from hanging the test. The
    // assertion after the loop then reports it.
    while (!First->MovementComponent->bOnGround && Frames++ < 600)
    {
        Step();
    }
    ASSERT_TRUE(First->MovementComponent->bOnGround);
    // One frame to notice the landing and start the timer, then the delay itself, the same sum as
    // the two separate steps at the start of the test.
    Step(DelayFrames + 1);
    EXPECT_FALSE(First->MovementComponent->bOnGround);

    // The action changes while the fighter is still in its ordinary jump, so the super jump can
    // come only after the next landing and a fresh delay.
    CPU->Action = EAction::KVRAIA_SuperJump;
    Frames = 0;
    while (!First->MovementComponent->bOnGround && Frames++ < 600)
    {
        Step();
    }
    Step(DelayFrames + 1);
    EXPECT_EQ(First->PawnState, EState::KVRPS_SuperJump);
}

TEST_F(FKVRAIControllerTest, ABlockingDummyPushBlocksOnlyWhenAskedTo)
{
    CPU->Possess(First);
    CPU->Action = EAction::KVRAIA_Stand;
    First->PawnState = EState::KVRPS_Block;
    Step();
    EXPECT_NE(First->CurrentAnimation, First->St_PushBlock);
    CPU->bPushBlock = true;
    // The state is set again because the frame just run may have moved the fighter out of its
    // block.
    First->PawnState = EState::KVRPS_Block;
    Step();
    EXPECT_EQ(First->CurrentAnimation, First->St_PushBlock);
    // Fighting as the CPU, the brain decides on push-blocks itself.
    First->SetPawnState(EState::KVRPS_Idle, false);
    First->PawnState = EState::KVRPS_CrouchBlock;
    CPU->Action = EAction::KVRAIA_CPU;
    // bPushBlock is still true here. Draws of 1 fail every chance below 1, so the brain does not
    // choose a push-block, and one seen now could only come from the flag, which must not count in
    // this mode.
    FScopedScriptedFRand Script(std::vector<float>(16, 1.f));
    Step();
    EXPECT_NE(First->CurrentAnimation, First->Cr_PushBlock);
}

TEST_F(FKVRAIControllerTest, AFixedAutoBurstFiresAtExactlyItsHitCountWhileReady)
{
    AKVRAIBurstTestFighter* Dummy = UseBurstFighters();
    CPU->AutoBurst = EKVRAIAutoBurst::KVRAIAB_Fixed;
    CPU->FixedAutoBurst = 5;
    struct FRow
    {
        int32 OpponentHits;
        bool bReady;
        int32 PressesAfter;
    };
    // Not ready at the 5th hit: the 6th does not burst; a new combo reaching 5 does.
    const FRow Rows[] = {{4, true, 0}, {5, false, 0}, {6, true, 0}, {0, true, 0}, {5, true, 1}};
    // The order of the rows matters: they play one after another on the same fighter, and
    // PressesAfter is the running total. The row with 0 hits ends the first combo, so the 5 after
    // it counts as newly reached.
    for (const FRow& Row : Rows)
    {
        // The combo is read from the opponent's hit count, not from the dummy's own.
        Second->HitCount = Row.OpponentHits;
        Dummy->bReady = Row.bReady;
        Step();
        EXPECT_EQ(Dummy->TransformPresses, Row.PressesAfter) << Row.OpponentHits << " hits";
    }
    // No release follows an auto-burst.
    EXPECT_EQ(Dummy->TransformReleases, 0);
}

TEST_F(FKVRAIControllerTest, ARandomAutoBurstDrawsItsTargetOncePerCombo)
{
    AKVRAIBurstTestFighter* Dummy = UseBurstFighters();
    CPU->AutoBurst = EKVRAIAutoBurst::KVRAIAB_Random;
    // In random mode the fixed count serves as the upper bound of the target.
    CPU->FixedAutoBurst = 5;
    // A combo first seen at 7 hits is past the bound: the target is 7, without a draw, and it bursts at once.
    {
        FScopedScriptedFRand Script({0.9f});
        Second->HitCount = 7;
        Step();
        EXPECT_EQ(CPU->BurstTarget, 7);
        EXPECT_EQ(Dummy->TransformPresses, 1);
        EXPECT_EQ(FMath::GetFRandDrawCount(), 0);
    }
    // First seen at 2: 3 spare hits, a draw of 0.5 adds the integer part of 0.5 × 4.
    Second->HitCount = 0;
    // A frame at 0 hits is what ends the combo and forgets the target. Without it the 7 chosen
    // above would still hold.
    Step();
    EXPECT_FALSE(CPU->bBurstTargetChosen);
    {
        // One scripted draw has to last for all three frames below. Seen at 2 with the bound at 5,
        // the target is 2 + (integer part of 0.5 × 4) = 4, so 3 hits do nothing and 4 burst. It
        // must not be drawn again as the hits rise.
        FScopedScriptedFRand Script({0.5f});
        Second->HitCount = 2;
        Step();
        EXPECT_EQ(CPU->BurstTarget, 4);
        EXPECT_EQ(FMath::GetFRandDrawCount(), 1);
        Second->HitCount = 3;
        Step();
        EXPECT_EQ(Dummy->TransformPresses, 1);
        Second->HitCount = 4;
        Step();
        EXPECT_EQ(Dummy->TransformPresses, 2);
        EXPECT_EQ(FMath::GetFRandDrawCount(), 1);
    }
}

TEST_F(FKVRAIControllerTest, PressTransformBuffersThePressAndTheNextTickReleasesIt)
{
    AKVRAIBurstTestFighter* Fighter = UseBurstFighters();
    CPU->Action = EAction::KVRAIA_Stand;
    // The call works at once, outside the tick: it puts the press into the input buffer, calls the
    // fighter's TransformPressed and marks a release as pending.
    CPU->PressTransform();
    // An assertion rather than an expectation, since the next lines read the first entry.
    ASSERT_FALSE(CPU->Inputs->MoveBuffer.IsEmpty());
    EXPECT_EQ(CPU->Inputs->MoveBuffer[0].Attack, EKVRInputAttack::KVRIA_Transform);
    // This compares two separate readings of the clock, so no Step may come between the press and
    // this line.
    EXPECT_DOUBLE_EQ(CPU->Inputs->MoveBuffer[0].Time, FPlatformTime::Seconds());
    EXPECT_EQ(Fighter->TransformPresses, 1);
    EXPECT_TRUE(CPU->bTransformPending);
    // The pending mark makes the next tick send the release, just once. An auto-burst, by
    // contrast, sends none.
    Step();
    EXPECT_EQ(Fighter->TransformReleases, 1);
    EXPECT_FALSE(CPU->bTransformPending);
}

TEST_F(FKVRAIControllerTest, WithoutAFightingGameModeTheHandBackWaitsAndTheTickStops)
{
    CPU->Possess(First);
    AKVRPlayerController* Human = World->SpawnActor<AKVRPlayerController>();
    // A human is attached while the action is not the human one, which makes the next tick try to
    // hand the human back.
    CPU->PlayerController = Human;
    Human->PossessedPawn = First;
    CPU->Action = EAction::KVRAIA_Crouch;
    Step();
    // The hand-back gets only halfway: the human loses the fighter, but the controller keeps its
    // reference to the human so that it can try again.
    EXPECT_EQ(Human->PossessedPawn, nullptr);
    EXPECT_EQ(CPU->PlayerController.Get(), Human);
    // The fighter not crouching shows that the tick ended before it reached the action.
    EXPECT_NE(First->PawnState, EState::KVRPS_Crouch);
    // A destroyed human controller is let go of.
    Human->Destroy();
    EXPECT_EQ(CPU->PlayerController.Get(), nullptr);
    // With the human gone there is nothing left to hand back, so this tick gets through to the
    // crouch.
    Step();
    EXPECT_EQ(First->PawnState, EState::KVRPS_Crouch);
}

class FKVRAIControllerTrainingTest : public ::testing::Test
{
protected:
    static FDemoMatch::FChoice Training()
    {
        FDemoMatch::FChoice Choice;
        Choice.bCPUVersusCPU = false;
        Choice.bTrainingMode = true;
        return Choice;
    }

    /** Turns the idle controller of Id into a human controller, as a human joining would. */
    static AKVRPlayerController* JoinAsHuman(FDemoMatch& Match, int32 Id)
    {
        // The idle player has to go first, because CreatePlayer does not make a second local
        // player for a controller id that is in use.
        for (APlayerController* Idle : Match.Mode->GetUnassignedControllers())
        {
            const ULocalPlayer* Player = Idle ? Idle->GetLocalPlayer() : nullptr;
            if (Player && Player->GetControllerId() == Id)
            {
                UGameplayStatics::RemovePlayer(Idle, false);
                // Leaving the loop right away matters, as the removal may have changed the list
                // being walked.
                break;
            }
        }
        // The result is null if no player could be created or its controller is of another class,
        // so callers have to check it.
        return Cast<AKVRPlayerController>(UGameplayStatics::CreatePlayer(Match.Mode, Id, true));
    }
};

TEST_F(FKVRAIControllerTrainingTest, LeavingTheHumanActionReturnsTheHumanToAnIdleControllerOfTheSameId)
{
    FDemoMatch Match(Training());
    ASSERT_TRUE(Match.IsStarted() && Match.P2);
    AKVRAIController* Dummy = Cast<AKVRAIController>(Match.P2->GetController());
    ASSERT_NE(Dummy, nullptr);
    AKVRPlayerController* Human = JoinAsHuman(Match, 3);
    ASSERT_NE(Human, nullptr);
    // The action and the reference are both set before the frame, and that one tick then gives the
    // human the fighter.
    Dummy->Action = EAction::KVRAIA_Human;
    Dummy->PlayerController = Human;
    Match.RunFrames(1);
    EXPECT_EQ(Human->PossessedPawn, Match.P2);
    EXPECT_EQ(Match.P2->GetPlayerController(), Human);

    // Creating a player goes by the game mode's classes, so they are noted here to show that the
    // hand-back leaves them as it found them.
    const TSubclassOf<APawn> PawnClass = Match.Mode->DefaultPawnClass;
    const TSubclassOf<APlayerController> ControllerClass = Match.Mode->PlayerControllerClass;
    // Counted after the human has joined, so the one extra entry expected below is the returned
    // player.
    const int32 IdleBefore = Match.Mode->GetUnassignedControllers().Num();
    Dummy->Action = EAction::KVRAIA_Stand;
    // The hand-back replaces the human's controller instead of reusing it, so Human is not touched
    // after this frame. The player is followed through its controller id, 3.
    Match.RunFrames(1);
    EXPECT_EQ(Dummy->PlayerController.Get(), nullptr);
    EXPECT_EQ(Match.P2->GetController(), Dummy);
    const auto& Idle = Match.Mode->GetUnassignedControllers();
    ASSERT_EQ(Idle.Num(), IdleBefore + 1);
    const APlayerController* Returned = Idle.Last().Get();
    ASSERT_NE(Cast<AKVRUnassignedPlayerController>(Returned), nullptr);
    EXPECT_EQ(Returned->GetLocalPlayer()->GetControllerId(), 3);
    EXPECT_EQ(Returned->GetPawn(), nullptr);
    EXPECT_EQ(Match.Mode->DefaultPawnClass.Get(), PawnClass.Get());
    EXPECT_EQ(Match.Mode->PlayerControllerClass.Get(), ControllerClass.Get());
}

TEST_F(FKVRAIControllerTrainingTest, AnAttachedControllerWithoutALocalPlayerIsOnlyLetGo)
{
    FDemoMatch Match(Training());
    ASSERT_TRUE(Match.IsStarted() && Match.P2);
    AKVRAIController* Dummy = Cast<AKVRAIController>(Match.P2->GetController());
    ASSERT_NE(Dummy, nullptr);
    // A controller spawned directly into the world has no local player, so there is no id from
    // which an idle controller could be made.
    AKVRPlayerController* Stray = Match.World->SpawnActor<AKVRPlayerController>();
    Dummy->PlayerController = Stray;
    Stray->PossessedPawn = Match.P2;
    const int32 IdleBefore = Match.Mode->GetUnassignedControllers().Num();
    const TSubclassOf<APlayerController> ControllerClass = Match.Mode->PlayerControllerClass;
    Match.RunFrames(1);
    EXPECT_EQ(Dummy->PlayerController.Get(), nullptr);
    EXPECT_EQ(Stray->PossessedPawn, nullptr);
    // Both references are cleared, yet no idle controller may appear and the mode's controller
    // class must stay as it was.
    EXPECT_EQ(Match.Mode->GetUnassignedControllers().Num(), IdleBefore);
    EXPECT_EQ(Match.Mode->PlayerControllerClass.Get(), ControllerClass.Get());
}
