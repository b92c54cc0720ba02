// The demo game mode's rounds on the demo match: the timer and what stops it, knock-outs, time-overs decided
// by health (a draw when equal), Victory and TimeOverDefeat, the reset between rounds and the best of three.
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "Modes/VersusGameMode.h"
#include "Support/Game/GameTestWorld.h"

#include <memory>
#include <vector>

namespace
{
// Turns seconds into frames: a round of one second ends after 60.
constexpr int32 FramesPerSecond = 60;
} // namespace

// Tests call Start themselves instead of relying on SetUp, so each can first choose its match.
// Mode and Controllers point to objects of the match and are valid only while Match holds it.
class FVersusRoundsTest : public ::testing::Test
{
protected:
    /** The demo's CPU match with both fighters standing still, one-second rounds and one-second pauses. */
    void Start(const FDemoMatch::FChoice& Choice = FDemoMatch::FChoice{})
    {
        Match = std::make_unique<FDemoMatch>(Choice);
        ASSERT_TRUE(Match->IsStarted() && Match->P1 && Match->P2);
        Mode = Cast<AVersusGameMode>(Match->Mode);
        ASSERT_NE(Mode, nullptr);
        for (AKVRPawn* Fighter : {Match->P1, Match->P2})
        {
            // Only AI controllers pass the cast. In a match of two CPUs, Controllers[0] is the
            // first fighter's and Controllers[1] the second's, which the reset test relies on.
            if (AKVRAIController* CPU = Cast<AKVRAIController>(Fighter->GetController()))
            {
                CPU->Action = EKVRAIAction::KVRAIA_Stand;
                Controllers.push_back(CPU);
            }
        }
        Mode->RoundSeconds = 1.f;
        Mode->RoundEndSeconds = 1.f;
        // Taken before Start's caller runs any frame, as the places a new round must restore.
        StartP1 = Match->P1->GetActorLocation();
        StartP2 = Match->P2->GetActorLocation();
    }

    /** Runs until the round is over (at most Limit frames); the frames it took. */
    int32 RunUntilRoundOver(int32 Limit = 600)
    {
        int32 Frames = 0;
        // The limit ends the loop if the round never does. The result is then the limit itself,
        // 600 by default, which fails a comparison with 60 or 10.
        while (!Mode->bRoundOver && Frames < Limit)
        {
            Match->RunFrames(1);
            ++Frames;
        }
        return Frames;
    }

    // One frame more than the pause of one second set in Start, so the next round has begun on
    // return.
    void RunThroughThePause() { Match->RunFrames(FramesPerSecond + 1); }

    std::unique_ptr<FDemoMatch> Match;
    AVersusGameMode* Mode = nullptr;
    std::vector<AKVRAIController*> Controllers;
    FVector StartP1;
    FVector StartP2;
};

TEST_F(FVersusRoundsTest, ARoundStartsAtOnceWithTheFullTimer)
{
    // A local match that hides the fixture's member. Start is not called, because it would cut the
    // round to one second and this test checks the mode's own 99.
    FDemoMatch Match(FDemoMatch::FChoice{});
    const AVersusGameMode* Versus = Cast<AVersusGameMode>(Match.Mode);
    ASSERT_NE(Versus, nullptr);
    EXPECT_EQ(Versus->Round, 1);
    EXPECT_FLOAT_EQ(Versus->RoundSeconds, 99.f);
    EXPECT_EQ(Versus->RoundsToWin, 2);
    EXPECT_EQ(Versus->GetSecondsLeft(), 99);
    Match.RunFrames(FramesPerSecond);
    EXPECT_EQ(Versus->GetSecondsLeft(), 98);
}

TEST_F(FVersusRoundsTest, AtTimeOverTheFighterWithLessHealthLosesAndTheOtherPlaysVictory)
{
    Start();
    Match->P2->Health = Match->P2->MaxHealth / 2;
    // One second of frames.
    EXPECT_EQ(RunUntilRoundOver(), FramesPerSecond);
    EXPECT_EQ(Mode->LastRoundEnd, EVersusRoundEnd::TimeOver);
    // Sides count from 0: 0 is P1 and 1 is P2, in the winner as in RoundWins.
    EXPECT_EQ(Mode->LastRoundWinner, 0);
    EXPECT_EQ(Mode->RoundWins[0], 1);
    EXPECT_EQ(Mode->RoundWins[1], 0);
    EXPECT_TRUE(Match->P2->bDefeated);
    EXPECT_FALSE(Match->P1->bDefeated);
    EXPECT_EQ(Match->P2->CurrentAnimation, Match->P2->TimeOverDefeat);
    // Between rounds nobody controls the fighters; the winner's victory plays once it stands idle.
    EXPECT_EQ(Match->P1->GetController(), nullptr);
    EXPECT_EQ(Match->P2->GetController(), nullptr);
    Match->RunFrames(2);
    EXPECT_EQ(Match->P1->CurrentAnimation, Match->P1->Victory);
    // One win is not enough, as RoundsToWin is 2.
    EXPECT_FALSE(Mode->bMatchOver);
}

TEST_F(FVersusRoundsTest, TheNextRoundResetsTheFightersAndGivesThemBackTheirControllers)
{
    Start();
    // Health of 1 instead of 0 lets the round end on time, and still leaves something for the
    // reset to refill.
    Match->P2->Health = 1;
    // Moved off its start, or the position check below would hold even without a reset.
    Match->P1->SetActorLocation(StartP1 + FVector(120.f, 0.f, 0.f));
    RunUntilRoundOver();
    RunThroughThePause();
    EXPECT_EQ(Mode->Round, 2);
    EXPECT_FALSE(Mode->bRoundOver);
    EXPECT_EQ(Mode->GetSecondsLeft(), 1);
    for (AKVRPawn* Fighter : {Match->P1, Match->P2})
    {
        EXPECT_FALSE(Fighter->bDefeated);
        EXPECT_EQ(Fighter->Health, Fighter->MaxHealth);
        EXPECT_EQ(Fighter->PawnState, EKVRPawnState::KVRPS_Idle);
    }
    // The very same controller objects must return, not new ones of the same class.
    EXPECT_EQ(Match->P1->GetController(), Controllers[0]);
    EXPECT_EQ(Match->P2->GetController(), Controllers[1]);
    EXPECT_FLOAT_EQ(Match->P1->GetActorLocation().X, StartP1.X);
    EXPECT_FLOAT_EQ(Match->P2->GetActorLocation().X, StartP2.X);
    EXPECT_TRUE(Match->P1->MovementComponent->bIsFacingRight);
    EXPECT_FALSE(Match->P2->MovementComponent->bIsFacingRight);
}

TEST_F(FVersusRoundsTest, EqualHealthAtTimeOverIsADrawAndTwoDrawsDrawTheMatch)
{
    Start();
    RunUntilRoundOver();
    EXPECT_EQ(Mode->LastRoundWinner, AVersusGameMode::NoWinner);
    EXPECT_TRUE(Match->P1->bDefeated && Match->P2->bDefeated);
    EXPECT_EQ(Match->P1->CurrentAnimation, Match->P1->TimeOverDefeat);
    EXPECT_EQ(Match->P2->CurrentAnimation, Match->P2->TimeOverDefeat);
    // A draw gives each side a win, so a second draw brings both to the two wins needed at once
    // and the match ends without a winner.
    EXPECT_EQ(Mode->RoundWins[0], 1);
    EXPECT_EQ(Mode->RoundWins[1], 1);
    RunThroughThePause();
    RunUntilRoundOver();
    EXPECT_TRUE(Mode->bMatchOver);
    EXPECT_EQ(Mode->MatchWinner, AVersusGameMode::NoWinner);
    EXPECT_EQ(Mode->Round, 2);
    // Two rounds of one second and the pause between them.
    EXPECT_EQ(Mode->MatchFrames, 3 * FramesPerSecond);
    // The match stays decided.
    RunThroughThePause();
    // A further pause starts no third round and leaves the frame count at 180.
    EXPECT_EQ(Mode->Round, 2);
    EXPECT_EQ(Mode->MatchFrames, 3 * FramesPerSecond);
}

TEST_F(FVersusRoundsTest, AKnockOutEndsTheRoundAndTwoWinTheMatch)
{
    Start();
    // With 99 seconds on the timer, a round that ends within 10 frames cannot have ended on time.
    Mode->RoundSeconds = 99.f;
    for (int32 Round = 1; Round <= 2; ++Round)
    {
        // Set in each pass, because the reset between rounds refills the health.
        Match->P2->Health = 0;
        EXPECT_LT(RunUntilRoundOver(), 10) << "round " << Round;
        EXPECT_EQ(Mode->LastRoundEnd, EVersusRoundEnd::KnockOut);
        EXPECT_EQ(Mode->LastRoundWinner, 0);
        // After the second round this also shows that no third one begins: Round is still 2 below.
        RunThroughThePause();
    }
    EXPECT_TRUE(Mode->bMatchOver);
    EXPECT_EQ(Mode->MatchWinner, 0);
    EXPECT_EQ(Mode->RoundWins[0], 2);
    EXPECT_EQ(Mode->RoundWins[1], 0);
    EXPECT_EQ(Mode->Round, 2);
}

TEST_F(FVersusRoundsTest, BothKnockedOutAtOnceIsADrawnRound)
{
    Start();
    Mode->RoundSeconds = 99.f;
    // Both are emptied before a frame runs, so neither fighter goes down ahead of the other.
    Match->P1->Health = 0;
    Match->P2->Health = 0;
    RunUntilRoundOver();
    EXPECT_EQ(Mode->LastRoundEnd, EVersusRoundEnd::KnockOut);
    EXPECT_EQ(Mode->LastRoundWinner, AVersusGameMode::NoWinner);
    EXPECT_EQ(Mode->RoundWins[0], 1);
    EXPECT_EQ(Mode->RoundWins[1], 1);
    // Each crumbles, the first one too although the second one's defeat stopped its walk.
    EXPECT_EQ(Match->P1->CurrentAnimation, Match->P1->Crumble);
    EXPECT_EQ(Match->P2->CurrentAnimation, Match->P2->Crumble);
}

TEST_F(FVersusRoundsTest, AKnockedOutBurstFighterIsKilledAndFightsAgainNextRound)
{
    FDemoMatch::FChoice Choice;
    Choice.Class2 = "VeskoBurst";
    Start(Choice);
    AKVRPawn* Vesko = Match->P2;
    // The checks on the kill below only apply to a fighter with a defeat of its own.
    ASSERT_TRUE(Vesko->HasCustomDefeat());
    Mode->RoundSeconds = 99.f;
    Vesko->Health = 0;
    EXPECT_LT(RunUntilRoundOver(), 10);
    EXPECT_EQ(Mode->LastRoundEnd, EVersusRoundEnd::KnockOut);
    EXPECT_EQ(Mode->LastRoundWinner, 0);
    // Its own defeat: flung out of the fight, through the floor, playing InstantDeath.
    EXPECT_TRUE(Vesko->WasKilled());
    EXPECT_EQ(Vesko->Capsule->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_TRUE(Vesko->MovementComponent->bIgnoreFloor);
    RunThroughThePause();
    EXPECT_EQ(Mode->Round, 2);
    // The reset must undo each thing the kill changed: the killed and defeated flags, the
    // capsule's collision and the ignored floor. With collision still off or the floor ignored,
    // the fighter could not stand in the next round.
    EXPECT_FALSE(Vesko->WasKilled());
    EXPECT_FALSE(Vesko->bDefeated);
    EXPECT_EQ(Vesko->Capsule->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
    EXPECT_FALSE(Vesko->MovementComponent->bIgnoreFloor);
    EXPECT_EQ(Vesko->CurrentAnimation, Vesko->Idle);
    // Back at its start, in the fight plane the kill flung it out of.
    EXPECT_FLOAT_EQ(Vesko->GetActorLocation().X, StartP2.X);
    EXPECT_FLOAT_EQ(Vesko->GetActorLocation().Y, StartP2.Y);
    // One second to come to rest, well inside the 99-second round, which must still be running
    // afterwards.
    Match->RunFrames(FramesPerSecond);
    EXPECT_TRUE(Vesko->MovementComponent->bOnGround) << "it stands on the floor again";
    EXPECT_FALSE(Mode->bRoundOver);
}

TEST_F(FVersusRoundsTest, AFighterKilledWithHealthLeftLosesTheRound)
{
    FDemoMatch::FChoice Choice;
    Choice.Class2 = "VeskoBurst";
    Start(Choice);
    Mode->RoundSeconds = 99.f;
    Match->RunFrames(2);
    // Health is left alone, so the mode has to notice the kill itself; it reports it as a
    // knock-out.
    Match->P2->Kill();
    EXPECT_LT(RunUntilRoundOver(), 10);
    EXPECT_EQ(Mode->LastRoundEnd, EVersusRoundEnd::KnockOut);
    EXPECT_EQ(Mode->LastRoundWinner, 0);
}

TEST_F(FVersusRoundsTest, TheTimerStandsStillWhileAFighterAsksItTo)
{
    Start();
    Match->RunFrames(10);
    const int32 Before = Mode->RoundFrames;
    // One fighter's flag is enough to hold the timer for both.
    Match->P1->bIsPerformingSuper = true;
    Match->RunFrames(30);
    EXPECT_EQ(Mode->RoundFrames, Before);
    Match->P1->bIsPerformingSuper = false;
    Match->RunFrames(5);
    // The count goes on from where it stood: from 10 it must reach 15, not 45.
    EXPECT_EQ(Mode->RoundFrames, Before + 5);
}

TEST_F(FVersusRoundsTest, TrainingPlaysNoRounds)
{
    FDemoMatch::FChoice Choice;
    Choice.bCPUVersusCPU = false;
    Choice.bTrainingMode = true;
    Start(Choice);
    // Three times the round length set in Start, so a running timer would have ended a round by
    // now.
    Match->RunFrames(3 * FramesPerSecond);
    // Rounds count from 1, so 0 means that none was started.
    EXPECT_EQ(Mode->Round, 0);
    EXPECT_FALSE(Mode->bRoundOver);
    EXPECT_FALSE(Match->P2->bDefeated);
}
