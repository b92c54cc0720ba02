// UKVRHitbox hit registration: rejections and their retry, combo scaling, the meter gains of absorbed,
// landed and blocked hits, transformed forms, bursts, hit-lag or freeze, effects, facing, push and launch
// speeds, and the post-hit event.
#include "Engine/Audio/Audio.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Effects/Effects.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRStageBounds.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "Support/Game/HitFixtures.h"

#include <gtest/gtest.h>

namespace
{
using EState = EKVRPawnState;
using EAttack = EKVRInputAttack;

// The health a fresh victim must start with: DamageTaken measures from this value, and some tests
// register their first hit without setting Health themselves.
constexpr int32 FullHealth = 1000000;

// Meter gains are expected to round down, so 1.4 * 10001 * 0.5 = 7000.7 counts as 7000. For losses
// the amount lost is floored before it is subtracted.
int32 Floor(float Value)
{
    return FMath::FloorToInt(Value);
}

/** The effect records of Template in World. */
int32 CountEffects(const UWorld& World, const UParticleSystem* Template, FEffectRecord* Last = nullptr)
{
    int32 Count = 0;
    for (const FEffectRecord& Record : World.GetRecordedEffects().GetRecords())
    {
        if (Record.Kind == FEffectRecord::EKind::Spawned && Record.System == Template)
        {
            ++Count;
            // Each match overwrites Last, so it ends up holding the latest matching record. With
            // no match it keeps the caller's value, so check the count before reading it.
            if (Last)
            {
                *Last = Record;
            }
        }
    }
    return Count;
}

// Counts only Play2D records, so a sound recorded under another kind does not show up here.
int32 CountSounds(const UWorld& World, const USoundBase* Sound)
{
    int32 Count = 0;
    for (const FAudioRecord& Record : World.GetRecordedAudio().GetRecords())
    {
        // The conditional binds more loosely than && and ==, so the whole test chooses between 1
        // and 0 before the addition.
        Count += Record.Kind == FAudioRecord::EKind::Play2D && Record.Sound == Sound ? 1 : 0;
    }
    return Count;
}
} // namespace

// Adds one attacker hitbox and a listener on its post-hit event to the fighters of FHitTest. Tests
// change the fighters' fields directly, call Register to deliver a contact, then read back the
// flags, meters and speeds.
class FHitRegistrationTest : public FHitTest
{
protected:
    // The base SetUp has to run first, since the hitbox is attached to an attacker. If the
    // assertion on the hitbox fails, gtest skips the test body, so tests use Hitbox without
    // checking it.
    void SetUp() override
    {
        FHitTest::SetUp();
        Hitbox = AddAttackerHitbox();
        ASSERT_NE(Hitbox, nullptr);
        Listener = NewObject<UKVRHitListener>();
        Listener->Watch(*Hitbox);
        // Mid-combo by default: a neutral victim's return to Idle would restart the attacker's combo.
        Victim->PawnState = EState::KVRPS_Stun;
    }

    /** The victim, a training dummy, guards standing or crouching as the hit needs. */
    void MakeVictimBlock()
    {
        // The Idle state is set after the controller because SetUp left the victim in Stun, the
        // state the other tests use for hits that land.
        GiveVictimCPU(EKVRAIAction::KVRAIA_Stand, EKVRAIBlock::KVRAIB_All);
        Victim->PawnState = EState::KVRPS_Idle;
    }

    // Only meaningful if Health was FullHealth before the hit. Tests that register several hits
    // restore it in between, or the damage of earlier hits would add up.
    int32 DamageTaken() const { return FullHealth - Victim->Health; }

    // Belongs to the current attacker, so a test that swaps the attacker must add a new one. Only
    // SetUp calls Watch, so after such a swap Listener no longer counts the hits of the box in
    // use.
    UKVRHitbox* Hitbox = nullptr;
    UKVRHitListener* Listener = nullptr;
};

// Registers one second-in-combo hit per attack type and checks that its factor is applied in full
// to damage and by half to hit-stun. Light, for example, gives a damage scale of 0.9, a stun scale
// of 0.1 * 0.5 + 0.9 = 0.95 and 45000 damage. Ultras have their own rule and are tested
// separately.
TEST_F(FHitRegistrationTest, EachAttackScalesTheNextHitByItsFactor)
{
    struct FFactorCase
    {
        EAttack Attack;
        float Factor;
    };
    const FFactorCase Cases[] = {
        {EAttack::KVRIA_Light, 0.90f},     {EAttack::KVRIA_Medium, 0.92f}, {EAttack::KVRIA_Heavy, 0.94f},
        {EAttack::KVRIA_Special, 0.95f},   {EAttack::KVRIA_EX, 0.96f},     {EAttack::KVRIA_Super, 0.98f},
        {EAttack::KVRIA_LightMedium, 1.f}, {EAttack::KVRIA_A, 1.f},        {EAttack::KVRIA_AA, 1.f},
        {EAttack::KVRIA_Transform, 1.f},   {EAttack::KVRIA_None, 1.f},
    };
    for (const FFactorCase& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int>(Case.Attack));
        Victim->Health = FullHealth;
        // One earlier hit makes this the second of the combo. A first hit, with a count of 0,
        // would not be scaled.
        Attacker->HitCount = 1;
        Attacker->ComboDamageScale = 1.f;
        Attacker->HitStunScale = 1.f;
        // Must be cleared for each case: a repeat contact of the same attack uses a milder stun
        // factor, and the plain factor expected below would no longer match.
        Attacker->bHasMadeContact = false;
        Hitbox->AttackType = Case.Attack;
        Register(*Hitbox);
        EXPECT_TRUE(Hitbox->bHitRegistered);
        EXPECT_TRUE(Hitbox->bHitLanded);
        EXPECT_FLOAT_EQ(Attacker->ComboDamageScale, Case.Factor);
        EXPECT_FLOAT_EQ(Attacker->HitStunScale, (1.f - Case.Factor) * 0.5f + Case.Factor);
        EXPECT_EQ(DamageTaken(), static_cast<int32>(50000.f * Case.Factor));
        EXPECT_EQ(Attacker->HitCount, 2);
        // The reaction lasts the scaled hit-stun (0.5 s unscaled), give or take a frame of rounding.
        const float StunFrames = 0.5f * ((1.f - Case.Factor) * 0.5f + Case.Factor) * 60.f;
        // For a light hit the expected length is 0.5 * 0.95 * 60 = 28.5 frames, so both 28 and 29
        // pass.
        EXPECT_NEAR(static_cast<float>(Victim->GetHitStunRemaining()), StunFrames, 1.f);
    }
}

// bHasMadeContact is left alone between the hits on purpose, so the second and third count as
// repeat contacts of one attack.
TEST_F(FHitRegistrationTest, AComboOfLightHitsDealsFullThenScaledDamageAndRepeatContactsShrinkStunLess)
{
    Hitbox->AttackType = EAttack::KVRIA_Light;
    // The third value is 40499, not 40500: in float, 0.9 * 0.9 falls just below 0.81, and the
    // conversion to an integer drops the fraction.
    const int32 Expected[] = {50000, 45000, 40499};
    float StunScale = 1.f;
    for (const int32 Damage : Expected)
    {
        SCOPED_TRACE(Damage);
        Victim->Health = FullHealth;
        Register(*Hitbox);
        EXPECT_EQ(DamageTaken(), Damage);
        // Expected scales are 1, 0.9835 and about 0.9673, as 0.05 * 0.67 + 0.95 = 0.9835. Only
        // hit-stun gets this relief; the damage scale still drops by the full 0.9.
        EXPECT_FLOAT_EQ(Attacker->HitStunScale, StunScale);
        // The same attack touches the victim again: its stun factor recovers two thirds toward 1.
        StunScale *= (1.f - 0.95f) * 0.67f + 0.95f;
    }
    EXPECT_EQ(Attacker->HitCount, 3);
    // Two factors for three hits, because the first hit of a combo leaves the scale at 1.
    EXPECT_FLOAT_EQ(Attacker->ComboDamageScale, 0.9f * 0.9f);
}

// Both scales are set just above their floors so that a single light hit would take them below:
// 0.21 * 0.9 = 0.189 stops at 0.2, and 0.26 * 0.95 = 0.247 stops at 0.25. This needs a first
// contact, since the repeat factor 0.9835 would leave the stun scale at about 0.256.
TEST_F(FHitRegistrationTest, ScalesKeepTheirFloorsAndUltrasHitAtFullStrength)
{
    Hitbox->AttackType = EAttack::KVRIA_Light;
    Attacker->HitCount = 5;
    Attacker->ComboDamageScale = 0.21f;
    Attacker->HitStunScale = 0.26f;
    Register(*Hitbox);
    EXPECT_FLOAT_EQ(Attacker->ComboDamageScale, 0.2f);
    EXPECT_FLOAT_EQ(Attacker->HitStunScale, 0.25f);
    EXPECT_EQ(DamageTaken(), static_cast<int32>(50000.f * 0.2f));

    // A scale content left above 1 counts as 1.
    Victim->Health = FullHealth;
    // Clamped to 1 before the factor is applied, giving 0.9. Without the clamp the result would be
    // 1.35.
    Attacker->ComboDamageScale = 1.5f;
    Register(*Hitbox);
    EXPECT_FLOAT_EQ(Attacker->ComboDamageScale, 0.9f);

    // An ultra neither reads nor changes the scales: with both at 0.5 it still deals the whole
    // 50000, and both stay at 0.5 for the hits that follow.
    Victim->Health = FullHealth;
    Hitbox->AttackType = EAttack::KVRIA_Ultra;
    Attacker->ComboDamageScale = 0.5f;
    Attacker->HitStunScale = 0.5f;
    Register(*Hitbox);
    EXPECT_EQ(DamageTaken(), 50000);
    EXPECT_FLOAT_EQ(Attacker->ComboDamageScale, 0.5f);
    EXPECT_FLOAT_EQ(Attacker->HitStunScale, 0.5f);
}

// The chip is taken from the hitbox's own damage: 50001 * 0.3 = 15000.3, cut to 15000. The low
// combo scale is there to show it is ignored; applying it as well would leave about 4500. A
// blocked hit still registers and raises the post-hit event, but does not count as landed.
TEST_F(FHitRegistrationTest, BlockedHitsPassOnThirtyPercentChipOfTheUnscaledDamage)
{
    MakeVictimBlock();
    Hitbox->Damage = 50001;
    Attacker->HitCount = 4;
    Attacker->ComboDamageScale = 0.3f;
    Register(*Hitbox);
    EXPECT_TRUE(Hitbox->bHitRegistered);
    EXPECT_FALSE(Hitbox->bHitLanded);
    EXPECT_EQ(DamageTaken(), 15000);
    EXPECT_EQ(Listener->PostHitCount, 1);
}

// One row of the meter table. Each expected gain is Floor(factor * damage * that fighter's own
// gain), added to the meter's starting value.
struct FMeterCase
{
    const char* Label;
    EAttack Attack;
    bool bBlocked;
    bool bCharging;
    // Copied to the attacker only; the victim's gains are the same with or without it.
    bool bMeterBlocked;
    // Meter gained per point of damage and gain: attacker and victim super, attacker and victim transform.
    float AttackerSuper;
    float VictimSuper;
    float AttackerTransform;
    float VictimTransform;
};

TEST_F(FHitRegistrationTest, MeterGainsOfAbsorbedLandedAndBlockedHits)
{
    // The attacker's super gain is what varies. A landed hit gives none if the meter is blocked or
    // the attack is EX, super or ultra. A guarded EX also gives none, but a blocked meter makes no
    // difference to a guarded hit. A charge that absorbs the hit ignores both conditions, so the
    // blocked super in the second row still earns 2.0.
    const FMeterCase Cases[] = {
        {"absorbed by a charge", EAttack::KVRIA_Light, false, true, false, 2.0f, 1.4f, 0.125f, 0.25f},
        {"absorbed, meter blocked", EAttack::KVRIA_Super, false, true, true, 2.0f, 1.4f, 0.125f, 0.25f},
        {"landed", EAttack::KVRIA_Heavy, false, false, false, 1.5f, 1.25f, 0.25f, 0.5f},
        {"landed, meter blocked", EAttack::KVRIA_Light, false, false, true, 0.f, 1.25f, 0.25f, 0.5f},
        {"landed EX", EAttack::KVRIA_EX, false, false, false, 0.f, 1.25f, 0.25f, 0.5f},
        {"landed super", EAttack::KVRIA_Super, false, false, false, 0.f, 1.25f, 0.25f, 0.5f},
        {"landed ultra", EAttack::KVRIA_Ultra, false, false, false, 0.f, 1.25f, 0.25f, 0.5f},
        {"blocked", EAttack::KVRIA_Medium, true, false, false, 0.75f, 0.5f, 0.125f, 0.25f},
        {"blocked, meter blocked", EAttack::KVRIA_Light, true, false, true, 0.75f, 0.5f, 0.125f, 0.25f},
        {"blocked EX", EAttack::KVRIA_EX, true, false, false, 0.f, 0.5f, 0.125f, 0.25f},
    };
    AKVRAIController* Dummy = GiveVictimCPU(EKVRAIAction::KVRAIA_Stand);
    // An odd amount leaves fractions in several products, so rounding is tested too: 0.125 * 10001
    // * 2 = 2500.25 becomes 2500.
    constexpr int32 D = 10001;
    Hitbox->Damage = D;
    // Four different gains, so using the wrong fighter's gain, or the wrong meter's, changes the
    // result.
    Attacker->SuperGain = 1.5f;
    Victim->SuperGain = 0.5f;
    Attacker->TransformGain = 2.f;
    Victim->TransformGain = 0.75f;
    for (const FMeterCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        Dummy->Block = Case.bBlocked ? EKVRAIBlock::KVRAIB_All : EKVRAIBlock::KVRAIB_None;
        // The state picks the outcome: a charging victim absorbs, an idle one with its guard on
        // blocks, and a stunned one is hit.
        Victim->PawnState = Case.bCharging ? EState::KVRPS_ChargeTransform
                                           : (Case.bBlocked ? EState::KVRPS_Idle : EState::KVRPS_Stun);
        Victim->Health = FullHealth;
        Attacker->bMeterBlocked = Case.bMeterBlocked;
        Attacker->HitCount = 2;
        // Meters are earned on the unscaled damage. The expected gains use all of D although the
        // combo is at half strength.
        Attacker->ComboDamageScale = 0.5f;
        // Distinct starting values that are not zero show that gains are added to a meter rather
        // than replacing it.
        Attacker->SuperPts = 1000;
        Victim->SuperPts = 2000;
        Attacker->Transform = 3000;
        Victim->Transform = 4000;
        Hitbox->AttackType = Case.Attack;
        const int32 PostHits = Listener->PostHitCount;
        Register(*Hitbox);
        EXPECT_EQ(Attacker->SuperPts, 1000 + Floor(Case.AttackerSuper * D * 1.5f));
        EXPECT_EQ(Victim->SuperPts, 2000 + Floor(Case.VictimSuper * D * 0.5f));
        EXPECT_EQ(Attacker->Transform, 3000 + Floor(Case.AttackerTransform * D * 2.f));
        EXPECT_EQ(Victim->Transform, 4000 + Floor(Case.VictimTransform * D * 0.75f));
        // The event fires exactly once whether the hit is absorbed, landed or blocked.
        EXPECT_EQ(Listener->PostHitCount, PostHits + 1);
        EXPECT_TRUE(Hitbox->bHitRegistered);
        EXPECT_EQ(Hitbox->bHitLanded, !Case.bBlocked && !Case.bCharging);
        // An absorbed hit registers, but it costs no health, does not extend the combo and leaves
        // the charge running.
        if (Case.bCharging)
        {
            EXPECT_EQ(DamageTaken(), 0);
            EXPECT_EQ(Attacker->HitCount, 2) << "the combo is untouched";
            EXPECT_FLOAT_EQ(Attacker->ComboDamageScale, 0.5f);
            EXPECT_EQ(Victim->PawnState, EState::KVRPS_ChargeTransform);
        }
    }
}

// Damage of 1000000 takes all four meters past their limits. The victim's transform, for example,
// would gain 0.5 * 1000000 on top of 499999 and is held at 500000.
TEST_F(FHitRegistrationTest, MetersStopAtTheirCaps)
{
    Hitbox->Damage = 1000000;
    Attacker->SuperPts = 4990000;
    Victim->SuperPts = 4999999;
    Attacker->Transform = 499000;
    Victim->Transform = 499999;
    Register(*Hitbox);
    EXPECT_EQ(Attacker->SuperPts, 5000000);
    EXPECT_EQ(Victim->SuperPts, 5000000);
    EXPECT_EQ(Attacker->Transform, 500000);
    EXPECT_EQ(Victim->Transform, 500000);
}

// Covers first a transformed attacker and then a transformed victim, which loses meter where a
// normal one would gain it. It loses 0.25 per point of damage when hit and 0.16 when it blocks.
TEST_F(FHitRegistrationTest, TransformedFormsGainNoTransformMeterAndLoseItAsVictims)
{
    constexpr int32 D = 10001;
    Hitbox->Damage = D;
    ReplaceAttacker(AKVRTestTransformed::StaticClass());
    // The old hitbox was made for the attacker that has just been replaced, so a new one is added
    // for the new attacker and given the test's damage again.
    Hitbox->DestroyComponent();
    Hitbox = AddAttackerHitbox();
    Hitbox->Damage = D;
    Attacker->Transform = 1000;
    Victim->PawnState = EState::KVRPS_Stun;
    Register(*Hitbox);
    EXPECT_EQ(Attacker->Transform, 1000) << "a transformed attacker gains none";
    EXPECT_EQ(Victim->Transform, Floor(0.5f * D));

    ReplaceVictim(AKVRTestTransformed::StaticClass());
    Victim->PawnState = EState::KVRPS_Stun;
    Victim->Transform = 100000;
    Register(*Hitbox);
    // 0.25 * 10001 = 2500.25, so 2500 is lost and 97500 remains.
    EXPECT_EQ(Victim->Transform, 100000 - Floor(0.25f * D));

    GiveVictimCPU(EKVRAIAction::KVRAIA_Stand, EKVRAIBlock::KVRAIB_All);
    Victim->PawnState = EState::KVRPS_Idle;
    Victim->Transform = 100000;
    Register(*Hitbox);
    ASSERT_FALSE(Hitbox->bHitLanded);
    // 0.16 * 10001 = 1600.16, so blocking costs 1600 and leaves 98400.
    EXPECT_EQ(Victim->Transform, 100000 - Floor(0.16f * D));

    // The loss stops at an empty meter.
    Victim->PawnState = EState::KVRPS_Stun;
    Victim->Transform = 10;
    Register(*Hitbox);
    EXPECT_EQ(Victim->Transform, 0);
}

// Settings for one contact and whether it must be refused. GrabType goes to the attacker; the
// damage and the three flags after it go to the hitbox.
struct FRejectionCase
{
    const char* Label;
    EState VictimState;
    bool bVictimAirborne;
    EKVRGrab GrabType;
    int32 Damage;
    bool bAntiProjectile;
    bool bBurst;
    bool bAutoChild;
    bool bRejected;
};

TEST_F(FHitRegistrationTest, RejectedContactsRegisterNothing)
{
    // An anti-projectile box ignores fighters only while it is pure: zero damage, no burst and no
    // automatic follow-up. Any one of the three makes it register, and a single point of damage is
    // enough. The grab rows pair the attacker's grab type with whether the victim is off the
    // ground.
    const FRejectionCase Cases[] = {
        {"transforming victim", EState::KVRPS_Transform, false, EKVRGrab::KVRGR_Any, 50000, false, false,
         false, true},
        {"pure anti-projectile box", EState::KVRPS_Stun, false, EKVRGrab::KVRGR_Any, 0, true, false, false,
         true},
        {"anti-projectile burst", EState::KVRPS_Stun, false, EKVRGrab::KVRGR_Any, 0, true, true, false,
         false},
        {"anti-projectile with a follow-up", EState::KVRPS_Stun, false, EKVRGrab::KVRGR_Any, 0, true, false,
         true, false},
        {"anti-projectile with damage", EState::KVRPS_Stun, false, EKVRGrab::KVRGR_Any, 1, true, false, false,
         false},
        {"air grab on a grounded victim", EState::KVRPS_Stun, false, EKVRGrab::KVRGR_Air, 50000, false, false,
         false, true},
        {"ground grab on an airborne victim", EState::KVRPS_Stun, true, EKVRGrab::KVRGR_Ground, 50000, false,
         false, false, true},
        {"air grab on an airborne victim", EState::KVRPS_Stun, true, EKVRGrab::KVRGR_Air, 50000, false, false,
         false, false},
    };
    for (const FRejectionCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        // Undoes the position left by the previous case. It has to come before Lift, or the
        // airborne cases would end up back at standing height.
        StandAt(*Victim, 150.f);
        if (Case.bVictimAirborne)
        {
            Lift(*Victim, 200.f);
        }
        Victim->PawnState = Case.VictimState;
        Victim->Health = FullHealth;
        Victim->SuperPts = 0;
        Attacker->GrabType = Case.GrabType;
        // A contact sets these flags and they stay set, so they are cleared here. Otherwise a
        // refused case that follows an accepted one would seem to have registered.
        Attacker->bHasMadeContact = false;
        Attacker->bHasLandedAttack = false;
        Hitbox->bHitRegistered = false;
        Hitbox->Damage = Case.Damage;
        Hitbox->bAntiProjectile = Case.bAntiProjectile;
        Hitbox->bBurst = Case.bBurst;
        Hitbox->bAutoPerformChildMove = Case.bAutoChild;
        const int32 PostHits = Listener->PostHitCount;
        Register(*Hitbox);
        EXPECT_EQ(Hitbox->bHitRegistered, !Case.bRejected);
        EXPECT_EQ(Attacker->bHasMadeContact, !Case.bRejected);
        EXPECT_EQ(Attacker->bHasLandedAttack, !Case.bRejected);
        EXPECT_EQ(Listener->PostHitCount, PostHits + (Case.bRejected ? 0 : 1));
        // A refusal must leave no trace: health, meter and state keep the values set before the
        // contact, so the same contact can be tried again later.
        if (Case.bRejected)
        {
            EXPECT_EQ(Victim->Health, FullHealth);
            EXPECT_EQ(Victim->SuperPts, 0);
            EXPECT_EQ(Victim->PawnState, Case.VictimState);
        }
    }
}

// Unlike the tests that call Register directly, this one lets real overlaps and stepped frames
// deliver the hit. The boxes touch before any condition is set, so the hit can land only if a
// refused overlap is tried again on later frames.
TEST_F(FHitRegistrationTest, ARejectedOverlapLandsOnceTheConditionClears)
{
    struct FRetryCase
    {
        const char* Label;
        // Plain function pointers are enough because the lambdas capture nothing and receive the
        // fighters and the hitbox as arguments.
        void (*Reject)(AKVRPawn& Attacker, AKVRPawn& Victim, UKVRHitbox& Hitbox);
        void (*Clear)(AKVRPawn& Attacker, AKVRPawn& Victim, UKVRHitbox& Hitbox);
    };
    const FRetryCase Cases[] = {
        {"transforming victim",
         [](AKVRPawn&, AKVRPawn& Victim, UKVRHitbox&) { Victim.PawnState = EState::KVRPS_Transform; },
         [](AKVRPawn&, AKVRPawn& Victim, UKVRHitbox&) { Victim.PawnState = EState::KVRPS_Stun; }},
        {"air grab type",
         [](AKVRPawn& Attacker, AKVRPawn&, UKVRHitbox&) { Attacker.GrabType = EKVRGrab::KVRGR_Air; },
         [](AKVRPawn& Attacker, AKVRPawn&, UKVRHitbox&) { Attacker.GrabType = EKVRGrab::KVRGR_Any; }},
        {"pure anti-projectile box",
         [](AKVRPawn&, AKVRPawn&, UKVRHitbox& Hitbox)
         {
             Hitbox.Damage = 0;
             Hitbox.bAntiProjectile = true;
         },
         [](AKVRPawn&, AKVRPawn&, UKVRHitbox& Hitbox) { Hitbox.Damage = 50000; }},
    };
    UKVRHurtbox* Hurtbox = Victim->AddHurtbox(NAME_None, 15.f, 50.f);
    Hitbox->SetWorldLocation(Hurtbox->GetComponentLocation());
    // The overlap has to exist before the loop, since the cases do not move the hitbox again.
    ASSERT_TRUE(Hitbox->bHasOverlap);
    for (const FRetryCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        // Ends the previous case's activation. Without it bHitRegistered would still be true from
        // the last hit, and the one-hit-per-activation rule would stop the new one.
        Hitbox->ResetHitbox();
        Victim->Health = FullHealth;
        const int32 PostHits = Listener->PostHitCount;
        Case.Reject(*Attacker, *Victim, *Hitbox);
        Step(3);
        EXPECT_FALSE(Hitbox->bHitRegistered);
        EXPECT_EQ(Victim->Health, FullHealth);
        EXPECT_EQ(Listener->PostHitCount, PostHits);

        Case.Clear(*Attacker, *Victim, *Hitbox);
        // One frame is enough once the condition is gone; the boxes need not separate and touch
        // again.
        Step(1);
        EXPECT_TRUE(Hitbox->bHitRegistered);
        EXPECT_LT(Victim->Health, FullHealth);
        EXPECT_EQ(Listener->PostHitCount, PostHits + 1);
        EXPECT_EQ(Listener->LastInfo.OtherHB, Hurtbox);
        const int32 Health = Victim->Health;
        Step(5);
        EXPECT_EQ(Listener->PostHitCount, PostHits + 1) << "one registration per activation";
        EXPECT_EQ(Victim->Health, Health);
    }
}

// The two hit-lag lengths differ so that a mix-up between the fighters would show. During hit-lag
// the victim's mesh stops ticking, which holds its pose.
TEST_F(FHitRegistrationTest, LandedHitsStopBothFightersUnlessTheyFreezeTheVictim)
{
    Hitbox->SelfHitLag = 0.2f;
    Hitbox->OpponentHitLag = 0.3f;
    Hitbox->HitParticle = NewObject<UParticleSystem>();
    Hitbox->HitSound = NewObject<USoundBase>();
    Register(*Hitbox, FVector(90.f, 0.f, 120.f));
    EXPECT_FLOAT_EQ(Attacker->HitLagTimeLeft, 0.2f);
    EXPECT_FLOAT_EQ(Victim->HitLagTimeLeft, 0.3f);
    EXPECT_FALSE(Victim->SkeletalMesh->IsComponentTickEnabled());
    FEffectRecord Effect;
    EXPECT_EQ(CountEffects(*World, Hitbox->HitParticle, &Effect), 1);
    EXPECT_EQ(Effect.Location, FVector(90.f, 0.f, 120.f));
    EXPECT_EQ(CountSounds(*World, Hitbox->HitSound), 1);

    // A freeze replaces the hit-lag; an already frozen victim is refrozen for the new length.
    Attacker->HitLagTimeLeft = 0.f;
    Victim->HitLagTimeLeft = 0.f;
    Victim->Freeze(-1.f, false, false);
    Hitbox->Freeze = 0.25f;
    Register(*Hitbox);
    EXPECT_TRUE(Victim->bFrozen);
    // Both timers were set to zero before the hit, so staying at zero proves that the freeze
    // started no hit-lag.
    EXPECT_EQ(Attacker->HitLagTimeLeft, 0.f);
    EXPECT_EQ(Victim->HitLagTimeLeft, 0.f);
    EXPECT_TRUE(Victim->bFreezeTwitch);
    // At 60 frames per second 0.25 s is 15 frames. Checking after 14 and again after 16 leaves one
    // frame of slack on either side.
    Step(14);
    EXPECT_TRUE(Victim->bFrozen);
    Step(2);
    EXPECT_FALSE(Victim->bFrozen);
}

// The hitbox asks for a one-second freeze, but a guarded hit ignores it and applies the ordinary
// hit-lag to both fighters.
TEST_F(FHitRegistrationTest, BlockedHitsPlayTheAttackersBlockEffectAndNeverFreeze)
{
    MakeVictimBlock();
    Attacker->BlockParticle = NewObject<UParticleSystem>();
    Attacker->BlockSound = NewObject<USoundBase>();
    Hitbox->Freeze = 1.f;
    const FVector Impact(100.f, 0.f, 150.f);
    Register(*Hitbox, Impact);
    ASSERT_FALSE(Hitbox->bHitLanded);
    EXPECT_FALSE(Victim->bFrozen);
    EXPECT_FLOAT_EQ(Victim->HitLagTimeLeft, Hitbox->OpponentHitLag);
    EXPECT_FLOAT_EQ(Attacker->HitLagTimeLeft, Hitbox->SelfHitLag);
    FEffectRecord Effect;
    ASSERT_EQ(CountEffects(*World, Attacker->BlockParticle, &Effect), 1);
    EXPECT_EQ(Effect.Location, Impact);
    // Facing along the line from the attacker to the impact.
    const FVector Along = (Impact - Attacker->GetActorLocation()).GetSafeNormal();
    // Compared as direction vectors with a small tolerance, since turning a direction into a
    // rotator and back is not exact.
    EXPECT_TRUE(Effect.Rotation.Vector().Equals(Along, 1e-4f)) << Effect.Rotation.ToString();
    EXPECT_EQ(CountSounds(*World, Attacker->BlockSound), 1);
}

// The counter turns the result on the attacker, who is stunned while the victim keeps its health.
// The bookkeeping is still that of a landed hit: 15000 super for the attacker, 12500 for the
// victim and one post-hit event. The attacker's tech effect replaces the hitbox's hit effect.
TEST_F(FHitRegistrationTest, ACounterCountsAsALandedHit)
{
    Victim->PawnState = EState::KVRPS_Idle;
    Victim->Counter = EKVRCounter::KVRCT_High;
    Attacker->TechParticle = NewObject<UParticleSystem>();
    Attacker->TechSound = NewObject<USoundBase>();
    Hitbox->HitParticle = NewObject<UParticleSystem>();
    Hitbox->Damage = 10000;
    Register(*Hitbox);
    EXPECT_TRUE(Hitbox->bHitLanded);
    EXPECT_EQ(Victim->Health, FullHealth) << "the countering fighter takes no damage";
    EXPECT_EQ(Attacker->PawnState, EState::KVRPS_Stun);
    EXPECT_EQ(Attacker->SuperPts, Floor(1.5f * 10000)) << "the attacker still gains a landed hit's meter";
    EXPECT_EQ(Victim->SuperPts, Floor(1.25f * 10000));
    EXPECT_EQ(CountEffects(*World, Attacker->TechParticle), 1);
    EXPECT_EQ(CountSounds(*World, Attacker->TechSound), 1);
    EXPECT_EQ(CountEffects(*World, Hitbox->HitParticle), 0);
    EXPECT_EQ(Listener->PostHitCount, 1);
}

TEST_F(FHitRegistrationTest, AnAbsorbedHitPlaysTheVictimsAbsorbEffectAndStopsBoth)
{
    // The charging state is what makes the hit absorbed, and the effect then comes from the
    // victim, not from the hitbox or the attacker.
    Victim->PawnState = EState::KVRPS_ChargeTransform;
    Victim->TransformAbsorbParticle = NewObject<UParticleSystem>();
    Victim->TransformAbsorbSound = NewObject<USoundBase>();
    Hitbox->PushFactor = 3.f;
    Register(*Hitbox, FVector(80.f, 0.f, 100.f));
    EXPECT_GT(Victim->MovementComponent->PushSpeed, 0.f) << "an absorbed hit still pushes";
    FEffectRecord Effect;
    EXPECT_EQ(CountEffects(*World, Victim->TransformAbsorbParticle, &Effect), 1);
    EXPECT_EQ(Effect.Location, FVector(80.f, 0.f, 100.f));
    EXPECT_EQ(CountSounds(*World, Victim->TransformAbsorbSound), 1);
    EXPECT_FLOAT_EQ(Attacker->HitLagTimeLeft, Hitbox->SelfHitLag);
    EXPECT_FLOAT_EQ(Victim->HitLagTimeLeft, Hitbox->OpponentHitLag);
}

TEST_F(FHitRegistrationTest, ContactOpensTheCancelWindowAndAutoFollowUpsArePrepared)
{
    // With this flag the hit still counts as contact, but bHasLandedAttack stays false even though
    // the hit landed.
    Hitbox->bDontCancel = true;
    Register(*Hitbox);
    EXPECT_TRUE(Attacker->bHasMadeContact);
    EXPECT_FALSE(Attacker->bHasLandedAttack);

    UMNNode_Move* Current = NewObject<UMNNode_Move>();
    UMNNode_Move* FollowUp = NewObject<UMNNode_Move>();
    // The automatic follow-up is taken from the children of the attacker's current node and stored
    // in ChildNode, so both links have to be in place before the hit.
    Current->ChildrenNodes.Add(FollowUp);
    Attacker->CurrentNode = Current;
    Hitbox->bDontCancel = false;
    Hitbox->bAutoPerformChildMove = true;
    Register(*Hitbox);
    EXPECT_TRUE(Attacker->bHasLandedAttack);
    EXPECT_EQ(Attacker->ChildNode, FollowUp);

    // Blocked, nothing follows up automatically.
    Attacker->ChildNode = nullptr;
    MakeVictimBlock();
    Register(*Hitbox);
    ASSERT_FALSE(Hitbox->bHitLanded);
    // ChildNode was cleared before this hit; otherwise the follow-up of the landed hit would still
    // be there and hide the result.
    EXPECT_EQ(Attacker->ChildNode, nullptr);
}

TEST_F(FHitRegistrationTest, DirectionalHitsTurnTheVictimByTheLaunchSpeedsSign)
{
    struct FFacingCase
    {
        bool bAttackerFacesRight;
        float LaunchX;
        bool bVictimWasFacingRight;
        bool bVictimFacesRight;
    };
    // A positive launch speed turns the victim against the attacker's facing, a negative one turns
    // it the same way, and zero leaves it alone. In the four rows with a speed the victim starts
    // out facing the wrong way, so a missing turn is noticed.
    const FFacingCase Cases[] = {
        {true, 2.f, true, false},   {false, 2.f, false, true}, {true, -2.f, false, true},
        {false, -2.f, true, false}, {true, 0.f, true, true},   {false, 0.f, false, false},
    };
    for (const FFacingCase& Case : Cases)
    {
        SCOPED_TRACE(::testing::Message() << Case.bAttackerFacesRight << " " << Case.LaunchX);
        Attacker->MovementComponent->bIsFacingRight = Case.bAttackerFacesRight;
        Victim->MovementComponent->bIsFacingRight = Case.bVictimWasFacingRight;
        Hitbox->LaunchSpeed = FVector2D(Case.LaunchX, 0.f);
        Register(*Hitbox);
        EXPECT_EQ(Victim->MovementComponent->bIsFacingRight, Case.bVictimFacesRight);
    }
}

TEST_F(FHitRegistrationTest, LaunchSpeedsFollowTheDirectionModeAndGravitationalHitsAimAtTheVictim)
{
    Hitbox->Launch = EKVRLaunchType::KVRLT_UpShort;
    Hitbox->LaunchSpeed = FVector2D(2.f, 3.f);
    for (const bool bFacesRight : {true, false})
    {
        SCOPED_TRACE(bFacesRight);
        Attacker->MovementComponent->bIsFacingRight = bFacesRight;
        // The previous pass left the victim in Launch, so it returns to Stun to show that this hit
        // launches it again.
        Victim->PawnState = EState::KVRPS_Stun;
        Register(*Hitbox);
        EXPECT_EQ(Victim->PawnState, EState::KVRPS_Launch);
        EXPECT_EQ(Victim->CurrentAnimation, Slot(*Victim, "LaunchUpShort"));
        // The horizontal speed is mirrored by the attacker's facing, but the vertical speed is
        // not.
        EXPECT_EQ(Victim->MovementComponent->XSpeed, bFacesRight ? 2.f : -2.f);
        EXPECT_EQ(Victim->MovementComponent->YSpeed, 3.f);
    }

    // From 30 behind and 40 below the victim's root, the direction is (0.6, 0.8) in the attacker's frame.
    Hitbox->DirectionMode = EKVRDirectionMode::KVRDM_Gravitational;
    Hitbox->PushFactor = 2.f;
    // The offset is 50 long, so 30 / 50 and 40 / 50 give the direction. The push factor of 2 then
    // makes the speeds 1.2 and 1.6; the launch speed of (2, 3) set earlier plays no part.
    Hitbox->SetWorldLocation(Victim->GetActorLocation() - FVector(30.f, 0.f, 40.f));
    Victim->PawnState = EState::KVRPS_Stun;
    Register(*Hitbox);
    EXPECT_NEAR(Hitbox->OpponentDirection.X, 0.6f, 1e-5f);
    EXPECT_NEAR(Hitbox->OpponentDirection.Y, 0.8f, 1e-5f);
    EXPECT_NEAR(Victim->MovementComponent->XSpeed, 1.2f, 1e-5f);
    EXPECT_NEAR(Victim->MovementComponent->YSpeed, 1.6f, 1e-5f);
}

TEST_F(FHitRegistrationTest, TheVictimIsPushedAndAgainstAWallTheAttackerGivesWay)
{
    Hitbox->PushFactor = 3.f;
    Register(*Hitbox);
    EXPECT_GT(Victim->MovementComponent->PushSpeed, 0.f) << "pushed along the attacker's facing";
    EXPECT_EQ(Attacker->MovementComponent->PushSpeed, 0.f);

    const float Wall = Bounds->HorizontalBoundsHalfExtent;
    // Leaves one unit between the victim's capsule and the stage bound, close enough to count as
    // standing against the wall.
    StandAt(*Victim, Wall - Victim->Capsule->GetScaledCapsuleRadius() - 1.f);
    StandAt(*Attacker, Wall - 300.f);
    Victim->MovementComponent->PushSpeed = 0.f;
    Register(*Hitbox);
    EXPECT_EQ(Victim->MovementComponent->PushSpeed, 0.f);
    // The push goes to the attacker instead, and it is negative because the attacker is driven
    // back from the wall.
    EXPECT_LT(Attacker->MovementComponent->PushSpeed, 0.f);

    // A projectile's hitbox never pushes the fighter that fired it.
    Attacker->MovementComponent->PushSpeed = 0.f;
    Hitbox->bProjectileOwned = true;
    Register(*Hitbox);
    EXPECT_EQ(Attacker->MovementComponent->PushSpeed, 0.f);

    // A grab pushes nobody.
    StandAt(*Victim, 150.f);
    StandAt(*Attacker, -150.f);
    Victim->MovementComponent->PushSpeed = 0.f;
    Hitbox->bProjectileOwned = false;
    // The victim was moved away from the wall first, so its zero push here comes from the grab and
    // not from the wall rule.
    Hitbox->bGrabMode = true;
    Register(*Hitbox);
    EXPECT_EQ(Victim->MovementComponent->PushSpeed, 0.f);
}

// A burst fighter loses ten rings, or all it has if fewer: 25 leaves 15 and 3 leaves 0. A count of
// -2 is left as it is rather than raised to zero.
TEST_F(FHitRegistrationTest, ADefensiveBurstScattersUpToTenRingsOfABurstFighterAndThrowsItBack)
{
    ReplaceVictim(AKVRTestBurstFighter::StaticClass());
    Hitbox->bBurst = true;
    // Selects the defensive kind of burst. The offensive burst test sets bBurst without it and
    // gets a transformation lockout instead of a throw.
    Attacker->DefensiveTransform = true;
    struct FRingCase
    {
        int32 Rings;
        int32 Left;
    };
    for (const FRingCase Case : {FRingCase{3, 0}, FRingCase{25, 15}, FRingCase{10, 0}, FRingCase{-2, -2}})
    {
        SCOPED_TRACE(Case.Rings);
        Victim->Rings = Case.Rings;
        // The victim starts each case in a move, grabbed and frozen, because the burst has to end
        // all three before the launch.
        Victim->PawnState = EState::KVRPS_Move;
        Victim->bIsPerformingMove = true;
        Victim->bGrabbed = true;
        Victim->Freeze(-1.f, false, false);
        // With two hits already counted an ordinary hit could lower the scale, so the unchanged
        // 0.5 below shows that bursts are exempt.
        Attacker->HitCount = 2;
        Attacker->ComboDamageScale = 0.5f;
        Register(*Hitbox);
        ASSERT_TRUE(Hitbox->bHitLanded);
        EXPECT_EQ(Victim->Rings, Case.Left);
        EXPECT_EQ(Victim->PawnState, EState::KVRPS_Launch);
        EXPECT_EQ(Victim->CurrentAnimation, Slot(*Victim, "LaunchBackShort"));
        EXPECT_EQ(Victim->MovementComponent->XSpeed, 2.f);
        EXPECT_EQ(Victim->MovementComponent->YSpeed, 4.f);
        EXPECT_FALSE(Victim->bIsPerformingMove);
        EXPECT_FALSE(Victim->bGrabbed);
        EXPECT_FALSE(Victim->bFrozen);
        EXPECT_FLOAT_EQ(Attacker->ComboDamageScale, 0.5f) << "a burst does not scale the combo";
    }

    // An attacker facing left throws the victim the other way; a normal fighter keeps its rings.
    ReplaceVictim(AKVRTestFighter::StaticClass());
    Hitbox->DestroyComponent();
    Hitbox = AddAttackerHitbox();
    Hitbox->bBurst = true;
    Attacker->MovementComponent->bIsFacingRight = false;
    Victim->Rings = 25;
    Victim->PawnState = EState::KVRPS_Stun;
    Register(*Hitbox);
    EXPECT_EQ(Victim->Rings, 25);
    EXPECT_EQ(Victim->MovementComponent->XSpeed, -2.f);
}

// This burst eases the combo's stun scaling by moving it halfway back to 1: 0.6 * 0.5 + 0.4 = 0.7.
// The damage scale and the victim's rings stay as they were, but the victim's move is cut short.
TEST_F(FHitRegistrationTest, AnOffensiveBurstLocksTheVictimsTransformationOut)
{
    Hitbox->bBurst = true;
    Attacker->HitCount = 3;
    Attacker->HitStunScale = 0.4f;
    Attacker->ComboDamageScale = 0.5f;
    Victim->Rings = 25;
    Victim->bIsPerformingMove = true;
    Register(*Hitbox);
    ASSERT_TRUE(Hitbox->bHitLanded);
    EXPECT_FLOAT_EQ(Victim->TransformLockout, 7.f);
    // LockoutTime is asked of the attacker, yet it reports the lockout that was placed on the
    // victim.
    EXPECT_FLOAT_EQ(Attacker->LockoutTime(), 7.f);
    EXPECT_FLOAT_EQ(Attacker->HitStunScale, (1.f - 0.4f) * 0.5f + 0.4f);
    EXPECT_FLOAT_EQ(Attacker->ComboDamageScale, 0.5f);
    EXPECT_EQ(Victim->Rings, 25);
    EXPECT_FALSE(Victim->bIsPerformingMove);
}

TEST_F(FHitRegistrationTest, NothingRegistersWithoutAnOwnerOrAnOpponent)
{
    Attacker->Opponent = nullptr;
    Register(*Hitbox);
    EXPECT_FALSE(Hitbox->bHitRegistered);
    // The opponent is restored before the owner is removed, so each missing pointer is tested
    // alone. The event count at the end covers both attempts.
    Attacker->Opponent = Victim;
    Hitbox->OwnerPawn = nullptr;
    Register(*Hitbox);
    EXPECT_FALSE(Hitbox->bHitRegistered);
    EXPECT_EQ(Listener->PostHitCount, 0);
    EXPECT_EQ(Victim->Health, FullHealth);
}
