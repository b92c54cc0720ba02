// Collision settings, presets, shape sizes and scaled sizes, world shapes and bounds of the shape components.
#include "Engine/Engine/Collision/CollisionTestTypes.h"

#include "Engine/Components/StaticMeshComponent.h"

namespace
{
// Adds nothing to the world fixture; it gives these tests a suite name of their own.
class CollisionComponentTest : public FCollisionWorldFixture
{
};

TEST_F(CollisionComponentTest, ShapesStartAsBlockingDynamicObjectsWithOverlapEvents)
{
    // The casts give the braced list one element type; three different pointer types could not be
    // deduced together.
    for (UPrimitiveComponent* Shape : {static_cast<UPrimitiveComponent*>(NewObject<UCapsuleComponent>()),
                                       static_cast<UPrimitiveComponent*>(NewObject<UBoxComponent>()),
                                       static_cast<UPrimitiveComponent*>(NewObject<USphereComponent>())})
    {
        EXPECT_EQ(Shape->GetCollisionObjectType(), ECC_WorldDynamic);
        EXPECT_EQ(Shape->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
        EXPECT_TRUE(Shape->GetGenerateOverlapEvents());
        for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
        {
            EXPECT_EQ(Shape->GetCollisionResponseToChannel(static_cast<ECollisionChannel>(Channel)),
                      ECR_Block);
        }
    }
    UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>();
    EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision) << "meshes have no collision";
}

TEST_F(CollisionComponentTest, ChannelValuesAreFixed)
{
    // The numbers are pinned rather than just their order. The game channels follow the engine's
    // last one at 13, so channel N has the value 13 + N: the first is 14 and the eighteenth 31.
    EXPECT_EQ(int32(ECC_WorldStatic), 0);
    EXPECT_EQ(int32(ECC_Destructible), 7);
    EXPECT_EQ(int32(ECC_EngineTraceChannel6), 13);
    EXPECT_EQ(int32(ECC_GameTraceChannel1), 14);
    EXPECT_EQ(int32(ECC_GameTraceChannel2), 15);
    EXPECT_EQ(int32(ECC_GameTraceChannel18), 31);
    // This order makes the weaker of two responses the smaller value, so Overlap against Block
    // gives Overlap.
    EXPECT_LT(ECR_Ignore, ECR_Overlap);
    EXPECT_LT(ECR_Overlap, ECR_Block);
    EXPECT_EQ(StaticEnum<ECollisionChannel>()->GetValueByName(FName("ECC_GameTraceChannel1")), 14);
}

// One preset and what it must set. Just two of the responses are sampled, towards pawns and
// towards dynamic objects, which is enough to tell the presets below apart.
struct FProfileCase
{
    const char* Profile;
    ECollisionEnabled::Type Enabled;
    ECollisionChannel ObjectType;
    ECollisionResponse ToPawn;
    ECollisionResponse ToWorldDynamic;
};

// The boxes of this suite are created without a world, so it does without the world fixture.
class CollisionProfileTest : public ::testing::TestWithParam<FProfileCase>
{
};

TEST_P(CollisionProfileTest, PresetSetsEnabledStateTypeAndResponses)
{
    const FProfileCase& Case = GetParam();
    UBoxComponent* Box = NewObject<UBoxComponent>();
    Box->SetCollisionProfileName(FName(Case.Profile));
    EXPECT_EQ(Box->GetCollisionProfileName(), FName(Case.Profile));
    EXPECT_EQ(Box->GetCollisionEnabled(), Case.Enabled);
    EXPECT_EQ(Box->GetCollisionObjectType(), Case.ObjectType);
    EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Pawn), Case.ToPawn);
    EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_WorldDynamic), Case.ToWorldDynamic);
    // No fixture looks after this box, so the test marks it for destruction itself.
    Box->MarkPendingKill();
}

// The last argument names each case after its preset, so a failure reads as .../Pawn instead of
// .../0. GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Presets, CollisionProfileTest,
    ::testing::Values(
        FProfileCase{"Pawn", ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Ignore, ECR_Block},
        FProfileCase{"NoCollision", ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore, ECR_Ignore},
        FProfileCase{"BlockAll", ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, ECR_Block},
        FProfileCase{"BlockAllDynamic", ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block,
                     ECR_Block},
        FProfileCase{"OverlapAllDynamic", ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap,
                     ECR_Overlap}),
    [](const ::testing::TestParamInfo<FProfileCase>& Info) { return std::string(Info.param.Profile); });

TEST_F(CollisionComponentTest, PairResponseIsTheWeakerSideAndNeedsQueriesOnBoth)
{
    UBoxComponent* Ring = NewObject<UBoxComponent>();
    Ring->SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName);
    UCapsuleComponent* Fighter = NewObject<UCapsuleComponent>();
    Fighter->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
    // The ring overlaps pawns, the fighter blocks dynamic objects: the pair overlaps.
    EXPECT_EQ(Ring->GetPairResponse(Fighter), ECR_Overlap);
    // Asked from the other side, the answer must be the same.
    EXPECT_EQ(Fighter->GetPairResponse(Ring), ECR_Overlap);
    // PhysicsOnly takes the ring out of queries, so the pair is ignored although the responses
    // themselves were not edited. Changing one setting by hand also drops the preset name, which
    // then reads as the custom one.
    Ring->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);
    EXPECT_EQ(Fighter->GetPairResponse(Ring), ECR_Ignore);
    EXPECT_EQ(Ring->GetCollisionProfileName(), UCollisionProfile::CustomCollisionProfileName);
}

TEST_F(CollisionComponentTest, PresetTableAnswersByName)
{
    FCollisionResponseTemplate Template;
    ASSERT_TRUE(UCollisionProfile::Get()->GetProfileTemplate(FName("pawn"), Template)) << "names ignore case";
    EXPECT_EQ(Template.ObjectType, ECC_Pawn);
    // Pawns ignore each other but block the first game channel, so a single common response would
    // not describe this preset.
    EXPECT_EQ(Template.ResponseToChannels.GetResponse(ECC_Pawn), ECR_Ignore);
    EXPECT_EQ(Template.ResponseToChannels.GetResponse(ECC_GameTraceChannel1), ECR_Block);
    // Custom marks settings edited by hand and has no entry in the table, so there is nothing to
    // look up.
    EXPECT_FALSE(UCollisionProfile::Get()->GetProfileTemplate(FName("Custom"), Template));
}

TEST_F(CollisionComponentTest, UnknownPresetChangesNothing)
{
    UBoxComponent* Box = NewObject<UBoxComponent>();
    // The box must keep its starting type and enabled state; a failed lookup may not leave it half
    // changed.
    Box->SetCollisionProfileName(FName("NoSuchPreset"));
    EXPECT_EQ(Box->GetCollisionObjectType(), ECC_WorldDynamic);
    EXPECT_EQ(Box->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
}

TEST_F(CollisionComponentTest, CapsuleHalfHeightNeverDropsBelowItsRadius)
{
    UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>();
    EXPECT_EQ(Capsule->GetUnscaledCapsuleRadius(), 22.f);
    EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 44.f);
    // Half height 20 first, then radius 20: the half height was clamped to 22 and stays there.
    Capsule->SetCapsuleHalfHeight(20);
    // The radius is still 22 here, so the requested 20 is raised to 22.
    EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 22.f);
    // The smaller radius would now allow a half height of 20, but the earlier request is not
    // remembered and 22 remains.
    Capsule->SetCapsuleRadius(20);
    EXPECT_EQ(Capsule->GetUnscaledCapsuleRadius(), 20.f);
    EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 22.f);
    // Negative sizes become zero rather than their absolute value.
    Capsule->SetCapsuleSize(-5, -1);
    EXPECT_EQ(Capsule->GetUnscaledCapsuleRadius(), 0.f);
    EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 0.f);
}

TEST_F(CollisionComponentTest, ScaledSizesUseAbsoluteScales)
{
    ACollisionCapsuleActor* Actor = SpawnAt<ACollisionCapsuleActor>("Mirrored", FVector(10, 20, 30));
    // The three axes differ in size and two are negative, which shows both which axis each shape
    // uses and that signs are dropped. The capsule's radius takes the smaller of X and Y, 22 x 2 =
    // 44, and its half height takes Z, 44 x 0.5 = 22.
    Actor->SetActorScale3D(FVector(-2, 3, -0.5f));
    EXPECT_FLOAT_EQ(Actor->Capsule->GetScaledCapsuleRadius(), 22.f * 2.f);
    EXPECT_FLOAT_EQ(Actor->Capsule->GetScaledCapsuleHalfHeight(), 44.f * 0.5f);
    FWorldShape Shape;
    ASSERT_TRUE(Actor->Capsule->GetWorldCollisionShape(Shape));
    EXPECT_EQ(Shape.Kind, FWorldShape::EKind::Capsule);
    EXPECT_FLOAT_EQ(Shape.Radius, 44.f);
    EXPECT_PRED_FORMAT3(VectorNear, Shape.Center, FVector(10, 20, 30), 1e-4f);

    UBoxComponent* Box = NewObject<UBoxComponent>(Actor, FName("Box"));
    Box->SetBoxExtent(FVector(1, 2, 3));
    Box->SetupAttachment(Actor->Capsule);
    Box->RegisterComponent();
    // A box scales axis by axis with positive factors: (1, 2, 3) times (2, 3, 0.5) is (2, 6, 1.5).
    EXPECT_PRED_FORMAT3(VectorNear, Box->GetScaledBoxExtent(), FVector(2, 6, 1.5f), 1e-5f);

    USphereComponent* Sphere = NewObject<USphereComponent>(Actor, FName("Sphere"));
    Sphere->SetupAttachment(Actor->Capsule);
    Sphere->RegisterComponent();
    // A sphere has to stay round, so the smallest of the three factors applies to it: 32 x 0.5 =
    // 16.
    EXPECT_FLOAT_EQ(Sphere->GetScaledSphereRadius(), 32.f * 0.5f);
}

TEST_F(CollisionComponentTest, BoundsFollowTheShapeRegisteredOrNot)
{
    // This capsule is never registered with a world; its bounds must still follow each setter at
    // once.
    UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>();
    Capsule->SetWorldLocation(FVector(100, 0, 0));
    EXPECT_PRED_FORMAT3(VectorNear, Capsule->Bounds.Origin, FVector(100, 0, 0), 1e-4f);
    // The extent is the radius on X and Y and the half height on Z, where the half height includes
    // the round caps.
    EXPECT_PRED_FORMAT3(VectorNear, Capsule->Bounds.BoxExtent, FVector(22, 22, 44), 1e-4f);
    Capsule->SetCapsuleSize(10, 30);
    EXPECT_PRED_FORMAT3(VectorNear, Capsule->Bounds.BoxExtent, FVector(10, 10, 30), 1e-4f);
    // Turned on its side, the capsule's bounds lie along X.
    Capsule->SetWorldRotation(FRotator(90, 0, 0));
    EXPECT_PRED_FORMAT3(VectorNear, Capsule->Bounds.BoxExtent, FVector(30, 10, 10), 1e-3f);

    UBoxComponent* Box = NewObject<UBoxComponent>();
    Box->SetBoxExtent(FVector(10, 20, 5));
    // A quarter turn about Z swaps the X and Y extents, so (10, 20, 5) becomes (20, 10, 5).
    Box->SetWorldRotation(FRotator(0, 90, 0));
    EXPECT_PRED_FORMAT3(VectorNear, Box->Bounds.BoxExtent, FVector(20, 10, 5), 1e-3f);

    UStaticMesh* MeshAsset = NewObject<UStaticMesh>();
    // The asset's centre lies 50 above its own origin, so the component at (5, 0, 0) must report
    // its bounds around (5, 0, 50).
    MeshAsset->Bounds = FBoxSphereBounds(FVector(0, 0, 50), FVector(10, 10, 50), 60);
    UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>();
    Mesh->SetWorldLocation(FVector(5, 0, 0));
    Mesh->SetStaticMesh(MeshAsset);
    EXPECT_PRED_FORMAT3(VectorNear, Mesh->Bounds.Origin, FVector(5, 0, 50), 1e-4f);
}

// A moved capsule takes its bounds from the shape the overlap walk placed: it must be the shape at the new
// place and the new size, exactly as CalcBounds makes it.
TEST_F(CollisionComponentTest, BoundsAfterAMoveMatchTheShapeAtTheNewPlaceAndSize)
{
    ACollisionCapsuleActor* Actor = SpawnAt<ACollisionCapsuleActor>("Mover", FVector(10, 20, 30));
    // The centres are 5 apart and both radii are 22, so the capsules overlap from the start and
    // each takes part in the other's overlap walk.
    ACollisionCapsuleActor* Neighbour = SpawnAt<ACollisionCapsuleActor>("Neighbour", FVector(15, 20, 30));
    UCapsuleComponent* Capsule = Actor->Capsule;
    // Compares exactly, without a tolerance: the stored bounds must be the very numbers that
    // CalcBounds gives for the current transform. Bounds left over from an earlier size or place
    // fail here.
    const auto ExpectBoundsOfCurrentShape = [Capsule]()
    {
        const FBoxSphereBounds Expected = Capsule->CalcBounds(Capsule->GetComponentTransform());
        EXPECT_EQ(Capsule->Bounds.Origin, Expected.Origin);
        EXPECT_EQ(Capsule->Bounds.BoxExtent, Expected.BoxExtent);
        EXPECT_EQ(Capsule->Bounds.SphereRadius, Expected.SphereRadius);
    };
    Actor->SetActorLocation(FVector(40, 20, 30));
    ExpectBoundsOfCurrentShape();
    // The neighbour's walk places this capsule's shape; a resize then a turn must not reuse it.
    Neighbour->SetActorLocation(FVector(45, 20, 30));
    Capsule->SetCapsuleSize(12, 50, false);
    // The roll of 90 degrees lays the capsule along Y, so its half height of 50 shows up as the Y
    // extent.
    Actor->SetActorRotation(FRotator(0, 0, 90));
    ExpectBoundsOfCurrentShape();
    EXPECT_NEAR(Capsule->Bounds.BoxExtent.Y, 50.f, 1e-3f);
    // Scaling changes the size without a resize call, which must also discard the old shape: 50 x
    // 2 = 100.
    Actor->SetActorScale3D(FVector(2, 2, 2));
    ExpectBoundsOfCurrentShape();
    EXPECT_NEAR(Capsule->Bounds.BoxExtent.Y, 100.f, 1e-3f);
}

TEST_F(CollisionComponentTest, CustomPrimitiveDataGrowsWithZeros)
{
    UBoxComponent* Box = NewObject<UBoxComponent>();
    // Writing index 3 of an empty array makes four entries, with zeros in those before it.
    Box->SetCustomPrimitiveDataFloat(3, 0.5f);
    const TArray<float>& Data = Box->GetCustomPrimitiveData().Data;
    ASSERT_EQ(Data.Num(), 4);
    EXPECT_EQ(Data[0], 0.f);
    EXPECT_EQ(Data[2], 0.f);
    EXPECT_EQ(Data[3], 0.5f);
    // An index already inside the array is overwritten in place; the length stays at four.
    Box->SetCustomPrimitiveDataFloat(1, 2.f);
    EXPECT_EQ(Box->GetCustomPrimitiveData().Data.Num(), 4);
    EXPECT_EQ(Box->GetCustomPrimitiveData().Data[1], 2.f);
}

TEST_F(CollisionComponentTest, SpawningIntoBlockingGeometryCanBeRefused)
{
    // The wall's face is at X = 50. A capsule of radius 22 centred at 60 reaches back to 38, 12
    // units inside; centred at 200 it ends at 178 and stays clear.
    SpawnWall("Wall", FVector::ZeroVector, FVector(50, 50, 50));
    FActorSpawnParameters Parameters;
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding;
    // The positions are passed by address, so they need to be named variables.
    const FVector Blocked(60, 0, 0);
    const FVector Clear(200, 0, 0);
    // A refused spawn is reported by a null actor, so callers using this handling method have to
    // check the result.
    EXPECT_EQ(World->SpawnActor(ACollisionCapsuleActor::StaticClass(), &Blocked, nullptr, Parameters),
              nullptr);
    EXPECT_NE(World->SpawnActor(ACollisionCapsuleActor::StaticClass(), &Clear, nullptr, Parameters), nullptr);
}
} // namespace
