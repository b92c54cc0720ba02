// AKVRPawn: components and defaults, start of play, meters, frame counters, facing and the depth layer.
#include "Animation/AnimMontage.h"
#include "Animation/AnimSingleNodeInstance.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Collision/CollisionProfile.h"
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstance.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "Support/Game/GameTestWorld.h"

#include <limits>

using FKVRPawnTest = FGameTestWorld;

TEST_F(FKVRPawnTest, ConstructorMakesTheComponentsWithTheirSettings)
{
    SpawnFighters();
    // The pointer checks are ASSERTs because a failed one returns from the test, so the reads of
    // the component below it can't dereference null.
    ASSERT_NE(First->Capsule, nullptr);
    EXPECT_EQ(First->GetRootComponent(), First->Capsule);
    EXPECT_FLOAT_EQ(First->Capsule->GetUnscaledCapsuleRadius(), 42.f);
    EXPECT_FLOAT_EQ(First->Capsule->GetUnscaledCapsuleHalfHeight(), 96.f);
    EXPECT_EQ(First->Capsule->GetCollisionProfileName(), UCollisionProfile::Pawn_ProfileName);
    EXPECT_FALSE(First->Capsule->bHiddenInGame);
    ASSERT_NE(First->SkeletalMesh, nullptr);
    EXPECT_EQ(First->SkeletalMesh->GetFName(), FName("Mesh"));
    EXPECT_EQ(First->SkeletalMesh->GetAttachParent(), First->Capsule);
    ASSERT_NE(First->SecondaryMesh, nullptr);
    // The attachments form a chain: the capsule carries the main mesh, and the main mesh carries
    // the secondary one. Moving or turning the capsule therefore takes both meshes along.
    EXPECT_EQ(First->SecondaryMesh->GetAttachParent(), First->SkeletalMesh);
    ASSERT_NE(First->ChargeSoundLoop, nullptr);
    EXPECT_EQ(First->ChargeSoundLoop->GetAttachParent(), First->Capsule);
    EXPECT_FALSE(First->ChargeSoundLoop->bAutoActivate);
    ASSERT_NE(First->MovementComponent, nullptr);
    EXPECT_EQ(First->MovementComponent->GetFName(), FName("KVRMovementComponent"));
    // UpdatedComponent is the component the movement code pushes around. It has to be the root
    // capsule, or the actor's location would stay behind while a child moved.
    EXPECT_EQ(First->MovementComponent->UpdatedComponent, First->Capsule);
    // TG_PostUpdateWork comes after the physics tick groups, so a pawn's tick sees the results of
    // the frame's earlier work.
    EXPECT_EQ(First->PrimaryActorTick.TickGroup, TG_PostUpdateWork);
    EXPECT_TRUE(First->PrimaryActorTick.bCanEverTick);
}

TEST_F(FKVRPawnTest, DefaultsAreThoseOfTheFighterTable)
{
    // The values are read from the class default object, not from a spawned fighter, because start
    // of play overwrites some fields such as Health and Rings. No world content is needed for this
    // test.
    const AKVRPawn* Defaults = GetDefault<AKVRTestFighter>(AKVRTestFighter::StaticClass());
    ASSERT_NE(Defaults, nullptr);
    EXPECT_FLOAT_EQ(Defaults->ChargeDrainInterval, 0.2f);
    EXPECT_EQ(Defaults->ChargeDrainAmount, 100);
    EXPECT_EQ(Defaults->MaxHealth, 1000000);
    EXPECT_EQ(Defaults->HealthRegenAmount, 100);
    EXPECT_EQ(Defaults->Rings, 50);
    EXPECT_TRUE(Defaults->bFlightAvailable);
    EXPECT_EQ(Defaults->HitboxDebugColor, FColor(255, 0, 0, 255));
    EXPECT_EQ(Defaults->HurtboxDebugColor, FColor(0, 255, 0, 255));
    EXPECT_FLOAT_EQ(Defaults->HBDebugThickness, 1.f);
    EXPECT_FLOAT_EQ(Defaults->GroundMovementSpeed, 5.f);
    EXPECT_FLOAT_EQ(Defaults->AirMovementSpeed, 2.5f);
    EXPECT_FLOAT_EQ(Defaults->FlightMovementSpeed, 5.f);
    EXPECT_FLOAT_EQ(Defaults->FlightAccel, 10.f);
    EXPECT_EQ(Defaults->JumpSpeed, FVector2D(3.f, 4.f));
    EXPECT_EQ(Defaults->DoubleJumpSpeed, FVector2D(2.f, 3.f));
    EXPECT_EQ(Defaults->SuperJumpSpeed, FVector2D(5.f, 10.f));
    EXPECT_FLOAT_EQ(Defaults->SuperJumpXAccelFW, 5.f);
    EXPECT_FLOAT_EQ(Defaults->SuperJumpXAccelBW, 2.f);
    EXPECT_FLOAT_EQ(Defaults->HeightThresholdUp, 200.f);
    EXPECT_FLOAT_EQ(Defaults->HeightThresholdDown, 200.f);
    EXPECT_EQ(Defaults->PawnState, EKVRPawnState::KVRPS_Idle);
    EXPECT_EQ(Defaults->Counter, EKVRCounter::KVRCT_None);
    EXPECT_EQ(Defaults->GrabType, EKVRGrab::KVRGR_Any);
    EXPECT_TRUE(Defaults->WalkOnly);
    EXPECT_FLOAT_EQ(Defaults->PushBlockAmt, 10.f);
    EXPECT_FLOAT_EQ(Defaults->DepthOffset, 10.f);
    EXPECT_FLOAT_EQ(Defaults->ComboDamageScale, 1.f);
    EXPECT_FLOAT_EQ(Defaults->HitStunScale, 1.f);
    EXPECT_FLOAT_EQ(Defaults->ChargeTime, 1.f);
    EXPECT_EQ(Defaults->BufferedJumpDir, EKVRInputDir::KVRID_None);
}

TEST_F(FKVRPawnTest, EveryAnimationSlotIsAnEditableReflectedProperty)
{
    // Every slot of the list is its own reflected field; a slot field written outside the list shows in the
    // count.
    const AKVRPawn* Defaults = GetDefault<AKVRTestFighter>(AKVRTestFighter::StaticClass());
    ASSERT_NE(Defaults, nullptr);
    // AnimationSlotNames and KVRAnimationSlots are parallel lists: the same index must mean the
    // same slot in both. Swapping two entries in just one of them makes the address comparison
    // below fail for both slots.
    for (int32 Index = 0; Index < AKVRPawn::NumAnimationSlots; ++Index)
    {
        const char* Name = AKVRPawn::AnimationSlotNames[Index];
        // CastField returns null for a property of another kind, so a missing field and a field
        // that is not an object pointer both stop at the assertion.
        const FObjectProperty* Property =
            CastField<FObjectProperty>(AKVRPawn::StaticClass()->FindPropertyByName(FName(Name)));
        ASSERT_NE(Property, nullptr) << Name;
        EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_Edit)) << Name;
        EXPECT_EQ(Property->GetPropertyClass(), UAnimationAsset::StaticClass()) << Name;
        // Addresses are compared, not contents. Slots may well hold equal values in the defaults,
        // null for instance, and then two names leading to the same field would go unnoticed.
        EXPECT_EQ(Property->ContainerPtrToValuePtr(Defaults),
                  static_cast<const void*>(&(Defaults->*KVRAnimationSlots[Index])))
            << Name << " is reflected as its own field";
    }
    // The loop above goes from the list to the class; this count goes the other way. A new
    // UAnimationAsset property on AKVRPawn that is not added to the list raises Slots above
    // NumAnimationSlots.
    int32 Slots = 0;
    for (const FProperty* Property : AKVRPawn::StaticClass()->GetOwnProperties())
    {
        const FObjectProperty* Object = CastField<FObjectProperty>(Property);
        // The property class must be exactly UAnimationAsset, so a reflected pointer to a derived
        // asset type does not count as a slot.
        if (Object && Object->GetPropertyClass() == UAnimationAsset::StaticClass())
        {
            ++Slots;
        }
    }
    EXPECT_EQ(Slots, AKVRPawn::NumAnimationSlots);
}

TEST_F(FKVRPawnTest, StartOfPlayResetsHealthRingsAirActionsAndTheDetransformTime)
{
    SpawnFighters();
    // The clock has to move before the late fighter appears. At time zero a start of play that
    // ignored the clock and simply stored -5 would pass as well.
    Step(30);
    AKVRTestFighter* Late = Cast<AKVRTestFighter>(World->SpawnActor(AKVRTestFighter::StaticClass()));
    ASSERT_NE(Late, nullptr);
    EXPECT_EQ(Late->Health, 1000000);
    // Regen starts level with Health at the default maximum, so a new fighter has nothing to
    // regenerate.
    EXPECT_EQ(Late->Regen, 1000000);
    EXPECT_EQ(Late->Rings, 50);
    EXPECT_EQ(Late->GameInstance, GameInstance);
    // The stored time lies five seconds in the past: a fighter that starts at 0.5 s gets -4.5.
    // This way the transform cooldown does not hold back a fighter that has never transformed.
    EXPECT_FLOAT_EQ(Late->LastDetransformTime, static_cast<float>(World->GetTimeSeconds()) - 5.f);
    // The cooldown of the five-second rule is over as soon as any time has passed.
    Step(1);
    EXPECT_FALSE(Late->IsTransformCoolingDown());
    ASSERT_NE(Late->SkeletalMesh, nullptr);
    EXPECT_EQ(Late->SkeletalMesh->GetAnimationMode(), EAnimationMode::AnimationCustomMode);
    EXPECT_NE(Cast<UKVRAnimSingleNodeInstance>(Late->SkeletalMesh->GetAnimInstance()), nullptr);
    // RootMotionFromEverything takes root motion from every playing asset, not just from montages.
    EXPECT_EQ(Late->SkeletalMesh->GetAnimInstance()->GetRootMotionMode(),
              ERootMotionMode::RootMotionFromEverything);
}

TEST_F(FKVRPawnTest, ContentThatSetsRingsStillStartsWithFifty)
{
    SpawnFighters();
    // A new actor gets its initial values from the class defaults, so the 3 set here reaches the
    // new fighter first. Reading 50 afterwards shows that start of play writes the value itself.
    AKVRTestFighter* Defaults = GetMutableDefault<AKVRTestFighter>();
    const int32 Saved = Defaults->Rings;
    Defaults->Rings = 3;
    AKVRTestFighter* Fighter = Cast<AKVRTestFighter>(World->SpawnActor(AKVRTestFighter::StaticClass()));
    // The default object is shared by the whole process. It is restored before the first
    // assertion, because an early return would leave the 3 in place for later tests.
    Defaults->Rings = Saved;
    ASSERT_NE(Fighter, nullptr);
    EXPECT_EQ(Fighter->Rings, 50);
}

TEST_F(FKVRPawnTest, AirActionsTakeTheLowByteOfMaxAirJumps)
{
    SpawnFighters();
    // 258 is 0x102, and its low byte is 2. BeginPlay is called again by hand because the fighter
    // has already started with its old MaxAirJumps.
    First->MaxAirJumps = 258;
    First->BeginPlay();
    EXPECT_EQ(First->AirActions, 2);
}

// One reading of the super meter: the raw points, the number of full bars, and the points shown in
// the current bar. A bar holds 1000000 points.
struct FSuperMeterCase
{
    int32 Points;
    int32 Level;
    int32 Current;
};

// Level is the points divided by 1000000, and the current points are the remainder: 4500001 gives
// level 4 and 500001. The full meter is the exception. 5000000 gives level 5 with 1000000 current
// points instead of 0, so the last bar reads as full, not empty.
TEST_F(FKVRPawnTest, SuperLevelAndCurrentPointsFollowTheBars)
{
    SpawnFighters();
    const FSuperMeterCase Cases[] = {
        {0, 0, 0},       {999999, 0, 999999},  {1000000, 1, 0},
        {4000000, 4, 0}, {4500001, 4, 500001}, {5000000, 5, 1000000},
    };
    for (const FSuperMeterCase& Case : Cases)
    {
        First->SuperPts = Case.Points;
        EXPECT_EQ(First->GetSuperLevel(), Case.Level) << Case.Points;
        EXPECT_EQ(First->GetCurrentSuperPoints(), Case.Current) << Case.Points;
    }
}

TEST_F(FKVRPawnTest, AddSuperPointsFloorsTheGainAndCapsTheMeter)
{
    SpawnFighters();
    First->SuperGain = 1.f;
    First->AddSuperPts(1);
    EXPECT_EQ(First->SuperPts, 1);
    First->SuperGain = 1.5f;
    First->AddSuperPts(3);
    // 3 points at a gain of 1.5 make 4.5, which is floored to 4, so the meter goes from 1 to 5.
    EXPECT_EQ(First->SuperPts, 1 + FMath::FloorToInt(3.f * 1.5f));
    First->AddSuperPts(-3);
    // The floor rounds toward minus infinity, not toward zero: -4.5 becomes -5, so the meter drops
    // from 5 to 0. A loss can thus cost one point more than the matching gain brought. Truncation
    // would leave 1.
    EXPECT_EQ(First->SuperPts, 5 + FMath::FloorToInt(-3.f * 1.5f));
    First->SuperPts = 4999999;
    First->SuperGain = 1.f;
    First->AddSuperPts(10);
    EXPECT_EQ(First->SuperPts, 5000000);
}

TEST_F(FKVRPawnTest, AddSuperPointsNeverWrapsAround)
{
    SpawnFighters();
    First->SuperPts = 4000000;
    First->SuperGain = 1.f;
    // The sum of 4000000 and 2147483647 does not fit an int32. The cap has to be applied to a
    // wider value, or the meter would wrap to a negative number.
    First->AddSuperPts(std::numeric_limits<int32>::max());
    EXPECT_EQ(First->SuperPts, 5000000);
    First->SuperPts = -2000000000;
    First->AddSuperPts(-2000000000);
    // The sum of -4000000000 stops at the lowest int32. The meter is not held at 0 from below;
    // only the type's range limits it there.
    EXPECT_EQ(First->SuperPts, std::numeric_limits<int32>::min());
    First->SuperPts = 0;
    // The product of 1e33 is still a finite float but far outside int32. Converting it directly is
    // undefined in C++, so the gain must be limited before it becomes an integer.
    First->SuperGain = 1e30f;
    First->AddSuperPts(1000);
    EXPECT_EQ(First->SuperPts, 5000000);
}

TEST_F(FKVRPawnTest, FrameCountersUseThePlayingTimeAtSixtyFramesASecond)
{
    SpawnFighters();
    UAnimSequence* Sequence = MakeTestSequence("TwoSeconds", 2.f);
    First->Idle = Sequence;
    ASSERT_TRUE(First->PlayAnim(Sequence, false, -1.f, 0.f, 0.f, false, true));
    // PlayAnim was given a sequence, but the mesh's node plays a montage made for it. The play
    // rate lives on that montage, so the test reaches it through the node.
    UAnimMontage* Montage =
        Cast<UAnimMontage>(First->SkeletalMesh->GetSingleNodeInstance()->GetCurrentAsset());
    ASSERT_NE(Montage, nullptr);
    Montage->RateScale = 2.f;
    First->SkeletalMesh->SetPosition(1.f, false);
    // Position 1 s at rate 2 took half a second to reach, which is 30 frames. The second that is
    // left also plays in 30 frames, so both counters add up to the 60 frames that two seconds last
    // at double speed.
    EXPECT_EQ(First->AnimationFramesElapsed(), FMath::FloorToInt(1.f / 2.f * 60.f));
    EXPECT_EQ(First->AnimationFramesRemaining(), FMath::FloorToInt((2.f - 1.f) / 2.f * 60.f));
}

TEST_F(FKVRPawnTest, FrameCountersAreZeroForARateOfZero)
{
    SpawnFighters();
    UAnimSequence* Sequence = MakeTestSequence("Frozen", 1.f);
    ASSERT_TRUE(First->PlayAnim(Sequence, false, -1.f, 0.f, 0.f, false, true));
    UAnimMontage* Montage =
        Cast<UAnimMontage>(First->SkeletalMesh->GetSingleNodeInstance()->GetCurrentAsset());
    ASSERT_NE(Montage, nullptr);
    // The position is away from both ends, so the zeros below can come only from the rate and not
    // from an empty span.
    First->SkeletalMesh->SetPosition(0.5f, false);
    Montage->RateScale = 0.f;
    EXPECT_EQ(First->AnimationFramesElapsed(), 0);
    EXPECT_EQ(First->AnimationFramesRemaining(), 0);
    // A rate this small is not zero, yet 0.5 / 1e-40 overflows a float to infinity. A test for
    // exactly zero would let it through, so the counter must also catch a quotient that is not
    // finite.
    Montage->RateScale = 1e-40f;
    EXPECT_EQ(First->AnimationFramesElapsed(), 0);
}

TEST_F(FKVRPawnTest, PlayAnimStretchesToTheDesiredDuration)
{
    SpawnFighters();
    UAnimSequence* Sequence = MakeTestSequence("OneSecond", 1.f);
    ASSERT_TRUE(First->PlayAnim(Sequence, false, 0.5f, 0.f, 0.f, false, true));
    const UAnimMontage* Montage =
        Cast<UAnimMontage>(First->SkeletalMesh->GetSingleNodeInstance()->GetCurrentAsset());
    ASSERT_NE(Montage, nullptr);
    // The rate is the asset's length over the wanted duration: one second squeezed into half a
    // second plays at 2.
    EXPECT_FLOAT_EQ(Montage->RateScale, 1.f / 0.5f);
    // CurrentAnimation keeps the asset that was asked for, not the montage around it, so it can be
    // compared with the fighter's slots.
    EXPECT_EQ(First->CurrentAnimation, Sequence);
    // A duration of 0 means no stretching and gives rate 1. It must not reach the division.
    ASSERT_TRUE(First->PlayAnim(Sequence, false, 0.f, 0.f, 0.f, false, true));
    const UAnimMontage* Unstretched =
        Cast<UAnimMontage>(First->SkeletalMesh->GetSingleNodeInstance()->GetCurrentAsset());
    ASSERT_NE(Unstretched, nullptr);
    EXPECT_FLOAT_EQ(Unstretched->RateScale, 1.f);
}

TEST_F(FKVRPawnTest, PlayAnimIsRefusedWithoutAssetOpponentOrWhileKilled)
{
    SpawnFighters();
    UAnimSequence* Sequence = MakeTestSequence("Any");
    EXPECT_FALSE(First->PlayAnim(nullptr, false, -1.f, 0.f, 0.f, false, false));
    First->InstantDeath = MakeTestSequence("Death");
    // Playing the InstantDeath slot is what makes WasKilled true. From then on other animations
    // are refused, so nothing can replace the death.
    ASSERT_TRUE(First->PlayAnim(First->InstantDeath, false, -1.f, 0.f, 0.f, false, false));
    EXPECT_TRUE(First->WasKilled());
    EXPECT_FALSE(First->PlayAnim(Sequence, false, -1.f, 0.f, 0.f, false, false));
    Second->Opponent = nullptr;
    Second->Opponent = First;
    First->Opponent = nullptr;
    // Clearing this first lets the last check prove that a refused call leaves CurrentAnimation
    // alone.
    First->CurrentAnimation = nullptr;
    EXPECT_FALSE(First->PlayAnim(Sequence, false, -1.f, 0.f, 0.f, false, false));
    EXPECT_EQ(First->CurrentAnimation, nullptr);
}

TEST_F(FKVRPawnTest, PlayAnimOnTheGroundStopsASlideUnlessADecelerationRuns)
{
    SpawnFighters();
    UAnimSequence* Sequence = MakeTestSequence("Any");
    First->MovementComponent->XSpeed = 3.f;
    // Gravity is switched off so that the test can see PlayAnim switch it on again. Left at true,
    // the check below would prove nothing.
    First->MovementComponent->bUseGravity = false;
    ASSERT_TRUE(First->PlayAnim(Sequence, false, -1.f, 0.f, 0.f, false, false));
    EXPECT_FLOAT_EQ(First->MovementComponent->XSpeed, 0.f);
    EXPECT_TRUE(First->MovementComponent->bUseGravity);
    EXPECT_TRUE(First->bInvincibilityEnding);
    First->MovementComponent->XSpeed = 3.f;
    // With a deceleration running, the slide is meant to fade out by itself, so starting an
    // animation keeps the speed of 3 instead of cutting it to 0.
    First->MovementComponent->bUseXDecel = true;
    ASSERT_TRUE(First->PlayAnim(Sequence, false, -1.f, 0.f, 0.f, false, false));
    EXPECT_FLOAT_EQ(First->MovementComponent->XSpeed, 3.f);
}

TEST_F(FKVRPawnTest, FacingLeftFlipsTheMeshScaleAndTurnsItsYaw)
{
    SpawnFighters();
    // Second faces left. Scale and yaw belong together: -1 goes with 90 degrees and 1 with -90, so
    // changing just one of them would leave the mesh turned the wrong way.
    EXPECT_EQ(Second->SkeletalMesh->GetRelativeScale3D(), FVector(-1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(Second->SkeletalMesh->GetRelativeRotation().Yaw, 90.f);
    First->RefreshFacing();
    EXPECT_EQ(First->SkeletalMesh->GetRelativeScale3D(), FVector(1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(First->SkeletalMesh->GetRelativeRotation().Yaw, -90.f);
}

TEST_F(FKVRPawnTest, AMirroredFighterMirrorsItsPoseInsteadOfItsScale)
{
    SpawnFighters();
    Second->bMirrored = true;
    // Second was already flipped to -1 at the start, before bMirrored was set. The scale is put
    // back by hand, so the check shows that RefreshFacing now leaves it alone.
    Second->SkeletalMesh->SetRelativeScale3D(FVector(1.f, 1.f, 1.f));
    Second->RefreshFacing();
    EXPECT_EQ(Second->SkeletalMesh->GetRelativeScale3D(), FVector(1.f, 1.f, 1.f));
    ASSERT_NE(Second->SkeletalMesh->GetCustomProxy(), nullptr);
    // For a mirrored fighter the sides are swapped: the pose is mirrored when it faces right and
    // plain when it faces left, where other fighters get the flipped scale.
    EXPECT_FALSE(Second->SkeletalMesh->GetCustomProxy()->bMirrorPose);
    Second->MovementComponent->bIsFacingRight = true;
    Second->RefreshFacing();
    EXPECT_TRUE(Second->SkeletalMesh->GetCustomProxy()->bMirrorPose);
}

TEST_F(FKVRPawnTest, TheInstantDeathAnimationShowsTheUnturnedMesh)
{
    SpawnFighters();
    Second->InstantDeath = MakeTestSequence("Death");
    ASSERT_TRUE(Second->PlayAnim(Second->InstantDeath, false, -1.f, 0.f, 0.f, false, false));
    // The refresh comes after the animation has started and would normally put the yaw of 90 back
    // for a fighter facing left. It must leave 0 as long as the instant death is current.
    Second->RefreshFacing();
    EXPECT_FLOAT_EQ(Second->SkeletalMesh->GetRelativeRotation().Yaw, 0.f);
}

TEST_F(FKVRPawnTest, BringToFrontPutsExactlyOneFighterInFront)
{
    SpawnFighters();
    First->BringToFront();
    EXPECT_TRUE(First->bIsInFrontDepthLayer);
    EXPECT_FALSE(Second->bIsInFrontDepthLayer);
    // The layer is one float in the primitive's custom data, which materials can read:
    // DepthOffset, 10 by default, in front and 0 at the back.
    EXPECT_FLOAT_EQ(First->Capsule->GetCustomPrimitiveData().Data[AKVRPawn::DepthLayerDataIndex], 10.f);
    Second->BringToFront();
    EXPECT_TRUE(Second->bIsInFrontDepthLayer);
    EXPECT_FALSE(First->bIsInFrontDepthLayer);
    EXPECT_FLOAT_EQ(First->Capsule->GetCustomPrimitiveData().Data[AKVRPawn::DepthLayerDataIndex], 0.f);
}

TEST_F(FKVRPawnTest, TheDepthLayerReachesTheMeshesTheMaterialsRead)
{
    SpawnFighters();
    for (const AKVRPawn* Fighter : {First, Second})
    {
        ASSERT_TRUE(Fighter->SkeletalMesh && Fighter->SecondaryMesh);
        const UPrimitiveComponent* Meshes[] = {Fighter->SkeletalMesh, Fighter->SecondaryMesh};
        for (const UPrimitiveComponent* Mesh : Meshes)
        {
            // The meshes carry the depth value for drawing only.
            EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision) << "meshes never collide";
        }
    }
    const auto DepthOf = [](const UPrimitiveComponent* Primitive)
    {
        const TArray<float>& Data = Primitive->GetCustomPrimitiveData().Data;
        // -1 stands for an entry that was not written. It differs from both real values, 0 and 10,
        // so a missing value fails the comparison instead of reading past the array.
        return Data.Num() > AKVRPawn::DepthLayerDataIndex ? Data[AKVRPawn::DepthLayerDataIndex] : -1.f;
    };
    First->BringToFront();
    EXPECT_FLOAT_EQ(DepthOf(First->SkeletalMesh), First->DepthOffset);
    EXPECT_FLOAT_EQ(DepthOf(First->SecondaryMesh), First->DepthOffset);
    // Sending one fighter back also moves the opponent to the front, which keeps exactly one
    // fighter in front.
    First->SendToBack();
    EXPECT_FLOAT_EQ(DepthOf(First->SkeletalMesh), 0.f);
    EXPECT_FLOAT_EQ(DepthOf(First->SecondaryMesh), 0.f);
    EXPECT_FLOAT_EQ(DepthOf(Second->SkeletalMesh), Second->DepthOffset) << "the opponent came to the front";
}

TEST_F(FKVRPawnTest, BringToFrontOnTheFighterInFrontChangesNothing)
{
    SpawnFighters();
    First->BringToFront();
    // 5 is a marker that neither layer uses. If the second call went through the layer change
    // again, it would write 0 over it.
    Second->Capsule->SetCustomPrimitiveDataFloat(AKVRPawn::DepthLayerDataIndex, 5.f);
    First->BringToFront();
    EXPECT_FLOAT_EQ(Second->Capsule->GetCustomPrimitiveData().Data[AKVRPawn::DepthLayerDataIndex], 5.f);
}

TEST_F(FKVRPawnTest, ACPUControllerWaitingForAHumanGivesNoInputs)
{
    SpawnFighters();
    AKVRAIController* CPU = World->SpawnActor<AKVRAIController>();
    ASSERT_NE(CPU, nullptr);
    CPU->Possess(First);
    CPU->Action = EKVRAIAction::KVRAIA_Human;
    // While the controller waits for a human, its own inputs are withheld and the pawn reports
    // that it wants a player controller. Switching to KVRAIA_CPU hands out the controller's Inputs
    // object itself.
    EXPECT_EQ(First->GetFighterInputs(), nullptr);
    EXPECT_EQ(First->GetPlayerController(), nullptr);
    EXPECT_TRUE(First->WantsPlayerController());
    CPU->Action = EKVRAIAction::KVRAIA_CPU;
    EXPECT_EQ(First->GetFighterInputs(), CPU->Inputs);
    EXPECT_FALSE(First->WantsPlayerController());
    // Standing is no request for a human, but it gives no inputs either, so callers of
    // GetFighterInputs must expect null even when a controller is there.
    CPU->Action = EKVRAIAction::KVRAIA_Stand;
    EXPECT_EQ(First->GetFighterInputs(), nullptr);
}

TEST_F(FKVRPawnTest, SetControllerIdNeedsAHumanPlayer)
{
    SpawnFighters();
    EXPECT_FALSE(First->SetControllerId(3));
}

TEST_F(FKVRPawnTest, AFighterWithoutItsMainMeshStillStandsFacesAndMoves)
{
    SpawnFighters(-150.f, 150.f, AKVRTestFighterWithoutMesh::StaticClass(), nullptr);
    ASSERT_EQ(First->SkeletalMesh, nullptr);
    ASSERT_NE(First->SecondaryMesh, nullptr);
    // Without the main mesh the secondary one hangs directly on the capsule, so it still follows
    // the fighter.
    EXPECT_EQ(First->SecondaryMesh->GetAttachParent(), First->Capsule);
    First->RefreshFacing();
    EXPECT_EQ(First->AnimationFramesElapsed(), 0);
    // With no mesh to play on, PlayAnim returns false even though the asset and the opponent are
    // there.
    EXPECT_FALSE(First->PlayAnim(MakeTestSequence("Any"), false, -1.f, 0.f, 0.f, false, false));
    First->MovementComponent->bOnGround = false;
    // The fighter is lifted 100 units and marked as airborne, so it has to fall and land by
    // itself. A LandedCount of 1 after 60 steps shows that landing is reported once, not on every
    // frame spent on the ground.
    First->SetActorLocation(First->GetActorLocation() + FVector(0.f, 0.f, 100.f));
    Step(60);
    EXPECT_TRUE(First->MovementComponent->bOnGround);
    EXPECT_EQ(First->LandedCount, 1);
}

TEST_F(FKVRPawnTest, SetActorToFollowNeedsACamera)
{
    SpawnFighters();
    // Without a camera the call has nothing to pass the target to. It must return quietly and must
    // not create a camera.
    First->SetActorToFollow(Second);
    EXPECT_EQ(First->Camera, nullptr);
}
