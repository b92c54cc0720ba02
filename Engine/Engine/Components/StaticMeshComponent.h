// UStaticMesh (an asset with bounds) and UStaticMeshComponent, which draws it and has no collision.
#pragma once

#include "Engine/Components/PrimitiveComponent.h"

class UStaticMesh : public UObject
{
    UCLASS_BODY(UStaticMesh, UObject)

    /** The mesh's bounds in its own space. */
    FBoxSphereBounds Bounds;

    FBoxSphereBounds GetBounds() const { return Bounds; }
};

class UStaticMeshComponent : public UPrimitiveComponent
{
    UCLASS_BODY(UStaticMeshComponent, UPrimitiveComponent)

    UStaticMeshComponent() = default;

    UStaticMesh* StaticMesh = nullptr;

    /** Changes the mesh (bounds and drawing follow); false when it is already the one. */
    bool SetStaticMesh(UStaticMesh* NewMesh);
    UStaticMesh* GetStaticMesh() const { return StaticMesh; }

    /** The mesh's bounds placed at LocalToWorld; a point without a mesh. */
    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
};
