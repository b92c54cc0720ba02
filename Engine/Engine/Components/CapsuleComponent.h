// UCapsuleComponent: a capsule collision shape (a segment along the up vector grown by a radius).
#pragma once

#include "Engine/Components/ShapeComponent.h"

class UCapsuleComponent : public UShapeComponent
{
    UCLASS_BODY(UCapsuleComponent, UShapeComponent)

    UCapsuleComponent() = default;

    /** Radius max(0, Radius); half height max(0, HalfHeight, radius), so it never drops below the radius. */
    void SetCapsuleSize(float NewRadius, float NewHalfHeight, bool bUpdateOverlaps = true);
    /** SetCapsuleSize keeping the half height. */
    void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true);
    /** SetCapsuleSize keeping the radius. */
    void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true);

    float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
    float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    /** The radius times the smaller of |scale X| and |scale Y|. */
    float GetScaledCapsuleRadius() const;
    /** The half height (caps included) times |scale Z|. */
    float GetScaledCapsuleHalfHeight() const;
    /** The scaled half height without the hemisphere: half the inner segment. */
    float GetScaledCapsuleHalfHeight_WithoutHemisphere() const;
    void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const;

    bool GetCollisionShapeAt(const FTransform& WorldTransform, FWorldShape& OutShape) const override;
    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
    FBoxSphereBounds CalcBoundsAfterMove() const override;

protected:
    float CapsuleRadius = 22.f;
    float CapsuleHalfHeight = 44.f;
};
