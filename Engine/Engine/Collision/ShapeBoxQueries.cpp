// Oriented boxes against oriented boxes: strict separating axes, their penetration, and exact sweeps.
#include "Engine/Collision/ShapeSweeps.h"

#include <cmath>
#include <limits>

namespace ShapeGeometry
{
namespace
{
// Entry times of separating axes this close count as simultaneous; face axes then win over edge axes.
constexpr double AxisTieTime = 1e-9;

enum class EAxisKind : uint8
{
    TargetFace,
    MoverFace,
    Edges,
};

struct FSeparatingAxis
{
    FDVec Direction;
    EAxisKind Kind = EAxisKind::TargetFace;
    int32 MoverAxis = 0;
    int32 TargetAxis = 0;
};

/**
 * The fifteen candidate axes in their order, target faces first, then mover faces, then edge pairs (parallel
 * edges skipped), made one at a time: a test that a face axis decides needs none of the edge pairs' cross
 * products and square roots.
 */
class FAxisSequence
{
public:
    FAxisSequence(const FDBox& InMover, const FDBox& InTarget) : Mover(InMover), Target(InTarget) {}

    /** The next axis into Out; false when there are no more. */
    bool Next(FSeparatingAxis& Out)
    {
        while (Step < 15)
        {
            const int32 Candidate = Step++;
            if (Candidate < 3)
            {
                Out = FSeparatingAxis{Target.Axis[Candidate], EAxisKind::TargetFace, 0, Candidate};
                return true;
            }
            if (Candidate < 6)
            {
                Out = FSeparatingAxis{Mover.Axis[Candidate - 3], EAxisKind::MoverFace, Candidate - 3, 0};
                return true;
            }
            const int32 I = (Candidate - 6) / 3;
            const int32 J = (Candidate - 6) % 3;
            const FDVec Direction = Cross(Mover.Axis[I], Target.Axis[J]);
            if (SizeSquared(Direction) > 1e-12)
            {
                Out = FSeparatingAxis{SafeNormal(Direction), EAxisKind::Edges, I, J};
                return true;
            }
        }
        return false;
    }

private:
    const FDBox& Mover;
    const FDBox& Target;
    int32 Step = 0;
};

double ProjectedRadius(const FDBox& Box, const FDVec& Direction)
{
    return Box.Extent.X * std::fabs(Dot(Box.Axis[0], Direction)) +
           Box.Extent.Y * std::fabs(Dot(Box.Axis[1], Direction)) +
           Box.Extent.Z * std::fabs(Dot(Box.Axis[2], Direction));
}

/** The mean of the box's corners that lie farthest along Direction (a corner, an edge's middle or a face's).
 */
FDVec SupportCentroid(const FDBox& Box, const FDVec& Direction)
{
    FDVec Corners[8];
    Box.GetCorners(Corners);
    double Best = -std::numeric_limits<double>::infinity();
    for (const FDVec& Corner : Corners)
    {
        Best = std::fmax(Best, Dot(Corner, Direction));
    }
    const double Tolerance = 1e-6 * (1.0 + Box.Extent.X + Box.Extent.Y + Box.Extent.Z);
    FDVec Sum;
    int32 Count = 0;
    for (const FDVec& Corner : Corners)
    {
        if (Dot(Corner, Direction) >= Best - Tolerance)
        {
            Sum += Corner;
            ++Count;
        }
    }
    return Sum / static_cast<double>(Count);
}

/** The box's edge along Axis that lies farthest along Direction. */
void SupportEdge(const FDBox& Box, const int32 Axis, const FDVec& Direction, FDVec& OutStart, FDVec& OutEnd)
{
    FDVec Middle = Box.Center;
    for (int32 Other = 0; Other < 3; ++Other)
    {
        if (Other != Axis)
        {
            const double Sign = Dot(Box.Axis[Other], Direction) >= 0.0 ? 1.0 : -1.0;
            Middle += Box.Axis[Other] * (Sign * Box.Extent[Other]);
        }
    }
    OutStart = Middle - Box.Axis[Axis] * Box.Extent[Axis];
    OutEnd = Middle + Box.Axis[Axis] * Box.Extent[Axis];
}

/** A point of the contact between a box that just reached a target box, given the axis they met on. */
FDVec BoxContactPoint(const FDBox& Mover, const FDBox& Target, const FSeparatingAxis& Axis,
                      const FDVec& Normal)
{
    switch (Axis.Kind)
    {
    case EAxisKind::TargetFace:
    {
        // The mover's touching corners (their middle), brought onto the struck face.
        FDVec Local = ClampToBox(Target.ToLocal(SupportCentroid(Mover, -Normal)), Target.Extent);
        const double Face = Target.Extent[Axis.TargetAxis];
        Local[Axis.TargetAxis] = Dot(Normal, Target.Axis[Axis.TargetAxis]) >= 0.0 ? Face : -Face;
        return Target.ToWorld(Local);
    }
    case EAxisKind::MoverFace:
    {
        // The target's touching corners, on the mover's face they meet.
        FDVec Local = ClampToBox(Mover.ToLocal(SupportCentroid(Target, Normal)), Mover.Extent);
        const double Face = Mover.Extent[Axis.MoverAxis];
        Local[Axis.MoverAxis] = Dot(Normal, Mover.Axis[Axis.MoverAxis]) >= 0.0 ? -Face : Face;
        return Mover.ToWorld(Local);
    }
    case EAxisKind::Edges:
    default:
    {
        FDVec MoverStart;
        FDVec MoverEnd;
        FDVec TargetStart;
        FDVec TargetEnd;
        SupportEdge(Mover, Axis.MoverAxis, -Normal, MoverStart, MoverEnd);
        SupportEdge(Target, Axis.TargetAxis, Normal, TargetStart, TargetEnd);
        double S = 0.0;
        double T = 0.0;
        ClosestSegmentSegment(MoverStart, MoverEnd, TargetStart, TargetEnd, S, T);
        return TargetStart + (TargetEnd - TargetStart) * T;
    }
    }
}
} // namespace

FDVec OrientTowardMover(const FDVec& Normal, const FDVec& MoverCenter, const FDVec& TargetCenter,
                        const FDVec& Delta)
{
    const double Toward = Dot(Normal, MoverCenter - TargetCenter);
    if (Toward < 0.0 || (Toward == 0.0 && Dot(Normal, Delta) > 0.0))
    {
        return -Normal;
    }
    return Normal;
}

bool BoxesOverlap(const FDBox& Mover, const FDBox& Target)
{
    FAxisSequence Axes(Mover, Target);
    FSeparatingAxis Axis;
    while (Axes.Next(Axis))
    {
        const FDVec& L = Axis.Direction;
        if (std::fabs(Dot(Mover.Center - Target.Center, L)) >=
            ProjectedRadius(Mover, L) + ProjectedRadius(Target, L))
        {
            return false;
        }
    }
    return true;
}

void BoxBoxPenetration(const FDBox& Mover, const FDBox& Target, const FDVec& Delta, FSweepResult& Out)
{
    FAxisSequence Axes(Mover, Target);
    FSeparatingAxis Axis;
    double Best = std::numeric_limits<double>::infinity();
    FDVec BestNormal(0, 0, 1);
    for (int32 Index = 0; Axes.Next(Axis); ++Index)
    {
        const FDVec& L = Axis.Direction;
        const double Apart = Dot(Mover.Center - Target.Center, L);
        const double Overlap = ProjectedRadius(Mover, L) + ProjectedRadius(Target, L) - std::fabs(Apart);
        // Face axes come first and keep ties, so a face-on overlap gets out through the face.
        if (Index == 0 || Overlap < Best - 1e-9 * std::fmax(1.0, Best))
        {
            Best = Overlap;
            BestNormal = OrientTowardMover(L, Mover.Center, Target.Center, Delta);
        }
    }
    Out.bStartPenetrating = true;
    Out.Time = 0.0;
    Out.PenetrationDepth = std::fmax(0.0, Best);
    Out.Normal = BestNormal;
    Out.ImpactNormal = BestNormal;
    Out.ImpactPoint = Target.ToWorld(ClampToBox(Target.ToLocal(Mover.Center), Target.Extent));
}

bool SweepBoxBox(const FDBox& Mover, const FDVec& Delta, const FDBox& Target, FSweepResult& Out)
{
    // Along each axis the gap between the projections changes linearly with time; the boxes overlap while
    // every axis overlaps, so they meet at the latest of the axes' entry times.
    // Enter only grows and Exit only shrinks: once they say no contact within the move, the later axes
    // cannot undo it, and the edge pairs are never made.
    FAxisSequence Axes(Mover, Target);
    FSeparatingAxis Axis;
    FSeparatingAxis EnterAxis;
    bool bHaveEnterAxis = false;
    double Enter = -std::numeric_limits<double>::infinity();
    double Exit = std::numeric_limits<double>::infinity();
    while (Axes.Next(Axis))
    {
        const FDVec& L = Axis.Direction;
        const double Reach = ProjectedRadius(Mover, L) + ProjectedRadius(Target, L);
        const double Apart = Dot(Mover.Center - Target.Center, L);
        const double Rate = Dot(Delta, L);
        if (Rate == 0.0)
        {
            if (std::fabs(Apart) >= Reach)
            {
                return false;
            }
            continue;
        }
        double T1 = (-Reach - Apart) / Rate;
        double T2 = (Reach - Apart) / Rate;
        if (T1 > T2)
        {
            std::swap(T1, T2);
        }
        if (T1 > Enter + AxisTieTime)
        {
            Enter = T1;
            EnterAxis = Axis;
            bHaveEnterAxis = true;
        }
        Exit = std::fmin(Exit, T2);
        if (Enter >= Exit || Enter > 1.0 || Exit <= 0.0)
        {
            return false;
        }
    }
    if (!bHaveEnterAxis)
    {
        return false;
    }
    const double Time = std::fmax(0.0, Enter);
    FDBox Moved = Mover;
    Moved.Center += Delta * Time;
    const FDVec& L = EnterAxis.Direction;
    const FDVec Normal = Dot(Moved.Center - Target.Center, L) >= 0.0 ? L : -L;
    Out.Time = Time;
    Out.Normal = Normal;
    Out.ImpactPoint = BoxContactPoint(Moved, Target, EnterAxis, Normal);
    Out.ImpactNormal = Normal;
    return true;
}
} // namespace ShapeGeometry
