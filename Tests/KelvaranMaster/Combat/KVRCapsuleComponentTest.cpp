// UKVRCapsuleComponent: the debug capsule mesh, and the fighter's box visibility switch.
#include "KelvaranMaster/Combat/KVRCapsuleComponent.h"
#include "Engine/Debug/DebugDrawSink.h"
#include "Engine/Materials/MaterialInstanceDynamic.h"
#include "Engine/Rendering/RenderScene.h"
#include "Support/Game/GameTestWorld.h"
#include "Support/Game/HitboxFixtures.h"

#include <gtest/gtest.h>

namespace
{
struct FCapsuleSize
{
    const char* Name;
    float Radius;
    float HalfHeight;
};

constexpr int32 Rings = 18;
constexpr int32 RingVertices = 17;

/** The height of ring Ring: on the top hemisphere for the upper nine rings, on the bottom one below. */
float RingHeight(const FCapsuleSize& Size, int32 Ring)
{
    const float Latitude = PI / 2.f - static_cast<float>(Ring) * PI / 17.f;
    const float Offset = Size.HalfHeight - Size.Radius;
    return Size.Radius * FMath::Sin(Latitude) + (Ring < 9 ? Offset : -Offset);
}
} // namespace

TEST(KVRCapsuleComponent, DebugMeshIsEighteenRingsFromPoleToPoleOverTheCapsule)
{
    const FCapsuleSize Sizes[] = {{"sphere", 20.f, 20.f}, {"tall capsule", 10.f, 40.f}};
    for (const FCapsuleSize& Size : Sizes)
    {
        SCOPED_TRACE(Size.Name);
        UKVRCapsuleComponent* Capsule = NewObject<UKVRCapsuleComponent>();
        Capsule->SetCapsuleSize(Size.Radius, Size.HalfHeight);
        Capsule->CreateDebugMaterials();

        ASSERT_EQ(Capsule->DebugVertices.Num(), Rings * RingVertices);
        ASSERT_EQ(Capsule->DebugNormals.Num(), Rings * RingVertices);
        // 17 rows of 16 quads; the first and last rows have one triangle per quad.
        EXPECT_EQ(Capsule->DebugIndices.Num(), (15 * 32 + 2 * 16) * 3);
        for (const int32 Index : Capsule->DebugIndices)
        {
            ASSERT_TRUE(Index >= 0 && Index < Rings * RingVertices) << Index;
        }
        const FVector Top = Capsule->DebugVertices[0];
        const FVector Bottom = Capsule->DebugVertices.Last();
        EXPECT_NEAR(Top.Z, Size.HalfHeight, 1e-4f);
        EXPECT_NEAR(Bottom.Z, -Size.HalfHeight, 1e-4f);
        EXPECT_NEAR(FVector(Top.X, Top.Y, 0.f).Size(), 0.f, 1e-4f);
        for (int32 Ring = 0; Ring < Rings; ++Ring)
        {
            const float Latitude = PI / 2.f - static_cast<float>(Ring) * PI / 17.f;
            const float RingRadius = Size.Radius * FMath::Cos(Latitude);
            // Longitude step 4 is a quarter turn: the vertex lies on +Y; the last repeats the first.
            const FVector Quarter = Capsule->DebugVertices[Ring * RingVertices + 4];
            const FVector First = Capsule->DebugVertices[Ring * RingVertices];
            const FVector Seam = Capsule->DebugVertices[Ring * RingVertices + 16];
            EXPECT_NEAR(Quarter.Z, RingHeight(Size, Ring), 1e-4f) << "ring " << Ring;
            EXPECT_NEAR(Quarter.Y, RingRadius, 1e-4f) << "ring " << Ring;
            EXPECT_NEAR(Quarter.X, 0.f, 1e-4f) << "ring " << Ring;
            EXPECT_NEAR(First.X, RingRadius, 1e-4f) << "ring " << Ring;
            EXPECT_NEAR((Seam - First).Size(), 0.f, 1e-4f) << "ring " << Ring;
        }
        // The two middle rings meet the cylinder's ends symmetrically (on a sphere at mirrored heights).
        const float Middle = Size.Radius * FMath::Sin(PI / 34.f) + (Size.HalfHeight - Size.Radius);
        EXPECT_NEAR(Capsule->DebugVertices[8 * RingVertices].Z, Middle, 1e-4f);
        EXPECT_NEAR(Capsule->DebugVertices[9 * RingVertices].Z, -Middle, 1e-4f);
        EXPECT_NE(Capsule->FaceMat, nullptr);
        EXPECT_NE(Capsule->WireMat, nullptr);
        TArray<UMaterialInterface*> Used;
        Capsule->GetUsedMaterials(Used);
        EXPECT_EQ(Used.Num(), 2);
    }
}

// Rebuilt render states reuse the capsule's material instances and mesh: a rebuild must still show what a
// first build would, after the capsule changed size and colour and after someone set a parameter of its own.
TEST(KVRCapsuleComponent, RebuiltDebugMaterialsAndMeshMatchAFirstBuild)
{
    UKVRCapsuleComponent* Capsule = NewObject<UKVRCapsuleComponent>();
    Capsule->SetCapsuleSize(10.f, 40.f);
    Capsule->CreateDebugMaterials();
    auto* Face = Cast<UMaterialInstanceDynamic>(Capsule->FaceMat);
    ASSERT_NE(Face, nullptr);
    Face->SetScalarParameterValue(FName("Extra"), 3.f);

    Capsule->SetCapsuleSize(20.f, 20.f);
    Capsule->DebugColor = FLinearColor(1.f, 0.f, 0.f, 0.5f);
    Capsule->CreateDebugMaterials();

    UKVRCapsuleComponent* Fresh = NewObject<UKVRCapsuleComponent>();
    Fresh->SetCapsuleSize(20.f, 20.f);
    Fresh->DebugColor = FLinearColor(1.f, 0.f, 0.f, 0.5f);
    Fresh->CreateDebugMaterials();
    ASSERT_EQ(Capsule->DebugVertices.Num(), Fresh->DebugVertices.Num());
    for (int32 Index = 0; Index < Fresh->DebugVertices.Num(); ++Index)
    {
        ASSERT_EQ(Capsule->DebugVertices[Index], Fresh->DebugVertices[Index]) << Index;
    }
    EXPECT_EQ(Capsule->DebugIndices, Fresh->DebugIndices);
    EXPECT_EQ(Capsule->FaceMat, Face);
    for (UMaterialInterface* Material : {Capsule->FaceMat, Capsule->WireMat})
    {
        const auto* Instance = Cast<UMaterialInstanceDynamic>(Material);
        ASSERT_NE(Instance, nullptr);
        EXPECT_EQ(Instance->K2_GetVectorParameterValue(FName("Color")), FLinearColor(1.f, 0.f, 0.f, 1.f));
        float Extra = 0.f;
        EXPECT_FALSE(Instance->GetScalarParameterValue(FName("Extra"), Extra));
    }
    EXPECT_EQ(Cast<UMaterialInstanceDynamic>(Capsule->FaceMat)->K2_GetScalarParameterValue(FName("Opacity")),
              UKVRCapsuleComponent::DebugFaceOpacity);
}

class FHitboxVisibilityTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        Step(1);
    }

    /** Mesh elements the last render drew for Box. */
    int32 RenderedElementsOf(const UPrimitiveComponent* Box) const
    {
        FDebugDrawSink& Sink = World->GetDebugDrawSink();
        Sink.BeginMeshElements();
        World->GetRenderScene().UpdateDirtyComponents();
        FSceneViewFamily Family;
        FSceneView View;
        Family.Views.Add(&View);
        World->GetRenderScene().DrawProxies(Family, Sink);
        int32 Count = 0;
        for (const FMeshElementRecord& Element : Sink.GetMeshElements())
        {
            Count += Element.Proxy != nullptr && Element.Proxy == Box->GetSceneProxy() ? 1 : 0;
        }
        return Count;
    }
};

TEST_F(FHitboxVisibilityTest, ShowsAndHidesTheBoxesOnTheMeshAndThoseMadeLater)
{
    UKVRHurtbox* Hurtbox = First->AddHurtbox(NAME_None, 15.f, 50.f);
    UKVRHitbox* Before = AddTestHitbox(*First, {});
    ASSERT_NE(Hurtbox, nullptr);
    ASSERT_NE(Before, nullptr);
    EXPECT_TRUE(Hurtbox->bHiddenInGame);
    EXPECT_TRUE(Before->bHiddenInGame);
    EXPECT_EQ(RenderedElementsOf(Hurtbox), 0);
    EXPECT_EQ(Hurtbox->DebugColor, FLinearColor(First->HurtboxDebugColor));
    EXPECT_EQ(Before->DebugColor, FLinearColor(First->HitboxDebugColor));

    First->HitboxVisibility(true);
    UKVRHitbox* After = AddTestHitbox(*First, {});
    EXPECT_FALSE(Hurtbox->bHiddenInGame);
    EXPECT_FALSE(Before->bHiddenInGame);
    EXPECT_FALSE(After->bHiddenInGame);
    EXPECT_TRUE(After->bDebug);
    EXPECT_EQ(RenderedElementsOf(Hurtbox), 1);
    EXPECT_EQ(RenderedElementsOf(Before), 1);
    EXPECT_EQ(RenderedElementsOf(After), 1);

    // The drawn mesh lies where the box is: its poles one half height above and below the component. Half
    // height 20 comes before radius 20 and cannot go below the default radius 22 then, so it stays 22.
    const FMeshElementRecord* Drawn = nullptr;
    for (const FMeshElementRecord& Element : World->GetDebugDrawSink().GetMeshElements())
    {
        Drawn = Element.Proxy == After->GetSceneProxy() ? &Element : Drawn;
    }
    ASSERT_NE(Drawn, nullptr);
    const FVector Centre = After->GetComponentLocation();
    EXPECT_NEAR((Drawn->Vertices[0].Position - Centre).Size(), 22.f, 1e-3f);
    EXPECT_NEAR((Drawn->Vertices.Last().Position - Centre).Size(), 22.f, 1e-3f);
    EXPECT_NEAR(((Drawn->Vertices[0].Position + Drawn->Vertices.Last().Position) / 2.f - Centre).Size(), 0.f,
                1e-3f);

    First->HitboxVisibility(false);
    EXPECT_TRUE(Hurtbox->bHiddenInGame);
    EXPECT_TRUE(After->bHiddenInGame);
    EXPECT_EQ(RenderedElementsOf(Hurtbox), 0);
    EXPECT_EQ(RenderedElementsOf(After), 0);
    EXPECT_TRUE(AddTestHitbox(*First, {})->bHiddenInGame);
}
