// USphereComponent: a sphere collision shape.
#pragma once

#include "Engine/Components/ShapeComponent.h"

class USphereComponent : public UShapeComponent
{
    UCLASS_BODY(USphereComponent, UShapeComponent)

    USphereComponent() = default;

    void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
    float GetUnscaledSphereRadius() const { return SphereRadius; }
    /** The radius times the smallest absolute world scale component. */
    float GetScaledSphereRadius() const;

    bool GetCollisionShapeAt(const FTransform& WorldTransform, FWorldShape& OutShape) const override;
    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
    float SphereRadius = 32.f;
};
