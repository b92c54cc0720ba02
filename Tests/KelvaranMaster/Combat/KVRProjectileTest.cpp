// AKVRProjectile: flight from a mirrored offset, hits and re-arming, clashes, time-outs, children, beams,
// freezes, the launch that follows the flight, super projectile counters, the actor-tag veto of moves and an
// ended shot fired again.
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/HitFixtures.h"
#include "Support/Game/HitboxFixtures.h"

#include <gtest/gtest.h>

/** What a test projectile saw, kept by the test so that it outlives the projectile. */
struct FShotEvents
{
    // Counts calls of ProjectileDeath, which runs both when hits use the shot up and when its
    // lifetime ends.
    int32 Deaths = 0;
    int32 OpponentHits = 0;
    int32 TimeOuts = 0;
    // The shot's TimesHit copied at its death, as the shot itself may be freed before the test
    // gets to compare it.
    int32 TimesHitAtDeath = 0;
};

/** A projectile that counts its events. */
class AKVRTestProjectile : public AKVRProjectile
{
    UCLASS_BODY(AKVRTestProjectile, AKVRProjectile)

    explicit AKVRTestProjectile(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
    {
        // Must match the BlockActorTag of the test in which a fighter's own shot refuses its move.
        Tags.Add("Fireball");
    }

    // Null until a test points it at its own counters, so the overrides check it first. It is set
    // after firing, so it sees only what happens from then on, and the counters must outlive the
    // shot.
    FShotEvents* Events = nullptr;
    // Like the two overrides below, this one does not call Super, so the base version does not run
    // for test shots.
    void ProjectileDeath_Implementation() override
    {
        if (Events)
        {
            ++Events->Deaths;
            Events->TimesHitAtDeath = TimesHit;
        }
    }
    void OnOpponentHit_Implementation(FKVROverlapInfo) override
    {
        if (Events)
        {
            ++Events->OpponentHits;
        }
    }
    void OnTimeOut_Implementation() override
    {
        if (Events)
        {
            ++Events->TimeOuts;
        }
    }
    void SetOneHitKO(bool bValue) { bOneHitKO = bValue; }
};

/** A beam whose root follows the fighter's mesh. */
class AKVRTestLockedBeam : public AKVRTestProjectile
{
    UCLASS_BODY(AKVRTestLockedBeam, AKVRTestProjectile)

    explicit AKVRTestLockedBeam(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
    {
        // Set in the constructor rather than after firing: the beam test finds the head's hitbox
        // already disabled as soon as Fire returns.
        bIsBeam = true;
        bLockBeam = true;
    }
};

/** A beam whose root stays where it was fired. */
class AKVRTestFreeBeam : public AKVRTestProjectile
{
    UCLASS_BODY(AKVRTestFreeBeam, AKVRTestProjectile)

    explicit AKVRTestFreeBeam(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
    {
        // Leaves bLockBeam as inherited, which is the one difference from the locked beam.
        bIsBeam = true;
    }
};

IMPLEMENT_CLASS(AKVRTestProjectile, "/Script/GameTests") {}
IMPLEMENT_CLASS(AKVRTestLockedBeam, "/Script/GameTests") {}
IMPLEMENT_CLASS(AKVRTestFreeBeam, "/Script/GameTests") {}

namespace
{
/** The parameters of AddProjectile a test varies; the rest are the projectile notify's defaults. */
struct FShot
{
    UClass* Class = AKVRTestProjectile::StaticClass();
    // Tests use 0 for shots that only have to fly, wait or time out.
    int32 NumberOfHits = 1;
    // In seconds. Tests run 60 frames a second, so 0.1 is six frames.
    float HitTime = 0.1f;
    // In seconds; 0 means that the shot never times out.
    float Lifetime = 10.f;
    // Units per second, with positive X meaning the way the fighter faces. A shot of a fighter
    // facing left keeps a positive X here and still flies towards -X.
    FVector2D Speed = FVector2D::ZeroVector;
    // Counted from the fighter's mesh, with X mirrored for a fighter facing left.
    FVector Offset = FVector::ZeroVector;
    float PushFactor = 1.f;
    bool bAntiProjectile = false;
    USoundBase* DeathSound = nullptr;
};

// Returns the base type, so it can also fire AKVRProjectile itself. The fixed damage of 50000 and
// the launch of (2, 2) are numbers that tests below expect, so changing them here breaks those
// checks.
AKVRProjectile* FireAny(AKVRPawn& Fighter, const FShot& Shot)
{
    return Fighter.AddProjectile(nullptr, Shot.Class, Shot.NumberOfHits, Shot.HitTime, Shot.Lifetime,
                                 Shot.Speed, Shot.Offset, FRotator::ZeroRotator, false, false, NAME_None,
                                 nullptr, nullptr, nullptr, Shot.DeathSound, 50000, 0.5f, 0.1f, 0.1f, 0.5f,
                                 Shot.PushFactor, 0.f, true, false, false, false, false, false, false,
                                 Shot.bAntiProjectile, EKVRHitHeight::KVRHH_High,
                                 EKVRInputAttack::KVRIA_Light, EKVRLaunchType::KVRLT_None, false, false,
                                 EKVRDirectionMode::KVRDM_Directional, FVector2D(2.f, 2.f), false);
}

// Null means either that nothing was fired or that the shot is not an AKVRTestProjectile; the two
// cannot be told apart from the result.
AKVRTestProjectile* Fire(AKVRPawn& Fighter, const FShot& Shot)
{
    return Cast<AKVRTestProjectile>(FireAny(Fighter, Shot));
}

/** Shots are freed at the end of the frame that destroys them, so tests follow them by weak pointers. */
using FShotRef = TWeakObjectPtr<AKVRTestProjectile>;

// The weak pointer is tested first so that an empty one is never followed. The second test covers
// a shot that is destroyed but not yet freed, which counts as dead.
bool IsAlive(const FShotRef& Projectile)
{
    return Projectile.IsValid() && !Projectile->IsActorBeingDestroyed();
}

/** Height above the fighters' capsules, where shots meet only each other. */
constexpr float AboveFighters = 400.f;
} // namespace

// Gives the victim one known hurtbox, so a test can place a shot exactly on it or keep it well
// clear.
class FProjectileTest : public FHitTest
{
protected:
    void SetUp() override
    {
        FHitTest::SetUp();
        // Mid-combo, so that every hit of a multi-hit shot lands.
        Victim->PawnState = EKVRPawnState::KVRPS_Stun;
        Hurtbox = Victim->AddHurtbox(NAME_None, 30.f, 80.f);
    }

    // Offsets of shots count from the mesh, not from the actor's own location, so expected
    // positions start here too.
    FVector MeshOf(const AKVRPawn& Fighter) const { return Fighter.SkeletalMesh->GetComponentLocation(); }

    /** A shot of Attacker placed on the victim's hurtbox. */
    AKVRTestProjectile* FireOnVictim(FShot Shot)
    {
        // Works without mirroring because the attacker faces right. Shot is a copy, so the
        // caller's offset stays as it was; with the default speed of zero the shot waits on the
        // hurtbox and hits in the next frames.
        Shot.Offset = Hurtbox->GetComponentLocation() - MeshOf(*Attacker);
        return Fire(*Attacker, Shot);
    }

    // Relies on the victim starting with 1000000 health. The result is the total since the test
    // began, not the last hit.
    int32 DamageTaken() const { return 1000000 - Victim->Health; }

    UKVRHurtbox* Hurtbox = nullptr;
};

TEST_F(FProjectileTest, AShotStartsAtTheMirroredOffsetAndFliesTheFightersWay)
{
    struct FCase
    {
        const char* Label;
        bool bVictimFires;
        // The sign of X for this fighter's offset and flight.
        float Side;
    };
    const FCase Cases[] = {{"facing right", false, 1.f}, {"facing left", true, -1.f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        AKVRPawn& Shooter = Case.bVictimFires ? *Victim : *Attacker;
        FShot Shot;
        Shot.NumberOfHits = 0;
        Shot.Offset = FVector(50.f, 0.f, 100.f);
        Shot.Speed = FVector2D(600.f, 0.f);
        // Only X is mirrored: an offset of 50 starts the left-facing fighter's shot at its mesh's
        // X minus 50, at the same height.
        const FVector Start = MeshOf(Shooter) + FVector(50.f * Case.Side, 0.f, 100.f);
        AKVRTestProjectile* Shotfired = Fire(Shooter, Shot);
        ASSERT_NE(Shotfired, nullptr);
        EXPECT_EQ(Shotfired->GetOwner(), &Shooter);
        EXPECT_EQ(Shotfired->OwnerPawn, &Shooter);
        EXPECT_EQ(Shotfired->InitLocation, Start);
        EXPECT_NEAR(Shotfired->GetActorLocation().X, Start.X, 1e-3f);
        EXPECT_NEAR(Shotfired->GetActorLocation().Z, Start.Z, 1e-3f);
        Step(30);
        // 30 frames are half a second, so 600 units a second carry the shot 300 units: to Start.X
        // + 300 facing right, to Start.X - 300 facing left.
        EXPECT_NEAR(Shotfired->GetActorLocation().X, Start.X + Case.Side * 600.f * 30.f * GameTestStep,
                    1e-2f);
        // With no vertical speed the height stays the same, so nothing pulls a shot down.
        EXPECT_NEAR(Shotfired->GetActorLocation().Z, Start.Z, 1e-3f);
        // Ends this shot so that it cannot meet the one of the next case.
        Shotfired->Destroy();
    }
}

TEST_F(FProjectileTest, ProjectilesNeedAMeshAndAProjectileClass)
{
    FShot Shot;
    // A valid class that is not a projectile, as opposed to the null class tried next.
    Shot.Class = UKVRHitbox::StaticClass();
    EXPECT_EQ(Fire(*Attacker, Shot), nullptr);
    Shot.Class = nullptr;
    EXPECT_EQ(Fire(*Attacker, Shot), nullptr);
    TArray<AActor*> Projectiles;
    // Fire's cast would also turn a spawned actor of a wrong type into null, so the world is
    // searched to show that no projectile was left behind.
    UGameplayStatics::GetAllActorsOfClass(World, AKVRProjectile::StaticClass(), Projectiles);
    EXPECT_EQ(Projectiles.Num(), 0);
}

TEST_F(FProjectileTest, AOneHitShotDiesWithItsEffectsOnItsHit)
{
    USoundBase* Death = NewObject<USoundBase>();
    FShot Shot;
    Shot.DeathSound = Death;
    const FShotRef Projectile = FireOnVictim(Shot);
    ASSERT_TRUE(Projectile.IsValid());
    FShotEvents Events;
    // The hit is only taken in the steps below, so attaching the counters after firing misses
    // nothing.
    Projectile->Events = &Events;
    EXPECT_TRUE(Projectile->Hitbox->bProjectileOwned);
    EXPECT_EQ(Projectile->Hitbox->OwnerPawn, Attacker);
    Step(2);
    EXPECT_EQ(DamageTaken(), 50000);
    EXPECT_EQ(Events.OpponentHits, 1);
    // The hit is counted before the death is reported: the death event already reads 1, not 0.
    EXPECT_EQ(Events.TimesHitAtDeath, 1);
    EXPECT_EQ(Events.Deaths, 1);
    EXPECT_FALSE(IsAlive(Projectile));
    int32 DeathSounds = 0;
    for (const FAudioRecord& Record : World->GetRecordedAudio().GetRecords())
    {
        // Compares with this test's own sound object, so other sounds recorded during the hit do
        // not count.
        DeathSounds += Record.Sound == Death ? 1 : 0;
    }
    EXPECT_EQ(DeathSounds, 1);
}

TEST_F(FProjectileTest, AThreeHitShotRearmsAfterItsHitTimeAndDiesOnTheThirdHit)
{
    FShot Shot;
    Shot.NumberOfHits = 3;
    Shot.HitTime = 0.1f;
    const FShotRef Projectile = FireOnVictim(Shot);
    ASSERT_TRUE(Projectile.IsValid());
    TArray<int32> HitFrames;
    int32 Seen = 0;
    // The limit of 60 frames keeps a shot that never dies from looping forever.
    for (int32 Frame = 1; Frame <= 60 && IsAlive(Projectile); ++Frame)
    {
        Step(1);
        // The third hit destroys the shot, so its count can no longer be read and a dead shot
        // stands for 3. One that died too early would jump from 1 to 3, leave only two entries in
        // HitFrames and fail the check below.
        const int32 Hits = IsAlive(Projectile) ? Projectile->TimesHit : 3;
        if (Hits != Seen)
        {
            HitFrames.Add(Frame);
            Seen = Hits;
        }
    }
    ASSERT_EQ(HitFrames.Num(), 3);
    EXPECT_FALSE(IsAlive(Projectile));
    // 0.1 s is six frames: a hit never comes sooner after the last, and only a frame or two later.
    for (int32 Index = 1; Index < HitFrames.Num(); ++Index)
    {
        const int32 Gap = HitFrames[Index] - HitFrames[Index - 1];
        EXPECT_GE(Gap, 6);
        EXPECT_LE(Gap, 8);
    }
    // Each hit of a light attack scales the next one by 0.9.
    EXPECT_EQ(DamageTaken(),
              50000 + static_cast<int32>(50000.f * 0.9f) + static_cast<int32>(50000.f * (0.9f * 0.9f)));
}

TEST_F(FProjectileTest, TinyHitTimesKeepThePreviousPause)
{
    FShot Shot;
    Shot.NumberOfHits = 0;
    Shot.HitTime = 0.0001f;
    AKVRTestProjectile* Projectile = Fire(*Attacker, Shot);
    ASSERT_NE(Projectile, nullptr);
    EXPECT_FLOAT_EQ(Projectile->TimeBetweenHits, AKVRProjectile::MinTimeBetweenHits);
    // A value unlike the minimum tells keeping from clamping: if the tiny time were raised to the
    // minimum, the result would be MinTimeBetweenHits instead of 0.25.
    Projectile->TimeBetweenHits = 0.25f;
    // Initializes the same live shot a second time; only the hit time of 0.00005 matters here.
    Projectile->Initialize(2, 0.00005f, 0.f, FVector2D::ZeroVector, FVector(1.f, 0.f, 0.f), false, false,
                           NAME_None, nullptr, nullptr, nullptr, nullptr, false, 1, 0.f, 0.f, 0.f, 0.f, 0.f,
                           0.f, false, false, false, false, false, false, false, false,
                           EKVRHitHeight::KVRHH_High, EKVRInputAttack::KVRIA_Light,
                           EKVRLaunchType::KVRLT_None, false, false, EKVRDirectionMode::KVRDM_Directional,
                           FVector2D::ZeroVector, false);
    EXPECT_FLOAT_EQ(Projectile->TimeBetweenHits, 0.25f);
}

TEST_F(FProjectileTest, ShotsOfOppositeFightersClash)
{
    struct FCase
    {
        const char* Label;
        int32 LeftHits;
        bool bLeftSuper;
        bool bLeftProtected;
        bool bLeftDies;
        // Read only if the left shot survives, as is LeftHitsAfter, so their values in the row of
        // the dying shot play no part.
        bool bLeftStops;
        int32 LeftHitsAfter;
    };
    // The right shot is an ordinary two-hit shot in every case.
    const FCase Cases[] = {
        {"a one-hit shot dies", 1, false, false, true, false, 1},
        {"a two-hit shot loses a hit and stops", 2, false, false, false, true, 1},
        {"a protected shot keeps its hits", 2, false, true, false, true, 2},
        {"a protected one-hit shot survives", 1, false, true, false, true, 1},
        {"a super shot flies on", 2, true, false, false, false, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        FShot Left;
        Left.NumberOfHits = Case.LeftHits;
        // 15 frames, chosen to fit the waits below: after 10 frames the stopped shot must still
        // stand, after 20 it must be armed again.
        Left.HitTime = 0.25f;
        Left.Offset = FVector(0.f, 0.f, AboveFighters);
        Left.Speed = FVector2D(300.f, 0.f);
        // Copies height and speed as well. As the fighters face each other, the same offset and
        // speed send the two shots towards each other.
        FShot Right = Left;
        Right.NumberOfHits = 2;
        const FShotRef Mine = Fire(*Attacker, Left);
        const FShotRef Theirs = Fire(*Victim, Right);
        ASSERT_TRUE(Mine.IsValid());
        ASSERT_TRUE(Theirs.IsValid());
        // These flags are set on the live shot, before the first frame, so they hold when the
        // shots meet.
        Mine->bIsSuper = Case.bLeftSuper;
        Mine->bProtected = Case.bLeftProtected;
        int32 Frames = 0;
        // Runs until the clash. A one-hit shot dies in it, so IsAlive has to come before TimesHit
        // is read. A protected shot keeps its NumberOfHits but still counts the clash in TimesHit,
        // which is what ends the loop for it.
        while (IsAlive(Mine) && Mine->TimesHit == 0 && Frames < 120)
        {
            Step(1);
            ++Frames;
        }
        // Reaching 120 frames means that the shots never met, and the checks below would say
        // nothing about a clash.
        ASSERT_LT(Frames, 120);
        EXPECT_EQ(IsAlive(Mine), !Case.bLeftDies);
        ASSERT_TRUE(IsAlive(Theirs));
        // The right shot pays one of its two hits whatever it met, even a protected or a super
        // shot.
        EXPECT_EQ(Theirs->NumberOfHits, 1);
        EXPECT_EQ(Theirs->TimesHit, 1);
        EXPECT_EQ(Theirs->Speed, FVector2D::ZeroVector);
        if (IsAlive(Mine))
        {
            EXPECT_EQ(Mine->NumberOfHits, Case.LeftHitsAfter);
            EXPECT_EQ(Mine->Speed == FVector2D::ZeroVector, Case.bLeftStops);
        }
        // The stopped shot stands still until it is re-armed, then flies on at its first speed.
        const float StoppedX = Theirs->GetActorLocation().X;
        // 10 of the 15 frames of the pause.
        Step(10);
        EXPECT_NEAR(Theirs->GetActorLocation().X, StoppedX, 1e-3f);
        // 20 frames in all, past the pause, so the shot has its speed back.
        Step(10);
        // With one hit left, the right shot would end in another clash with a left shot that is
        // still there, so it is read only while it lives.
        if (IsAlive(Theirs))
        {
            // Speed is kept unmirrored: X is positive again although the shot flies left.
            EXPECT_EQ(Theirs->Speed, Right.Speed);
            EXPECT_LT(Theirs->GetActorLocation().X, StoppedX);
            Theirs->Destroy();
        }
        if (IsAlive(Mine))
        {
            Mine->Destroy();
        }
        // Lets the destroyed shots be freed before the next case fires.
        Step(1);
    }
}

TEST_F(FProjectileTest, AnAntiProjectileAttackTakesAHit)
{
    FShot Shot;
    // One hit for the first strike and one for the strike after the reset.
    Shot.NumberOfHits = 2;
    Shot.Offset = FVector(0.f, 0.f, AboveFighters);
    const FShotRef Projectile = Fire(*Victim, Shot);
    ASSERT_TRUE(Projectile.IsValid());
    FTestHitboxParams Params;
    Params.Type = UKVRHitbox::StaticClass();
    UKVRHitbox* Striker = AddTestHitbox(*Attacker, Params);
    // Has to be set before the box is moved, because the move itself makes the contact.
    Striker->bAntiProjectile = true;
    // Moving the box onto the shot takes the hit at once; the checks that follow need no frame in
    // between.
    Striker->SetWorldLocation(Projectile->GetActorLocation());
    EXPECT_EQ(Projectile->NumberOfHits, 1);
    EXPECT_EQ(Projectile->TimesHit, 1);
    // An ordinary attack does nothing to it.
    UKVRHitbox* Plain = AddTestHitbox(*Attacker, Params);
    Plain->SetWorldLocation(Projectile->GetActorLocation());
    EXPECT_EQ(Projectile->TimesHit, 1);
    // Longer than the six frames of the default hit time, so the shot can be hit again.
    Step(10);
    // The striker still lies on the shot. Resetting it lets it strike again without being moved,
    // which takes the last hit.
    Striker->ResetHitbox();
    EXPECT_FALSE(IsAlive(Projectile)) << "its last hit taken by a clash ends it";
}

TEST_F(FProjectileTest, LifetimesEndShotsAndZeroKeepsThem)
{
    FShot Shot;
    Shot.NumberOfHits = 0;
    Shot.Lifetime = 0.5f;
    const FShotRef Timed = Fire(*Attacker, Shot);
    Shot.Lifetime = 0.f;
    const FShotRef Endless = Fire(*Attacker, Shot);
    ASSERT_TRUE(Timed.IsValid());
    ASSERT_TRUE(Endless.IsValid());
    FShotEvents Events;
    Timed->Events = &Events;
    // The lifetime is 30 frames. The shot is checked after 29 and after 31, which leaves one frame
    // of room on either side.
    Step(29);
    EXPECT_TRUE(IsAlive(Timed));
    Step(2);
    EXPECT_FALSE(IsAlive(Timed));
    EXPECT_EQ(Events.TimeOuts, 1);
    // A time-out is also a death: both events come, once each.
    EXPECT_EQ(Events.Deaths, 1);
    // Resetting to zero keeps the shot without a limit, here for 300 frames or five seconds.
    Endless->ResetLifetime(0.f);
    Step(300);
    EXPECT_TRUE(IsAlive(Endless));
    // The new limit counts from this call, not from the firing: 0.25 seconds are 15 frames, and
    // the shot is gone after 16.
    Endless->ResetLifetime(0.25f);
    Step(16);
    EXPECT_FALSE(IsAlive(Endless));
}

TEST_F(FProjectileTest, FreezingStopsFlightAndLifetime)
{
    FShot Shot;
    Shot.NumberOfHits = 0;
    Shot.Lifetime = 0.5f;
    Shot.Speed = FVector2D(600.f, 0.f);
    const FShotRef Projectile = Fire(*Attacker, Shot);
    ASSERT_TRUE(Projectile.IsValid());
    Step(10);
    // With -1 the freeze has no end of its own and lasts until Unfreeze.
    Projectile->Freeze(-1.f);
    const FVector Held = Projectile->GetActorLocation();
    // One second, twice the whole lifetime, so a lifetime that ran on during the freeze would have
    // ended the shot.
    Step(60);
    EXPECT_TRUE(IsAlive(Projectile));
    EXPECT_EQ(Projectile->GetActorLocation(), Held);
    EXPECT_FLOAT_EQ(Projectile->CustomTimeDilation, AKVRProjectile::StoppedDilation);
    Projectile->Unfreeze();
    EXPECT_FLOAT_EQ(Projectile->CustomTimeDilation, 1.f);
    // 10 frames before the freeze and 5 now make 15 of the 30 frames of its lifetime, so the shot
    // still flies.
    Step(5);
    EXPECT_GT(Projectile->GetActorLocation().X, Held.X);
    // Brings the unfrozen time to 45 frames, past the lifetime of 30.
    Step(30);
    EXPECT_FALSE(IsAlive(Projectile)) << "the rest of its lifetime ran after the freeze";
    EXPECT_TRUE(AKVRProjectile::GetProjectilesOwnedBy(*Attacker).IsEmpty());
}

TEST_F(FProjectileTest, AChildFliesForTheFighterAndHitsForIt)
{
    FShot Shot;
    // The parent takes no part in the hitting, so the damage below can only be the child's.
    Shot.NumberOfHits = 0;
    Shot.Offset = FVector(0.f, 0.f, AboveFighters);
    const FShotRef Parent = Fire(*Attacker, Shot);
    ASSERT_TRUE(Parent.IsValid());
    // The child's offset counts backwards from a fighter facing right: -X lands it forward.
    const FVector Target = Hurtbox->GetComponentLocation();
    const FVector Offset = Target - Parent->GetActorLocation();
    const FShotRef Child = Cast<AKVRTestProjectile>(Parent->SpawnChild(
        AKVRTestProjectile::StaticClass(), 1, 0.1f, 5.f, FVector2D::ZeroVector,
        FVector(-Offset.X, Offset.Y, Offset.Z), FRotator::ZeroRotator, false, false, NAME_None, nullptr,
        nullptr, nullptr, nullptr, 30000, 0.5f, 0.1f, 0.1f, 0.5f, 1.f, 0.f, true, false, false, false, false,
        false, false, false, EKVRHitHeight::KVRHH_High, EKVRInputAttack::KVRIA_Light,
        EKVRLaunchType::KVRLT_None, false, false, EKVRDirectionMode::KVRDM_Directional, FVector2D(2.f, 2.f),
        false));
    ASSERT_TRUE(Child.IsValid());
    // The owner is the parent shot, but the source and the pawn stay the fighter, so the child's
    // hits count for the fighter and not for the shot that spawned it.
    EXPECT_EQ(Child->GetOwner(), Parent.Get());
    EXPECT_EQ(Child->SourceActor, Attacker);
    EXPECT_EQ(Child->OwnerPawn, Attacker);
    EXPECT_EQ(Child->Hitbox->OwnerPawn, Attacker);
    EXPECT_NEAR(Child->GetActorLocation().X, Target.X, 1e-3f);
    EXPECT_EQ(Child->BeamRoot, Child->InitLocation);
    Step(2);
    // The child deals the damage passed to SpawnChild, not the 50000 of its parent.
    EXPECT_EQ(DamageTaken(), 30000);
    EXPECT_FALSE(IsAlive(Child));
    EXPECT_TRUE(IsAlive(Parent));
    EXPECT_EQ(Parent->SpawnChild(nullptr, 1, 0.1f, 5.f, FVector2D::ZeroVector, FVector::ZeroVector,
                                 FRotator::ZeroRotator, false, false, NAME_None, nullptr, nullptr, nullptr,
                                 nullptr, 1, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, false, false, false, false, false,
                                 false, false, false, EKVRHitHeight::KVRHH_High, EKVRInputAttack::KVRIA_Light,
                                 EKVRLaunchType::KVRLT_None, false, false,
                                 EKVRDirectionMode::KVRDM_Directional, FVector2D::ZeroVector, false),
              nullptr);
}

TEST_F(FProjectileTest, ABeamStretchesFromItsRootToItsHead)
{
    struct FCase
    {
        const char* Label;
        UClass* Class;
        bool bRootFollows;
    };
    const FCase Cases[] = {{"locked", AKVRTestLockedBeam::StaticClass(), true},
                           {"free", AKVRTestFreeBeam::StaticClass(), false}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        // Puts the attacker back, since each case moves it 30 units.
        StandAt(*Attacker, -150.f);
        FShot Shot;
        Shot.Class = Case.Class;
        Shot.NumberOfHits = 5;
        Shot.Offset = FVector(40.f, 0.f, AboveFighters);
        Shot.Speed = FVector2D(600.f, 0.f);
        AKVRTestProjectile* Beam = Fire(*Attacker, Shot);
        ASSERT_NE(Beam, nullptr);
        EXPECT_FALSE(Beam->Hitbox->bEnabled) << "a beam hits with its body only";
        EXPECT_TRUE(Beam->BeamBox->bEnabled);
        // Kept before the attacker moves, as this is where the free beam's root must remain.
        const FVector Fired = Beam->InitLocation;
        Step(10);
        // Moves the fighter alone; the frame after it lets the beam work out its root and body
        // again.
        Attacker->SetActorLocation(Attacker->GetActorLocation() + FVector(-30.f, 0.f, 0.f));
        Step(1);
        // The attacker faces right, so its offset is added unmirrored. The locked root therefore
        // moves 30 units back with the mesh.
        const FVector Root = Case.bRootFollows ? MeshOf(*Attacker) + Shot.Offset : Fired;
        EXPECT_NEAR(Beam->BeamRoot.X, Root.X, 1e-2f);
        const FVector Head = Beam->GetActorLocation();
        // The body reaches exactly from root to head. A free beam flies 11 frames at 10 units
        // each, so it is 110 long, with a half height of 55 and its centre 55 from the root.
        EXPECT_NEAR(Beam->BeamBox->GetUnscaledCapsuleHalfHeight(), FVector::Dist(Root, Head) * 0.5f, 1e-2f);
        EXPECT_NEAR(Beam->BeamBox->GetComponentLocation().X, (Root.X + Head.X) * 0.5f, 1e-2f);
        EXPECT_NEAR(Beam->BeamBox->GetUpVector().X, 1.f, 1e-4f) << "the body's axis points at the head";
        Beam->Destroy();
    }
}

TEST_F(FProjectileTest, ALaunchFollowingTheFlightSignsThePushWithoutCompoundingIt)
{
    FShot Shot;
    Shot.NumberOfHits = 2;
    Shot.PushFactor = 1.5f;
    Shot.Offset = FVector(0.f, 0.f, AboveFighters);
    // A negative X makes the shot fly backwards, against the way its fighter faces, which is what
    // must turn the push negative.
    Shot.Speed = FVector2D(-200.f, 300.f);
    AKVRTestProjectile* Projectile = Fire(*Attacker, Shot);
    ASSERT_NE(Projectile, nullptr);
    Projectile->bPrjXLaunch = true;
    Projectile->PrjXLaunchMultiplier = 2.f;
    Step(3);
    EXPECT_FLOAT_EQ(Projectile->Hitbox->PushFactor, -1.5f);
    // -200 * 0.01 * 2 gives -4: a hundredth of the flight speed times the multiplier.
    EXPECT_FLOAT_EQ(Projectile->Hitbox->LaunchSpeed.X, -200.f * 0.01f * 2.f);
    EXPECT_FLOAT_EQ(Projectile->Hitbox->LaunchSpeed.Y, 2.f) << "Y keeps the head's own launch";
    Projectile->bPrjYLaunch = true;
    Step(1);
    // 300 * 0.01 gives 3. PrjXLaunchMultiplier does not apply to Y.
    EXPECT_FLOAT_EQ(Projectile->Hitbox->LaunchSpeed.Y, 300.f * 0.01f);
    // This is the fourth frame. A sign multiplied in again each frame would give -1.5 after three
    // frames but +1.5 now, so the even count is what shows the push does not compound.
    EXPECT_FLOAT_EQ(Projectile->Hitbox->PushFactor, -1.5f);
}

TEST_F(FProjectileTest, AProjectileCounterCatchesOrdinaryShotsButNotSuperOnes)
{
    // The super shot first: it is not countered, so the attacker stays free for the ordinary one.
    for (const bool bSuper : {true, false})
    {
        SCOPED_TRACE(bSuper);
        // Set again for each shot, so the second pass does not depend on what the first one left.
        Victim->Counter = EKVRCounter::KVRCT_Projectile;
        const FShotRef Projectile = FireOnVictim(FShot());
        ASSERT_TRUE(Projectile.IsValid());
        // The shot already lies on the hurtbox, but the hit is taken in the steps below, so the
        // flag is still in time.
        Projectile->bIsSuper = bSuper;
        Step(2);
        // A countered attacker ends up stunned, so its state shows whether the counter caught the
        // shot.
        EXPECT_EQ(Attacker->PawnState == EKVRPawnState::KVRPS_Stun, !bSuper);
        if (IsAlive(Projectile))
        {
            Projectile->Destroy();
        }
        Step(1);
    }
}

TEST_F(FProjectileTest, TheFightersOwnTaggedShotRefusesTheMoveUntilItIsGone)
{
    UMoveNetwork* Network = NewObject<UMoveNetwork>();
    Attacker->MoveNetwork = Network;
    GiveCPUInputs(*World, *Attacker);
    UMNNode_Move* Node = NewObject<UMNNode_Move>(Network);
    Node->Move.MoveType = EKVRMoveType::KVRMT_Special;
    Node->Move.Attack = EKVRInputAttack::KVRIA_Special;
    Node->Move.Animation = MakeTestSequence("Fireball");
    Node->Move.bBlockMoveWithActorTag = true;
    // The tag that the test projectile's constructor adds, so shots of both fighters carry it and
    // only their owner tells them apart.
    Node->Move.BlockActorTag = "Fireball";
    Node->Graph = Network;
    Network->AllNodes.Add(Node);
    Attacker->PawnState = EKVRPawnState::KVRPS_Idle;

    FShot Shot;
    Shot.NumberOfHits = 0;
    // 15 frames, so the wait of 20 below outlasts both shots.
    Shot.Lifetime = 0.25f;
    Shot.Offset = FVector(0.f, 0.f, AboveFighters);
    FShotRef Theirs = Fire(*Victim, Shot);
    const FShotRef Mine = Fire(*Attacker, Shot);
    ASSERT_TRUE(Mine.IsValid());
    ASSERT_TRUE(Theirs.IsValid());
    Attacker->PerformMove(Node, false);
    // The outcome is read from CurrentNode: a refused move leaves it at something other than this
    // node.
    EXPECT_NE(Attacker->CurrentNode, Node) << "refused while its own fireball lives";
    Step(20);
    ASSERT_FALSE(IsAlive(Mine));
    // The opponent's first shot has timed out too. A new one makes sure that a tagged shot is in
    // the world when the move is tried again.
    Theirs = Fire(*Victim, Shot);
    Attacker->PerformMove(Node, false);
    EXPECT_EQ(Attacker->CurrentNode, Node) << "the opponent's fireball does not refuse it";
}

TEST_F(FProjectileTest, TheNotifyFiresThroughTheFighterOrAsAPreviewShotOfAnyOtherCharacter)
{
    UKVRAnimNotify_Projectile* Notify = NewObject<UKVRAnimNotify_Projectile>();
    Notify->ProjectileClass = AKVRTestProjectile::StaticClass();
    // X and Y differ so that the swap made for a preview shows in the numbers.
    Notify->Location = FVector(30.f, 10.f, 120.f);
    Notify->Speed = FVector2D(500.f, 0.f);
    Notify->NumberOfHits = 0;
    const FShotRef Fighters = Cast<AKVRTestProjectile>(Notify->SpawnProjectile(Attacker->SkeletalMesh));
    ASSERT_TRUE(Fighters.IsValid());
    EXPECT_EQ(Fighters->OwnerPawn, Attacker);
    // The fighter faces right, so the notify's location is added as it is.
    EXPECT_EQ(Fighters->InitLocation, MeshOf(*Attacker) + Notify->Location);

    // A character that is not a fighter faces the camera: its shots fly along +Y and one replaces the last.
    AActor* Character = World->SpawnActor<AActor>(FVector(0.f, 0.f, 500.f), FRotator::ZeroRotator);
    USkeletalMeshComponent* Mesh = NewObject<USkeletalMeshComponent>(Character);
    Character->SetRootComponent(Mesh);
    Mesh->RegisterComponent();
    const FShotRef Preview = Cast<AKVRTestProjectile>(Notify->SpawnProjectile(Mesh));
    ASSERT_TRUE(Preview.IsValid());
    EXPECT_FALSE(IsAlive(Fighters)) << "every shot of the world makes way for the preview";
    EXPECT_EQ(Preview->SourceActor, Character);
    // The character is not a fighter, so there is no pawn to own the shot; only SourceActor names
    // it.
    EXPECT_EQ(Preview->OwnerPawn, nullptr);
    EXPECT_EQ(Preview->TravelDirection, FVector(0.f, 1.f, 0.f));
    // Facing the camera swaps the first two axes: (30, 10, 120) becomes (10, 30, 120), so forward
    // lies along +Y.
    EXPECT_EQ(Preview->InitRelative, FVector(10.f, 30.f, 120.f));
    EXPECT_EQ(Preview->InitLocation, Character->GetActorLocation() + FVector(10.f, 30.f, 120.f));
    EXPECT_TRUE(Preview->Hitbox->bDebug);
    const FShotRef Next = Cast<AKVRTestProjectile>(Notify->SpawnProjectile(Mesh));
    EXPECT_FALSE(IsAlive(Preview));
    EXPECT_TRUE(IsAlive(Next));
}

TEST_F(FProjectileTest, AnEndedShotIsFiredAgainAsANewOneAndHitsAgain)
{
    FShot Shot;
    // The projectile class itself, not the test class, so it has to go through FireAny; Fire's
    // cast would give null.
    Shot.Class = AKVRProjectile::StaticClass();
    Shot.Offset = Hurtbox->GetComponentLocation() - MeshOf(*Attacker);
    AKVRProjectile* First = FireAny(*Attacker, Shot);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(First->Hitbox->FaceMat, nullptr);
    // The name is copied now because the material is gone by the time it is compared.
    const FName FirstFace = First->Hitbox->FaceMat->GetFName();
    const TWeakObjectPtr<UMaterialInterface> FirstFaceRef(First->Hitbox->FaceMat);
    Step(2);
    ASSERT_EQ(DamageTaken(), 50000);
    // The raw pointer can still be read after the death because the ended shot is kept for another
    // firing.
    ASSERT_TRUE(First->IsActorBeingDestroyed());
    EXPECT_FALSE(FirstFaceRef.IsValid()) << "its materials end with it";
    Step(1);

    // Three hits instead of one let the second life outlast its first hit, so its counts can be
    // read at the end.
    Shot.NumberOfHits = 3;
    AKVRProjectile* Again = FireAny(*Attacker, Shot);
    ASSERT_EQ(Again, First) << "the ended shot is kept for the next";
    EXPECT_FALSE(FirstFaceRef.IsValid()) << "a reference from its first life stays empty";
    EXPECT_EQ(Again->TimesHit, 0);
    EXPECT_EQ(Again->NumberOfHits, 3);
    EXPECT_EQ(Again->OwnerPawn, Attacker);
    for (UKVRHitbox* Box : {Again->Hitbox, Again->BeamBox})
    {
        // A mark left from the first life would make the box count as having hit already.
        EXPECT_FALSE(Box->bHitRegistered);
        EXPECT_FALSE(Box->bHitLanded);
        EXPECT_FALSE(Box->bEndsWithOwner);
        EXPECT_TRUE(Box->IsRegistered());
        // The overlap handler must be bound again for the reused box, or its contacts would not
        // reach ReceiveHBBeginOverlaps.
        EXPECT_TRUE(Box->OnComponentBeginOverlap.IsAlreadyBound(Box, &UKVRHitbox::ReceiveHBBeginOverlaps));
        ASSERT_NE(Box->FaceMat, nullptr);
        EXPECT_TRUE(IsValid(Box->FaceMat) && IsValid(Box->WireMat));
        // Two are the face and the wire material. Adding new ones without ending the old would
        // give four.
        EXPECT_EQ(Box->GetInnerObjects().Num(), 2) << "its materials are made again, not added";
    }
    EXPECT_FALSE(Again->BeamBox->bEnabled) << "a shot that is no beam hits with its head alone";
    EXPECT_NE(Again->Hitbox->FaceMat->GetFName(), FirstFace) << "made again under a new name";
    // The old name must find nothing under the hitbox, so a lookup by it cannot return a material
    // of the new life.
    EXPECT_EQ(StaticFindObject(nullptr, Again->Hitbox, FirstFace.ToString()), nullptr);

    Step(2);
    // Only compared as more than the first hit, since a later hit of a combo can be scaled down.
    EXPECT_GT(DamageTaken(), 50000) << "it hits as a new shot";
    EXPECT_EQ(Again->TimesHit, 1);
    EXPECT_EQ(Again->NumberOfHits, 2);
    EXPECT_FALSE(Again->IsActorBeingDestroyed());
}
