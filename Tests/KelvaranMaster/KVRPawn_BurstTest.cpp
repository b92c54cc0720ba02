// AKVRPawn_Burst: the instant burst from a full meter, when it is defensive or refused, the ring fan, ring
// loss on a defensive burst hit, and the defeat fling.
#include "KelvaranMaster/KVRPawn_Burst.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Components/BoxComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/World/ActorIterator.h"
#include "KelvaranMaster/Combat/KVRVeskoRing.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "Support/Game/HitFixtures.h"

#include <cmath>
#include <vector>

/** A stand-in for the ring pickup: an actor the burst fighter scatters. */
class AKVRTestScatteredRing : public AActor
{
    UCLASS_BODY(AKVRTestScatteredRing, AActor)

    explicit AKVRTestScatteredRing(const FObjectInitializer& ObjectInitializer)
    {
        // Gives the actor a transform, which the fan test reads back when it compares each ring's
        // location with the fighter's.
        RootComponent = ObjectInitializer.CreateDefaultSubobject<USceneComponent>("Root");
    }
};
IMPLEMENT_CLASS(AKVRTestScatteredRing, "/Script/GameTests") {}

/** A burst fighter that remembers the rings it scattered and the velocities it gave them. */
class AKVRTestRingBurstFighter : public AKVRPawn_Burst
{
    UCLASS_BODY(AKVRTestRingBurstFighter, AKVRPawn_Burst)

    explicit AKVRTestRingBurstFighter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
    {
        // Scattering spawns this class, so the tests can count the spawned actors without the
        // behaviour of a real pickup.
        RingClass = AKVRTestScatteredRing::StaticClass();
    }

    // One launch as the fighter requested it. Records are kept in launch order, and the fan test
    // relies on that order to match an index to an angle.
    struct FLaunched
    {
        AActor* Ring;
        FVector Velocity;
        // True if this ring was the latest one readied when it was launched.
        bool bPrepared;
    };
    // Tests clear this between scatters so that indices start at 0 again. Prepared may keep
    // growing, because just its last entry is compared.
    std::vector<FLaunched> Launched;
    std::vector<AActor*> Prepared;

    /** The burst fighter's own readying and launch of a scattered ring. */
    void PrepareAsBurstFighter(AActor& Ring) { AKVRPawn_Burst::PrepareScatteredRing(Ring); }
    // The qualified call bypasses virtual dispatch. A plain call would land in the recording
    // override below and leave the fighter's own code untested.
    void LaunchAsBurstFighter(AActor& Ring, const FVector& Velocity)
    {
        AKVRPawn_Burst::LaunchScatteredRing(Ring, Velocity);
    }

protected:
    // Records without calling the base version, so a scattered ring stays exactly as it was
    // spawned.
    void PrepareScatteredRing(AActor& Ring) override { Prepared.push_back(&Ring); }
    void LaunchScatteredRing(AActor& Ring, const FVector& Velocity) override
    {
        // Compares with the last readied ring alone, which demands ready, launch, ready, launch.
        // Readying three rings first and launching them afterwards would leave the first two
        // marked false.
        const bool bPrepared = !Prepared.empty() && Prepared.back() == &Ring;
        Launched.push_back({&Ring, Velocity, bPrepared});
    }
};
IMPLEMENT_CLASS(AKVRTestRingBurstFighter, "/Script/GameTests") {}

namespace
{
using EState = EKVRPawnState;

/** Signed degrees of V from straight up, positive toward the fighter's forward (+X for an unturned one). */
float DegreesFromUp(const FVector& V)
{
    // X comes first and Z second, so the angle is measured from +Z instead of from +X: (0, 0, 4)
    // gives 0, (4, 0, 0) gives 90 and (-4, 0, 0) gives -90. Y is ignored, so callers check
    // separately that it is zero.
    return static_cast<float>(std::atan2(V.X, V.Z) * 180.0 / 3.14159265358979323846);
}
} // namespace

/** Player 2 is a burst fighter that may fight, with a full meter and its cooldown over. */
class FBurstTest : public FHitTest
{
protected:
    void SetUp() override
    {
        FHitTest::SetUp();
        // The cast gives null if the replacement is not of the recording class; the assertion then
        // leaves SetUp before the pointer is used.
        Burst = Cast<AKVRTestRingBurstFighter>(ReplaceVictim(AKVRTestRingBurstFighter::StaticClass()));
        ASSERT_NE(Burst, nullptr);
        FillSlots(*Burst);
        // WalkOnly refuses a burst, as the refusal cases below show, so it has to be off for the
        // others to succeed.
        Burst->WalkOnly = false;
        Burst->Transform = AKVRPawn::MaxTransformPoints;
        // A time before the world's start puts the last detransform far enough back that the
        // cooldown cannot refuse a burst in a test's first frames.
        Burst->LastDetransformTime = -10.f;
        Burst->PawnState = EState::KVRPS_Idle;
    }

    // Counts actors in the world, independently of the Launched records, so a test can tell that
    // each recorded launch also had a spawned ring behind it.
    int32 RingsInWorld() const
    {
        int32 Count = 0;
        for (TActorIterator<AKVRTestScatteredRing> It(World); It; ++It)
        {
            ++Count;
        }
        return Count;
    }

    AKVRTestRingBurstFighter* Burst = nullptr;
};

TEST_F(FBurstTest, AFullMeterBurstsAtOnceAndTheAnimationsEndReturnsToIdle)
{
    // One point short of full: the press must change neither the state nor the meter.
    Burst->Transform = AKVRPawn::MaxTransformPoints - 1;
    EXPECT_FALSE(Burst->IsTransformReady());
    Burst->TransformPressed();
    EXPECT_EQ(Burst->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(Burst->Transform, AKVRPawn::MaxTransformPoints - 1);

    Burst->Transform = AKVRPawn::MaxTransformPoints;
    Burst->TransformPressed();
    EXPECT_EQ(Burst->PawnState, EState::KVRPS_Transform);
    EXPECT_EQ(Burst->CurrentAnimation, Burst->Transformation);
    EXPECT_EQ(Burst->Transform, 0);
    EXPECT_FALSE(Burst->DefensiveTransform) << "a burst from Idle is not defensive";
    // Releasing never does anything for a burst fighter.
    Burst->TransformReleased();
    EXPECT_EQ(Burst->PawnState, EState::KVRPS_Transform);
    // Enough frames for the Transformation animation to run out, since its end is what brings the
    // fighter back to Idle.
    Step(40);
    EXPECT_EQ(Burst->PawnState, EState::KVRPS_Idle);
    EXPECT_EQ(Burst->Transformed, nullptr) << "no twin, no swap";
}

TEST_F(FBurstTest, ABurstUnderPressureIsDefensiveAndSomeSituationsRefuseIt)
{
    struct FCase
    {
        const char* What;
        EState State;
        // Slot to play during the press, or null where the state alone makes the burst defensive.
        // Turning is the reverse: the state is Idle and the animation decides.
        const char* Animation;
    };
    for (const FCase& Case :
         {FCase{"stunned", EState::KVRPS_Stun, nullptr}, FCase{"launched", EState::KVRPS_Launch, nullptr},
          FCase{"blocking", EState::KVRPS_Block, nullptr}, FCase{"floored", EState::KVRPS_Floored, nullptr},
          FCase{"turning", EState::KVRPS_Idle, "StandTurn"}})
    {
        SCOPED_TRACE(Case.What);
        // The previous case left the fighter in its burst, so the state is forced back to Idle
        // before the next situation is set up.
        Burst->SetPawnState(EState::KVRPS_Idle, true);
        // Written directly, so the situation consists of just this state and the animation chosen
        // on the next line, with no side effects of a state change.
        Burst->PawnState = Case.State;
        Burst->CurrentAnimation = Case.Animation ? Slot(*Burst, Case.Animation) : nullptr;
        // Each successful burst empties the meter, so it is refilled for every case.
        Burst->Transform = AKVRPawn::MaxTransformPoints;
        Burst->TransformPressed();
        EXPECT_EQ(Burst->PawnState, EState::KVRPS_Transform);
        EXPECT_TRUE(Burst->DefensiveTransform);
    }

    struct FRefusal
    {
        const char* What;
        // A plain function pointer, so the lambdas cannot capture anything and receive both
        // fighters as arguments.
        void (*Arrange)(AKVRPawn& Burst, AKVRPawn& Opponent);
    };
    // Every case starts from a fighter that could burst and spoils one condition, so a refusal can
    // be put down to that condition.
    for (const FRefusal& Case :
         {
             FRefusal{"the opponent transforms",
                      [](AKVRPawn&, AKVRPawn&O) { O.PawnState = EState::KVRPS_Transform; }},
             FRefusal{"the opponent performs a super",
                      [](AKVRPawn&, AKVRPawn&O) { O.bIsPerformingSuper = true; }},
             FRefusal{"getting up", [](AKVRPawn&B, AKVRPawn&) { B.CurrentAnimation = B.LyingDownStand; }},
             FRefusal{"burst blocked", [](AKVRPawn&B, AKVRPawn&) { B.bBlockBurst = true; }},
             FRefusal{"locked out", [](AKVRPawn&B, AKVRPawn&) { B.TransformLockout = 1.f; }},
             FRefusal{"walk only", [](AKVRPawn&B, AKVRPawn&) { B.WalkOnly = true; }},
             FRefusal{"no Transformation animation",
                      [](AKVRPawn&B, AKVRPawn&) { B.Transformation = nullptr; }},
         })
    {
        SCOPED_TRACE(Case.What);
        // Kept because the last case sets the slot to null; it is put back at the end of each
        // pass.
        UAnimationAsset* Animation = Burst->Transformation;
        Burst->SetPawnState(EState::KVRPS_Idle, true);
        // Removes the getting-up animation left by an earlier case, which would otherwise refuse
        // the following cases by itself.
        Burst->CurrentAnimation = nullptr;
        Burst->Transform = AKVRPawn::MaxTransformPoints;
        Case.Arrange(*Burst, *Attacker);
        Burst->TransformPressed();
        EXPECT_EQ(Burst->PawnState, EState::KVRPS_Idle);
        // A refused press must not spend the meter.
        EXPECT_EQ(Burst->Transform, AKVRPawn::MaxTransformPoints);
        // Undoes whatever Arrange changed on either fighter. A leftover such as the opponent's
        // super would refuse the next case for the wrong reason.
        Attacker->PawnState = EState::KVRPS_Idle;
        Attacker->bIsPerformingSuper = false;
        Burst->bBlockBurst = false;
        Burst->TransformLockout = 0.f;
        Burst->WalkOnly = false;
        Burst->Transformation = Animation;
    }
}

TEST_F(FBurstTest, ScatteredRingsFanOutAboveTheFighter)
{
    // ScatterRings does nothing without a game mode, as the last part of this test checks.
    GiveVictimGameMode();
    Burst->RingLossSound = NewObject<USoundBase>();
    Burst->ScatterRings(3);
    ASSERT_EQ(Burst->Launched.size(), 3u);
    EXPECT_EQ(RingsInWorld(), 3);
    EXPECT_EQ(Burst->Rings, AKVRPawn::StartingRings) << "the caller takes the rings off the count";
    // One sound for the whole scatter, not one per ring.
    EXPECT_EQ(World->GetRecordedAudio().GetRecords().Num(), 1);
    // The angles open in pairs: 11.25 degrees to either side of up, then 22.5 more for each
    // further pair, so ring 2 stands at 33.75. Just the sizes are compared here; the sides are
    // checked after the loop.
    const float Expected[] = {-11.25f, 11.25f, -33.75f};
    for (size_t Index = 0; Index < 3; ++Index)
    {
        SCOPED_TRACE(Index);
        const auto& Ring = Burst->Launched[Index];
        EXPECT_TRUE(Ring.bPrepared) << "readied before its spawn finished";
        EXPECT_EQ(Ring.Ring->GetOwner(), Burst);
        EXPECT_TRUE(Ring.Ring->GetActorLocation().Equals(Burst->GetActorLocation(), 1e-3f));
        EXPECT_NEAR(Ring.Velocity.Size(), 4.f, 1e-4f);
        EXPECT_NEAR(Ring.Velocity.Y, 0.f, 1e-4f) << "the fan lies in the fight plane";
        EXPECT_NEAR(std::abs(DegreesFromUp(Ring.Velocity)), std::abs(Expected[Index]), 1e-3f);
    }
    // The two sides of the fan mirror each other.
    EXPECT_NEAR(Burst->Launched[0].Velocity.X, -Burst->Launched[1].Velocity.X, 1e-4f);
    EXPECT_GT(Burst->Launched[0].Velocity.X * Burst->Launched[2].Velocity.X, 0.f) << "even rings on one side";

    // Past sixteen rings a second, slower fan starts from straight up again.
    Burst->Launched.clear();
    Burst->ScatterRings(18);
    ASSERT_EQ(Burst->Launched.size(), 18u);
    // Ring 15 closes the eighth pair: 11.25 + 7 * 22.5 = 168.75. Sixteen rings 22.5 degrees apart
    // fill the whole circle.
    EXPECT_NEAR(std::abs(DegreesFromUp(Burst->Launched[15].Velocity)), 168.75f, 1e-2f);
    EXPECT_NEAR(Burst->Launched[15].Velocity.Size(), 4.f, 1e-4f);
    // Rings 16 and 17 are the first pair of the second fan, back at 11.25 degrees but at speed 2
    // instead of 4.
    for (size_t Index : {size_t(16), size_t(17)})
    {
        EXPECT_NEAR(std::abs(DegreesFromUp(Burst->Launched[Index].Velocity)), 11.25f, 1e-2f);
        EXPECT_NEAR(Burst->Launched[Index].Velocity.Size(), 2.f, 1e-4f);
    }

    // No count, no class or no game mode: nothing at all, not even the sound.
    World->GetRecordedAudio().Clear();
    Burst->Launched.clear();
    Burst->ScatterRings(0);
    Burst->ScatterRings(-3);
    Burst->RingClass = nullptr;
    Burst->ScatterRings(5);
    // The class is restored before the game mode is removed, so the last call is refused for the
    // missing game mode alone.
    Burst->RingClass = AKVRTestScatteredRing::StaticClass();
    Burst->GameMode = nullptr;
    Burst->ScatterRings(5);
    EXPECT_TRUE(Burst->Launched.empty());
    EXPECT_EQ(World->GetRecordedAudio().GetRecords().Num(), 0);
}

TEST_F(FBurstTest, AScatteredRingPickupFliesFreeBouncesOnTheStageAndWaitsBeforeItCanBeCollected)
{
    AKVRVeskoRing* Ring = World->SpawnActor<AKVRVeskoRing>(AKVRVeskoRing::StaticClass(), FTransform());
    ASSERT_NE(Ring, nullptr);
    ASSERT_NE(Ring->Box, nullptr);
    Burst->PrepareAsBurstFighter(*Ring);
    Burst->LaunchAsBurstFighter(*Ring, FVector(1.f, 0.f, 3.f));
    EXPECT_EQ(Ring->Mode, EKVRVeskoRingMode::RM_Free);
    // The full wait starts at the launch.
    EXPECT_EQ(Ring->DisableTime, Ring->DefaultDisableTime);
    EXPECT_EQ(Ring->Box->GetCollisionResponseToChannel(ECC_WorldStatic), ECR_Block);
    EXPECT_TRUE(Ring->Velocity.Equals(FVector(1.f, 0.f, 3.f)));
    // Another actor class is only spawned.
    AKVRTestScatteredRing* Other =
        World->SpawnActor<AKVRTestScatteredRing>(AKVRTestScatteredRing::StaticClass(), FTransform());
    // This actor is not an AKVRVeskoRing, so both calls have to cope with a class they cannot set
    // up. The check is that they return normally.
    Burst->PrepareAsBurstFighter(*Other);
    Burst->LaunchAsBurstFighter(*Other, FVector(1.f, 0.f, 3.f));
}

TEST_F(FBurstTest, ADefensiveBurstHitScattersTheVictimsRings)
{
    GiveVictimGameMode();
    UKVRHitbox* Hitbox = AddAttackerHitbox();
    ASSERT_NE(Hitbox, nullptr);
    // The hitbox must be a burst and its owner's transform defensive for the hit to cost rings.
    Hitbox->bBurst = true;
    Attacker->DefensiveTransform = true;
    Burst->PawnState = EState::KVRPS_Stun;
    Burst->Rings = 14;
    Register(*Hitbox);
    // Without a landed hit the counts below would say nothing about ring loss.
    ASSERT_TRUE(Hitbox->bHitLanded);
    // The hit takes 10 of the 14 rings and leaves 4. ScatterRings does not touch the count itself,
    // so the hit has to subtract what it scatters.
    EXPECT_EQ(Burst->Rings, 4);
    EXPECT_EQ(Burst->Launched.size(), 10u);
    EXPECT_EQ(RingsInWorld(), 10);
}

TEST_F(FBurstTest, KillFlingsTheFighterOutOfTheScene)
{
    AKVRCamera* Camera = GiveCamera();
    Burst->Kill();
    EXPECT_EQ(Burst->Capsule->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_TRUE(Burst->MovementComponent->bIgnoreFloor);
    // The camera turns to the opponent, so it does not chase the flung fighter.
    EXPECT_EQ(Camera->ActorToFollow, Attacker);
    EXPECT_FALSE(Burst->MovementComponent->bOnGround);
    EXPECT_EQ(Burst->MovementComponent->XSpeed, 0.f);
    // The fight runs in the X-Z plane, so speed along Y carries the fighter out of it, with a
    // small lift from ZSpeed.
    EXPECT_EQ(Burst->MovementComponent->YSpeed, 12.f);
    EXPECT_EQ(Burst->MovementComponent->ZSpeed, 3.f);
    EXPECT_EQ(Burst->CurrentAnimation, Burst->InstantDeath);
    // Its defeat plays none of the built-in animations.
    EXPECT_TRUE(Burst->HasCustomDefeat());
    // Kill's results are cleared so that the checks below see just what entering the defeat state
    // does.
    Burst->bDefeated = false;
    Burst->MovementComponent->bOnGround = true;
    Burst->CurrentAnimation = nullptr;
    Burst->SetPawnState(EState::KVRPS_Defeat, false);
    EXPECT_TRUE(Burst->bDefeated);
    EXPECT_NE(Burst->CurrentAnimation, Burst->Crumble);
}
