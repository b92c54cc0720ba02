// The movement and cancel notifies: speeds by facing, one movement window in effect at a time, gravity and
// push at the end, the cancel and super-block windows and the can-act point, called directly and through
// playback.
#include "Animation/AnimSequence.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_BlockSuper.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_CanAct.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Movement.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_SpecialCancel.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <string>

// Checks what movement, cancel, super-block and can-act notifies leave on the First fighter and
// its movement component. Most tests call begin and end by hand through the Begin and End helpers,
// with no game step in between, so the flags and speeds they see come from the notify alone.
// ActiveMovementNotify links the two calls: a begin records its notify there, and an end takes
// effect only while its own notify is still the recorded one. The last test instead places
// notifies on a sequence, plays it and steps the game past each window edge.
class FKVRMovementCancelNotifiesTest : public FAnimatedFightersTest
{
protected:
    // Flags other than Speed stay at their class defaults, so a test sets just the ones it is
    // about. By default the end stops the fighter, which several zero-speed checks below rely on.
    UKVRAnimNotify_Movement* MakeMovement(FVector2D Speed)
    {
        UKVRAnimNotify_Movement* Notify = NewObject<UKVRAnimNotify_Movement>();
        Notify->Speed = Speed;
        return Notify;
    }
    // The 0.5 second duration never runs out here: the window stays open until the test calls End
    // itself.
    void Begin(UAnimNotifyState* Notify) { Notify->NotifyBegin(First->SkeletalMesh, nullptr, 0.5f); }
    void End(UAnimNotifyState* Notify) { Notify->NotifyEnd(First->SkeletalMesh, nullptr); }
    UKVRMovementComponent& Movement() const { return *First->MovementComponent; }
};

struct FSpeedCase
{
    const char* Name;
    bool bFacingRight;
    bool bAddMovement;
    bool bKeepMovement;
    // Before and Expected are speeds as the movement component holds them, with X signed by world
    // direction. Speed is relative to the facing, so its X changes sign for a fighter facing left.
    FVector2D Before;
    FVector2D Speed;
    FVector2D Expected;
};

TEST_F(FKVRMovementCancelNotifiesTest, TheBeginSetsKeepsOrAddsSpeedsAlongTheFacing)
{
    // Setting overwrites the old speed: (7, 7) becomes (4, 2). Facing left turns X 4 into -4, and
    // adding that to -1 gives -5. With add and keep both on, add wins: (1, 3) plus (2, -1) is (3,
    // 2). Keep on its own ignores the notify's (9, 9).
    const FSpeedCase Cases[] = {
        {"set, facing right", true, false, false, {7.f, 7.f}, {4.f, 2.f}, {4.f, 2.f}},
        {"set, facing left", false, false, false, {0.f, 0.f}, {4.f, 0.f}, {-4.f, 0.f}},
        {"add, facing left", false, true, false, {-1.f, 0.f}, {4.f, 0.f}, {-5.f, 0.f}},
        {"add with keep, facing right", true, true, true, {1.f, 3.f}, {2.f, -1.f}, {3.f, 2.f}},
        {"keep alone", true, false, true, {3.f, 4.f}, {9.f, 9.f}, {3.f, 4.f}},
    };
    for (const FSpeedCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UKVRAnimNotify_Movement* Notify = MakeMovement(Case.Speed);
        Notify->bAddMovement = Case.bAddMovement;
        Notify->bKeepMovement = Case.bKeepMovement;
        // Facing and starting speeds must be in place before Begin, which reads them to work out
        // the new speeds.
        Movement().bIsFacingRight = Case.bFacingRight;
        Movement().XSpeed = Case.Before.X;
        Movement().YSpeed = Case.Before.Y;
        Begin(Notify);
        EXPECT_EQ(First->ActiveMovementNotify, Notify);
        EXPECT_FLOAT_EQ(Movement().XSpeed, Case.Expected.X);
        EXPECT_FLOAT_EQ(Movement().YSpeed, Case.Expected.Y);
        // Closes the window so that the next case starts with no movement notify in effect.
        End(Notify);
    }
}

TEST_F(FKVRMovementCancelNotifiesTest, TheWindowSetsPushDecelerationsGravityAndAirThenRestoresThemAtItsEnd)
{
    UKVRAnimNotify_Movement* Notify = MakeMovement({3.f, 5.f});
    Notify->bAir = true;
    Notify->bDisablePush = true;
    Notify->bUseXDecelerationAtStart = true;
    Notify->bUseYDecelerationAtEnd = true;
    Notify->bAllowGravity = false;
    Begin(Notify);
    EXPECT_FALSE(Movement().bOnGround);
    EXPECT_TRUE(Movement().bDoNotPush);
    EXPECT_TRUE(Second->MovementComponent->bDoNotPush);
    EXPECT_TRUE(Movement().bUseXDecel);
    EXPECT_FALSE(Movement().bUseYDecel);
    EXPECT_FALSE(Movement().bUseGravity);

    End(Notify);
    EXPECT_EQ(First->ActiveMovementNotify, nullptr);
    EXPECT_FALSE(Movement().bDoNotPush);
    EXPECT_TRUE(Second->MovementComponent->bDoNotPush) << "the opponent keeps what the begin gave it";
    // The start and end deceleration flags are separate settings: X was asked for at the start
    // only, so the end switches it off, while Y was asked for at the end only and comes on now.
    EXPECT_FALSE(Movement().bUseXDecel);
    EXPECT_TRUE(Movement().bUseYDecel);
    EXPECT_TRUE(Movement().bUseGravity);
    EXPECT_FLOAT_EQ(Movement().XSpeed, 0.f);
    EXPECT_FLOAT_EQ(Movement().YSpeed, 0.f);
}

TEST_F(FKVRMovementCancelNotifiesTest, GravityReturnsAtTheEndOnlyForAFighterThatDoesNotFly)
{
    for (const bool bFlying : {false, true})
    {
        SCOPED_TRACE(bFlying ? "flying character" : "grounded character");
        First->FlyingCharacter = bFlying;
        UKVRAnimNotify_Movement* Notify = MakeMovement({1.f, 0.f});
        Notify->bAllowGravity = false;
        // Keeps the end from zeroing the speed, so the 1 set by the begin can still be seen
        // afterwards.
        Notify->bStopAtEnd = false;
        Begin(Notify);
        EXPECT_FALSE(Movement().bUseGravity);
        End(Notify);
        EXPECT_EQ(Movement().bUseGravity, !bFlying);
        EXPECT_FLOAT_EQ(Movement().XSpeed, 1.f) << "without bStopAtEnd the speed runs on";
    }
}

TEST_F(FKVRMovementCancelNotifiesTest, OfTwoOverlappingWindowsOnlyTheLaterOnesEndActs)
{
    UKVRAnimNotify_Movement* Earlier = MakeMovement({2.f, 0.f});
    UKVRAnimNotify_Movement* Later = MakeMovement({6.f, 1.f});
    Later->bAllowGravity = false;
    Movement().bIsFacingRight = true;
    Begin(Earlier);
    Begin(Later);
    // Had this end acted, X speed would have dropped from 6 to 0 and gravity would be back on,
    // which the next checks rule out.
    End(Earlier);
    EXPECT_EQ(First->ActiveMovementNotify, Later);
    EXPECT_FLOAT_EQ(Movement().XSpeed, 6.f);
    EXPECT_FALSE(Movement().bUseGravity);
    End(Later);
    EXPECT_EQ(First->ActiveMovementNotify, nullptr);
    EXPECT_FLOAT_EQ(Movement().XSpeed, 0.f);
    EXPECT_TRUE(Movement().bUseGravity);
}

TEST_F(FKVRMovementCancelNotifiesTest, IgnoredOrUnopposedBeginsOnlyTakeOverTheWindowAndTheEndStillStops)
{
    UKVRAnimNotify_Movement* Notify = MakeMovement({4.f, 4.f});
    // Makes a skipped begin visible: one that ran would take the fighter off the ground as well as
    // change X speed from 2 to 4.
    Notify->bAir = true;
    First->bIgnoreMovementNotifies = true;
    Movement().XSpeed = 2.f;
    Begin(Notify);
    EXPECT_EQ(First->ActiveMovementNotify, Notify);
    EXPECT_FLOAT_EQ(Movement().XSpeed, 2.f);
    EXPECT_TRUE(Movement().bOnGround);
    End(Notify);
    EXPECT_FLOAT_EQ(Movement().XSpeed, 0.f) << "the end applies although the begin was skipped";

    First->bIgnoreMovementNotifies = false;
    First->Opponent = nullptr;
    // The end above zeroed the speed, so it is set again. With the ignore flag cleared, the
    // missing opponent is the only reason left for the begin to set no speeds.
    Movement().XSpeed = 2.f;
    Begin(Notify);
    EXPECT_EQ(First->ActiveMovementNotify, Notify);
    EXPECT_FLOAT_EQ(Movement().XSpeed, 2.f) << "no opponent, no speeds";
}

TEST_F(FKVRMovementCancelNotifiesTest, NotifiesOnAMeshWithoutAFighterDoNothing)
{
    UKVRAnimNotify_Movement* Notify = MakeMovement({4.f, 0.f});
    UKVRAnimNotify_SpecialCancel* Cancel = NewObject<UKVRAnimNotify_SpecialCancel>();
    UKVRAnimNotify_CanAct* CanAct = NewObject<UKVRAnimNotify_CanAct>();
    UKVRSkeletalMeshComponent* Loose = NewObject<UKVRSkeletalMeshComponent>();
    // One mesh belongs to no fighter and the other is null. The casts give both list entries the
    // same pointer type, which the braced list needs to deduce its element type.
    for (USkeletalMeshComponent* Mesh :
         {static_cast<USkeletalMeshComponent*>(Loose), static_cast<USkeletalMeshComponent*>(nullptr)})
    {
        Notify->NotifyBegin(Mesh, nullptr, 1.f);
        Cancel->NotifyBegin(Mesh, nullptr, 1.f);
        CanAct->Notify(Mesh, nullptr);
        Notify->NotifyEnd(Mesh, nullptr);
        Cancel->NotifyEnd(Mesh, nullptr);
    }
    EXPECT_EQ(First->ActiveMovementNotify, nullptr);
    EXPECT_FALSE(First->bSpecialCancel);
    EXPECT_FALSE(First->bCanAct);
}

TEST_F(FKVRMovementCancelNotifiesTest, CancelWindowsAndTheCanActPointFollowPlayback)
{
    // At 60 frames a second: a cancel window over frames 6 to 12, a super block over frames 0 to 18, can-act
    // at frame 24 of a 36-frame move.
    UAnimSequence* Sequence = MakeTestSequence("Move", 0.6f);
    UKVRAnimNotify_SpecialCancel* Cancel = NewObject<UKVRAnimNotify_SpecialCancel>(Sequence);
    Cancel->bRequiresAttackLanded = true;
    FAnimNotifyEvent& CancelEvent = Sequence->Notifies.Emplace_GetRef();
    CancelEvent.TriggerTime = 0.1f;
    CancelEvent.Duration = 0.1f;
    CancelEvent.NotifyStateClass = Cancel;
    // Adding an event may reallocate the Notifies array, so each reference is filled in completely
    // before the next Emplace_GetRef and not used after it.
    FAnimNotifyEvent& BlockEvent = Sequence->Notifies.Emplace_GetRef();
    BlockEvent.TriggerTime = 0.f;
    BlockEvent.Duration = 0.3f;
    BlockEvent.NotifyStateClass = NewObject<UKVRAnimNotify_BlockSuper>(Sequence);
    FAnimNotifyEvent& CanActEvent = Sequence->Notifies.Emplace_GetRef();
    CanActEvent.TriggerTime = 0.4f;
    CanActEvent.Notify = NewObject<UKVRAnimNotify_CanAct>(Sequence);

    ASSERT_TRUE(First->PlayAnim(Sequence, false, -1.f, 0.f, 0.f, false, false));
    // The steps land on frames 3, 9, 15, 21, 27 and 47. The first five each lie three frames from
    // the nearest window edge, so a notify firing one frame early or late does not change the
    // result.
    Step(3);
    EXPECT_FALSE(First->bSpecialCancel);
    EXPECT_TRUE(First->bBlockSuper);
    Step(6);
    EXPECT_TRUE(First->bSpecialCancel);
    EXPECT_TRUE(First->bSpecialCancelRequiresAttackLanded);
    Step(6);
    EXPECT_FALSE(First->bSpecialCancel);
    EXPECT_FALSE(First->bSpecialCancelRequiresAttackLanded);
    EXPECT_TRUE(First->bBlockSuper);
    EXPECT_FALSE(First->bCanAct);
    Step(6);
    EXPECT_FALSE(First->bBlockSuper);
    Step(6);
    EXPECT_TRUE(First->bCanAct);
    // Frame 47 is beyond the 36-frame length, so the flag is checked after the move has run out.
    Step(20);
    EXPECT_TRUE(First->bCanAct) << "can-act has no end of its own";
}
