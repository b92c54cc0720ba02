// UBoxComponent: an oriented box collision shape.
#pragma once

#include "Engine/Components/ShapeComponent.h"

class UBoxComponent : public UShapeComponent
{
    UCLASS_BODY(UBoxComponent, UShapeComponent)

    UBoxComponent() = default;

    void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
    FVector GetUnscaledBoxExtent() const { return BoxExtent; }
    /** The extent times the absolute world scale, per axis. */
    FVector GetScaledBoxExtent() const;

    bool GetCollisionShapeAt(const FTransform& WorldTransform, FWorldShape& OutShape) const override;
    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
    /** Half the box's size along its local axes. */
    FVector BoxExtent = FVector(32.f, 32.f, 32.f);
};
