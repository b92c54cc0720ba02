// The fighter inputs: the 24 processors they make, how presses, releases and direction changes reach them,
// and the tick that drops stale attempts and moves completed motions into the move buffer in place of the
// owner's pending attack input.
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Misc/FixedStep.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Input/MotionProcessors/ChargeProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/DragonPunchProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/FullCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/HalfCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/QuarterCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/RagingDemonProcessor.h"
#include "Support/Game/GameTestWorld.h"

#include "InputScript.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using enum EKVRInputDir;
using enum EKVRInputAttack;
using enum EKVRDirPattern;

std::vector<EKVRDirPattern> PatternsOf(const TArray<FKVRInputMove>& Buffer)
{
    std::vector<EKVRDirPattern> Patterns;
    for (const FKVRInputMove& Entry : Buffer)
    {
        Patterns.push_back(Entry.DirPattern);
    }
    return Patterns;
}

/** Fighter inputs with the full set of processors, owned by no controller (as a CPU controller's are). */
class FFighterInputsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FPlatformTime::SetSimulated(true);
        FPlatformTime::SetSeconds(FPlatformTime::Origin);
        Inputs = NewObject<UKVRFighterInputs>();
        Inputs->SetMotionProcessors();
    }
    void TearDown() override { Inputs->MarkPendingKill(); }

    UKVRFighterInputs* Inputs = nullptr;
};
} // namespace

TEST_F(FFighterInputsTest, MakesTheTwentyFourProcessorsInTheirOrder)
{
    struct FExpected
    {
        UClass* Class;
        EKVRInputDir Direction;
    };
    const EKVRInputDir Ring[] = {KVRID_Right, KVRID_DownRight, KVRID_Down, KVRID_DownLeft,
                                 KVRID_Left,  KVRID_UpLeft,    KVRID_Up,   KVRID_UpRight};
    std::vector<FExpected> Expected;
    for (UClass* Circle : {UQuarterCircleProcessor::StaticClass(), UDragonPunchProcessor::StaticClass(),
                           UHalfCircleProcessor::StaticClass(), UFullCircleProcessor::StaticClass()})
    {
        Expected.push_back({Circle, KVRID_Right});
        Expected.push_back({Circle, KVRID_Left});
    }
    for (UClass* Directed : {UChargeProcessor::StaticClass(), URagingDemonProcessor::StaticClass()})
    {
        for (const EKVRInputDir Dir : Ring)
        {
            Expected.push_back({Directed, Dir});
        }
    }
    ASSERT_EQ(Inputs->MotionProcessors.Num(), 24);
    for (int32 Index = 0; Index < 24; ++Index)
    {
        const UMotionProcessor* Processor = Inputs->MotionProcessors[Index];
        EXPECT_EQ(Processor->GetClass(), Expected[Index].Class) << "processor " << Index + 1;
        EXPECT_EQ(Processor->Direction, Expected[Index].Direction) << "processor " << Index + 1;
        EXPECT_EQ(Processor->GetOuter(), Inputs);
    }

    const UMotionProcessor* FirstBefore = Inputs->MotionProcessors[0];
    Inputs->SetMotionProcessors();
    EXPECT_EQ(Inputs->MotionProcessors.Num(), 24) << "a second call replaces the set";
    EXPECT_NE(Inputs->MotionProcessors[0], FirstBefore);
}

TEST_F(FFighterInputsTest, TwoMotionsCompletedTogetherEnterTheLaterCreatedFirst)
{
    // 6 2 3 ends a dragon punch (processor 3) and, from its down, a quarter circle (processor 1).
    const double EnteredAt = PlayInputScript(*Inputs, "6 . 2 . 3 . 6 . +L . . .");
    ASSERT_EQ(PatternsOf(Inputs->MoveBuffer),
              (std::vector<EKVRDirPattern>{KVRDP_DragonPunch, KVRDP_QuarterCircle}));
    for (const FKVRInputMove& Entry : Inputs->MoveBuffer)
    {
        EXPECT_EQ(Entry.Direction, KVRID_Right);
        EXPECT_EQ(Entry.Attack, KVRIA_Light);
        EXPECT_EQ(Entry.Time, EnteredAt) << "both enter in the same tick";
    }
    // The press and the hold took four frames from the start; the third frame's hold is the first past 1/30
    // s.
    EXPECT_EQ(EnteredAt, FPlatformTime::Origin + 7 * static_cast<double>(FixedStepSeconds));
}

TEST_F(FFighterInputsTest, PressesInTheHoldJoinTheEntryAndLaterOnesDoNot)
{
    PlayInputScript(*Inputs, "2 . 3 . 6 . +L . +M . . +H . . .");
    ASSERT_EQ(Inputs->MoveBuffer.Num(), 1);
    EXPECT_EQ(Inputs->MoveBuffer[0].Attack, KVRIA_LightMedium);
    EXPECT_EQ(Inputs->AttackState, KVRIA_LightMediumHeavy) << "presses are held until released";

    // A release is an attack input too: it completes the next quarter circle by itself (after the dragon
    // punch that leaving Right starts has run out).
    PlayInputScript(*Inputs, "5 *20 2 . 3 . 6 . -H . . .");
    ASSERT_EQ(Inputs->MoveBuffer.Num(), 2);
    EXPECT_EQ(Inputs->MoveBuffer[0].Attack, KVRIA_Heavy);
    EXPECT_EQ(Inputs->AttackState, KVRIA_LightMedium);
}

TEST_F(FFighterInputsTest, StaleAttemptsGoInOrderWhileCompletedAndFreshOnesStay)
{
    // Only the right quarter circle, so that the dragon punch the same directions make stays out of the way.
    Inputs->MotionProcessors.SetNum(1);
    UMotionProcessor* QuarterCircle = Inputs->MotionProcessors[0];
    PlayInputScript(*Inputs, "2 3 *10 6 2 3");
    // The first attempt is at step 3 after 10 frames, the second at step 2 just started.
    ASSERT_EQ(QuarterCircle->GetInputProgress().Num(), 2);
    PlayInputScript(*Inputs, "*5");
    ASSERT_EQ(QuarterCircle->GetInputProgress().Num(), 2) << "15 frames is not more than 0.25 s yet";
    PlayInputScript(*Inputs, "*2");
    ASSERT_EQ(QuarterCircle->GetInputProgress().Num(), 1);
    EXPECT_EQ(QuarterCircle->GetInputProgress()[0].Step, 2);
    PlayInputScript(*Inputs, "6 +S . . .");
    ASSERT_EQ(Inputs->MoveBuffer.Num(), 1) << "the younger attempt completes";
    EXPECT_EQ(Inputs->MoveBuffer[0].Attack, KVRIA_Special);
}

TEST_F(FFighterInputsTest, ReleasesOfUnheldButtonsAndCallsWithoutProcessors)
{
    Inputs->AttackPressed(KVRIA_Light);
    Inputs->AttackReleased(KVRIA_Heavy);
    EXPECT_EQ(Inputs->AttackState, KVRIA_Light);
    // The sequence processors never see releases: a release of the last button leaves it unfinished.
    PlayInputScript(*Inputs, "+L +L 6 +M -S . . .");
    EXPECT_EQ(Inputs->MoveBuffer.Num(), 0);
    PlayInputScript(*Inputs, "+S . . .");
    ASSERT_EQ(Inputs->MoveBuffer.Num(), 1);
    EXPECT_EQ(Inputs->MoveBuffer[0].DirPattern, KVRDP_RagingDemon);
    EXPECT_EQ(Inputs->MoveBuffer[0].PatternType, EKVRPatternType::KVRPT_None);

    UKVRFighterInputs* Empty = NewObject<UKVRFighterInputs>();
    PlayInputScript(*Empty, "2 3 6 +L +M -L . . .");
    EXPECT_EQ(Empty->AttackState, KVRIA_Medium);
    EXPECT_EQ(Empty->MoveBuffer.Num(), 0);
    EXPECT_EQ(Empty->DPadState, KVRID_Right) << "the script, as a controller, sets the direction";
    Empty->MarkPendingKill();
}

namespace
{
/** Fighter inputs owned by a human controller in a world with a timer manager. */
class FOwnedFighterInputsTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        Controller = World->SpawnActor<AKVRPlayerController>();
        ASSERT_TRUE(Controller && Controller->Inputs);
        Inputs = Controller->Inputs;
        Inputs->SetMotionProcessors();
        World->GetTimerManager().SetTimer(Controller->AttackTimer, FTimerDelegate::CreateLambda([] {}),
                                          KVRAttackWindowSeconds);
        Controller->PendingInput.Attack = KVRIA_Light;
        Controller->PendingInput.Direction = KVRID_Down;
        Controller->PendingInput.Time = FPlatformTime::Seconds();
        Controller->DashTapCount = 1;
    }

    AKVRPlayerController* Controller = nullptr;
    UKVRFighterInputs* Inputs = nullptr;
};
} // namespace

TEST_F(FOwnedFighterInputsTest, AMotionTakesThePlaceOfThePendingAttack)
{
    Controller->PossessedPawn = First;
    EXPECT_EQ(Inputs->Owner, Controller);
    PlayInputScript(*Inputs, "2 3 6 +L . .");
    EXPECT_TRUE(World->GetTimerManager().TimerExists(Controller->AttackTimer)) << "still in the hold";
    EXPECT_EQ(Controller->DashTapCount, 1);

    PlayInputScript(*Inputs, ".");
    ASSERT_EQ(Inputs->MoveBuffer.Num(), 1);
    EXPECT_FALSE(World->GetTimerManager().TimerExists(Controller->AttackTimer));
    EXPECT_FALSE(Controller->AttackTimer.IsValid());
    EXPECT_EQ(Controller->PendingInput.Attack, KVRIA_None);
    EXPECT_EQ(Controller->PendingInput.Direction, KVRID_None);
    EXPECT_EQ(Controller->PendingInput.PatternType, EKVRPatternType::KVRPT_None);
    EXPECT_EQ(Controller->PendingInput.DirPattern, KVRDP_None);
    EXPECT_EQ(Controller->PendingInput.Time, 0.0);
    EXPECT_EQ(Controller->DashTapCount, 0);
}

TEST_F(FOwnedFighterInputsTest, WithoutAFighterOnlyTheTimerGoes)
{
    PlayInputScript(*Inputs, "2 3 6 +L . . .");
    ASSERT_EQ(Inputs->MoveBuffer.Num(), 1);
    EXPECT_FALSE(World->GetTimerManager().TimerExists(Controller->AttackTimer));
    EXPECT_FALSE(Controller->AttackTimer.IsValid());
    EXPECT_EQ(Controller->PendingInput.Attack, KVRIA_Light);
    EXPECT_EQ(Controller->DashTapCount, 1);
}

TEST_F(FOwnedFighterInputsTest, InputsWithoutAnOwnerTouchNoController)
{
    Controller->PossessedPawn = First;
    UKVRFighterInputs* CPUInputs = NewObject<UKVRFighterInputs>(Controller);
    CPUInputs->SetMotionProcessors();
    PlayInputScript(*CPUInputs, "2 3 6 +L . . .");
    ASSERT_EQ(CPUInputs->MoveBuffer.Num(), 1);
    EXPECT_TRUE(World->GetTimerManager().TimerExists(Controller->AttackTimer));
    EXPECT_TRUE(Controller->AttackTimer.IsValid());
    EXPECT_EQ(Controller->PendingInput.Attack, KVRIA_Light);
    EXPECT_EQ(Controller->DashTapCount, 1);
    EXPECT_EQ(Inputs->MoveBuffer.Num(), 0);
}
