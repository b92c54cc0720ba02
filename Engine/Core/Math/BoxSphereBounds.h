// FBoxSphereBounds: a box and a sphere sharing one origin, both holding the same object.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Box.h"
#include "Core/Math/Vector.h"

#include <string>

struct FBoxSphereBounds
{
    FVector Origin;
    FVector BoxExtent;
    float SphereRadius = 0.f;

    /** Empty bounds at the origin. */
    constexpr FBoxSphereBounds() = default;
    constexpr FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent,
                               const float InSphereRadius)
        : Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
    {
    }
    /** Box's centre and extent, with the sphere through its corners; an empty box gives empty bounds. */
    explicit FBoxSphereBounds(const FBox& Box);

    /** The box Origin +- BoxExtent. */
    FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
    /** The box's corner Origin + BoxExtent when bMax, else Origin - BoxExtent. */
    FVector GetBoxExtrema(const bool bMax) const { return bMax ? Origin + BoxExtent : Origin - BoxExtent; }

    /** The bounds of the same object after M: the origin mapped, the axis-aligned box holding the mapped box,
     *  and the smaller of the mapped sphere's radius (times M's longest axis) and the new box's
     * half-diagonal, since the object lies inside both. */
    FBoxSphereBounds TransformBy(const FMatrix& M) const;
    FBoxSphereBounds TransformBy(const FTransform& Transform) const;

    /** "Origin=(..), BoxExtent=(..), SphereRadius=(..)". */
    std::string ToString() const;
};
