// Shape builders and independent reference computations shared by the shape query tests.
#pragma once

#include "Engine/Collision/ShapeQueries.h"
#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>

namespace ShapeTest
{
inline FQuat AboutX(const float Degrees)
{
    return FQuat(FVector(1, 0, 0), FMath::DegreesToRadians(Degrees));
}
inline FQuat AboutY(const float Degrees)
{
    return FQuat(FVector(0, 1, 0), FMath::DegreesToRadians(Degrees));
}
inline FQuat AboutZ(const float Degrees)
{
    return FQuat(FVector(0, 0, 1), FMath::DegreesToRadians(Degrees));
}

inline FWorldShape Sphere(const FVector& Center, const float Radius)
{
    return FWorldShape::MakeSphere(Center, Radius);
}
inline FWorldShape Capsule(const FVector& Center, const float Radius, const float HalfHeight,
                           const FQuat& Rotation = FQuat::Identity)
{
    return FWorldShape::MakeCapsule(Center, Rotation, Radius, HalfHeight);
}
inline FWorldShape Box(const FVector& Center, const FVector& Extent, const FQuat& Rotation = FQuat::Identity)
{
    return FWorldShape::MakeBox(Center, Rotation, Extent);
}

/** Distance from a point to a solid oriented box, by clamping in the box frame (double precision). */
inline double PointBoxDistance(const FVector& Point, const FWorldShape& Shape)
{
    const FVector Local = Shape.Rotation.UnrotateVector(Point - Shape.Center);
    double Sum = 0.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const double Excess = std::fabs(static_cast<double>(Local[Axis])) - Shape.HalfExtent[Axis];
        Sum += Excess > 0.0 ? Excess * Excess : 0.0;
    }
    return std::sqrt(Sum);
}

} // namespace ShapeTest
