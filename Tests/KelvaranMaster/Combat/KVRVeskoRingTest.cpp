// AKVRVeskoRing: the flight, fall and bounces of a free ring, its blinking and end, collection (rings,
// health, transform meter, refused states, the disabled start), loss far from its fighter, freezes, and an
// ended ring spawned again.
#include "KelvaranMaster/Combat/KVRVeskoRing.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Components/BoxComponent.h"
#include "Engine/Components/SphereComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

namespace
{
/** Rings are freed at the end of the frame that destroys them, so tests follow them by weak pointers. */
using FRingRef = TWeakObjectPtr<AKVRVeskoRing>;

// Tests the pointer before the actor. IsValid comes first so that an emptied reference is never
// dereferenced, and the second half counts a ring as gone when it is marked for destruction but
// its frame has not ended yet.
bool IsAlive(const FRingRef& Ring)
{
    return Ring.IsValid() && !Ring->IsActorBeingDestroyed();
}

/** Away from both fighters and well above the floor. */
const FVector OpenAir(0.f, 0.f, 1500.f);
} // namespace

class FVeskoRingTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        Step(1);
    }

    // Mode is written after SpawnActor returns, so it takes effect from the next Step and not
    // during the spawn itself. Without an Owner the ring belongs to no fighter, which also exempts
    // it from being lost by distance.
    AKVRVeskoRing* SpawnRing(const FVector& Location, EKVRVeskoRingMode Mode, AActor* Owner = nullptr)
    {
        FActorSpawnParameters Parameters;
        Parameters.Owner = Owner;
        AKVRVeskoRing* Ring = World->SpawnActor<AKVRVeskoRing>(Location, FRotator::ZeroRotator, Parameters);
        Ring->Mode = Mode;
        return Ring;
    }

    /** A scattered ring as the burst form throws it: free, not collectible yet, bouncing on the stage. */
    AKVRVeskoRing* Scatter(const FVector& Location, const FVector& Velocity)
    {
        AKVRVeskoRing* Ring = SpawnRing(Location, EKVRVeskoRingMode::RM_Free, First);
        Ring->DisableTime = Ring->DefaultDisableTime;
        // A spawned ring ignores world geometry, so without this response it would fall through
        // the floor and not bounce.
        Ring->Box->SetCollisionResponseToChannel(ECC_WorldStatic, ECR_Block);
        Ring->Velocity = Velocity;
        return Ring;
    }
};

// The speed starts at 4 and loses 0.09375 a frame, and 4 / 0.09375 is about 42.7. At frame 43 it
// is therefore -0.03125, the first step down. The height is still +2.625 after frame 84 and is
// -5.3125 after frame 85.
TEST_F(FVeskoRingTest, AFreeRingThrownUpClimbsFortyThreeFramesAndFallsBackAfterEightyFive)
{
    AKVRVeskoRing* Ring = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Free);
    Ring->Velocity = FVector(0.f, 0.f, 4.f);
    // Each frame the speed first loses 0.09375, then the ring moves twice its speed.
    auto HeightAfter = [](int32 Frames)
    {
        // Frame k moves the ring 2 * (4 - 0.09375 * k), and N * (N + 1) / 2 sums those k. One
        // frame gives 7.8125. This is the sum over frames and not the continuous parabola, which
        // would drift away from the ring's steps.
        const double N = Frames;
        return 2.0 * (4.0 * N - 0.09375 * N * (N + 1.0) / 2.0);
    };
    float Previous = OpenAir.Z;
    int32 FirstDrop = 0;
    for (int32 Frame = 1; Frame <= 86; ++Frame)
    {
        Step(1);
        const float Z = Ring->GetActorLocation().Z;
        ASSERT_NEAR(Z - OpenAir.Z, HeightAfter(Frame), 0.05) << Frame;
        // Zero stands for no drop seen yet, which works because frames count from 1. Only the
        // first fall is kept.
        if (!FirstDrop && Z < Previous)
        {
            FirstDrop = Frame;
        }
        if (Frame == 84)
        {
            EXPECT_GT(Z, OpenAir.Z);
        }
        if (Frame == 85)
        {
            EXPECT_LT(Z, OpenAir.Z);
        }
        Previous = Z;
    }
    EXPECT_EQ(FirstDrop, 43);
}

TEST_F(FVeskoRingTest, AFloorBounceKeepsThreeQuartersOfTheReflectedFall)
{
    AKVRVeskoRing* Ring = Scatter(FVector(0.f, 0.f, 60.f), FVector(0.f, 0.f, -3.f));
    float FallSpeed = 0.f;
    // Ends on the frame that turns the ring upward, or after 60 frames, so a ring that misses the
    // floor fails the assertion below and does not loop forever.
    for (int32 Frame = 0; Frame < 60 && Ring->Velocity.Z <= 0.f; ++Frame)
    {
        // Taken before the step, with this frame's gravity already subtracted, because the ring
        // loses speed before it moves. This is the speed that meets the floor: the first frame
        // records -3 - 0.09375 = -3.09375.
        FallSpeed = Ring->Velocity.Z - AKVRVeskoRing::Gravity;
        Step(1);
    }
    // A normal tilted by five degrees turns the reflection by ten, and cos 10° is about 0.985. The
    // 3 percent allowance below covers that loss.
    ASSERT_GT(Ring->Velocity.Z, 0.f) << "the ring bounced";
    // The bounce normal strays up to five degrees from the floor's, which changes the reflection little.
    EXPECT_NEAR(Ring->Velocity.Z, -FallSpeed * AKVRVeskoRing::FloorBounceKeep, 0.03f * -FallSpeed);
    EXPECT_FLOAT_EQ(Ring->Velocity.Y, 0.f) << "the bounce stays in the fight plane";
    EXPECT_GE(Ring->GetActorLocation().Z, 0.f);
}

// The first hidden frame is 198, where the life seen is 59 and 59 % 4 is 3. Life 58 is hidden too,
// then 57 and 56 are shown. Frame 255 sees life 2, and frame 256 uses up the last of it.
TEST_F(FVeskoRingTest, AFreeRingBlinksTwoFramesOnTwoOffThroughItsLastSixtyAndIsGoneAfter256)
{
    const FRingRef Ring = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Free);
    ASSERT_FLOAT_EQ(Ring->RemainingLife, 256.f);
    // Cleared again after each frame below, so the ring sinks only 0.1875 a frame, about 48 over
    // 255 frames. Left to accelerate it would drop 6120, far more than the 1500 it starts at.
    Ring->Velocity = FVector(0.f, 0.f, 0.f);
    for (int32 Frame = 1; Frame <= 255; ++Frame)
    {
        Step(1);
        ASSERT_TRUE(IsAlive(Ring)) << Frame;
        // A tick shows the life left before it ages the ring by one frame: 257 - Frame.
        const int32 LifeSeen = 257 - Frame;
        const bool bShown = LifeSeen >= 60 || LifeSeen % 4 < 2;
        ASSERT_EQ(Ring->Mesh->IsVisible(), bShown) << Frame;
        // A ring falling that long would leave the stage; keep it in the air.
        Ring->Velocity = FVector::ZeroVector;
    }
    Step(1);
    EXPECT_FALSE(IsAlive(Ring));
}

// The upward velocity would show at once if the mode let it act, and 300 frames outlast the 256 of
// a free ring's life, so ageing would show as well.
TEST_F(FVeskoRingTest, AStationaryRingNeitherAgesNorMoves)
{
    AKVRVeskoRing* Ring = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Stationary);
    Ring->Velocity = FVector(0.f, 0.f, 4.f);
    Step(300);
    ASSERT_TRUE(IsAlive(Ring));
    EXPECT_EQ(Ring->GetActorLocation(), OpenAir);
    EXPECT_FLOAT_EQ(Ring->RemainingLife, 256.f);
}

TEST_F(FVeskoRingTest, CollectionGivesARingHealthWithinTheCeilingAndTransformMeterWhenTransformed)
{
    struct FCase
    {
        const char* Label;
        bool bTransformed;
        int32 Health;
        int32 Regen;
        int32 ExpectedHealth;
        int32 ExpectedTransform;
    };
    // One ring adds 1000 health, capped by Regen: 999500 + 1000 stops at 1000000. Health that
    // already exceeds the cap is brought down to it, 900000 to 800000. With a gain of 1 the
    // transformed fighter also gets 500 meter.
    const FCase Cases[] = {
        {"plain", false, 500000, 1000000, 501000, 0},
        {"near the ceiling", false, 999500, 1000000, 1000000, 0},
        {"above the ceiling", false, 900000, 800000, 800000, 0},
        {"transformed", true, 500000, 1000000, 501000, 500},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        AKVRPawn* Fighter = First;
        if (Case.bTransformed)
        {
            Fighter = Cast<AKVRPawn>(World->SpawnActor(AKVRTestTransformed::StaticClass()));
            StandAt(*Fighter, -400.f);
            Fighter->TransformGain = 1.f;
        }
        Fighter->Health = Case.Health;
        Fighter->Regen = Case.Regen;
        Fighter->Transform = 0;
        // The plain cases share one fighter whose count keeps growing, so rings are compared with
        // the count before the touch.
        const int32 Rings = Fighter->Rings;
        const FRingRef Ring = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Stationary);
        Step(1);
        // The move itself makes the touch. The expectations below hold without another Step, so
        // collection runs inside this call.
        Ring->SetActorLocation(Fighter->GetActorLocation());
        EXPECT_EQ(Fighter->Rings, Rings + 1);
        EXPECT_EQ(Fighter->Health, Case.ExpectedHealth);
        EXPECT_EQ(Fighter->Transform, Case.ExpectedTransform);
        EXPECT_FALSE(Ring->Mesh->IsVisible());
        // Collected once: leaving and touching again gives nothing more.
        Ring->SetActorLocation(OpenAir);
        Ring->SetActorLocation(Fighter->GetActorLocation());
        EXPECT_EQ(Fighter->Rings, Rings + 1);
        Step(2);
        EXPECT_FALSE(IsAlive(Ring)) << "its sparkle, with nothing to show, finishes at once";
    }
}

TEST_F(FVeskoRingTest, FightersInSomeStatesDoNotCollect)
{
    struct FCase
    {
        EKVRPawnState State;
        bool bCollects;
    };
    const FCase Cases[] = {
        {EKVRPawnState::KVRPS_ChargeTransform, true}, {EKVRPawnState::KVRPS_Transform, false},
        {EKVRPawnState::KVRPS_Launch, false},         {EKVRPawnState::KVRPS_Floored, false},
        {EKVRPawnState::KVRPS_Stun, false},           {EKVRPawnState::KVRPS_Idle, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int>(Case.State));
        First->PawnState = Case.State;
        const int32 Rings = First->Rings;
        AKVRVeskoRing* Ring = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Stationary);
        Step(1);
        Ring->SetActorLocation(First->GetActorLocation());
        EXPECT_EQ(First->Rings, Rings + (Case.bCollects ? 1 : 0));
        // A refused ring would stay lying on the fighter, so it is removed before the next case
        // changes the state and counts again.
        Ring->Destroy();
    }
}

TEST_F(FVeskoRingTest, AScatteredRingIsCollectedOnlyAfterItsFirstSixteenFramesByANewTouch)
{
    const FVector AtFighter = First->GetActorLocation();
    AKVRVeskoRing* Ring = Scatter(AtFighter, FVector::ZeroVector);
    // Keeps the ring on the fighter, neither falling nor ageing, while its disabled time still
    // counts down: 1 + 15 frames bring it to zero.
    Ring->Mode = EKVRVeskoRingMode::RM_Stationary;
    const int32 Rings = First->Rings;
    Step(1);
    EXPECT_EQ(First->Rings, Rings) << "touched while disabled";
    Step(15);
    EXPECT_FLOAT_EQ(Ring->DisableTime, 0.f);
    EXPECT_EQ(First->Rings, Rings) << "the old touch does not count";
    // Collection answers the beginning of an overlap. The ring has to leave and come back, because
    // merely staying in contact begins nothing new.
    Ring->SetActorLocation(OpenAir);
    Ring->SetActorLocation(AtFighter);
    EXPECT_EQ(First->Rings, Rings + 1);
}

TEST_F(FVeskoRingTest, ARingFarFromItsFighterOrTheOpponentIsLost)
{
    // First stands at X = -150, so Near is Far - 10 away and Lost exactly Far: reaching the limit
    // is already enough. Both hang at Z = 500, yet the distance equals the gap along X, so height
    // does not count.
    const float Far = 1.2f * First->MovementComponent->MaxFighterDistance;
    const FRingRef Near =
        SpawnRing(FVector(Far - 160.f, 0.f, 500.f), EKVRVeskoRingMode::RM_Stationary, First);
    const FRingRef Lost =
        SpawnRing(FVector(-150.f + Far, 0.f, 500.f), EKVRVeskoRingMode::RM_Stationary, First);
    const FRingRef Placed = SpawnRing(FVector(5000.f, 0.f, 500.f), EKVRVeskoRingMode::RM_Stationary);
    EXPECT_NEAR(Lost->DistanceFromPawn(First), Far, 1e-2f);
    Step(1);
    EXPECT_TRUE(IsAlive(Near));
    EXPECT_FALSE(IsAlive(Lost));
    EXPECT_TRUE(IsAlive(Placed)) << "a ring without a fighter is never lost";
}

TEST_F(FVeskoRingTest, AFrozenRingStandsStillUntilItsFreezeEnds)
{
    AKVRVeskoRing* Ring = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Free);
    Ring->Velocity = FVector(1.f, 0.f, 0.f);
    Ring->Freeze(0.5f);
    // Twenty frames lie within the half second of the freeze, and the fifteen after them carry the
    // ring past its end. The exact location match also shows that gravity did not act meanwhile.
    Step(20);
    EXPECT_EQ(Ring->GetActorLocation(), OpenAir);
    EXPECT_FLOAT_EQ(Ring->RemainingLife, 256.f);
    EXPECT_FLOAT_EQ(Ring->CustomTimeDilation, AKVRVeskoRing::FrozenDilation);
    Step(15);
    EXPECT_FALSE(Ring->bFrozen);
    EXPECT_GT(Ring->GetActorLocation().X, OpenAir.X);
}

TEST_F(FVeskoRingTest, ARingWithoutAMeshAssetKeepsItsBoxSize)
{
    AKVRVeskoRing* Ring = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Stationary);
    // Compared with a newly made box and not with a number, so the test follows the component's
    // default extent.
    EXPECT_EQ(Ring->Box->GetUnscaledBoxExtent(), NewObject<UBoxComponent>()->GetUnscaledBoxExtent());
}

TEST_F(FVeskoRingTest, ARingSpawnedAgainAfterItsEndStartsAsANewOneAndNoStaleReferenceReachesIt)
{
    // Each change here leaves something a second life could inherit: an owner, a disabled time, a
    // blocking response, a velocity, a tag, a freeze, a hidden mesh and a turned one.
    AKVRVeskoRing* Used = Scatter(OpenAir, FVector(1.f, 0.f, 2.f));
    Used->Tags.Add(FName("Marked"));
    Used->Freeze(-1.f);
    Used->Mesh->SetVisibility(false, true);
    Used->Mesh->AddRelativeRotation(FQuat(FVector(0.f, 0.f, 1.f), 1.f));
    const FRingRef Before = Used;
    const FName OldName = Used->GetFName();
    Used->Destroy();
    EXPECT_FALSE(Before.IsValid());
    Step(1);
    EXPECT_FALSE(World->GetActors().Contains(Used));

    // The order matters: the first spawn takes the ended ring, and the second finds none left and
    // makes a new one, which serves as the model to compare with.
    AKVRVeskoRing* Revived = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Free);
    AKVRVeskoRing* Fresh = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Free);
    ASSERT_EQ(Revived, Used) << "the ended ring is spawned again";
    ASSERT_NE(Fresh, Used);
    EXPECT_FALSE(Before.IsValid()) << "a reference from its first life stays empty";
    EXPECT_NE(Revived->GetFName(), OldName);
    EXPECT_TRUE(World->GetActors().Contains(Revived));

    for (AKVRVeskoRing* Ring : {Revived, Fresh})
    {
        EXPECT_TRUE(Ring->Tags.IsEmpty());
        EXPECT_FALSE(Ring->bFrozen);
        EXPECT_FLOAT_EQ(Ring->CustomTimeDilation, 1.f);
        EXPECT_FLOAT_EQ(Ring->DisableTime, 0.f);
        EXPECT_EQ(Ring->GetOwner(), nullptr);
        EXPECT_TRUE(Ring->Mesh->IsVisible());
        EXPECT_EQ(Ring->Box->GetCollisionResponseToChannel(ECC_WorldStatic), ECR_Ignore);
        for (USceneComponent* Child :
             {static_cast<USceneComponent*>(Ring->Sphere), static_cast<USceneComponent*>(Ring->Mesh)})
        {
            EXPECT_EQ(Child->GetAttachParent(), Ring->Box);
            EXPECT_TRUE(Child->IsRegistered());
        }
        EXPECT_TRUE(Ring->Box->OnComponentBeginOverlap.IsBound()) << "collection is armed by its own play";
        Ring->Velocity = FVector(0.5f, 0.f, 1.f);
    }
    // Zero tolerance, because a reset rotation has to be the initial value itself and not merely
    // close to it.
    EXPECT_TRUE(Revived->Mesh->GetRelativeRotation().Equals(Fresh->Mesh->GetRelativeRotation(), 0.f));
    ASSERT_EQ(Revived->Box->GetAttachChildren().Num(), Fresh->Box->GetAttachChildren().Num());
    for (int32 Index = 0; Index < Fresh->Box->GetAttachChildren().Num(); ++Index)
    {
        EXPECT_EQ(Revived->Box->GetAttachChildren()[Index]->GetFName(),
                  Fresh->Box->GetAttachChildren()[Index]->GetFName());
    }
    // Both fly and age alike from the same start.
    Step(30);
    EXPECT_EQ(Revived->GetActorLocation(), Fresh->GetActorLocation());
    EXPECT_EQ(Revived->Velocity, Fresh->Velocity);
    EXPECT_FLOAT_EQ(Revived->RemainingLife, Fresh->RemainingLife);
}

TEST_F(FVeskoRingTest, ARingEndedWhileItsSoundPlaysIsSpawnedAgainSilent)
{
    USoundBase* Chime = NewObject<USoundBase>();
    // Long enough that the sound is still playing when the ring is destroyed two frames later.
    Chime->Duration = 10.f;
    AKVRVeskoRing* Used = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Stationary);
    Used->RingSound->SetSound(Chime);
    Used->RingSound->Play(0.f);
    Step(2);
    ASSERT_TRUE(Used->RingSound->IsPlaying());
    // Counted before the ring ends, so a record added by its destruction, by the new spawn or by
    // the frames after it would show in the final comparison.
    const int32 RecordsBefore = World->GetRecordedAudio().GetRecords().Num();
    Used->Destroy();
    Step(1);

    AKVRVeskoRing* Revived = SpawnRing(OpenAir, EKVRVeskoRingMode::RM_Stationary);
    ASSERT_EQ(Revived, Used) << "a ring whose sound still played is kept too";
    EXPECT_FALSE(Revived->RingSound->IsPlaying());
    EXPECT_FLOAT_EQ(Revived->RingSound->GetPlaybackTime(), 0.f);
    EXPECT_FALSE(Revived->RingSound->IsComponentTickEnabled());
    Step(2);
    EXPECT_EQ(World->GetRecordedAudio().GetRecords().Num(), RecordsBefore)
        << "neither its end nor its new life is heard";
}
