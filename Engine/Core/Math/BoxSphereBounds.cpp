// FBoxSphereBounds construction and mapping through transforms.
#include "Core/Math/BoxSphereBounds.h"

#include "Core/Math/Matrix.h"
#include "Core/Math/Transform.h"

#include <cstdio>

// Derives bounds from a box and carries them through transforms, keeping the box and the sphere on
// one origin. An empty box leaves the default zero members.
FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
    if (!Box.bIsValid)
    {
        return;
    }
    Box.GetCenterAndExtents(Origin, BoxExtent);
    SphereRadius = BoxExtent.Size();
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FMatrix& M) const
{
    const FVector NewExtent = M.TransformExtent(BoxExtent);
    // For a unit-extent cube turned 45 degrees about Z, the new half-diagonal is about 2.24 but
    // the sphere stays at 1.73, so the minimum stops rotation from inflating it.
    const float NewRadius = FMath::Min(SphereRadius * M.GetMaximumAxisScale(), NewExtent.Size());
    return FBoxSphereBounds(M.TransformPosition(Origin), NewExtent, NewRadius);
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& Transform) const
{
    return TransformBy(Transform.ToMatrixWithScale());
}

std::string FBoxSphereBounds::ToString() const
{
    char Radius[64];
    std::snprintf(Radius, sizeof(Radius), "%f", SphereRadius);
    return "Origin=(" + Origin.ToString() + "), BoxExtent=(" + BoxExtent.ToString() + "), SphereRadius=(" +
           Radius + ")";
}
