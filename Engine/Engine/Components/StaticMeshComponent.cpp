// UStaticMesh and UStaticMeshComponent.
#include "Engine/Components/StaticMeshComponent.h"

// Lets a component swap its mesh asset and takes its bounds from that asset.
IMPLEMENT_CLASS(UStaticMesh, "/Script/Engine")
{
    REFLECT_PROPERTY(Bounds, CPF_Edit);
}

IMPLEMENT_CLASS(UStaticMeshComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(StaticMesh, CPF_Edit);
    REFLECT_FUNCTION(SetStaticMesh, FUNC_BlueprintCallable, "NewMesh");
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    if (NewMesh == StaticMesh)
    {
        return false;
    }
    StaticMesh = NewMesh;
    // Has to follow the assignment, because CalcBounds reads StaticMesh. No overlap update is
    // asked for, as the mesh has no collision.
    OnShapeChanged(false);
    return true;
}

FBoxSphereBounds UStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    if (!StaticMesh)
    {
        return Super::CalcBounds(LocalToWorld);
    }
    return StaticMesh->GetBounds().TransformBy(LocalToWorld);
}
