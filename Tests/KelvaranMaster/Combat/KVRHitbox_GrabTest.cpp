// UKVRHitbox_Grab: the throw from first contact to its damage, for each way a throw can end.
#include "KelvaranMaster/Combat/KVRHitbox_Grab.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "Support/Game/GameTestWorld.h"
#include "Support/Game/HitboxFixtures.h"

#include <gtest/gtest.h>

// Sets up one throw for each test: First attacks, Second carries the only hurtbox added here, and
// AddThrow puts a test throw box on First. The tests then drive the throw with Step, DestroyHitbox
// and broadcasts on Second's ThrowCollisionDelegate, and read the outcome from the box's flags,
// its Hits record and the victim's movement flags.
class FThrowTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        Step(1);
        Hurtbox = Second->AddHurtbox(NAME_None, 15.f, 50.f);
        // Round the victim's root, where a held victim is pinned (the test mesh has no grab socket).
        Hurtbox->SetWorldLocation(Second->GetActorLocation());
    }

    /** A throw box of First; with bTouching it overlaps Second's hurtbox. */
    UKVRTestHitbox_Grab* AddThrow(EKVRLaunchType Launch, bool bTouching = true)
    {
        FTestHitboxParams Params;
        Params.Type = UKVRTestHitbox_Grab::StaticClass();
        Params.Launch = Launch;
        // FirstContactTakesAndStunsTheVictimWithoutRegisteringAHit expects these numbers again in
        // ThrowSpeed, so change both together.
        Params.LaunchSpeed = FVector2D(3.f, 5.f);
        UKVRTestHitbox_Grab* Throw = Cast<UKVRTestHitbox_Grab>(AddTestHitbox(*First, Params));
        if (bTouching)
        {
            // This only places the box. The tests step the world once before they expect
            // bThrowStarted.
            Throw->SetWorldLocation(Hurtbox->GetComponentLocation());
        }
        return Throw;
    }

    // The hold sets bDoNotPush on both fighters, so both are checked, while bGrabbed and
    // bIgnoreFloor are checked on the victim alone. PawnState and the delegate are not covered
    // here; tests that care about them check them separately.
    void ExpectVictimReleased() const
    {
        EXPECT_FALSE(Second->bGrabbed);
        EXPECT_FALSE(First->MovementComponent->bDoNotPush);
        EXPECT_FALSE(Second->MovementComponent->bDoNotPush);
        EXPECT_FALSE(Second->MovementComponent->bIgnoreFloor);
    }

    UKVRHurtbox* Hurtbox = nullptr;
};

TEST_F(FThrowTest, ThrowBoxTakesNoStunCannotBeBlockedAndBreaksArmour)
{
    UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_None, false);
    EXPECT_EQ(Throw->HitStun, 0.f);
    EXPECT_EQ(Throw->BlockStun, 0.f);
    EXPECT_TRUE(Throw->bUnblockable);
    EXPECT_TRUE(Throw->bAntiArmor);
    EXPECT_FALSE(Throw->bAntiProjectile);
}

TEST_F(FThrowTest, FirstContactTakesAndStunsTheVictimWithoutRegisteringAHit)
{
    UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_UpShort);
    Step(1);
    EXPECT_TRUE(Throw->bThrowStarted);
    // Contact only takes the victim. The damage attempt comes when the throw ends, so the count
    // must still be zero here.
    EXPECT_EQ(Throw->Hits.TryHitCount, 0);
    EXPECT_EQ(Second->PawnState, EKVRPawnState::KVRPS_Stun);
    EXPECT_TRUE(Second->bGrabbed);
    EXPECT_TRUE(First->MovementComponent->bDoNotPush);
    EXPECT_TRUE(Second->MovementComponent->bDoNotPush);
    EXPECT_TRUE(Second->MovementComponent->bIgnoreFloor);
    EXPECT_FALSE(Second->MovementComponent->bOnGround) << "a launching throw lifts its victim";
    EXPECT_EQ(Throw->ThrowDirection, 1.f) << "the attacker faces right";
    EXPECT_EQ(Throw->ThrowSpeed, FVector2D(3.f, 5.f));
    EXPECT_EQ(Throw->ThrowLaunch, EKVRLaunchType::KVRLT_UpShort);
    // This binding is how the victim later reports an impact or a breakout. A throw with
    // KVRLT_None makes no such binding, as the next test checks.
    EXPECT_TRUE(Second->ThrowCollisionDelegate.IsBoundToObject(Throw));
}

TEST_F(FThrowTest, ThrowWithoutLaunchDealsItsDamageAtTheEnd)
{
    UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_None);
    Step(1);
    ASSERT_TRUE(Throw->bThrowStarted);
    EXPECT_TRUE(Second->MovementComponent->bOnGround);
    EXPECT_FALSE(Second->ThrowCollisionDelegate.IsBound());
    Step(3);
    EXPECT_EQ(Throw->Hits.TryHitCount, 0) << "holding deals nothing";

    // Without a launch, DestroyHitbox is the end of the hold and not mere cleanup: it makes the
    // one damage attempt, frees the victim and then destroys the box.
    Throw->DestroyHitbox();
    EXPECT_EQ(Throw->Hits.TryHitCount, 1);
    EXPECT_EQ(Throw->Hits.LastInfo.OtherHB, Hurtbox);
    EXPECT_TRUE(Throw->IsBeingDestroyed());
    ExpectVictimReleased();
}

TEST_F(FThrowTest, LaunchedThrowDealsItsDamageAtTheReportedImpact)
{
    UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_UpShort);
    Step(1);
    // With a launch, the same call only lets the victim go. The box stays alive because the damage
    // still depends on what the victim reports.
    Throw->DestroyHitbox();
    EXPECT_TRUE(Throw->bThrown);
    EXPECT_FALSE(Throw->IsBeingDestroyed()) << "the box waits for the victim's collision";
    EXPECT_EQ(Throw->Hits.TryHitCount, 0);
    // The launch type was already copied to ThrowLaunch at first contact, so clearing Launch on
    // the waiting box does not lose it.
    EXPECT_EQ(Throw->Launch, EKVRLaunchType::KVRLT_None);
    ExpectVictimReleased();

    // The launch itself belongs to the victim; here the victim is put into its launch by hand.
    Second->PawnState = EKVRPawnState::KVRPS_Launch;
    // The box has to outlast any number of frames while the victim stays in KVRPS_Launch; five
    // stand in for a flight.
    Step(5);
    EXPECT_FALSE(Throw->IsBeingDestroyed());
    const FVector Impact(400.f, 0.f, 10.f);
    // False as the first argument reports an impact, true a breakout. The point is far from both
    // fighters' start, so finding it in LastInfo shows that it came from this broadcast.
    Second->ThrowCollisionDelegate.Broadcast(false, Impact);
    EXPECT_EQ(Throw->Hits.TryHitCount, 1);
    EXPECT_EQ(Throw->Hits.LastInfo.ImpactPoint, Impact);
    EXPECT_TRUE(Throw->IsBeingDestroyed());
    EXPECT_FALSE(Second->ThrowCollisionDelegate.IsBound());
}

TEST_F(FThrowTest, BrokenOutThrowDealsNothing)
{
    UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_BackFar);
    Step(1);
    Throw->DestroyHitbox();
    Second->PawnState = EKVRPawnState::KVRPS_Launch;
    // The victim was already released and launched, so all that is left for the breakout to do is
    // drop the damage and end the box.
    Second->ThrowCollisionDelegate.Broadcast(true, FVector::ZeroVector);
    EXPECT_TRUE(Throw->bBrokeOut);
    EXPECT_EQ(Throw->Hits.TryHitCount, 0);
    EXPECT_TRUE(Throw->IsBeingDestroyed());
}

TEST_F(FThrowTest, BreakingOutDuringTheHoldReleasesTheVictim)
{
    UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_UpFar);
    Step(1);
    // DestroyHitbox has not run yet, so this breakout must undo the hold itself as well as cancel
    // the damage.
    Second->ThrowCollisionDelegate.Broadcast(true, FVector::ZeroVector);
    EXPECT_EQ(Throw->Hits.TryHitCount, 0);
    EXPECT_TRUE(Throw->IsBeingDestroyed());
    ExpectVictimReleased();
}

TEST_F(FThrowTest, ThrowThatNeverTookItsVictimTouchesNothing)
{
    struct FMissCase
    {
        const char* Name;
        bool bTouching;
        bool bInvincible;
    };
    const FMissCase Cases[] = {{"whiffed", false, false}, {"refused by an invincible victim", true, true}};
    for (const FMissCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The victim is held by something else; a missed throw must leave that alone.
        Second->bGrabbed = true;
        Second->MovementComponent->bDoNotPush = true;
        Second->MovementComponent->bIgnoreFloor = true;
        Second->bNotifyInvincible = Case.bInvincible;
        UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_None, Case.bTouching);
        Step(2);
        EXPECT_FALSE(Throw->bThrowStarted);
        // A box that never started its throw goes straight to destruction: it neither attempts
        // damage nor runs the release, which would clear the three flags set above.
        Throw->DestroyHitbox();
        EXPECT_TRUE(Throw->IsBeingDestroyed());
        EXPECT_EQ(Throw->Hits.TryHitCount, 0);
        EXPECT_TRUE(Second->bGrabbed);
        EXPECT_TRUE(Second->MovementComponent->bDoNotPush);
        EXPECT_TRUE(Second->MovementComponent->bIgnoreFloor);
        EXPECT_NE(Second->PawnState, EKVRPawnState::KVRPS_Stun);
    }
}

TEST_F(FThrowTest, LaunchedThrowEndsWithoutDamageWhenTheVictimLeavesItsLaunchAnotherWay)
{
    for (const EKVRPawnState Left :
         {EKVRPawnState::KVRPS_Idle, EKVRPawnState::KVRPS_Floored, EKVRPawnState::KVRPS_Stun})
    {
        SCOPED_TRACE(static_cast<int>(Left));
        UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_UpShort);
        // The pass before left the victim in its Left state, so each new throw starts again from
        // Idle.
        Second->PawnState = EKVRPawnState::KVRPS_Idle;
        Step(1);
        ASSERT_TRUE(Throw->bThrowStarted);
        Throw->DestroyHitbox();
        Second->PawnState = EKVRPawnState::KVRPS_Launch;
        // The box ticks once with the victim in its launch, so the change that follows is a
        // departure from the launch.
        Step(1);
        Second->PawnState = Left;
        // The next step destroys the box, so its end is read through a weak pointer and not
        // through Throw.
        const TWeakObjectPtr<UKVRTestHitbox_Grab> Weak(Throw);
        Step(1);
        EXPECT_FALSE(Weak.IsValid());
        EXPECT_FALSE(Second->ThrowCollisionDelegate.IsBound()) << "no stale throw damage can land";
    }
}

TEST_F(FThrowTest, DefensiveTransformEndsTheHold)
{
    UKVRTestHitbox_Grab* Throw = AddThrow(EKVRLaunchType::KVRLT_None);
    Step(1);
    ASSERT_TRUE(Throw->bThrowStarted);
    // Two more held frames show that the hold lasts by itself, so its end below comes from the
    // transform.
    Step(2);
    EXPECT_TRUE(Throw->bHasOverlap) << "the pinned victim stays on the box";
    // Nobody calls DestroyHitbox here; the box has to notice the flag in its own tick and release
    // the victim.
    Second->DefensiveTransform = true;
    const TWeakObjectPtr<UKVRTestHitbox_Grab> Weak(Throw);
    Step(1);
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(Second->bGrabbed);
    EXPECT_FALSE(Second->MovementComponent->bDoNotPush);
    EXPECT_FALSE(Second->MovementComponent->bIgnoreFloor);
}
