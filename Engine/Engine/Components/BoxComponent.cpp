// UBoxComponent: its extent, the world box and its bounds.
#include "Engine/Components/BoxComponent.h"

// Supplies the box's size, world shape and bounds from one stored half extent, taking absolute
// values of extent and scale so that mirrored scales still give positive sizes.
IMPLEMENT_CLASS(UBoxComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(BoxExtent, CPF_Edit);
    REFLECT_FUNCTION(SetBoxExtent, FUNC_BlueprintCallable, "InBoxExtent", "bUpdateOverlaps");
}

void UBoxComponent::SetBoxExtent(const FVector InBoxExtent, const bool bUpdateOverlaps)
{
    BoxExtent = InBoxExtent;
    OnShapeChanged(bUpdateOverlaps);
}

FVector UBoxComponent::GetScaledBoxExtent() const
{
    return BoxExtent.GetAbs() * GetComponentTransform().GetScale3D().GetAbs();
}

bool UBoxComponent::GetCollisionShapeAt(const FTransform& WorldTransform, FWorldShape& OutShape) const
{
    OutShape = FWorldShape::MakeBox(WorldTransform.GetLocation(), WorldTransform.GetRotation(),
                                    BoxExtent.GetAbs() * WorldTransform.GetScale3D().GetAbs());
    return true;
}

FBoxSphereBounds UBoxComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    const FVector Extent = BoxExtent.GetAbs() * LocalToWorld.GetScale3D().GetAbs();
    const FQuat Rotation = LocalToWorld.GetRotation();
    // Each rotated axis, made absolute and scaled, adds its reach along the world axes. An extent
    // of (10, 20, 30) turned 90 degrees about Z gives (20, 10, 30), while the sphere radius, the
    // extent's length, stays about 37.4.
    const FVector AxisX = Rotation.GetAxisX().GetAbs() * Extent.X;
    const FVector AxisY = Rotation.GetAxisY().GetAbs() * Extent.Y;
    const FVector AxisZ = Rotation.GetAxisZ().GetAbs() * Extent.Z;
    return FBoxSphereBounds(LocalToWorld.GetLocation(), AxisX + AxisY + AxisZ, Extent.Size());
}
