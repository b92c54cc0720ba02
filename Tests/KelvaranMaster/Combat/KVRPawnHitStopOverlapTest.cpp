// AKVRPawn hit-lag and freeze on their own clocks and overlapping, the invincibility window's flags, and the
// freeze a FreezeOpponent window puts on the opponent.
#include "Animation/AnimSequence.h"
#include "Core/HAL/PlatformTime.h"
#include "Engine/Effects/Effects.h"
#include "Engine/Timer/TimerManager.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_FreezeOpponent.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Invincibility.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/FighterAnimationFixtures.h"

#include <gtest/gtest.h>

namespace
{
// The dilations a stop sets, as the game defines them.
constexpr float StoppedEffectDilation = 0.0001f;
// It slows the whole fighter, its own countdowns included: a frame of 1/60 s counts as about
// 1.7e-7 s. Hit-lag leaves the actor's dilation at 1, which is why it can count itself down.
constexpr float FrozenActorDilation = 0.00001f;
} // namespace

// Compares everything a stop switches on First in one go. Tests start hit-lag, a freeze or both,
// advance frames, and match the record from Switches against one of four constants, so a stop that
// releases something the other still holds shows up by name.
class FPawnHitStopOverlapTest : public FAnimatedFightersTest
{
protected:
    void SetUp() override
    {
        FAnimatedFightersTest::SetUp();
        Step(1);
        // The two effect kinds are stopped differently, the particle system by its dilation and
        // the Niagara component by a pause, so one of each is watched. Both have First as outer
        // and are registered with its world, and the stops look for both.
        Effect = NewObject<UParticleSystemComponent>(First);
        Effect->RegisterComponentWithWorld(World);
        Niagara = NewObject<UNiagaraComponent>(First);
        Niagara->RegisterComponentWithWorld(World);
    }

    /** One frame of Seconds on the platform clock and the world. */
    void TickBy(float Seconds)
    {
        // The platform clock moves first and by the same amount, so code that reads the clock
        // during the tick sees the time of this frame.
        FPlatformTime::AdvanceSeconds(Seconds);
        World->Tick(Seconds);
    }

    /** What the stops switch, as one record, so each check says what differs. */
    struct FSwitches
    {
        bool bMainMeshTicks;
        bool bSecondaryMeshTicks;
        bool bAnimsPaused;
        bool bMovementTicks;
        float EffectDilation;
        bool bNiagaraPaused;
        float ActorDilation;
    };

    FSwitches Switches() const
    {
        // The values are matched to the fields by position, here and in the constants below. A new
        // or moved field must change in all of them, since neighbouring bools would swap without a
        // compile error.
        return {First->SkeletalMesh->IsComponentTickEnabled(),
                First->SecondaryMesh->IsComponentTickEnabled(),
                First->SkeletalMesh->bPauseAnims,
                First->MovementComponent->IsComponentTickEnabled(),
                Effect->CustomTimeDilation,
                Niagara->IsPaused(),
                First->CustomTimeDilation};
    }

    static void ExpectSwitches(const FSwitches& Actual, const FSwitches& Expected, const char* When)
    {
        // The checks below do not stop at a mismatch, so one failed call lists each switch that
        // differs, under this label.
        SCOPED_TRACE(When);
        EXPECT_EQ(Actual.bMainMeshTicks, Expected.bMainMeshTicks) << "main mesh tick";
        EXPECT_EQ(Actual.bSecondaryMeshTicks, Expected.bSecondaryMeshTicks) << "secondary mesh tick";
        EXPECT_EQ(Actual.bAnimsPaused, Expected.bAnimsPaused) << "animations paused";
        EXPECT_EQ(Actual.bMovementTicks, Expected.bMovementTicks) << "movement tick";
        EXPECT_FLOAT_EQ(Actual.EffectDilation, Expected.EffectDilation) << "particle dilation";
        EXPECT_EQ(Actual.bNiagaraPaused, Expected.bNiagaraPaused) << "Niagara paused";
        EXPECT_FLOAT_EQ(Actual.ActorDilation, Expected.ActorDilation) << "actor dilation";
    }

    static constexpr FSwitches Running{true, true, false, true, 1.f, false, 1.f};
    // Hit-lag stops both meshes and pauses the animations but leaves the actor's own dilation at
    // 1.
    static constexpr FSwitches InHitLag{false, false, true, false, StoppedEffectDilation, true, 1.f};
    // A freeze turns off the main mesh only: the secondary mesh still ticks and the animations are
    // not paused, while the actor dilation slows the fighter as a whole.
    static constexpr FSwitches Frozen{
        false, true, false, false, StoppedEffectDilation, true, FrozenActorDilation};
    // Each switch is stopped if either stop holds it: the secondary mesh and the pause come from
    // hit-lag, the actor dilation from the freeze, and the rest from both.
    static constexpr FSwitches FrozenInHitLag{
        false, false, true, false, StoppedEffectDilation, true, FrozenActorDilation};

    UParticleSystemComponent* Effect = nullptr;
    UNiagaraComponent* Niagara = nullptr;
};

TEST_F(FPawnHitStopOverlapTest, HitLagRestartsEverythingOnTheTickThatCountsItOut)
{
    constexpr float HitLag = 0.1f;
    constexpr float Frame = 0.04f;
    // The tick that takes the time left to zero or below restarts the fighter.
    int32 RestartTick = 0;
    // The time left runs 0.1, 0.06, 0.02, -0.02, so the third tick is the one that restarts the
    // fighter.
    for (float Left = HitLag; Left > 0.f; Left -= Frame)
    {
        ++RestartTick;
    }
    ASSERT_EQ(RestartTick, 3);

    First->SetHitLag(HitLag);
    ExpectSwitches(Switches(), InHitLag, "after SetHitLag");
    for (int32 Tick = 1; Tick < RestartTick; ++Tick)
    {
        TickBy(Frame);
        ExpectSwitches(Switches(), InHitLag, "before the restart tick");
    }
    TickBy(Frame);
    ExpectSwitches(Switches(), Running, "on the restart tick");
    // The plain count above ends at -0.02, but the fighter's own countdown must read exactly zero
    // once it is over.
    EXPECT_EQ(First->HitLagTimeLeft, 0.f);
}

TEST_F(FPawnHitStopOverlapTest, EachEndOfAnOverlapKeepsWhatTheOtherStopStillHolds)
{
    // An unfreeze during hit-lag: hit-lag keeps meshes, movement and effects stopped.
    First->Freeze(-1.f, false, false);
    First->SetHitLag(0.05f);
    ExpectSwitches(Switches(), FrozenInHitLag, "frozen in hit-lag");
    // No frame passes between SetHitLag and Unfreeze, so the whole 0.05 s is still left, which
    // three frames of 1/60 s use up.
    First->Unfreeze();
    ExpectSwitches(Switches(), InHitLag, "unfrozen while hit-lag remains");
    Step(3);
    ExpectSwitches(Switches(), Running, "after the hit-lag ran out undilated");

    // A hit-lag end during a freeze: the freeze keeps the main mesh, movement and effects stopped.
    First->Freeze(-1.f, false, false);
    First->SetHitLag(0.05f);
    // Zero ends the hit-lag within the call, without a tick. The secondary mesh and the animations
    // come back, and the freeze keeps the rest.
    First->SetHitLag(0.f);
    ExpectSwitches(Switches(), Frozen, "hit-lag ended while frozen");
    First->Unfreeze();
    ExpectSwitches(Switches(), Running, "after the unfreeze");
}

TEST_F(FPawnHitStopOverlapTest, AFreezeRunsOnWorldTimeWhileItsDilationHoldsTheHitLagCount)
{
    constexpr float HitLag = 0.05f;
    constexpr float FreezeSeconds = 0.1f;
    First->SetHitLag(HitLag);
    First->Freeze(FreezeSeconds, false, false);
    // The freeze timer counts undilated frames; the fighter's own countdown sees frames of 1e-5 of that.
    int32 FreezeFrames = 0;
    for (float Elapsed = 0.f; Elapsed < FreezeSeconds; Elapsed += GameTestStep)
    {
        ++FreezeFrames;
    }
    // In frames of 1/60 s, 0.1 s takes six, so the fighter is still frozen after five and free
    // after the sixth.
    Step(FreezeFrames - 1);
    EXPECT_TRUE(First->IsFrozen());
    Step(1);
    EXPECT_FALSE(First->IsFrozen());
    // The timer fires in the world's timer step, before the fighter's tick, so the unfreezing frame already
    // counts undilated; the frozen frames before it barely counted.
    const float Expected = HitLag - GameTestStep;
    // Expected is about 0.033 s. The tolerance is twice what all the freeze's frames could count
    // at the frozen dilation: 6 / 60 * 1e-5 * 2, or about 2e-6 s.
    EXPECT_NEAR(First->HitLagTimeLeft, Expected, FreezeFrames * GameTestStep * FrozenActorDilation * 2.f);
    ExpectSwitches(Switches(), InHitLag, "the freeze ended, the hit-lag goes on");
    int32 HitLagFrames = 0;
    // This starts from the fighter's real value and not from Expected, because the little that the
    // frozen frames did count can decide whether the last frame is needed.
    for (float Left = First->HitLagTimeLeft; Left > 0.f; Left -= GameTestStep)
    {
        ++HitLagFrames;
    }
    Step(HitLagFrames - 1);
    ExpectSwitches(Switches(), InHitLag, "a frame before the hit-lag runs out");
    Step(1);
    ExpectSwitches(Switches(), Running, "the hit-lag ran out");
}

TEST_F(FPawnHitStopOverlapTest, AFreezeWithoutLengthLastsUntilUnfreeze)
{
    for (const float Duration : {0.f, -1.f, -0.25f})
    {
        SCOPED_TRACE(Duration);
        First->Freeze(Duration, false, false);
        // Neither zero nor a negative length starts the timer, so there is nothing that could end
        // the freeze by itself.
        EXPECT_FALSE(World->GetTimerManager().IsTimerActive(First->FreezeTimer));
        Step(120);
        EXPECT_TRUE(First->IsFrozen());
        // Unfreezing also returns the fighter to its running state for the next length in the
        // list.
        First->Unfreeze();
        EXPECT_FALSE(First->IsFrozen());
        ExpectSwitches(Switches(), Running, "after the unfreeze");
    }
}

TEST_F(FPawnHitStopOverlapTest, AFreezeClearsTheFlightTimerSoTheFlightEndsAtTheNextTick)
{
    First->MoveNetwork = NewObject<UMoveNetwork>();
    First->WalkOnly = false;
    GiveCPUInputs(*World, *First);
    // The fighter is high enough that it cannot reach the floor within the one step below, so a
    // landing is not what ends the flight.
    First->SetActorLocation(First->GetActorLocation() + FVector(0.f, 0.f, 300.f));
    First->MovementComponent->bOnGround = false;
    First->SetFlightModeEnabled(true);
    ASSERT_TRUE(First->MovementComponent->bFlightMode);
    First->Freeze(1.f, false, false);
    EXPECT_TRUE(First->MovementComponent->bFlightMode) << "the freeze itself leaves the flight on";
    // The freeze lasts a second and is still on. It cleared FlightTimer, and the tick takes flight
    // mode without a running timer as a limit that has run out.
    Step(1);
    EXPECT_FALSE(First->MovementComponent->bFlightMode) << "without its timer the flight limit ends it";
}

TEST_F(FPawnHitStopOverlapTest, InvincibilityEndsOnTheFirstTickAfterTheWindowOrANewAnimation)
{
    UKVRAnimNotify_Invincibility* Window = NewObject<UKVRAnimNotify_Invincibility>();
    UAnimSequence* Holder = MakeTestSequence("Reversal");

    Window->NotifyBegin(First->SkeletalMesh, Holder, 0.2f);
    EXPECT_TRUE(First->IsInvincible());
    // NotifyEnd does not clear the invincibility at once; it leaves an ending pending, and the
    // next tick clears both the invincibility and bInvincibilityEnding.
    Window->NotifyEnd(First->SkeletalMesh, Holder);
    EXPECT_TRUE(First->IsInvincible()) << "the window covers the frame it ends in";
    Step(1);
    EXPECT_FALSE(First->IsInvincible());
    EXPECT_FALSE(First->bInvincibilityEnding);

    Window->NotifyBegin(First->SkeletalMesh, Holder, 0.2f);
    // NotifyEnd is not called here. Playing another animation has to mark the ending instead, or
    // the fighter would stay invincible after an interrupted move.
    ASSERT_TRUE(First->PlayAnim(Slot(*First, "St_HighLight"), false, -1.f, 0.f, 0.f, false, true));
    EXPECT_TRUE(First->IsInvincible());
    Step(1);
    EXPECT_FALSE(First->IsInvincible()) << "an interrupted window ends with the interrupting animation";

    // A window that begins again after an ending clears the pending end.
    Window->NotifyBegin(First->SkeletalMesh, Holder, 0.2f);
    // Nothing has ended this window, so the tick must leave the invincibility alone.
    Step(1);
    EXPECT_TRUE(First->IsInvincible());
}

TEST_F(FPawnHitStopOverlapTest, AFreezeOpponentWindowFreezesTheOpponentForItsOwnLength)
{
    UKVRAnimNotify_FreezeOpponent* Window = NewObject<UKVRAnimNotify_FreezeOpponent>();
    UAnimSequence* Super = MakeTestSequence("SuperStart", 1.f);
    constexpr float Length = 0.25f;
    FAnimNotifyEvent Event;
    Event.NotifyName = "FreezeOpponent";
    Event.TriggerTime = 0.1f;
    Event.Duration = Length;
    // The event on the sequence refers to the same notify object whose NotifyBegin is called
    // below, and its duration equals the length passed there.
    Event.NotifyStateClass = Window;
    Super->Notifies.Add(Event);
    // Playing an animation gives the mesh a single-node instance, and a freeze with a timer
    // depends on that. The second half of the test shows the case without one.
    ASSERT_TRUE(First->PlayAnim(Slot(*First, "Idle"), false, -1.f, 0.f, 0.f, false, true));
    ASSERT_NE(First->SkeletalMesh->GetSingleNodeInstance(), nullptr);

    Window->NotifyBegin(First->SkeletalMesh, Super, Length);
    EXPECT_TRUE(Second->IsFrozen());
    EXPECT_FALSE(Second->bFreezeTwitch);
    EXPECT_TRUE(Second->IsInvincible());
    EXPECT_FALSE(First->IsFrozen()) << "only the opponent freezes";
    const float Remaining = World->GetTimerManager().GetTimerRemaining(Second->FreezeTimer);
    // No frame has passed since NotifyBegin, so the timer must still hold the full 0.25 s.
    EXPECT_FLOAT_EQ(Remaining, Length);
    // The window's end unfreezes the opponent itself, although the timer has not run out.
    Window->NotifyEnd(First->SkeletalMesh, Super);
    EXPECT_FALSE(Second->IsFrozen());
    EXPECT_FALSE(Second->IsInvincible());

    // A mesh that plays through no single-node instance freezes until the window's end.
    USkeletalMeshComponent* Bare = NewObject<USkeletalMeshComponent>(First);
    Bare->RegisterComponentWithWorld(World);
    ASSERT_EQ(Bare->GetSingleNodeInstance(), nullptr);
    // The same Length is passed, yet no timer starts without the single-node instance, so only
    // NotifyEnd ends this freeze.
    Window->NotifyBegin(Bare, Super, Length);
    EXPECT_TRUE(Second->IsFrozen());
    EXPECT_FALSE(World->GetTimerManager().IsTimerActive(Second->FreezeTimer));
    Window->NotifyEnd(Bare, Super);
    EXPECT_FALSE(Second->IsFrozen());
}

TEST_F(FPawnHitStopOverlapTest, AFreezeOpponentWindowLeavesMissingAndDyingOpponentsAlone)
{
    UKVRAnimNotify_FreezeOpponent* Window = NewObject<UKVRAnimNotify_FreezeOpponent>();
    UAnimSequence* Super = MakeTestSequence("SuperStart", 1.f);
    // No fighter behind the mesh, and no mesh at all.
    USkeletalMeshComponent* Loose = NewObject<USkeletalMeshComponent>();
    Window->NotifyBegin(Loose, Super, 0.2f);
    Window->NotifyBegin(nullptr, Super, 0.2f);
    Window->NotifyEnd(nullptr, Super);
    EXPECT_FALSE(Second->IsFrozen());

    AKVRPawn* Dying = Second;
    // The fighter is marked for destruction but no frame passes, so the window still meets it as
    // First's opponent.
    Dying->Destroy();
    Window->NotifyBegin(First->SkeletalMesh, Super, 0.2f);
    EXPECT_FALSE(Dying->bFrozen) << "a fighter being destroyed is not frozen";
    First->Opponent = nullptr;
    // These two calls have no expectation after them. The test passes if both return without using
    // the null opponent.
    Window->NotifyBegin(First->SkeletalMesh, Super, 0.2f);
    Window->NotifyEnd(First->SkeletalMesh, Super);
}

TEST_F(FPawnHitStopOverlapTest, StopsLeaveEffectsOfOtherWorldsAndDestroyedOnesAlone)
{
    UWorld* Other = UWorld::CreateWorld(GameInstance, FName("OtherWorld"));
    UParticleSystemComponent* Elsewhere = NewObject<UParticleSystemComponent>(First);
    // First is the outer here too, so only the world it is registered with sets this effect apart
    // from Effect.
    Elsewhere->RegisterComponentWithWorld(Other);
    UParticleSystemComponent* Gone = NewObject<UParticleSystemComponent>(First);
    Gone->RegisterComponentWithWorld(World);
    // It is destroyed before the stops begin, though the object itself can still be reached
    // through First.
    Gone->DestroyComponent();
    First->SetHitLag(0.1f);
    First->Freeze(-1.f, false, false);
    // Effect is the control: it shows that the stops did reach First's effects, so the two
    // unchanged ones were passed over.
    EXPECT_FLOAT_EQ(Effect->CustomTimeDilation, StoppedEffectDilation);
    EXPECT_FLOAT_EQ(Elsewhere->CustomTimeDilation, 1.f) << "another world's effect";
    EXPECT_FLOAT_EQ(Gone->CustomTimeDilation, 1.f) << "a destroyed effect";
    Other->EndWorld();
}
