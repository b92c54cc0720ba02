// FTimerManager: arming, firing strictly past the rate, loops, pauses, clears and the timer step's own rules.
#include "EngineTestTypes.h"

namespace
{
/** A timer manager driven directly with fixed steps. */
class FTimerFixture : public FWorldFixture
{
protected:
    FTimerManager& Timers() { return World->GetTimerManager(); }
    int32 Fires = 0;
    // Each delegate made here adds to the one Fires count of the fixture, so a test that arms two
    // counting timers sees their sum. The lambda holds the fixture's own pointer and must not run
    // after the test ends.
    FTimerDelegate Counter()
    {
        return FTimerDelegate::CreateLambda([this]() { ++Fires; });
    }
};
} // namespace

TEST_F(FTimerFixture, OneShotFiresOnceWhenElapsedStrictlyExceedsRate)
{
    FTimerHandle Handle;
    // Exactly two steps: equal after frame 2, so it fires in frame 3.
    Timers().SetTimer(Handle, Counter(), TestStep * 2.f);
    Timers().Tick(TestStep);
    Timers().Tick(TestStep);
    EXPECT_EQ(Fires, 0);
    EXPECT_TRUE(Timers().IsTimerActive(Handle));
    Timers().Tick(TestStep);
    EXPECT_EQ(Fires, 1);
    // Firing takes a one-shot out of the manager, so the handle no longer names a timer and the
    // fourth step cannot raise Fires to 2.
    EXPECT_FALSE(Timers().TimerExists(Handle));
    Timers().Tick(TestStep);
    EXPECT_EQ(Fires, 1);
}

// Pins the boundary on real float values: an attack rate of a thirtieth of a second is exactly two
// steps, so elapsed time only equals it after frame 2. A comparison that fired on equality would
// fire one frame early.
TEST_F(FTimerFixture, PinnedThirtiethOfASecondAfterTwoSixtieths)
{
    const float AttackRate = 0.033333335f;
    FTimerHandle Handle;
    Timers().SetTimer(Handle, Counter(), AttackRate);
    Timers().Tick(TestStep);
    Timers().Tick(TestStep);
    EXPECT_EQ(Timers().GetTimerElapsed(Handle), 0.033333335f);
    // Compared as doubles, so float rounding cannot hide a difference: the sum of two steps is the
    // rate itself, not merely the nearest float to it.
    EXPECT_EQ(static_cast<double>(TestStep) + static_cast<double>(TestStep), static_cast<double>(AttackRate));
    EXPECT_EQ(Fires, 0);
    Timers().Tick(TestStep);
    EXPECT_EQ(Fires, 1);
}

TEST_F(FTimerFixture, RearmingRestartsFromZero)
{
    FTimerHandle Handle;
    // One and a half steps lie between two frames, so no result here hangs on the case where
    // elapsed time equals the rate.
    Timers().SetTimer(Handle, Counter(), TestStep * 1.5f);
    Timers().Tick(TestStep);
    // SetTimer writes the new timer into Handle, so the old value has to be copied first to ask
    // about the old timer later.
    const FTimerHandle First = Handle;
    Timers().SetTimer(Handle, Counter(), TestStep * 1.5f);
    EXPECT_NE(First, Handle);
    EXPECT_FALSE(Timers().TimerExists(First));
    EXPECT_EQ(Timers().GetTimerElapsed(Handle), 0.f);
    // The new timer now stands at 1 step of 1.5. Had it kept the step counted before rearming it
    // would stand at 2 and fire here.
    Timers().Tick(TestStep);
    EXPECT_EQ(Fires, 0);
    Timers().Tick(TestStep);
    EXPECT_EQ(Fires, 1);
}

TEST_F(FTimerFixture, ZeroOrNegativeRateSetsNothingAndClearsTheOldTimer)
{
    for (const float Rate : {0.f, -1.f})
    {
        FTimerHandle Handle;
        // A real timer is armed first, so the call with a bad rate has something to clear. The
        // manager is shared by both passes, so the count of 0 in the second also needs the first
        // to have left nothing behind.
        Timers().SetTimer(Handle, Counter(), 1.f);
        ASSERT_TRUE(Handle.IsValid());
        Timers().SetTimer(Handle, Counter(), Rate);
        EXPECT_FALSE(Handle.IsValid()) << Rate;
        EXPECT_EQ(Timers().NumTimers(), 0) << Rate;
    }
}

TEST_F(FTimerFixture, PausedTimerIsInactiveAndDoesNotCount)
{
    FTimerHandle Handle;
    Timers().SetTimer(Handle, Counter(), TestStep * 1.5f);
    Timers().PauseTimer(Handle);
    EXPECT_FALSE(Timers().IsTimerActive(Handle));
    EXPECT_TRUE(Timers().IsTimerPaused(Handle));
    EXPECT_TRUE(Timers().TimerExists(Handle));
    // These two steps come to 2 against a rate of 1.5, enough to fire a running timer. A paused
    // one still exists but gains no time.
    Timers().Tick(TestStep);
    Timers().Tick(TestStep);
    EXPECT_EQ(Timers().GetTimerElapsed(Handle), 0.f);
    Timers().UnPauseTimer(Handle);
    EXPECT_TRUE(Timers().IsTimerActive(Handle));
    // Counting resumes from 0, so it takes both steps again: 1 is short of 1.5 and 2 is past it.
    Timers().Tick(TestStep);
    Timers().Tick(TestStep);
    EXPECT_EQ(Fires, 1);
}

TEST_F(FTimerFixture, QueriesOfMissingTimers)
{
    FTimerHandle Invalid;
    EXPECT_FALSE(Timers().IsTimerActive(Invalid));
    EXPECT_FALSE(Timers().IsTimerPaused(Invalid));
    EXPECT_FALSE(Timers().TimerExists(Invalid));
    // Missing timers answer -1, which cannot be mistaken for the 0 elapsed of a timer that has
    // just been set.
    EXPECT_EQ(Timers().GetTimerRemaining(Invalid), -1.f);
    EXPECT_EQ(Timers().GetTimerElapsed(Invalid), -1.f);
    FTimerHandle Handle;
    Timers().SetTimer(Handle, Counter(), 1.f);
    // 0.25, 0.75 and 1 are exact in binary, so the remaining time can be compared without a
    // tolerance.
    Timers().Tick(0.25f);
    EXPECT_EQ(Timers().GetTimerRemaining(Handle), 0.75f);
    // Clearing takes the handle by reference and invalidates it as well as removing the timer.
    Timers().ClearTimer(Handle);
    EXPECT_FALSE(Handle.IsValid());
}

TEST_F(FTimerFixture, LoopFiresOncePerStepKeepingTheRemainder)
{
    FTimerHandle Handle;
    Timers().SetTimer(Handle, Counter(), 0.25f, true);
    Timers().Tick(1.f); // Four periods in one step still fire once.
    EXPECT_EQ(Fires, 1);
    // A firing takes off one period and not the whole elapsed time: 1 - 0.25 = 0.75.
    EXPECT_EQ(Timers().GetTimerElapsed(Handle), 0.75f);
    // No time is added, yet the 0.75 left over still exceeds 0.25, so the loop fires again and
    // keeps 0.5. A backlog is worked off at one firing per step.
    Timers().Tick(0.f);
    EXPECT_EQ(Fires, 2);
    EXPECT_EQ(Timers().GetTimerElapsed(Handle), 0.5f);
}

TEST_F(FTimerFixture, FirstDelayReplacesTheFirstPeriodOnly)
{
    FTimerHandle Handle;
    Timers().SetTimer(Handle, Counter(), 1.f, true, 0.25f);
    // 0.5 is past the first delay of 0.25 and fires. The 0.25 left over already counts towards the
    // full period of 1, which leaves 0.75.
    Timers().Tick(0.5f);
    EXPECT_EQ(Fires, 1);
    EXPECT_EQ(Timers().GetTimerRemaining(Handle), 0.75f);
}

TEST_F(FTimerFixture, OneShotIsRemovedBeforeItsCallbackWhichMayRearm)
{
    FTimerHandle Handle;
    // Starts as true, so the false expected below can only come from the callback having run and
    // found its timer gone.
    bool bActiveInside = true;
    Timers().SetTimer(Handle,
                      FTimerDelegate::CreateLambda(
                          [&]()
                          {
                              bActiveInside = Timers().IsTimerActive(Handle);
                              ++Fires;
                              // Rearms through the handle of the timer that is firing. The old
                              // timer has to be gone by now, or its removal after the callback
                              // could hit the new one.
                              Timers().SetTimer(Handle, Counter(), 0.5f);
                          }),
                      0.5f);
    Timers().Tick(1.f);
    EXPECT_FALSE(bActiveInside);
    // The step of 1 is twice the new rate of 0.5, yet the timer set inside it does not fire in the
    // same step.
    EXPECT_EQ(Fires, 1);
    EXPECT_TRUE(Timers().IsTimerActive(Handle));
    // Set inside a step: it first counts in the next one.
    EXPECT_EQ(Timers().GetTimerElapsed(Handle), 0.f);
    Timers().Tick(1.f);
    EXPECT_EQ(Fires, 2);
}

TEST_F(FTimerFixture, DueTimersFireInSetOrderAndAClearedOneDoesNot)
{
    std::vector<int32> Order;
    FTimerHandle A, B, C;
    Timers().SetTimer(A,
                      FTimerDelegate::CreateLambda(
                          [&]()
                          {
                              Order.push_back(1);
                              // C is already due in this same step when A clears it, so the
                              // manager has to look again before each call instead of running a
                              // list fixed at the start. B, set between them, still fires.
                              Timers().ClearTimer(C);
                          }),
                      0.5f);
    Timers().SetTimer(B, FTimerDelegate::CreateLambda([&]() { Order.push_back(2); }), 0.5f);
    Timers().SetTimer(C, FTimerDelegate::CreateLambda([&]() { Order.push_back(3); }), 0.5f);
    Timers().Tick(1.f);
    EXPECT_EQ(Order, (std::vector<int32>{1, 2}));
}

TEST_F(FTimerFixture, TimersOfAnObjectAreClearedWithItAndDestroyedTargetsDoNotFire)
{
    ATestActor* Cleared = Spawn<ATestActor>();
    ATestActor* Destroyed = Spawn<ATestActor>();
    FTimerHandle Handle;
    Timers().SetTimer(Handle, Cleared, &ATestActor::OnTimer, 0.5f);
    // No handle is kept for this loop, so only the object its delegate is bound to can lead to it.
    Timers().SetTimer(FTimerDelegate::CreateUObject(Cleared, &ATestActor::OnTimer), 0.5f, true);
    Timers().ClearAllTimersForObject(Cleared);
    EXPECT_EQ(Timers().NumTimers(), 0);
    // Clearing by object is not given the Handle variable, which may keep its old value. Either
    // outcome passes as long as no live timer answers to it.
    EXPECT_FALSE(Handle.IsValid() && Timers().TimerExists(Handle));

    FTimerHandle Other;
    Timers().SetTimer(Other, Destroyed, &ATestActor::OnTimer, 0.5f);
    // The timer is still set when its target is marked, so the manager itself must notice at
    // firing time, skip the call and drop the timer.
    Destroyed->MarkPendingKill();
    Timers().Tick(1.f);
    EXPECT_EQ(Destroyed->TimerFires, 0);
    EXPECT_FALSE(Timers().TimerExists(Other));
}

TEST_F(FTimerFixture, ActorDestroyClearsItsTimersAndDestroyInsideOwnTimerIsSafe)
{
    ATestActor* Actor = Spawn<ATestActor>();
    FTimerHandle Handle;
    // Half a step makes it due in the first frame. It loops, so it would stay in the manager if
    // destroying the actor did not clear it.
    World->GetTimerManager().SetTimer(Handle, Actor, &ATestActor::OnTimerDestroySelf, TestStep * 0.5f, true);
    // The actor destroys itself during the step, so afterwards it is only asked about through a
    // weak pointer.
    TWeakObjectPtr<ATestActor> Weak(Actor);
    Step();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(Timers().TimerExists(Handle));
    // A further frame shows that nothing left from the destroyed actor's loop is still called.
    Step();
}

TEST_F(FTimerFixture, RebindingADelegateCallsOnlyWhatItWasLastBoundTo)
{
    ATestActor* Target = Spawn<ATestActor>();
    FTimerDelegate Delegate = FTimerDelegate::CreateUObject(Target, &ATestActor::OnTimer);
    // Copied before the rebinding, to show that changing one delegate leaves its copies with their
    // own binding.
    const FTimerDelegate Copy = Delegate;
    Delegate.BindLambda([this]() { ++Fires; });
    Delegate.ExecuteIfBound();
    EXPECT_EQ(Fires, 1);
    EXPECT_EQ(Target->TimerFires, 0) << "the member binding was replaced";
    EXPECT_FALSE(Delegate.IsBoundToAnObject());

    Copy.ExecuteIfBound();
    EXPECT_EQ(Target->TimerFires, 1) << "a copy keeps the member binding";
    Delegate.BindUObject(Target, &ATestActor::OnTimer);
    Delegate.ExecuteIfBound();
    EXPECT_EQ(Target->TimerFires, 2);
    EXPECT_EQ(Fires, 1) << "the lambda binding was replaced";
    Delegate.Unbind();
    EXPECT_FALSE(Delegate.IsBound());
    // Running an unbound delegate does nothing, so the count stays at 2: one call through the copy
    // and one after binding the member again.
    Delegate.ExecuteIfBound();
    EXPECT_EQ(Target->TimerFires, 2);
}
