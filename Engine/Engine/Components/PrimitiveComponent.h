// UPrimitiveComponent: a scene component with a shape: collision settings, overlaps, hits, bounds, drawing.
#pragma once

#include "Engine/Collision/CollisionTypes.h"
#include "Engine/Collision/HitResult.h"
#include "Engine/Collision/ShapeQueries.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/Rendering/CustomPrimitiveData.h"

class AActor;
class FCollisionScene;
class FPrimitiveSceneProxy;
class UMaterialInterface;
class UPrimitiveComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(FComponentBeginOverlapSignature, UPrimitiveComponent*,
                                             OverlappedComponent, AActor*, OtherActor, UPrimitiveComponent*,
                                             OtherComp, int32, OtherBodyIndex, bool, bFromSweep,
                                             const FHitResult&, SweepResult);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FComponentEndOverlapSignature, UPrimitiveComponent*,
                                              OverlappedComponent, AActor*, OtherActor, UPrimitiveComponent*,
                                              OtherComp, int32, OtherBodyIndex);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FComponentHitSignature, UPrimitiveComponent*, HitComponent,
                                              AActor*, OtherActor, UPrimitiveComponent*, OtherComp, FVector,
                                              NormalImpulse, const FHitResult&, Hit);

/**
 * Collision: a registered, query-enabled primitive takes part in traces and sweeps; with overlap events on
 * both sides, a pair whose weaker response is Overlap and whose shapes overlap is reported by
 * OnComponentBeginOverlap and OnComponentEndOverlap. Any change of transform, size or collision settings of a
 * registered primitive updates its overlaps at once.
 */
class UPrimitiveComponent : public USceneComponent
{
    UCLASS_BODY(UPrimitiveComponent, USceneComponent)

    UPrimitiveComponent();
    ~UPrimitiveComponent() override;

    /** World bounds, kept current whether registered or not. */
    FBoxSphereBounds Bounds;

    FComponentBeginOverlapSignature OnComponentBeginOverlap;
    FComponentEndOverlapSignature OnComponentEndOverlap;
    FComponentHitSignature OnComponentHit;

    // Collision settings.
    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
    bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
    bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(CollisionEnabled); }
    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
    void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
    void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const
    {
        return Responses.GetResponse(Channel);
    }
    const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return Responses; }
    /** Takes a preset's enabled state, object type and responses; an unknown name changes nothing. */
    void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
    /** The preset last taken, or "Custom" once a setting was changed on its own. */
    FName GetCollisionProfileName() const { return CollisionProfileName; }
    void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents);
    bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
    /** The weaker of this primitive's response to Other's object type and Other's response to this one's;
     *  Ignore unless both take part in queries. */
    ECollisionResponse GetPairResponse(const UPrimitiveComponent* Other) const
    {
        if (!Other || !IsQueryCollisionEnabled() || !Other->IsQueryCollisionEnabled())
        {
            return ECR_Ignore;
        }
        return FMath::Min(GetCollisionResponseToChannel(Other->GetCollisionObjectType()),
                          Other->GetCollisionResponseToChannel(GetCollisionObjectType()));
    }

    // Overlaps.
    /** Recomputes this component's overlaps and dispatches the begin and end events. */
    void UpdateOverlaps() override;
    /** Ends every current overlap (with events unless !bDoNotifies, this side's skipped with
     * bSkipNotifySelf); the set stays empty until the next update. */
    void ClearComponentOverlaps(bool bDoNotifies = true, bool bSkipNotifySelf = false);
    /** The components overlapped now, in their registration order. */
    const TArray<UPrimitiveComponent*>& GetOverlappingComponentsUnsafe() const
    {
        return OverlappingComponents;
    }
    void GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutOverlappingComponents) const;
    /** The distinct owners of the overlapped components (of ClassFilter or below when given). */
    void GetOverlappingActors(TArray<AActor*>& OutOverlappingActors,
                              const UClass* ClassFilter = nullptr) const;
    bool IsOverlappingComponent(const UPrimitiveComponent* OtherComp) const;
    bool IsOverlappingActor(const AActor* Other) const;

    // Shape.
    /** The collision shape this component would have at WorldTransform; false for a shapeless primitive. */
    virtual bool GetCollisionShapeAt(const FTransform& WorldTransform, FWorldShape& OutShape) const;
    /** The collision shape at the component's current transform. */
    bool GetWorldCollisionShape(FWorldShape& OutShape) const
    {
        return GetCollisionShapeAt(GetComponentTransform(), OutShape);
    }
    /**
     * The collision shape at the current transform, null for a shapeless primitive. Placed once per change of
     * transform or size: the scene's queries ask for every primitive's shape many times a frame.
     */
    const FPlacedShape* GetCachedWorldShape() const
    {
        if (bCachedShapeValid && CachedShapeTransformSerial == GetComponentToWorldSerial() &&
            CachedShapeSizeSerial == ShapeSizeSerial)
        {
            return bCachedShapeExists ? &CachedShape : nullptr;
        }
        return PlaceCachedWorldShape();
    }
    bool IsEncroachingBlockingGeometry() const override;

    // Bounds and drawing.
    /** The bounds of the component's shape placed at LocalToWorld; the base is a point at its location. */
    virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
    /** Recomputes Bounds from the current transform (sizes call it when they change). */
    void UpdateBounds();
    /** CalcBounds at the current transform, as a move recomputes it. A shape may derive it from its cached
     *  world shape, which the move's overlap update places anyway; a subclass of such a shape that overrides
     *  CalcBounds overrides this too. */
    virtual FBoxSphereBounds CalcBoundsAfterMove() const { return CalcBounds(GetComponentTransform()); }
    /** Sets the value at Index, growing the array with zeros, and asks for the drawing to be rebuilt. */
    void SetCustomPrimitiveDataFloat(int32 DataIndex, float Value);
    const FCustomPrimitiveData& GetCustomPrimitiveData() const { return CustomPrimitiveData; }
    /** What the render step draws for this component; the base draws nothing. The component owns it. */
    virtual FPrimitiveSceneProxy* CreateSceneProxy() { return nullptr; }
    FPrimitiveSceneProxy* GetSceneProxy() const { return SceneProxy; }
    /** The materials the component draws with; the base has none. */
    virtual void GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials,
                                  bool bGetDebugMaterials = false) const;

    /** Raises OnComponentHit and the owner's OnActorHit for a blocking hit of this component. */
    void DispatchBlockingHit(AActor& Owner, const FHitResult& BlockingHit);

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnUpdateTransform() override;
    void PostInitProperties() override;
    void CreateRenderState() override;
    void DestroyRenderState() override;
    bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                           EMoveComponentFlags MoveFlags, ETeleportType Teleport) override;

    /** Takes back the proxy a destroyed render state drew with; the base deletes it. A class that rebuilds
     * its render state often may keep it for its next CreateSceneProxy. */
    virtual void ReleaseSceneProxy(FPrimitiveSceneProxy* Proxy);
    /** Called after a setting changed: a registered component updates its overlaps. */
    void OnCollisionSettingsChanged();
    /** For subclasses whose size changed: bounds, drawing, and with bUpdateOverlaps the overlaps. */
    void OnShapeChanged(bool bUpdateOverlaps);

    FName CollisionProfileName;
    bool bGenerateOverlapEvents = false;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::NoCollision;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses{ECR_Ignore};
    FCustomPrimitiveData CustomPrimitiveData;

private:
    friend class FCollisionScene;

    FCollisionScene* GetCollisionScene() const;
    /** Applies a preset without updating overlaps. */
    bool ApplyProfile(FName ProfileName);
    /** The hit the struck component reports: the same contact seen from its side. */
    static FHitResult MakeReversedHit(const FHitResult& Hit, UPrimitiveComponent* Mover);

    // The collision scene's bookkeeping.
    /** Position in the scene's registration order; 0 while not in the scene. */
    uint64 CollisionSerial = 0;
    /** Overlaps are tracked (initial overlaps done for the owner). */
    bool bOverlapsLive = false;
    /** Set while the component leaves the scene: it takes part in nothing and receives no event. */
    bool bLeavingCollisionScene = false;
    /** The object type under which the scene files the component (ECC_MAX: none). */
    ECollisionChannel FiledObjectType = ECC_MAX;
    /** Components overlapped now, in registration order. */
    TArray<UPrimitiveComponent*> OverlappingComponents;
    /** Components this one has had a begin event for and no end yet. */
    TArray<UPrimitiveComponent*> NotifiedOverlaps;
    FPrimitiveSceneProxy* SceneProxy = nullptr;

    /** Places GetCachedWorldShape's shape anew. */
    const FPlacedShape* PlaceCachedWorldShape() const;

    /** GetCachedWorldShape's shape, valid while both serials it was placed at still hold. */
    mutable FPlacedShape CachedShape;
    mutable bool bCachedShapeExists = false;
    mutable bool bCachedShapeValid = false;
    mutable uint32 CachedShapeTransformSerial = 0;
    mutable uint32 CachedShapeSizeSerial = 0;
    /** Changes whenever the size may have. */
    uint32 ShapeSizeSerial = 0;
};
