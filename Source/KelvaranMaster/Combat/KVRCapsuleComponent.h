// The fighter's collision capsules (UKVRCapsuleComponent, UKVRHurtbox), their debug mesh and the scene proxy
// that draws it, the marker component UKVRHitShape, and the hitbox collision channel.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Materials/MaterialInterface.h"
#include "Engine/Rendering/PrimitiveSceneProxy.h"

/** Hitboxes and hurtboxes take this channel as their object type and overlap nothing else. */
inline constexpr ECollisionChannel KVRHitboxChannel = ECC_GameTraceChannel1;

/**
 * A capsule that can show itself as a translucent mesh for training mode. The debug mesh is rebuilt from the
 * capsule's unscaled size whenever the engine asks for a new scene proxy; the component transform scales it.
 */
class FKVRCapsuleSceneProxy;
class UMaterialInstanceDynamic;

class UKVRCapsuleComponent : public UCapsuleComponent
{
    UCLASS_BODY(UKVRCapsuleComponent, UCapsuleComponent)

    UKVRCapsuleComponent();

    // The debug mesh: rings from the top pole down, one vertex per longitude and a repeated seam vertex.
    static constexpr int32 DebugRingCount = 18;
    static constexpr int32 DebugRingVertexCount = 17;
    /** Longitude steps around a ring (the last vertex repeats the first). */
    static constexpr int32 DebugRingSegments = 16;
    /** Opacity of the drawn faces and of the (undrawn) wire material. */
    static constexpr float DebugFaceOpacity = 0.4f;
    static constexpr float DebugWireOpacity = 1.f;
    /** The translucent material the debug instances derive from, when content has it loaded. */
    static const TCHAR* const DebugMaterialPath;

    UMaterialInterface* FaceMat = nullptr;
    UMaterialInterface* WireMat = nullptr;
    bool bDebug = false;
    FLinearColor DebugColor = FLinearColor(0.f, 1.f, 0.f, 0.5f);
    TArray<int32> DebugIndices;
    /** Component space. */
    TArray<FVector> DebugVertices;
    TArray<FVector> DebugNormals;

    /** Builds the debug mesh and its two material instances. */
    void CreateDebugMaterials();
    /** Object type the hitbox channel, every response ignored but an overlap on that channel. */
    void UseHitboxCollision();

    FPrimitiveSceneProxy* CreateSceneProxy() override;
    void GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials,
                          bool bGetDebugMaterials = false) const override;

protected:
    /** The proxy draws at the component's current place. */
    void OnUpdateTransform() override;
    /** Kept for the next CreateSceneProxy: a fighter's capsules rebuild their render state with every change
     * of depth layer or visibility, many times a match. */
    void ReleaseSceneProxy(FPrimitiveSceneProxy* Proxy) override;

private:
    /** Rebuilds the debug mesh unless it was built for the current size already. */
    void BuildDebugMesh();
    /** FaceMat or WireMat made again as a fresh instance of Parent: the one this component made before,
     * cleared (when it is still alive and of the same parent), or a new one. */
    UMaterialInstanceDynamic* RenewDebugMaterial(UMaterialInterface* Previous, UMaterialInterface* Parent);

    /** The size the debug mesh was last built for; negative before the first build. */
    float DebugMeshRadius = -1.f;
    float DebugMeshHalfHeight = -1.f;
    TUniquePtr<FKVRCapsuleSceneProxy> SpareProxy;
};

/** A fighter's permanent capsule on one of its bones; the only component a hitbox can hit. */
class UKVRHurtbox : public UKVRCapsuleComponent
{
    UCLASS_BODY(UKVRHurtbox, UKVRCapsuleComponent)

    UKVRHurtbox() = default;

    /** Copied from the fighter for debug display; the proxy does not use it. */
    float DebugThickness = 1.f;
};

/** A marker component content may add; it only ticks. */
class UKVRHitShape : public UActorComponent
{
    UCLASS_BODY(UKVRHitShape, UActorComponent)

    UKVRHitShape();
};

/**
 * Draws a capsule's debug mesh with its face material. Everything it draws is copied at construction except
 * the placement, which the component hands over as it moves.
 */
class FKVRCapsuleSceneProxy final : public FPrimitiveSceneProxy
{
public:
    explicit FKVRCapsuleSceneProxy(const UKVRCapsuleComponent* Component);
    ~FKVRCapsuleSceneProxy() override;
    /** Draws what Component shows now, as a proxy just made for it would (Component is the one it was made
     * for). */
    void CopyFrom(const UKVRCapsuleComponent* Component);

    SIZE_T GetTypeHash() const override;
    void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily,
                                uint32 VisibilityMap, FMeshElementCollector& Collector) const override;
    FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const override;
    bool CanBeOccluded() const override;
    uint32 GetMemoryFootprint() const override;

    void SetLocalToWorld(const FTransform& InLocalToWorld) { LocalToWorld = InLocalToWorld; }
    /** Index count of the mesh (the debug indices plus the extra strip the proxy appends). */
    int32 GetNumIndices() const { return Indices.Num(); }

private:
    TArray<FVector> Positions;
    TArray<FVector> Normals;
    TArray<uint32> Indices;
    TWeakObjectPtr<UMaterialInterface> FaceMaterial;
    TWeakObjectPtr<UMaterialInterface> WireMaterial;
    FLinearColor Color;
    FMaterialRelevance MaterialRelevance;
    FTransform LocalToWorld;
};
