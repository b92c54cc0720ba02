// FRenderScene: a world's scene proxies and the components whose render state must be rebuilt.
#pragma once

#include "CoreUObject/CoreUObject.h"

class FPrimitiveSceneProxy;
class FDebugDrawSink;
class FSceneView;
class FSceneViewFamily;
class UActorComponent;

class FRenderScene
{
public:
    /** Primitives add their proxy as they create their render state and remove it as they destroy it. */
    void AddProxy(FPrimitiveSceneProxy* Proxy);
    void RemoveProxy(FPrimitiveSceneProxy* Proxy);
    const TArray<FPrimitiveSceneProxy*>& GetProxies() const { return Proxies; }

    /** Queues a component whose render state is rebuilt at the next render step. */
    void AddDirtyComponent(UActorComponent* Component);
    /** Rebuilds the render state of the queued components that are still registered. */
    void UpdateDirtyComponents();
    /** Every shown proxy draws into Sink for the one view. */
    void DrawProxies(const FSceneViewFamily& Family, FDebugDrawSink& Sink) const;

private:
    TArray<FPrimitiveSceneProxy*> Proxies;
    TArray<TWeakObjectPtr<UActorComponent>> DirtyComponents;
    TArray<TWeakObjectPtr<UActorComponent>> DirtyScratch;
};
