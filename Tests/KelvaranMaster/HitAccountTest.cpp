// The match account's hits, read from frame-to-frame changes of what the fighters show: a hit, a block with
// its chip, a counter, a throw, and the combo length.
#include "kvr-match/HitAccount.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The default of one million is the full bar the tests subtract from, so a victim's damage can be
// read straight from the expression that builds it.
FHitObservation Standing(int Health = 1000000)
{
    FHitObservation Observation;
    Observation.Health = Health;
    Observation.Animation = "Idle";
    return Observation;
}

// Starts from full health, with the move's name doubling as the animation. Contact flag, hit count
// and state keep their defaults, so a test can change them in its next frame as the event to be
// noticed.
FHitObservation Attacking(const char* Move, bool bThrow = false)
{
    FHitObservation Observation = Standing();
    Observation.Move = Move;
    Observation.bThrowMove = bThrow;
    Observation.Animation = Move;
    return Observation;
}

bool Contains(const std::string& Text, const std::string& Part)
{
    return Text.find(Part) != std::string::npos;
}
} // namespace

TEST(HitAccountTest, TheFirstObservationOnlyRemembers)
{
    FHitAccount Account;
    // Half the bar is already missing here. An account that assumed full health at the start would
    // report 500000 damage; the empty text shows that the first call has nothing to compare with.
    EXPECT_EQ(Account.Observe(0, Attacking("StandLight"), Standing(500000)), "");
    EXPECT_EQ(Account.GetTally(0).Hits, 0);
    EXPECT_EQ(Account.GetTally(0).Damage, 0);
}

TEST(HitAccountTest, AHealthDropIsAHitOfTheOpponentNamedWithItsMoveAndTheReaction)
{
    FHitAccount Account;
    FHitObservation Attacker = Attacking("StandLight");
    // This call supplies the health that frame 11 is compared with. Without it, frame 11 would be
    // the first observation and report nothing.
    Account.Observe(10, Attacker, Standing());
    Attacker.bHasMadeContact = true;
    Attacker.HitCount = 1;
    // The account sees 970000 after 1000000 and has to derive the 30000 itself, since no
    // observation carries a damage figure.
    FHitObservation Victim = Standing(1000000 - 30000);
    Victim.State = EKVRPawnState::KVRPS_Stun;
    Victim.Animation = "St_HighLight";
    const std::string Lines = Account.Observe(11, Attacker, Victim);
    EXPECT_EQ(Lines, "  frame 11: P1 hits P2 with StandLight for 30000 (P2 KVRPS_Stun [St_HighLight])\n");
    EXPECT_EQ(Account.GetTally(0).Hits, 1);
    EXPECT_EQ(Account.GetTally(0).Damage, 30000);
    EXPECT_EQ(Account.GetTally(0).LongestCombo, 1);
    EXPECT_EQ(Account.GetTally(1).Hits, 0);

    // Player 2 hits back: the same rule the other way round.
    FHitObservation Back = Attacking("CrouchMedium");
    // Attacking starts from a full bar, so player 2's loss must be carried over. Otherwise its
    // health would jump from 970000 back to 1000000 between the observations.
    Back.Health = Victim.Health;
    // Sets a new baseline with player 1 no longer attacking, so that frame 41 differs from it only
    // in player 1's health and state. The frame numbers may skip from 11 to 40.
    Account.Observe(40, Standing(), Back);
    FHitObservation Hurt = Standing(1000000 - 50000);
    Hurt.State = EKVRPawnState::KVRPS_Stun;
    EXPECT_TRUE(Contains(Account.Observe(41, Hurt, Back), "P2 hits P1 with CrouchMedium for 50000"));
    EXPECT_EQ(Account.GetTally(1).Damage, 50000);
}

TEST(HitAccountTest, DamageTakenWhileBlockingIsABlockedHitWithItsChip)
{
    FHitAccount Account;
    // The attacker stays the same in both frames, without a contact flag or hit count being set.
    // The block therefore has to follow from the victim's health drop together with its blocking
    // state.
    const FHitObservation Attacker = Attacking("StandHeavy");
    Account.Observe(1, Attacker, Standing());
    FHitObservation Victim = Standing(1000000 - 22500);
    Victim.State = EKVRPawnState::KVRPS_CrouchBlock;
    Victim.Animation = "Cr_Block";
    EXPECT_EQ(Account.Observe(2, Attacker, Victim),
              "  frame 2: P2 blocks P1's StandHeavy (chip 22500, P2 KVRPS_CrouchBlock [Cr_Block])\n");
    EXPECT_EQ(Account.GetTally(0).Blocked, 1);
    EXPECT_EQ(Account.GetTally(0).Hits, 0);
    // Chip counts toward the attacker's damage although the contact is tallied under Blocked and
    // not under Hits.
    EXPECT_EQ(Account.GetTally(0).Damage, 22500);
}

TEST(HitAccountTest, AStrikerStunnedByACounterStanceWithoutDamageIsACounterOfTheStanceHolder)
{
    FHitAccount Account;
    FHitObservation Striker = Attacking("StandMedium");
    FHitObservation Holder = Attacking("RingBarrier");
    // The stance is present in both frames and neither fighter loses health. What changes is the
    // striker, who makes contact and is stunned.
    Holder.Counter = EKVRCounter::KVRCT_Super;
    Account.Observe(1, Striker, Holder);
    Striker.bHasMadeContact = true;
    Striker.State = EKVRPawnState::KVRPS_Stun;
    Striker.Animation = "St_MidHeavy";
    EXPECT_EQ(Account.Observe(2, Striker, Holder),
              "  frame 2: P2 counters P1's StandMedium (P1 KVRPS_Stun [St_MidHeavy])\n");
    EXPECT_EQ(Account.GetTally(1).Counters, 1);
    // The striker's contact flag is set, yet contact without damage earns it no hit.
    EXPECT_EQ(Account.GetTally(0).Hits, 0);
    // A stun without a counter stance (a hit, say) is no counter.
    FHitAccount Plain;
    FHitObservation Other = Attacking("StandMedium");
    Plain.Observe(1, Other, Standing());
    Other.bHasMadeContact = true;
    Other.State = EKVRPawnState::KVRPS_Stun;
    Plain.Observe(2, Other, Standing());
    EXPECT_EQ(Plain.GetTally(1).Counters, 0);
}

TEST(HitAccountTest, AVictimGrabbedByAThrowIsAThrowAndItsLaterDamageAHit)
{
    FHitAccount Account;
    const FHitObservation Thrower = Attacking("SearingGrab", true);
    Account.Observe(1, Thrower, Standing());
    // Health is still full while the victim is held, so the exact comparison below also proves
    // that no hit line accompanies the throw.
    FHitObservation Held = Standing();
    Held.bGrabbed = true;
    Held.State = EKVRPawnState::KVRPS_Stun;
    EXPECT_EQ(Account.Observe(2, Thrower, Held), "  frame 2: P1 throws P2 with SearingGrab\n");
    // The throw's damage lands when the thrown victim hits the floor, after the move ended.
    FHitObservation Landed = Standing(1000000 - 100000);
    Landed.State = EKVRPawnState::KVRPS_Floored;
    // The thrower is already back to Standing, which sets no move, so the name SearingGrab has to
    // come from what the account remembered of the earlier frames.
    EXPECT_TRUE(Contains(Account.Observe(3, Standing(), Landed), "P1 hits P2 with SearingGrab for 100000"));
    // A grab by a move that is no throw (a pull) is not counted as one.
    FHitAccount Pull;
    Pull.Observe(1, Attacking("EventHorizon"), Standing());
    Pull.Observe(2, Attacking("EventHorizon"), Held);
    EXPECT_EQ(Pull.GetTally(0).Throws, 0);
    // The one throw raises both counters: Throws at the grab in frame 2, Hits at the damage in
    // frame 3.
    EXPECT_EQ(Account.GetTally(0).Throws, 1);
    EXPECT_EQ(Account.GetTally(0).Hits, 1);
}

TEST(HitAccountTest, TheDescriptionListsBothPlayersTallies)
{
    FHitAccount Account;
    Account.Observe(1, Attacking("StandLight"), Standing());
    FHitObservation Attacker = Attacking("StandLight");
    // One health drop is one hit, whatever the combo count says: the drop of 10000 gives "1 hits",
    // while the longest combo takes the 3 from here.
    Attacker.HitCount = 3;
    Account.Observe(2, Attacker, Standing(990000));
    EXPECT_EQ(Account.Describe(),
              "Hits\n"
              "  P1: 1 hits, 0 blocked, 0 counters, 0 throws, 10000 damage dealt, longest combo 3\n"
              "  P2: 0 hits, 0 blocked, 0 counters, 0 throws, 0 damage dealt, longest combo 0\n");
}
