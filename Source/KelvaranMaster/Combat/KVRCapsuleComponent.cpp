// The fighter's collision capsules: reflection, the debug mesh and materials, and the scene proxy.
#include "KelvaranMaster/Combat/KVRCapsuleComponent.h"

#include "CoreUObject/UObject/ObjectArray.h"
#include "CoreUObject/UObject/SoftObjectPath.h"
#include "Engine/Materials/MaterialInstanceDynamic.h"
#include "Engine/World/World.h"

namespace
{
// Draws a capsule by building a ring mesh in component space, giving it two dynamic material
// instances and copying both into a scene proxy. CreateSceneProxy drives the path: the mesh and
// materials must be ready first, because CopyFrom reads the component's arrays and pointers as
// they stand. After that a moving capsule hands over just its transform, which the proxy applies
// to the copied vertices as it draws. The mesh, the material instances and the proxy are reused
// where possible, so what a reused one held has to be overwritten or cleared.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
constexpr EPropertyFlags Reported = CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient;
const FName ColorParameter("Color");
const FName OpacityParameter("Opacity");
} // namespace

const TCHAR* const UKVRCapsuleComponent::DebugMaterialPath =
    TEXT("Material'/Game/UI/Debug/M_SimpleTranslucent.M_SimpleTranslucent'");

IMPLEMENT_CLASS(UKVRCapsuleComponent, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(FaceMat, Reported);
    REFLECT_PROPERTY(WireMat, Reported);
    REFLECT_PROPERTY(bDebug, Edit);
    REFLECT_PROPERTY(DebugColor, Edit);
}

IMPLEMENT_CLASS(UKVRHurtbox, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(DebugThickness, Edit);
}

IMPLEMENT_CLASS(UKVRHitShape, "/Script/KelvaranMaster") {}

UKVRCapsuleComponent::UKVRCapsuleComponent()
{
    // Boxes turn overlaps into hits after everything has moved.
    PrimaryComponentTick.TickGroup = TG_DuringPhysics;
}

void UKVRCapsuleComponent::UseHitboxCollision()
{
    SetCollisionObjectType(KVRHitboxChannel);
    // The blanket ignore has to come before the overlap response: it writes the response of every
    // channel and would otherwise wipe the overlap on KVRHitboxChannel.
    SetCollisionResponseToAllChannels(ECR_Ignore);
    SetCollisionResponseToChannel(KVRHitboxChannel, ECR_Overlap);
}

void UKVRCapsuleComponent::BuildDebugMesh()
{
    const float R = CapsuleRadius;
    const float H = CapsuleHalfHeight;
    // Exact comparison works here because the cached sizes are plain copies of the same floats.
    // The empty test forces a build while there are no vertices, whatever the sizes say.
    if (R == DebugMeshRadius && H == DebugMeshHalfHeight && !DebugVertices.IsEmpty())
    {
        return;
    }
    DebugMeshRadius = R;
    DebugMeshHalfHeight = H;
    const float LatitudeStep = PI / static_cast<float>(DebugRingCount - 1);
    // Sixteen steps of 22.5 degrees make the full turn, so step 16 lands on step 0 again and gives
    // the ring its seam vertex. Latitude goes from pole to pole in 17 steps of about 10.6 degrees.
    const float LongitudeStep = PI / (static_cast<float>(DebugRingSegments) / 2.f);
    DebugVertices.Reset();
    DebugNormals.Reset();
    DebugIndices.Reset();
    // Every ring takes the same longitudes, and every vertex of a ring the same latitude: each is turned into
    // its sine and cosine once (hitboxes rebuild the mesh whenever an attack resizes them).
    float CosLongitude[DebugRingVertexCount];
    float SinLongitude[DebugRingVertexCount];
    for (int32 Step = 0; Step < DebugRingVertexCount; ++Step)
    {
        const float Longitude = static_cast<float>(Step) * LongitudeStep;
        CosLongitude[Step] = FMath::Cos(Longitude);
        SinLongitude[Step] = FMath::Sin(Longitude);
    }
    for (int32 Ring = 0; Ring < DebugRingCount; ++Ring)
    {
        const float Latitude = PI / 2.f - static_cast<float>(Ring) * LatitudeStep;
        // The upper half of the rings sits on the top hemisphere, the lower half on the bottom one.
        const float HemisphereOffset = Ring < DebugRingCount / 2 ? H - R : -(H - R);
        // With R 30 and H 90 the offset is 60, so ring 0 lies at Z 90 and ring 17 at Z -90. Rings
        // 8 and 9 straddle the equator, and the band between them forms the straight side.
        const float Z = R * FMath::Sin(Latitude) + HemisphereOffset;
        const float RingRadius = R * FMath::Cos(Latitude);
        for (int32 Step = 0; Step < DebugRingVertexCount; ++Step)
        {
            const FVector Position(RingRadius * CosLongitude[Step], RingRadius * SinLongitude[Step], Z);
            DebugVertices.Add(Position);
            DebugNormals.Add(R != 0.f ? Position / R : FVector::ZeroVector);
        }
    }
    // Vertex numbers count from 1 here, as the mesh was first laid out; rings start every 17 vertices.
    const int32 LastRingStart = 1 + (DebugRingCount - 2) * DebugRingVertexCount;
    for (int32 RingStart = 1; RingStart <= LastRingStart; RingStart += DebugRingVertexCount)
    {
        for (int32 E = RingStart; E < RingStart + DebugRingSegments; ++E)
        {
            // As zero-based indices, E - 1 is the current vertex, E the next one on the ring and E
            // + 16 the one straight below. In the first band the current and next vertex are both
            // the top pole, so this triangle would have no area and is left out.
            if (RingStart != 1)
            {
                DebugIndices.Add(E + DebugRingSegments);
                DebugIndices.Add(E - 1);
                DebugIndices.Add(E);
            }
            // The last band omits this triangle for the same reason: its two lower vertices
            // coincide at the bottom pole. That leaves 512 triangles, or 1536 indices.
            if (RingStart != LastRingStart)
            {
                DebugIndices.Add(E + DebugRingSegments);
                DebugIndices.Add(E);
                DebugIndices.Add(E + DebugRingVertexCount);
            }
        }
    }
}

UMaterialInstanceDynamic* UKVRCapsuleComponent::RenewDebugMaterial(UMaterialInterface* Previous,
                                                                   UMaterialInterface* Parent)
{
    UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Previous);
    // The outer test keeps this capsule from clearing an instance that belongs to another object.
    // A changed parent rules out reuse here because this branch does not reassign it, while the
    // revived instance below gets its parent set.
    if (IsValid(Instance) && Instance->GetOuter() == this && Instance->Parent.Get() == Parent)
    {
        Instance->ClearParameterValues();
        return Instance;
    }
    // A capsule of a recycled actor makes again, as new, the instances it had in its last life.
    UWorld* World = GetWorld();
    if (UObject* Kept =
            World ? World->ReviveRetiredInner(*this, *UMaterialInstanceDynamic::StaticClass()) : nullptr)
    {
        UMaterialInstanceDynamic* Revived = static_cast<UMaterialInstanceDynamic*>(Kept);
        Revived->Parent = Parent;
        Revived->ClearParameterValues();
        return Revived;
    }
    return UMaterialInstanceDynamic::Create(Parent, this);
}

void UKVRCapsuleComponent::CreateDebugMaterials()
{
    BuildDebugMesh();
    // Found once while it stays loaded, and looked for again only once objects were made since it was
    // missing: the lookup by path is the costly part of a proxy rebuild.
    static const FSoftObjectPath DebugMaterialObjectPath(DebugMaterialPath);
    static TWeakObjectPtr<UMaterialInterface> DebugMaterial;
    // These statics are shared by all capsules. A miss noted at an object count of 5000 is not
    // retried until the count differs, while a material that was found and has since gone is
    // looked up again at once, because bMissing is still false.
    static uint32 MissingAtObjectsMade = 0;
    static bool bMissing = false;
    UMaterialInterface* Parent = DebugMaterial.Get();
    const uint32 ObjectsMade = FUObjectArray::Get().GetObjectsMadeCount();
    if (!Parent && (!bMissing || MissingAtObjectsMade != ObjectsMade))
    {
        Parent = Cast<UMaterialInterface>(DebugMaterialObjectPath.ResolveObject());
        DebugMaterial = Parent;
        bMissing = Parent == nullptr;
        MissingAtObjectsMade = ObjectsMade;
    }
    // Alpha is fixed at 1 because opacity goes through its own scalar parameter; the alpha of
    // DebugColor reaches neither material.
    const FLinearColor Opaque(DebugColor.R, DebugColor.G, DebugColor.B, 1.f);
    UMaterialInstanceDynamic* Face = RenewDebugMaterial(FaceMat, Parent);
    Face->SetVectorParameterValue(ColorParameter, Opaque);
    Face->SetScalarParameterValue(OpacityParameter, DebugFaceOpacity);
    UMaterialInstanceDynamic* Wire = RenewDebugMaterial(WireMat, Parent);
    Wire->SetVectorParameterValue(ColorParameter, Opaque);
    Wire->SetScalarParameterValue(OpacityParameter, DebugWireOpacity);
    FaceMat = Face;
    WireMat = Wire;
}

FPrimitiveSceneProxy* UKVRCapsuleComponent::CreateSceneProxy()
{
    CreateDebugMaterials();
    FKVRCapsuleSceneProxy* Proxy = nullptr;
    if (SpareProxy)
    {
        // Ownership passes to the caller, and SpareProxy stays empty until ReleaseSceneProxy fills
        // it again. One spare is held at a time.
        Proxy = SpareProxy.release();
        Proxy->CopyFrom(this);
    }
    else
    {
        Proxy = new FKVRCapsuleSceneProxy(this);
    }
    // Has to follow CopyFrom, which marks the proxy as shown whatever the component's visibility.
    Proxy->SetShown(ShouldRender());
    return Proxy;
}

void UKVRCapsuleComponent::ReleaseSceneProxy(FPrimitiveSceneProxy* Proxy)
{
    // Only this class's proxies are ever made for it.
    SpareProxy.reset(static_cast<FKVRCapsuleSceneProxy*>(Proxy));
}

void UKVRCapsuleComponent::GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials,
                                            bool bGetDebugMaterials) const
{
    (void)bGetDebugMaterials;
    if (IsValid(FaceMat))
    {
        OutMaterials.Add(FaceMat);
    }
    if (IsValid(WireMat))
    {
        OutMaterials.Add(WireMat);
    }
}

void UKVRCapsuleComponent::OnUpdateTransform()
{
    Super::OnUpdateTransform();
    // Only this class's proxies are ever made for it.
    if (FPrimitiveSceneProxy* Proxy = GetSceneProxy())
    {
        static_cast<FKVRCapsuleSceneProxy*>(Proxy)->SetLocalToWorld(GetComponentTransform());
    }
}

UKVRHitShape::UKVRHitShape()
{
    PrimaryComponentTick.bCanEverTick = true;
}

FKVRCapsuleSceneProxy::FKVRCapsuleSceneProxy(const UKVRCapsuleComponent* Component)
    : FPrimitiveSceneProxy(Component)
{
    CopyFrom(Component);
}

void FKVRCapsuleSceneProxy::CopyFrom(const UKVRCapsuleComponent* Component)
{
    SetShown(true);
    FaceMaterial = Component->FaceMat;
    WireMaterial = Component->WireMat;
    Color = Component->DebugColor;
    MaterialRelevance = FMaterialRelevance();
    LocalToWorld = Component->GetComponentTransform();
    // Emptied before the early return below, so a reused proxy without a valid face material keeps
    // no geometry from its last use. Reset keeps the allocations for the copies that follow.
    Positions.Reset();
    Normals.Reset();
    Indices.Reset();
    if (Component->FaceMat)
    {
        MaterialRelevance = Component->FaceMat->GetRelevance_Concurrent(GMaxRHIFeatureLevel);
    }
    if (Component->WireMat)
    {
        MaterialRelevance |= Component->WireMat->GetRelevance_Concurrent(GMaxRHIFeatureLevel);
    }
    if (!IsValid(Component->FaceMat))
    {
        return;
    }
    Positions.Append(Component->DebugVertices);
    Normals.Append(Component->DebugNormals);
    // A strip of neighbouring vertices closes the seams of the ring layout. Written in place: a fighter's
    // capsules copy their meshes again with every rebuild of their render state.
    const int32 Count = Positions.Num();
    const int32 NumDebugIndices = Component->DebugIndices.Num();
    // A built mesh has 306 vertices and gets 2 * 303 + 2 = 608 seam indices: the pairs (2, 3) to
    // (304, 305), then (305, 2). The two tests stop the count from going negative for an empty
    // mesh.
    const int32 NumSeamIndices = (Count > 3 ? 2 * (Count - 3) : 0) + (Count > 2 ? 2 : 0);
    Indices.Reserve(NumDebugIndices + 2 * Count);
    // An index converted to unsigned keeps its bits: the debug indices are copied as they are.
    Indices.Append(reinterpret_cast<const uint32*>(Component->DebugIndices.GetData()), NumDebugIndices);
    Indices.SetNum(NumDebugIndices + NumSeamIndices);
    uint32* Out = Indices.GetData() + NumDebugIndices;
    for (int32 Index = 2; Index < Count - 1; ++Index)
    {
        *Out++ = static_cast<uint32>(Index);
        *Out++ = static_cast<uint32>(Index + 1);
    }
    if (Count > 2)
    {
        *Out++ = static_cast<uint32>(Count - 1);
        *Out++ = 2u;
    }
}

FKVRCapsuleSceneProxy::~FKVRCapsuleSceneProxy() = default;

SIZE_T FKVRCapsuleSceneProxy::GetTypeHash() const
{
    // The address of this static is the hash: unique within the process and the same for each
    // proxy of this class. The value stored in it is not read.
    static const uint8 UniquePointer = 0;
    return reinterpret_cast<SIZE_T>(&UniquePointer);
}

void FKVRCapsuleSceneProxy::GetDynamicMeshElements(const TArray<const FSceneView*>& Views,
                                                   const FSceneViewFamily& ViewFamily, uint32 VisibilityMap,
                                                   FMeshElementCollector& Collector) const
{
    (void)ViewFamily;
    (void)VisibilityMap;
    if (!FaceMaterial.IsValid())
    {
        return;
    }
    const FVector Scale = LocalToWorld.GetScale3D();
    // An odd number of negative axes mirrors the mesh and turns its triangles inside out. Scale
    // (1, -1, 1) gives -1, so triangle (a, b, c) is emitted below as (a, c, b); scale (-1, -1, 1)
    // gives 1 and keeps the order.
    const bool bReverseCulling = Scale.X * Scale.Y * Scale.Z < 0.f;
    FMeshBatch Batch;
    Batch.Color = Color;
    Batch.Vertices.Reserve(Positions.Num());
    for (const FVector& Position : Positions)
    {
        Batch.Vertices.Add(FDynamicMeshVertex(LocalToWorld.TransformPosition(Position)));
    }
    // A triangle list: a trailing partial triangle is dropped.
    const int32 NumTriangles = Indices.Num() / 3;
    // A full mesh has 1536 + 608 = 2144 indices, which makes 714 triangles and leaves 2 indices
    // over.
    Batch.Indices.Reserve(NumTriangles * 3);
    for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
    {
        const int32 First = Triangle * 3;
        Batch.Indices.Add(Indices[First]);
        Batch.Indices.Add(Indices[First + (bReverseCulling ? 2 : 1)]);
        Batch.Indices.Add(Indices[First + (bReverseCulling ? 1 : 2)]);
    }
    for (int32 ViewIndex = 0; ViewIndex < Views.Num(); ++ViewIndex)
    {
        Collector.AddMesh(ViewIndex, Batch, this);
    }
}

FPrimitiveViewRelevance FKVRCapsuleSceneProxy::GetViewRelevance(const FSceneView* View) const
{
    (void)View;
    FPrimitiveViewRelevance Relevance;
    Relevance.bDrawRelevance = IsShown();
    Relevance.bDynamicRelevance = true;
    MaterialRelevance.SetPrimitiveViewRelevance(Relevance);
    return Relevance;
}

bool FKVRCapsuleSceneProxy::CanBeOccluded() const
{
    // A material that ignores depth shows through whatever stands in front of it, so occlusion
    // culling would hide a capsule that should still be visible.
    return !MaterialRelevance.bDisableDepthTest;
}

uint32 FKVRCapsuleSceneProxy::GetMemoryFootprint() const
{
    const SIZE_T Allocated = static_cast<SIZE_T>(Positions.Num() + Normals.Num()) * sizeof(FVector) +
                             static_cast<SIZE_T>(Indices.Num()) * sizeof(uint32);
    return static_cast<uint32>(sizeof(*this) + Allocated);
}
