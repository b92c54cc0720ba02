// Internals shared by the shape query files: a sweep's double-precision answer and the box-against-box tests.
#pragma once

#include "Engine/Collision/ShapeGeometry.h"

namespace ShapeGeometry
{
/** A sweep's answer in double precision, world space. */
struct FSweepResult
{
    double Time = 1.0;
    bool bStartPenetrating = false;
    double PenetrationDepth = 0.0;
    FDVec Normal;
    FDVec ImpactPoint;
    FDVec ImpactNormal;
};

/** Points Normal away from the target toward the mover; with no preference, against the move. */
FDVec OrientTowardMover(const FDVec& Normal, const FDVec& MoverCenter, const FDVec& TargetCenter,
                        const FDVec& Delta);

/** Strict separating-axis overlap of two oriented boxes (touching is not overlapping). */
bool BoxesOverlap(const FDBox& Mover, const FDBox& Target);
/** Depth and way out of two overlapping boxes: the shallowest of the fifteen axes. */
void BoxBoxPenetration(const FDBox& Mover, const FDBox& Target, const FDVec& Delta, FSweepResult& Out);
/** The first contact of Mover moving by Delta with Target, exact by the separating axes over time. */
bool SweepBoxBox(const FDBox& Mover, const FDVec& Delta, const FDBox& Target, FSweepResult& Out);
} // namespace ShapeGeometry
