// USphereComponent: its radius, the world sphere and its bounds.
#include "Engine/Components/SphereComponent.h"

// Turns a local radius and a transform's scale into a world sphere for collision shapes and
// bounds. GetCollisionShapeAt and CalcBounds work from the transform they are given, not the
// component's current one, so a caller can ask about a placement the component does not have.
IMPLEMENT_CLASS(USphereComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(SphereRadius, CPF_Edit);
    REFLECT_FUNCTION(SetSphereRadius, FUNC_BlueprintCallable, "InSphereRadius", "bUpdateOverlaps");
}

namespace
{
float ScaledSphereRadius(const float Radius, const FVector& Scale)
{
    // A sphere cannot stretch, so the smallest axis wins: radius 32 at scale (2, -1, 3) stays 32.
    // A negative radius counts as 0.
    return FMath::Max(0.f, Radius) * Scale.GetAbsMin();
}
} // namespace

void USphereComponent::SetSphereRadius(const float InSphereRadius, const bool bUpdateOverlaps)
{
    SphereRadius = InSphereRadius;
    OnShapeChanged(bUpdateOverlaps);
}

float USphereComponent::GetScaledSphereRadius() const
{
    return ScaledSphereRadius(SphereRadius, GetComponentTransform().GetScale3D());
}

bool USphereComponent::GetCollisionShapeAt(const FTransform& WorldTransform, FWorldShape& OutShape) const
{
    OutShape = FWorldShape::MakeSphere(WorldTransform.GetLocation(),
                                       ScaledSphereRadius(SphereRadius, WorldTransform.GetScale3D()));
    return true;
}

FBoxSphereBounds USphereComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    const float Radius = ScaledSphereRadius(SphereRadius, LocalToWorld.GetScale3D());
    return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector(Radius), Radius);
}
