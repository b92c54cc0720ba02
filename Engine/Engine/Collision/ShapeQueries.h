// Exact geometric queries between world-space collision shapes: overlaps, sweeps and ray casts.
#pragma once

#include "Core/Math/MathCore.h"

/** A collision shape placed in the world. Radii, half heights and extents are already scaled (absolute). */
struct FWorldShape
{
    enum class EKind : uint8
    {
        Sphere,
        Capsule,
        Box,
    };

    EKind Kind = EKind::Sphere;
    FVector Center;
    /** Orientation: a capsule's axis is its local Z; a box's faces follow its local axes. */
    FQuat Rotation;
    /** Sphere and capsule radius. */
    float Radius = 0.f;
    /** Capsule half height, its hemispherical caps included (never below Radius). */
    float HalfHeight = 0.f;
    /** Box half extent along its local axes. */
    FVector HalfExtent;

    static FWorldShape MakeSphere(const FVector& InCenter, float InRadius);
    static FWorldShape MakeCapsule(const FVector& InCenter, const FQuat& InRotation, float InRadius,
                                   float InHalfHeight);
    static FWorldShape MakeBox(const FVector& InCenter, const FQuat& InRotation, const FVector& InHalfExtent);

    /** A capsule's inner segment (its axis without the caps); a sphere's is its centre twice. */
    void GetSegment(FVector& OutA, FVector& OutB) const;
};

/** Where a moving shape or ray first meets a target. */
struct FShapeHit
{
    /** Fraction of the move at the contact, 0 to 1. */
    float Time = 1.f;
    /** The shapes overlapped before moving: Time is 0 and PenetrationDepth says how deep. */
    bool bStartPenetrating = false;
    float PenetrationDepth = 0.f;
    /** The moving shape's centre at the contact (the ray's point of contact for ray casts). */
    FVector Location;
    /** The contact point on the target's surface. */
    FVector ImpactPoint;
    /** Points from the target toward the moving shape's centre (for penetration: the way out). */
    FVector Normal;
    /** The target surface's normal at the impact point. */
    FVector ImpactNormal;
};

/** The radius of a sphere around the shape's centre that holds the whole shape. */
float ShapeBoundingRadius(const FWorldShape& Shape);

/** ShapesOverlap's first test: true when the shapes' bounding spheres (centres and radii) say they are apart.
 */
inline bool BoundingSpheresApart(const FVector& CenterA, float RadiusA, const FVector& CenterB, float RadiusB)
{
    const float Reach = RadiusA + RadiusB;
    return (CenterA - CenterB).SizeSquared() >= Reach * Reach * (1.f + 1e-4f) + 1e-4f;
}

/** Shapes overlap when their distance is strictly below zero (touching is not overlapping). */
bool ShapesOverlap(const FWorldShape& A, const FWorldShape& B);

/** A placed shape with what the overlap test derives from it, for shapes tested against many others. */
struct FPlacedShape
{
    FWorldShape Shape;
    float BoundingRadius = 0.f;
    /** The shape's inner segment (FWorldShape::GetSegment). */
    FVector SegmentStart;
    FVector SegmentEnd;

    static FPlacedShape Of(const FWorldShape& InShape);
};

/** ShapesOverlap of the two shapes, from what was derived already. */
bool ShapesOverlap(const FPlacedShape& A, const FPlacedShape& B);

/**
 * Moves Moving along Delta (its rotation fixed) and reports the first contact with Target. Returns false
 * when they never meet. A start in overlap reports bStartPenetrating at Time 0. Time is the exact moment the
 * shapes begin to overlap: a move that only grazes or slides along Target does not hit it, and shapes that
 * touch at the start hit at Time 0 only when the move leads inward. Callers that stop there back off.
 */
bool SweepShape(const FWorldShape& Moving, const FVector& Delta, const FWorldShape& Target,
                FShapeHit& OutHit);

/** A ray from Start to End against Target; a start inside Target hits at Time 0. */
bool RaycastShape(const FVector& Start, const FVector& End, const FWorldShape& Target, FShapeHit& OutHit);
