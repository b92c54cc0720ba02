// Scene proxies, render-state rebuilds and the mesh element collector.
#include "Engine/Rendering/RenderScene.h"

#include "Engine/Components/ActorComponent.h"
#include "Engine/Rendering/CustomPrimitiveData.h"
#include "Engine/Rendering/PrimitiveSceneProxy.h"

// Keeps a world's list of scene proxies and turns it into recorded geometry. UpdateDirtyComponents
// rebuilds the render state of queued components, while DrawProxies walks the list and lets the
// shown proxies write through a temporary collector into the debug sink. Proxies are held as raw
// pointers, so one must be removed before it is destroyed.
IMPLEMENT_STRUCT(FCustomPrimitiveData, "/Script/Engine")
{
    REFLECT_PROPERTY(Data);
}

void FMeshElementCollector::AddMesh(int32 ViewIndex, const FMeshBatch& Batch, const void* Proxy)
{
    (void)ViewIndex;
    FMeshElementRecord& Record = Sink.AddMeshElement();
    Record.Proxy = Proxy;
    Record.Vertices = Batch.Vertices;
    Record.Indices = Batch.Indices;
    Record.Color = Batch.Color;
    Record.bLines = Batch.bLines;
    ++NumElements;
}

void FMeshElementCollector::AddLine(const FVector& Start, const FVector& End, const FLinearColor& Color,
                                    const void* Proxy)
{
    FMeshElementRecord& Record = Sink.AddMeshElement();
    Record.Proxy = Proxy;
    // Emptied first, so that nothing the record already held can mix with this line's two vertices
    // and indices.
    Record.Vertices.Reset();
    Record.Vertices.Add(FDynamicMeshVertex(Start));
    Record.Vertices.Add(FDynamicMeshVertex(End));
    Record.Indices.Reset();
    Record.Indices.Add(0);
    Record.Indices.Add(1);
    Record.Color = Color;
    Record.bLines = true;
    ++NumElements;
}

void FRenderScene::AddProxy(FPrimitiveSceneProxy* Proxy)
{
    if (Proxy)
    {
        Proxies.AddUnique(Proxy);
    }
}

void FRenderScene::RemoveProxy(FPrimitiveSceneProxy* Proxy)
{
    Proxies.RemoveSingle(Proxy);
}

void FRenderScene::AddDirtyComponent(UActorComponent* Component)
{
    DirtyComponents.Add(Component);
}

void FRenderScene::UpdateDirtyComponents()
{
    // A swap: rebuilding may mark further components dirty for the next render.
    std::swap(DirtyScratch.GetStdVector(), DirtyComponents.GetStdVector());
    for (const TWeakObjectPtr<UActorComponent>& Weak : DirtyScratch)
    {
        // A destroyed component resolves to null. A component queued twice is skipped the second
        // time if its first rebuild cleared the dirty flag.
        if (UActorComponent* Component = Weak.Get(); Component && Component->IsRenderStateDirty())
        {
            Component->RecreateRenderState();
        }
    }
    // Left filled, this list would be swapped into DirtyComponents next time and its entries
    // queued again.
    DirtyScratch.Reset();
}

void FRenderScene::DrawProxies(const FSceneViewFamily& Family, FDebugDrawSink& Sink) const
{
    FMeshElementCollector Collector(Sink);
    for (const FPrimitiveSceneProxy* Proxy : Proxies)
    {
        if (Proxy->IsShown())
        {
            // The mask 1u sets bit 0 alone, which marks view 0 as visible.
            Proxy->GetDynamicMeshElements(Family.Views, Family, 1u, Collector);
        }
    }
}
