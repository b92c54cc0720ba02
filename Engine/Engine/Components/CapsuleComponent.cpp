// UCapsuleComponent: sizes (a half height never below the radius), the world capsule and its bounds.
#include "Engine/Components/CapsuleComponent.h"

// Turns a stored radius and half height into a world capsule and its bounds. The size setters meet
// in SetCapsuleSize, which clamps both values and then calls OnShapeChanged. The scaled getters
// and GetCollisionShapeAt use the same two scale helpers, so they agree on the size at a given
// transform. The bounds are built from the capsule's inner segment, either worked out for a given
// transform or taken from the cached shape after a move.
IMPLEMENT_CLASS(UCapsuleComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(CapsuleRadius, CPF_Edit);
    REFLECT_PROPERTY(CapsuleHalfHeight, CPF_Edit);
    REFLECT_FUNCTION(SetCapsuleSize, FUNC_BlueprintCallable, "NewRadius", "NewHalfHeight", "bUpdateOverlaps");
    REFLECT_FUNCTION(SetCapsuleRadius, FUNC_BlueprintCallable, "Radius", "bUpdateOverlaps");
    REFLECT_FUNCTION(SetCapsuleHalfHeight, FUNC_BlueprintCallable, "HalfHeight", "bUpdateOverlaps");
}

namespace
{
// The smaller horizontal scale wins, so uneven scale keeps the cross-section round: radius 22 at
// scale (2, -3, 1) gives 22 * min(2, 3) = 44.
float ScaledRadius(const float Radius, const FVector& Scale)
{
    return Radius * FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y));
}
float ScaledHalfHeight(const float HalfHeight, const FVector& Scale)
{
    return HalfHeight * FMath::Abs(Scale.Z);
}

/** The bounds of a world capsule with its inner segment from A to B. */
FBoxSphereBounds CapsuleBounds(const FWorldShape& Shape, const FVector& A, const FVector& B)
{
    const FBox Box(A.ComponentMin(B) - FVector(Shape.Radius), A.ComponentMax(B) + FVector(Shape.Radius));
    // The sphere reaches the tips of the caps: a segment 44 long with radius 22 gives 22 + 22 =
    // 44.
    return FBoxSphereBounds(Box.GetCenter(), Box.GetExtent(), (B - A).Size() * 0.5f + Shape.Radius);
}
} // namespace

void UCapsuleComponent::SetCapsuleSize(const float NewRadius, const float NewHalfHeight,
                                       const bool bUpdateOverlaps)
{
    CapsuleRadius = FMath::Max(0.f, NewRadius);
    // Compared with the radius already clamped above, so the order matters: sizes (50, 30) are
    // stored as 50 and 50.
    CapsuleHalfHeight = FMath::Max3(0.f, NewHalfHeight, CapsuleRadius);
    OnShapeChanged(bUpdateOverlaps);
}

void UCapsuleComponent::SetCapsuleRadius(const float Radius, const bool bUpdateOverlaps)
{
    // A radius past the half height raises the half height too, and a later smaller radius does
    // not bring it back: 22/44 with radius 60 becomes 60/60, then radius 22 gives 22/60.
    SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps);
}

void UCapsuleComponent::SetCapsuleHalfHeight(const float HalfHeight, const bool bUpdateOverlaps)
{
    SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps);
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
    return ScaledRadius(CapsuleRadius, GetComponentTransform().GetScale3D());
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
    return ScaledHalfHeight(CapsuleHalfHeight, GetComponentTransform().GetScale3D());
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight_WithoutHemisphere() const
{
    // Uneven scale can take the half height below the radius: 44 and 22 at scale (1, 1, 0.25) give
    // 11 - 22, held at 0.
    return FMath::Max(0.f, GetScaledCapsuleHalfHeight() - GetScaledCapsuleRadius());
}

void UCapsuleComponent::GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
    OutRadius = GetScaledCapsuleRadius();
    OutHalfHeight = GetScaledCapsuleHalfHeight();
}

bool UCapsuleComponent::GetCollisionShapeAt(const FTransform& WorldTransform, FWorldShape& OutShape) const
{
    const FVector Scale = WorldTransform.GetScale3D();
    OutShape = FWorldShape::MakeCapsule(WorldTransform.GetLocation(), WorldTransform.GetRotation(),
                                        ScaledRadius(CapsuleRadius, Scale),
                                        ScaledHalfHeight(CapsuleHalfHeight, Scale));
    return true;
}

FBoxSphereBounds UCapsuleComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    FWorldShape Shape;
    GetCollisionShapeAt(LocalToWorld, Shape);
    FVector A;
    FVector B;
    Shape.GetSegment(A, B);
    return CapsuleBounds(Shape, A, B);
}

FBoxSphereBounds UCapsuleComponent::CalcBoundsAfterMove() const
{
    // The placed shape is the one CalcBounds would make at the current transform, its segment included.
    const FPlacedShape* Placed = GetCachedWorldShape();
    return Placed ? CapsuleBounds(Placed->Shape, Placed->SegmentStart, Placed->SegmentEnd)
                  : CalcBounds(GetComponentTransform());
}
