// AKVRStageBounds: the four blocking boxes, their shape from the fields and their collision.
#include "KelvaranMaster/Match/KVRStageBounds.h"
#include "Engine/Components/BoxComponent.h"
#include "KelvaranMaster/Match/KVRWorldSettings.h"
#include "Support/Game/GameTestWorld.h"

using FKVRStageBoundsTest = FGameTestWorld;

namespace
{
// The expected shape of one box. Extent holds half sizes, as box components do, and Location is
// relative to the bounds' root.
struct FBoxCase
{
    UBoxComponent* Box;
    FVector Extent;
    FVector Location;
};

// Shared by the tests so that the shape is worked out from whatever the fields hold at the time of
// the call.
void ExpectShape(const AKVRStageBounds& Bounds)
{
    const float H = Bounds.HorizontalBoundsHalfExtent;
    const float C = Bounds.CeilingHeight;
    const float T = Bounds.VolumeThickness;
    // With H, C and T all 2000, a wall has its centre at X 4000 and half width 2000, so its inner
    // face is at 2000. It is 1000 in half height around Z 1000, spanning floor to ceiling. The
    // floor's half length of 6000 reaches the walls' outer faces, which leaves no gap at the
    // corners.
    const FBoxCase Cases[] = {
        {Bounds.LeftBound, FVector(T, T, C / 2.f), FVector(-(H + T), 0.f, C / 2.f)},
        {Bounds.RightBound, FVector(T, T, C / 2.f), FVector(H + T, 0.f, C / 2.f)},
        {Bounds.FloorBound, FVector(2.f * T + H, T, T), FVector(0.f, 0.f, -T)},
        {Bounds.CeilingBound, FVector(2.f * T + H, T, T), FVector(0.f, 0.f, C + T)},
    };
    for (const FBoxCase& Case : Cases)
    {
        // A failed ASSERT leaves only this function, not the calling test, and it needs a function
        // that returns void.
        ASSERT_NE(Case.Box, nullptr);
        EXPECT_EQ(Case.Box->GetUnscaledBoxExtent(), Case.Extent) << *Case.Box->GetName();
        EXPECT_EQ(Case.Box->GetRelativeLocation(), Case.Location) << *Case.Box->GetName();
        EXPECT_EQ(Case.Box->GetAttachParent(), Bounds.GetRootComponent()) << *Case.Box->GetName();
    }
}
} // namespace

TEST_F(FKVRStageBoundsTest, DefaultsPutTheWallsAtTwoThousandAndTheFloorAtZero)
{
    const AKVRStageBounds& Defaults = *GetDefault<AKVRStageBounds>();
    EXPECT_FLOAT_EQ(Defaults.HorizontalBoundsHalfExtent, 2000.f);
    EXPECT_FLOAT_EQ(Defaults.CeilingHeight, 2000.f);
    EXPECT_FLOAT_EQ(Defaults.VolumeThickness, 2000.f);
    EXPECT_FLOAT_EQ(Defaults.MaxDistance, 800.f);
    EXPECT_FLOAT_EQ(Defaults.SpawnDistance, 200.f);
    ExpectShape(*Bounds);
    // The inner faces: walls at ±H, the floor's top at 0, the ceiling's bottom at C.
    EXPECT_FLOAT_EQ(
        Bounds->RightBound->GetRelativeLocation().X - Bounds->RightBound->GetUnscaledBoxExtent().X, 2000.f);
    EXPECT_FLOAT_EQ(
        Bounds->FloorBound->GetRelativeLocation().Z + Bounds->FloorBound->GetUnscaledBoxExtent().Z, 0.f);
    EXPECT_FLOAT_EQ(Bounds->CeilingBound->GetRelativeLocation().Z -
                        Bounds->CeilingBound->GetUnscaledBoxExtent().Z,
                    2000.f);
    // Without a tick, a changed field does not reach the boxes during play by itself; the reshape
    // test below covers the moments when it does.
    EXPECT_FALSE(Bounds->PrimaryActorTick.bCanEverTick);
}

TEST_F(FKVRStageBoundsTest, TheBoxesBlockEverythingButTheSecondProjectChannel)
{
    for (UBoxComponent* Box :
         {Bounds->LeftBound, Bounds->RightBound, Bounds->FloorBound, Bounds->CeilingBound})
    {
        EXPECT_EQ(Box->GetCollisionObjectType(), ECC_WorldStatic);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_GameTraceChannel1), ECR_Block);
        // The one channel tested that passes through. Changing it to block would stop whatever
        // uses that channel at the stage's edges.
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_GameTraceChannel2), ECR_Ignore);
    }
}

TEST_F(FKVRStageBoundsTest, ConstructionAndPlayReshapeTheBoxesFromTheFields)
{
    Bounds->HorizontalBoundsHalfExtent = 1000.f;
    // Writing the field alone does not move a box, so the construction step is called by hand.
    Bounds->OnConstruction(Bounds->GetActorTransform());
    ExpectShape(*Bounds);
    // Twice the thickness of 2000 plus the new half extent of 1000.
    EXPECT_FLOAT_EQ(Bounds->FloorBound->GetUnscaledBoxExtent().X, 5000.f);
    Bounds->CeilingHeight = 1200.f;
    // This time construction is not called again: the first step has to bring the boxes in line. A
    // ceiling of 1200 gives walls of half height 600 and a ceiling box centred at 3200.
    Step(1);
    ExpectShape(*Bounds);
}

TEST_F(FKVRStageBoundsTest, TheWorldSettingsCameraValuesStartAtZero)
{
    // A field of view of zero is also the case that the game mode replaces with 90 degrees, so
    // untouched settings still give a usable camera angle.
    const FKVRCameraWorldSettings Settings;
    EXPECT_FLOAT_EQ(Settings.FoV, 0.f);
    EXPECT_FLOAT_EQ(Settings.BounceShakeTime, 0.f);
    EXPECT_FLOAT_EQ(GetDefault<AKVRWorldSettings>()->CameraSettings.MinDistance, 0.f);
}
