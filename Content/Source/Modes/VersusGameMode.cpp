// AVersusGameMode: the HUD class, the round timer, knock-outs and time-overs, victories and the reset of the
// fighters between the rounds of a best of three.
#include "Modes/VersusGameMode.h"

#include "Core/Misc/FixedStep.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/GameFramework/Controller.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRHUD.h"

namespace
{
// Access of the mode's tunables as content sees them.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;

// Rounds up, so a part of a frame counts as a whole one: at 60 frames a second, 0.51 seconds is
// 30.6 frames and gives 31.
int32 SecondsToFrames(float Seconds)
{
    return FMath::CeilToInt(Seconds * static_cast<float>(FixedFramesPerSecond));
}

/** Defeated, or flung out of the fight by its own defeat (a fighter can be killed with health left). */
bool IsKnockedOut(const AKVRPawn& Fighter)
{
    return Fighter.bDefeated || Fighter.WasKilled();
}
} // namespace

IMPLEMENT_CLASS(AVersusGameMode, "/Script/KelvaranContent")
{
    REFLECT_PROPERTY(RoundSeconds, Edit);
    REFLECT_PROPERTY(RoundsToWin, Edit);
    REFLECT_PROPERTY(RoundEndSeconds, Edit);
    REFLECT_FUNCTION(GetSecondsLeft, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

AVersusGameMode::AVersusGameMode()
{
    HUDClass = AKVRHUD::StaticClass();
    PrimaryActorTick.bCanEverTick = true;
}

// Records the controllers, locations and capsule collision that ResetFighter and Revive give back
// later, so it has to run while both fighters still stand at their starts under their own
// controllers.
void AVersusGameMode::Initialized_Implementation()
{
    for (int32 Index = 0; Index < PlayerCount; ++Index)
    {
        AKVRPawn* Fighter = GetPlayer(Index);
        if (!Fighter)
        {
            continue;
        }
        Fighter->WalkOnly = false;
        if (Fighter->Transformed)
        {
            Fighter->Transformed->WalkOnly = false;
        }
        // The round starts from the neutral stance, with its animation.
        Fighter->SetPawnState(EKVRPawnState::KVRPS_Idle, false);
        StartControllers[Index] = Fighter->GetController();
        StartLocations[Index] = Fighter->GetActorLocation();
        if (Fighter->Capsule)
        {
            StartCollision[Index] = Fighter->Capsule->GetCollisionEnabled();
        }
    }
    // Training has no rounds: the dummy is refilled instead of defeated.
    const UKVRGameInstance* GameInstance = Cast<UKVRGameInstance>(GetGameInstance());
    // In training Round stays 0, and Tick returns early on that: no timer, no knock-outs, no round
    // wins. A game instance that is absent or of another class counts as a normal match.
    if (!GameInstance || !GameInstance->bTrainingMode)
    {
        Round = 1;
    }
}

void AVersusGameMode::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    AKVRPawn* First = GetPlayer(0);
    AKVRPawn* Second = GetPlayer(1);
    if (Round == 0 || !First || !Second)
    {
        return;
    }
    // Counted before the round-over branch, so the pauses between rounds are included. The frame
    // that decides the match still counts, because bMatchOver is set later in that same tick.
    if (!bMatchOver)
    {
        ++MatchFrames;
    }
    if (bRoundOver)
    {
        TickRoundEnd(*First, *Second);
        return;
    }
    // Knock-outs are tested before the timer moves, so a knock-out on the last possible frame ends
    // the round as a knock-out and not as a time over.
    if (IsKnockedOut(*First) || IsKnockedOut(*Second))
    {
        EndByKnockOut(*First, *Second);
        return;
    }
    // A stopped timer holds only RoundFrames; MatchFrames has already been counted for this tick.
    if (!IsTimerStopped(*First, *Second))
    {
        ++RoundFrames;
    }
    if (RoundFrames >= GetRoundLengthFrames())
    {
        EndByTimeOver(*First, *Second);
    }
}

int32 AVersusGameMode::GetSecondsLeft() const
{
    const int32 FramesLeft = FMath::Max(0, GetRoundLengthFrames() - RoundFrames);
    // Integer division rounded up: at 60 frames a second, 61 frames left give 120 / 60 = 2, 60
    // left give 119 / 60 = 1, and 0 left give 0.
    return (FramesLeft + FixedFramesPerSecond - 1) / FixedFramesPerSecond;
}

int32 AVersusGameMode::GetRoundLengthFrames() const
{
    return SecondsToFrames(RoundSeconds);
}

bool AVersusGameMode::IsTimerStopped(const AKVRPawn& First, const AKVRPawn& Second) const
{
    return First.IsPausingMatchTimer() || Second.IsPausingMatchTimer();
}

void AVersusGameMode::EndByKnockOut(AKVRPawn& First, AKVRPawn& Second)
{
    // Stays NoWinner when both fighters are knocked out in the same tick, which makes the round a
    // draw.
    int32 Winner = NoWinner;
    if (!IsKnockedOut(First))
    {
        Winner = 0;
    }
    else if (!IsKnockedOut(Second))
    {
        Winner = 1;
    }
    // A fighter with a defeat of its own plays none of the built-in ones: its knock-out is its kill.
    for (AKVRPawn* Fighter : {&First, &Second})
    {
        if (Fighter->bDefeated && Fighter->HasCustomDefeat() && !Fighter->WasKilled())
        {
            Fighter->Kill();
        }
    }
    EndRound(Winner, EVersusRoundEnd::KnockOut, First, Second);
}

void AVersusGameMode::EndByTimeOver(AKVRPawn& First, AKVRPawn& Second)
{
    int32 Winner = NoWinner;
    if (First.Health != Second.Health)
    {
        Winner = First.Health > Second.Health ? 0 : 1;
    }
    AKVRPawn* const Fighters[PlayerCount] = {&First, &Second};
    for (int32 Index = 0; Index < PlayerCount; ++Index)
    {
        // NoWinner is -1 and matches no index, so with equal health both fighters get the
        // time-over defeat.
        if (Index != Winner)
        {
            // The defeat waits until the loser stands idle on the ground, then plays TimeOverDefeat.
            Fighters[Index]->bDefeatWaitForIdle = true;
            Fighters[Index]->SetPawnState(EKVRPawnState::KVRPS_Defeat, false);
        }
    }
    EndRound(Winner, EVersusRoundEnd::TimeOver, First, Second);
}

// Both endings come through here. It sets bRoundOver, which sends the following ticks to
// TickRoundEnd, so a round is counted once.
void AVersusGameMode::EndRound(int32 Winner, EVersusRoundEnd How, AKVRPawn& First, AKVRPawn& Second)
{
    bRoundOver = true;
    RoundEndFrames = 0;
    bVictoryPlayed = false;
    LastRoundEnd = How;
    LastRoundWinner = Winner;
    for (int32 Index = 0; Index < PlayerCount; ++Index)
    {
        if (Winner == NoWinner || Winner == Index)
        {
            ++RoundWins[Index];
        }
    }
    RestoreDefeatPoses(How, First, Second);
    // Nobody plays between rounds: the winner's victory is not cut short by its controller.
    for (AKVRPawn* Fighter : {&First, &Second})
    {
        if (AController* Controller = Fighter->GetController())
        {
            Controller->UnPossess();
        }
    }
    const bool bFirstWins = RoundWins[0] >= RoundsToWin;
    const bool bSecondWins = RoundWins[1] >= RoundsToWin;
    if (bFirstWins || bSecondWins)
    {
        bMatchOver = true;
        // Both players can reach the wins together, because a draw counts for both: with
        // RoundsToWin at 2, a drawn third round at 1-1 makes it 2-2 and the match itself is a
        // draw.
        MatchWinner = bFirstWins && bSecondWins ? NoWinner : (bFirstWins ? 0 : 1);
    }
}

void AVersusGameMode::RestoreDefeatPoses(EVersusRoundEnd How, AKVRPawn& First, AKVRPawn& Second) const
{
    for (AKVRPawn* Fighter : {&First, &Second})
    {
        const UKVRMovementComponent* Movement = Fighter->MovementComponent;
        // Only a defeated fighter on the ground that currently shows Idle is posed again; one in
        // the air or in another animation is left alone. Idle is tested for null first, or a
        // fighter with no current animation would match a missing Idle.
        if (!Fighter->bDefeated || !Movement || !Movement->bOnGround || !Fighter->Idle ||
            Fighter->CurrentAnimation != Fighter->Idle)
        {
            continue;
        }
        UAnimationAsset* Pose = How == EVersusRoundEnd::TimeOver ? Fighter->TimeOverDefeat : Fighter->Crumble;
        if (How == EVersusRoundEnd::TimeOver || !Fighter->HasCustomDefeat())
        {
            Fighter->PlayAnim(Pose, false, -1.f, 0.f, 0.f, false, false);
        }
    }
}

void AVersusGameMode::TickRoundEnd(AKVRPawn& First, AKVRPawn& Second)
{
    ++RoundEndFrames;
    if (LastRoundWinner != NoWinner && !bVictoryPlayed)
    {
        TryPlayVictory(LastRoundWinner == 0 ? First : Second);
    }
    // The pause has a fixed length, whether or not the victory has played: 3 seconds at 60 frames
    // a second start the next round on the 180th tick. After the deciding round no new round
    // starts.
    if (!bMatchOver && RoundEndFrames >= SecondsToFrames(RoundEndSeconds))
    {
        StartNextRound(First, Second);
    }
}

// Called on each tick of the pause until bVictoryPlayed is set, so a winner still in the air or in
// a move gets its victory as soon as it stands idle.
void AVersusGameMode::TryPlayVictory(AKVRPawn& Winner)
{
    const UKVRMovementComponent* Movement = Winner.MovementComponent;
    if (!Winner.Victory)
    {
        // With no victory animation there is nothing to wait for, so marking it played ends the
        // attempts.
        bVictoryPlayed = true;
        return;
    }
    if (!Movement || !Movement->bOnGround || Winner.PawnState != EKVRPawnState::KVRPS_Idle ||
        Winner.IsPerformingMove())
    {
        return;
    }
    // The flag takes PlayAnim's result, so a refused animation is tried again on the next tick.
    bVictoryPlayed = Winner.PlayAnim(Winner.Victory, false, -1.f, 0.f, 0.f, false, false);
}

// Round wins and MatchFrames carry over. LastRoundWinner also keeps its value until the next
// EndRound writes it, while LastRoundEnd goes back to None.
void AVersusGameMode::StartNextRound(AKVRPawn& First, AKVRPawn& Second)
{
    ++Round;
    bRoundOver = false;
    RoundFrames = 0;
    LastRoundEnd = EVersusRoundEnd::None;
    ResetFighter(First, 0);
    ResetFighter(Second, 1);
}

void AVersusGameMode::ResetFighter(AKVRPawn& Fighter, int32 Index) const
{
    // Has to come before the switch to Idle at the end, because a fighter still held in its kill
    // pose would refuse that animation.
    if (Fighter.WasKilled())
    {
        Revive(Fighter, Index);
    }
    Fighter.bDefeated = false;
    Fighter.bDefeatWaitForIdle = false;
    Fighter.bIsLyingDown = false;
    Fighter.Health = Fighter.MaxHealth;
    Fighter.Regen = Fighter.MaxHealth;
    Fighter.HitCount = 0;
    Fighter.ComboDamageScale = 1.f;
    Fighter.HitStunScale = 1.f;
    Fighter.ResetReadiedMoves();
    Fighter.CurrentNode = nullptr;
    Fighter.bIsPerformingMove = false;
    Fighter.bIsPerformingSuper = false;
    Fighter.SetActorLocation(StartLocations[Index], false);
    if (UKVRMovementComponent* Movement = Fighter.MovementComponent)
    {
        Movement->XSpeed = 0.f;
        Movement->YSpeed = 0.f;
        Movement->ZSpeed = 0.f;
        Movement->PushSpeed = 0.f;
        Movement->bFlightMode = false;
        Movement->bOnGround = true;
        // Player 1 starts on the left facing right, player 2 on the right facing left.
        Movement->bShouldFaceRight = Index == 0;
        Movement->bIsFacingRight = Index == 0;
    }
    Fighter.RefreshFacing();
    AController* Controller = StartControllers[Index].Get();
    // EndRound released the fighter, so this normally takes it back. The reference is weak: if the
    // controller was destroyed in the meantime, the fighter starts the round without one.
    if (Controller && Fighter.GetController() != Controller)
    {
        Controller->Possess(&Fighter);
    }
    Fighter.SetPawnState(EKVRPawnState::KVRPS_Idle, false);
}

void AVersusGameMode::Revive(AKVRPawn& Fighter, int32 Index) const
{
    // A killed fighter refuses every other animation, so its kill pose goes before its new round starts.
    Fighter.CurrentAnimation = nullptr;
    if (Fighter.Capsule)
    {
        // Uses the setting recorded when the match began. If the fighter had no capsule then, this
        // is the default, QueryAndPhysics.
        Fighter.Capsule->SetCollisionEnabled(StartCollision[Index]);
    }
    if (UKVRMovementComponent* Movement = Fighter.MovementComponent)
    {
        Movement->bIgnoreFloor = false;
    }
    if (AKVRCamera* Camera = Fighter.Camera.Get())
    {
        Camera->ActorToFollow = nullptr;
    }
}
