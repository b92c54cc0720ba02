// FPrimitiveSceneProxy: what a primitive draws, copied at its render-state creation and drawn at the render
// step.
#pragma once

#include "Core/CoreMinimal.h"
#include "Engine/Debug/DebugDrawSink.h"

class UPrimitiveComponent;
class FDebugDrawSink;

/** The view a render step draws (one per frame here). */
class FSceneView
{
public:
    FVector ViewLocation;
    FRotator ViewRotation;
    float FOV = 90.f;
};

class FSceneViewFamily
{
public:
    TArray<const FSceneView*> Views;
    double CurrentWorldTime = 0.0;
    double CurrentRealTime = 0.0;
};

/** Which passes a proxy takes part in; fixed here, since nothing is really rendered. */
struct FPrimitiveViewRelevance
{
    bool bDrawRelevance = true;
    bool bDynamicRelevance = true;
    bool bShadowRelevance = false;
    bool bOpaque = true;
    bool bMasked = false;
    bool bNormalTranslucency = false;
};

/** A batch of mesh or line geometry a proxy hands to the collector. */
struct FMeshBatch
{
    TArray<FDynamicMeshVertex> Vertices;
    TArray<uint32> Indices;
    FLinearColor Color = FLinearColor::White;
    bool bLines = false;
};

/** Receives the geometry proxies draw, writing it into the world's debug sink. */
class FMeshElementCollector
{
public:
    explicit FMeshElementCollector(FDebugDrawSink& InSink) : Sink(InSink) {}

    /** Records a batch for ViewIndex (there is one view). */
    void AddMesh(int32 ViewIndex, const FMeshBatch& Batch, const void* Proxy = nullptr);
    void AddLine(const FVector& Start, const FVector& End, const FLinearColor& Color,
                 const void* Proxy = nullptr);
    int32 GetNumElements() const { return NumElements; }

private:
    FDebugDrawSink& Sink;
    int32 NumElements = 0;
};

class FPrimitiveSceneProxy
{
public:
    explicit FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent) : Component(InComponent) {}
    virtual ~FPrimitiveSceneProxy() = default;
    FPrimitiveSceneProxy(const FPrimitiveSceneProxy&) = delete;
    FPrimitiveSceneProxy& operator=(const FPrimitiveSceneProxy&) = delete;

    /** A value unique to the proxy's type. */
    virtual SIZE_T GetTypeHash() const = 0;
    /** Hands this frame's geometry for the visible views (bit i of VisibilityMap: view i) to Collector. */
    virtual void GetDynamicMeshElements(const TArray<const FSceneView*>& Views,
                                        const FSceneViewFamily& ViewFamily, uint32 VisibilityMap,
                                        FMeshElementCollector& Collector) const
    {
        (void)Views;
        (void)ViewFamily;
        (void)VisibilityMap;
        (void)Collector;
    }
    virtual FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const
    {
        (void)View;
        return FPrimitiveViewRelevance();
    }
    virtual bool CanBeOccluded() const { return false; }
    virtual uint32 GetMemoryFootprint() const = 0;

    const UPrimitiveComponent* GetPrimitiveComponent() const { return Component; }
    /** Hidden proxies stay registered but draw nothing. */
    bool IsShown() const { return bShown; }
    void SetShown(bool bInShown) { bShown = bInShown; }

private:
    const UPrimitiveComponent* Component;
    bool bShown = true;
};
