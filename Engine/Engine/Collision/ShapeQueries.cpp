// Exact overlaps, sweeps and ray casts between spheres, capsules and oriented boxes.
#include "Engine/Collision/ShapeQueries.h"

#include "Engine/Collision/ShapeGeometry.h"
#include "Engine/Collision/ShapeSweeps.h"

#include <cmath>
#include <limits>

using namespace ShapeGeometry;

namespace
{
// Distances below this (units) are too small to give a direction.
constexpr double DirectionEpsilon = 1e-9;

/** A sphere or capsule: its inner segment and radius. */
struct FRound
{
    // Both ends equal Center for a sphere, and also for a capsule no longer than its own width.
    // The sweeps rely on this: a round is a segment grown by Radius, and a sphere is the case of
    // zero length.
    FDVec A;
    FDVec B;
    FDVec Center;
    double Radius = 0.0;
};

FRound ToRound(const FWorldShape& Shape)
{
    FRound Round;
    Round.Center = FDVec(Shape.Center);
    // A negative radius counts as zero, so the later sums and squares of radii never see a
    // negative value.
    Round.Radius = std::fmax(0.0, static_cast<double>(Shape.Radius));
    Round.A = Round.Center;
    Round.B = Round.Center;
    if (Shape.Kind == FWorldShape::EKind::Capsule)
    {
        FDVec Axes[3];
        RotationAxes(Shape.Rotation, Axes);
        // HalfHeight reaches from the centre to the tip, cap included, so the radius comes off.
        // With HalfHeight 90 and Radius 30 the segment runs 60 each way along local Z; with
        // HalfHeight 20 and Radius 30 it clamps to 0 and the capsule becomes a sphere.
        const double HalfLength =
            std::fmax(0.0, static_cast<double>(Shape.HalfHeight) - static_cast<double>(Shape.Radius));
        Round.A = Round.Center - Axes[2] * HalfLength;
        Round.B = Round.Center + Axes[2] * HalfLength;
    }
    return Round;
}

FDBox ToBox(const FWorldShape& Shape)
{
    FDBox Box;
    Box.Center = FDVec(Shape.Center);
    RotationAxes(Shape.Rotation, Box.Axis);
    // The box tests compare |x| with Extent, so a mirrored extent such as -50 has to become 50
    // here.
    Box.Extent =
        FDVec(std::fabs(Shape.HalfExtent.X), std::fabs(Shape.HalfExtent.Y), std::fabs(Shape.HalfExtent.Z));
    return Box;
}

bool IsBox(const FWorldShape& Shape)
{
    return Shape.Kind == FWorldShape::EKind::Box;
}

/** Some unit vector perpendicular to the unit Axis. */
FDVec AnyPerpendicular(const FDVec& Axis)
{
    // The helper must not be close to parallel with Axis, or the cross product would shrink toward
    // zero. When |X| is 0.9 or more, the Y of a unit vector is at most about 0.44, so world Y is
    // then far enough from it.
    const FDVec Helper = std::fabs(Axis.X) < 0.9 ? FDVec(1.0, 0.0, 0.0) : FDVec(0.0, 1.0, 0.0);
    return SafeNormal(Cross(Axis, Helper));
}

// ---- Round against round -------------------------------------------------------------------------------

double RoundRoundDistance(const FRound& Mover, const FRound& Target, FDVec& OutP1, FDVec& OutP2)
{
    // The distance is between the inner segments only; callers compare it with the radii. OutP1
    // lies on the mover's segment and OutP2 on the target's, so OutP1 - OutP2 points toward the
    // mover.
    double S = 0.0;
    double T = 0.0;
    ClosestSegmentSegment(Mover.A, Mover.B, Target.A, Target.B, S, T);
    OutP1 = Mover.A + (Mover.B - Mover.A) * S;
    OutP2 = Target.A + (Target.B - Target.A) * T;
    return Size(OutP1 - OutP2);
}

/** The way out of two rounds whose segments meet: across the plane of both segments, or across the line. */
FDVec CrossingSegmentsWayOut(const FRound& Mover, const FRound& Target, const FDVec& Delta)
{
    const FDVec U = Mover.B - Mover.A;
    const FDVec V = Target.B - Target.A;
    FDVec Normal = SafeNormal(Cross(U, V));
    // The cross product vanishes when the segments are parallel or when either round is a sphere,
    // and then the direction has to come from the centres.
    if (SizeSquared(Normal) == 0.0)
    {
        // Takes whichever segment has a length. Line stays zero only if both rounds are spheres.
        const FDVec Line = SafeNormal(SizeSquared(U) > 0.0 ? U : V);
        FDVec Apart = Mover.Center - Target.Center;
        if (SizeSquared(Line) > 0.0)
        {
            // Sliding along the shared line is the long way out, so that part of the offset is
            // removed. What remains points sideways from the target's line to the mover's centre;
            // if it is too short to give a direction, any perpendicular serves equally well.
            Apart = Apart - Line * Dot(Apart, Line);
            Normal = SizeSquared(Apart) > DirectionEpsilon * DirectionEpsilon ? SafeNormal(Apart)
                                                                              : AnyPerpendicular(Line);
        }
        else
        {
            // Two spheres separate along the line of their centres. If the centres coincide, the
            // mover backs out against its move, and without a move it goes up along Z.
            Normal = SizeSquared(Apart) > 0.0
                         ? SafeNormal(Apart)
                         : (SizeSquared(Delta) > 0.0 ? SafeNormal(-Delta) : FDVec(0, 0, 1));
        }
    }
    // The sign of a cross product depends on the order of the segments and not on where the mover
    // stands, which is why the centres and the move are handed over here.
    return OrientTowardMover(Normal, Mover.Center, Target.Center, Delta);
}

void RoundRoundPenetration(const FRound& Mover, const FRound& Target, const FDVec& Delta, FSweepResult& Out)
{
    FDVec P1;
    FDVec P2;
    const double Distance = RoundRoundDistance(Mover, Target, P1, P2);
    Out.bStartPenetrating = true;
    Out.Time = 0.0;
    // Radii 30 and 20 with segments 45 apart give a depth of 5. The clamp matters because
    // ShapesOverlap decides for rounds in float while this distance is in double, so a bare touch
    // could otherwise come out slightly negative.
    Out.PenetrationDepth = std::fmax(0.0, Mover.Radius + Target.Radius - Distance);
    // Crossing segments leave P1 - P2 with no usable direction, and dividing by a distance near
    // zero would blow up rounding noise into a normal.
    Out.Normal =
        Distance > DirectionEpsilon ? (P1 - P2) / Distance : CrossingSegmentsWayOut(Mover, Target, Delta);
    // The normal points from target to mover, so stepping the target's radius along it from the
    // target's segment lands on the target's surface.
    Out.ImpactPoint = P2 + Out.Normal * Target.Radius;
    Out.ImpactNormal = Out.Normal;
}

// Expects rounds that do not overlap yet; SweepAny sends overlapping pairs to
// RoundRoundPenetration. It leaves bStartPenetrating and PenetrationDepth in Out untouched.
bool SweepRoundRound(const FRound& Mover, const FDVec& Delta, const FRound& Target, FSweepResult& Out)
{
    // Translations that overlap: the parallelogram Target.seg - Mover.seg grown by the summed radius.
    const double Radius = Mover.Radius + Target.Radius;
    // Time is a fraction of Delta, and the ray test only accepts entries up to the value it is
    // given, so starting at 1 limits hits to this move.
    double Time = 1.0;
    FDVec PieceNormal;
    // A point of the parallelogram is a target point minus a mover point, which is exactly the
    // translation that brings the two together. The ray from the origin along Delta therefore
    // enters the grown shape when the rounds first touch. The edges are needed for the round ends,
    // and for spheres, whose parallelogram is flat.
    if (!RayThickParallelogram(Delta, Target.A - Mover.A, Target.B - Target.A, Mover.A - Mover.B, Radius,
                               true, Time, PieceNormal))
    {
        return false;
    }
    FRound Moved = Mover;
    Moved.A += Delta * Time;
    Moved.B += Delta * Time;
    FDVec P1;
    FDVec P2;
    const double Distance = RoundRoundDistance(Moved, Target, P1, P2);
    Out.Time = Time;
    // The closest points at the moment of contact give the normal directly. With a zero summed
    // radius the segments themselves meet, their difference has no direction, and the normal of
    // the entered piece is used.
    Out.Normal = (Radius > 0.0 && Distance > DirectionEpsilon) ? (P1 - P2) / Distance : PieceNormal;
    Out.ImpactPoint = P2 + Out.Normal * Target.Radius;
    Out.ImpactNormal = Out.Normal;
    return true;
}

// ---- Round against box ---------------------------------------------------------------------------------

/** The round's segment in the box's frame. */
void SegmentInBox(const FRound& Round, const FDBox& Box, FDVec& OutA, FDVec& OutB)
{
    OutA = Box.ToLocal(Round.A);
    OutB = Box.ToLocal(Round.B);
}

/** True when the segment passes through the open box (not just along its surface). */
bool SegmentEntersOpenBox(const FDVec& A, const FDVec& B, const FDVec& Extent)
{
    double Time = 1.0;
    FDVec Normal;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // A is on or beyond a face, so the segment must still cross into the interior, which a ray
        // of length B - A decides. For a flat box the extent is 0 on one axis, this always holds
        // there, and A never counts as inside.
        if (std::fabs(A[Axis]) >= Extent[Axis])
        {
            return RayBox(A, B - A, Extent, Time, Normal);
        }
    }
    return true; // A itself is inside
}

bool RoundBoxOverlap(const FRound& Round, const FDBox& Box)
{
    FDVec A;
    FDVec B;
    SegmentInBox(Round, Box, A, B);
    const double DistanceSq = SegmentBoxDistanceSquared(A, B, Box.Extent);
    if (DistanceSq > 0.0)
    {
        // Strict, so a round that only touches the box does not overlap it.
        return DistanceSq < Round.Radius * Round.Radius;
    }
    // The segment reaches the solid box. Any positive radius then makes a real overlap, while a
    // bare segment or point has to pass through the interior and not just lie on a face.
    return Round.Radius > 0.0 || SegmentEntersOpenBox(A, B, Box.Extent);
}

/** Depth and way out of a segment that passes through the box: the nearest facet of the box swept along the
 *  segment, whose normals are the box axes and the segment crossed with each axis. */
double DeepestWayOut(const FDVec& A, const FDVec& B, const FDVec& Extent, const FDVec& LocalDelta,
                     FDVec& OutNormal)
{
    // Twelve is the upper limit: for each of three axes, two face normals and two directions
    // across the segment.
    FDVec Candidates[12];
    int32 NumCandidates = 0;
    const FDVec U = B - A;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        FDVec Unit;
        Unit[Axis] = 1.0;
        Candidates[NumCandidates++] = Unit;
        Candidates[NumCandidates++] = -Unit;
        const FDVec Across = Cross(U, Unit);
        // A segment along this axis has no usable cross product with it. For a sphere U is zero,
        // the test fails on each axis, and only the six face normals remain.
        if (SizeSquared(Across) > 1e-12 * SizeSquared(U))
        {
            Candidates[NumCandidates++] = SafeNormal(Across);
            Candidates[NumCandidates++] = -SafeNormal(Across);
        }
    }
    double Best = std::numeric_limits<double>::infinity();
    for (int32 Index = 0; Index < NumCandidates; ++Index)
    {
        const FDVec& N = Candidates[Index];
        const double Support =
            Extent.X * std::fabs(N.X) + Extent.Y * std::fabs(N.Y) + Extent.Z * std::fabs(N.Z);
        // How far the segment must move along N until its lowest point clears the box. For half
        // extents of 50 and a sphere centred at (40, 0, 0), +X needs 50 - 40 = 10 and -X needs 50
        // + 40 = 90.
        const double Distance = Support - std::fmin(Dot(A, N), Dot(B, N));
        const bool bTie = std::fabs(Distance - Best) <= 1e-9 * std::fmax(1.0, Best);
        if ((Distance < Best && !bTie) || (bTie && Dot(N, LocalDelta) < Dot(OutNormal, LocalDelta)))
        {
            Best = std::fmin(Best, Distance);
            OutNormal = N;
        }
    }
    return std::fmax(0.0, Best);
}

void RoundBoxPenetration(const FRound& Round, const FDBox& Box, const FDVec& Delta, FSweepResult& Out)
{
    FDVec A;
    FDVec B;
    SegmentInBox(Round, Box, A, B);
    double S = 0.0;
    const double DistanceSq = ClosestSegmentBox(A, B, Box.Extent, S);
    const FDVec P1 = A + (B - A) * S;
    const FDVec P2 = ClampToBox(P1, Box.Extent);
    FDVec LocalNormal;
    Out.bStartPenetrating = true;
    Out.Time = 0.0;
    // While the segment is still outside the box, the gap between the closest points gives both
    // direction and depth. At zero distance P1 and P2 coincide and the direction must come from
    // the facets instead.
    if (DistanceSq > 0.0)
    {
        const double Distance = std::sqrt(DistanceSq);
        Out.PenetrationDepth = std::fmax(0.0, Round.Radius - Distance);
        LocalNormal = (P1 - P2) / Distance;
    }
    else
    {
        Out.PenetrationDepth =
            DeepestWayOut(A, B, Box.Extent, Box.ToLocalVector(Delta), LocalNormal) + Round.Radius;
    }
    Out.Normal = Box.ToWorldVector(LocalNormal);
    // ClampToBox leaves a point that is already inside where it is, so for a segment that runs
    // through the box this point can lie within it and not on its surface.
    Out.ImpactPoint = Box.ToWorld(P2);
    Out.ImpactNormal = Out.Normal;
}

/** The bounds of a segment's path over a move, grown by a reach. A NaN anywhere leaves them missing nothing.
 */
class FSweptBounds
{
public:
    FSweptBounds(const FDVec& A, const FDVec& B, const FDVec& Delta, const double Grow)
    {
        const FDVec EndA = A + Delta;
        const FDVec EndB = B + Delta;
        // One NaN or infinity in any term spoils the sum. The check is needed because fmin and
        // fmax drop a NaN quietly and would leave bounds that look usable. A false result only
        // turns skipping off, so the exact tests still run.
        bValid = std::isfinite(A.X + A.Y + A.Z + B.X + B.Y + B.Z + Delta.X + Delta.Y + Delta.Z + Grow);
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            // The path of a segment under a translation is a parallelogram, so the bounds of its
            // four corners hold all of it.
            Lo[Axis] = std::fmin(std::fmin(A[Axis], B[Axis]), std::fmin(EndA[Axis], EndB[Axis])) - Grow;
            Hi[Axis] = std::fmax(std::fmax(A[Axis], B[Axis]), std::fmax(EndA[Axis], EndB[Axis])) + Grow;
        }
    }

    /** True when the axis-aligned stretch from P to Q (a corner, or an edge of a box in its frame) lies
     *  outside the bounds along some axis. */
    bool Misses(const FDVec& P, const FDVec& Q) const
    {
        // Both ends must lie beyond the same side of the same axis; one end above and one below
        // means the stretch may pass through the bounds.
        return bValid &&
               ((P.X > Hi.X && Q.X > Hi.X) || (P.X < Lo.X && Q.X < Lo.X) || (P.Y > Hi.Y && Q.Y > Hi.Y) ||
                (P.Y < Lo.Y && Q.Y < Lo.Y) || (P.Z > Hi.Z && Q.Z > Hi.Z) || (P.Z < Lo.Z && Q.Z < Lo.Z));
    }

private:
    FDVec Lo;
    FDVec Hi;
    bool bValid = false;
};

/** The first entry of the segment [A, B] grown by Radius, moving by Delta, into the box (all in its frame).
 *  The Minkowski sum splits into: each end's rounded box, the box's edges swept along the segment
 *  (parallelograms), and the segment swept past each corner (capsules). */
bool FirstEntryRoundBox(const FDVec& A, const FDVec& B, const double Radius, const FDVec& Delta,
                        const FDVec& Extent, double& InOutTime, FDVec& OutNormal)
{
    // InOutTime and OutNormal are shared by all the piece tests below. Each test only lowers the
    // time, so after the last one they describe the earliest entry, whatever the order. The tests
    // sit on the right of |= so that an early hit does not stop the others from running.
    bool bHit = RayRoundedBox(A, Delta, Extent, Radius, InOutTime, OutNormal);
    // For a sphere the rounded box is the whole sum, and the remaining pieces would have no
    // length.
    if (A == B)
    {
        return bHit;
    }
    bHit |= RayRoundedBox(B, Delta, Extent, Radius, InOutTime, OutNormal);
    // A corner or an edge of the box is entered only within Radius of the segment's path: those farther than
    // that and the margin, along some axis, are skipped at once (as their entry tests would skip them).
    const FSweptBounds Reach(A, B, Delta, Radius + PieceBoundsMargin);
    FDVec Corners[8];
    for (int32 Index = 0; Index < 8; ++Index)
    {
        // Bits 0, 1 and 2 of the index choose the positive side on X, Y and Z, so corner 5 is (+X,
        // -Y, +Z). The edge loop below depends on this numbering.
        Corners[Index] = FDVec((Index & 1) ? Extent.X : -Extent.X, (Index & 2) ? Extent.Y : -Extent.Y,
                               (Index & 4) ? Extent.Z : -Extent.Z);
        if (Reach.Misses(Corners[Index], Corners[Index]))
        {
            continue;
        }
        // Corner minus a segment point is the translation that carries this point onto the corner,
        // so the ray starts at the origin and the capsule runs from the offset for A to the offset
        // for B.
        bHit |=
            RayCapsule(FDVec(), Delta, Corners[Index] - A, Corners[Index] - B, Radius, InOutTime, OutNormal);
    }
    for (int32 Index = 0; Index < 8; ++Index)
    {
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            const int32 Bit = 1 << Axis;
            // Setting the clear bit gives the other end of an edge along this axis, for example
            // corner 1 to corner 3 along Y. Requiring the bit to be clear visits each of the 12
            // edges once instead of twice.
            if ((Index & Bit) == 0 && !Reach.Misses(Corners[Index], Corners[Index | Bit]))
            {
                const FDVec& Start = Corners[Index];
                // Rounded rims are left out because other pieces already cover them: the rounded
                // boxes at A and B hold two of the sides, and the capsules of the edge's two
                // corners hold the other two.
                bHit |= RayThickParallelogram(Delta, Start - A, Corners[Index | Bit] - Start, A - B, Radius,
                                              false, InOutTime, OutNormal);
            }
        }
    }
    return bHit;
}

/** The box face normal at a point of its surface, or Fallback on an edge or a corner. */
FDVec SurfaceNormalInBox(const FDVec& P, const FDVec& Extent, const FDVec& Fallback)
{
    int32 FaceAxis = -1;
    int32 NumOnFaces = 0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        // ClampToBox sets a clamped coordinate to exactly plus or minus the extent, so this
        // comparison needs no tolerance for the points passed in by SweepRoundBox.
        if (std::fabs(P[Axis]) >= Extent[Axis])
        {
            FaceAxis = Axis;
            ++NumOnFaces;
        }
    }
    // One match is a face; two are an edge and three a corner, where no single face normal
    // applies. With extents (50, 50, 10), the point (20, -50, 3) matches only Y and gives (0, -1,
    // 0).
    if (NumOnFaces != 1)
    {
        return Fallback;
    }
    FDVec Normal;
    Normal[FaceAxis] = P[FaceAxis] >= 0.0 ? 1.0 : -1.0;
    return Normal;
}

bool SweepRoundBox(const FRound& Round, const FDVec& Delta, const FDBox& Box, FSweepResult& Out)
{
    FDVec A;
    FDVec B;
    SegmentInBox(Round, Box, A, B);
    // Turning the move into the box's frame keeps its length, so the time found there holds in
    // world space too.
    const FDVec LocalDelta = Box.ToLocalVector(Delta);
    double Time = 1.0;
    FDVec PieceNormal;
    if (!FirstEntryRoundBox(A, B, Round.Radius, LocalDelta, Box.Extent, Time, PieceNormal))
    {
        return false;
    }
    const FDVec MovedA = A + LocalDelta * Time;
    const FDVec MovedB = B + LocalDelta * Time;
    double S = 0.0;
    ClosestSegmentBox(MovedA, MovedB, Box.Extent, S);
    const FDVec P1 = MovedA + (MovedB - MovedA) * S;
    const FDVec P2 = ClampToBox(P1, Box.Extent);
    const double Distance = Size(P1 - P2);
    // The direction between closest points is smooth around edges and corners. A segment without
    // radius touches the box itself and has to take the piece's normal.
    const FDVec LocalNormal =
        (Round.Radius > 0.0 && Distance > DirectionEpsilon) ? (P1 - P2) / Distance : PieceNormal;
    Out.Time = Time;
    Out.Normal = Box.ToWorldVector(LocalNormal);
    Out.ImpactPoint = Box.ToWorld(P2);
    // Normal and ImpactNormal differ on purpose only where the contact direction is not the
    // face's: a hit inside a face reports that face, and a hit on an edge or corner repeats the
    // contact normal.
    Out.ImpactNormal = Box.ToWorldVector(SurfaceNormalInBox(P2, Box.Extent, LocalNormal));
    return true;
}

/** A box moving against a round: the round moving the other way, seen from the box, with the roles swapped
 *  back (normals toward the box, the impact point on the round). */
bool SweepBoxRound(const FDBox& Box, const FDVec& Delta, const FRound& Round, FSweepResult& Out)
{
    FSweepResult Reversed;
    if (RoundBoxOverlap(Round, Box))
    {
        // Seen from the box, the round approaches with the opposite move.
        RoundBoxPenetration(Round, Box, -Delta, Reversed);
        Out = Reversed;
        Out.Normal = -Reversed.Normal;
        Out.ImpactNormal = Out.Normal;
        return true;
    }
    if (!SweepRoundBox(Round, -Delta, Box, Reversed))
    {
        return false;
    }
    Out.Time = Reversed.Time;
    Out.Normal = -Reversed.Normal;
    Out.ImpactNormal = Out.Normal;
    FDBox Moved = Box;
    // The reversed sweep's time is the same fraction of the move, so the box is now advanced by
    // its own Delta to find the contact in world space.
    Moved.Center += Delta * Reversed.Time;
    FDVec A;
    FDVec B;
    SegmentInBox(Round, Moved, A, B);
    double S = 0.0;
    ClosestSegmentBox(A, B, Moved.Extent, S);
    // S was measured in the box's frame, but a rigid change of frame keeps the parameter along a
    // segment, so it can be applied to the world ends. The normal points toward the box, so adding
    // the radius reaches the round's surface.
    Out.ImpactPoint = Round.A + (Round.B - Round.A) * S + Out.Normal * Round.Radius;
    return true;
}

/** SweepAny of a sphere or a capsule against a box. A path that keeps clear of the box by more than the
 *  margin neither starts in it nor enters it: a fighter's sweeps pass most walls of a stage that way. */
bool SweepRoundAgainstBox(const FWorldShape& Moving, const FDVec& Delta, const FWorldShape& Target,
                          FSweepResult& Out)
{
    const FRound Round = ToRound(Moving);
    const FDBox Box = ToBox(Target);
    FDVec A;
    FDVec B;
    SegmentInBox(Round, Box, A, B);
    // Taking the box's opposite corners makes this a test of the whole box against the swept
    // bounds, done in the box's frame where both are axis-aligned.
    if (FSweptBounds(A, B, Box.ToLocalVector(Delta), Round.Radius + PieceBoundsMargin)
            .Misses(-Box.Extent, Box.Extent))
    {
        return false;
    }
    // ShapesOverlap's answer, from the round and the box made once.
    const bool bOverlapping = !BoundingSpheresApart(Moving.Center, ShapeBoundingRadius(Moving), Target.Center,
                                                    ShapeBoundingRadius(Target)) &&
                              RoundBoxOverlap(Round, Box);
    if (!bOverlapping && SizeSquared(Delta) == 0.0)
    {
        return false;
    }
    if (bOverlapping)
    {
        RoundBoxPenetration(Round, Box, Delta, Out);
        return true;
    }
    return SweepRoundBox(Round, Delta, Box, Out);
}

bool SweepAny(const FWorldShape& Moving, const FDVec& Delta, const FWorldShape& Target, FSweepResult& Out)
{
    const bool bMoverBox = IsBox(Moving);
    const bool bTargetBox = IsBox(Target);
    // Taken before ShapesOverlap because SweepRoundAgainstBox settles the overlap itself, and
    // testing here as well would do the work twice.
    if (!bMoverBox && bTargetBox)
    {
        return SweepRoundAgainstBox(Moving, Delta, Target, Out);
    }
    const bool bOverlapping = ShapesOverlap(Moving, Target);
    // Without a move, only shapes that already overlap can report a hit.
    if (!bOverlapping && SizeSquared(Delta) == 0.0)
    {
        return false;
    }
    if (!bMoverBox && !bTargetBox)
    {
        if (bOverlapping)
        {
            RoundRoundPenetration(ToRound(Moving), ToRound(Target), Delta, Out);
            return true;
        }
        return SweepRoundRound(ToRound(Moving), Delta, ToRound(Target), Out);
    }
    // A round mover against a box has already returned, so the mover is a box here. SweepBoxRound
    // makes its own choice between penetration and sweep.
    if (!bTargetBox)
    {
        return SweepBoxRound(ToBox(Moving), Delta, ToRound(Target), Out);
    }
    if (bOverlapping)
    {
        BoxBoxPenetration(ToBox(Moving), ToBox(Target), Delta, Out);
        return true;
    }
    return SweepBoxBox(ToBox(Moving), Delta, ToBox(Target), Out);
}

bool PointInside(const FDVec& Point, const FWorldShape& Target, double& OutDepth)
{
    if (IsBox(Target))
    {
        const FDBox Box = ToBox(Target);
        const FDVec Local = Box.ToLocal(Point);
        OutDepth = std::numeric_limits<double>::infinity();
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            // Keeps the distance to the nearest face, which turns negative outside. With extents
            // (50, 50, 10), the local point (0, 0, 7) gives 50, 50 and 3, so the depth is 3.
            OutDepth = std::fmin(OutDepth, Box.Extent[Axis] - std::fabs(Local[Axis]));
        }
        return OutDepth > 0.0;
    }
    const FRound Round = ToRound(Target);
    double S = 0.0;
    double T = 0.0;
    // The point is passed as a segment of zero length; only T, the parameter on the round's
    // segment, is used afterwards.
    ClosestSegmentSegment(Point, Point, Round.A, Round.B, S, T);
    OutDepth = Round.Radius - Size(Point - (Round.A + (Round.B - Round.A) * T));
    // A point exactly on the surface is not inside, so RaycastShape goes on to its entry test for
    // it.
    return OutDepth > 0.0;
}
} // namespace

FWorldShape FWorldShape::MakeSphere(const FVector& InCenter, const float InRadius)
{
    FWorldShape Shape;
    Shape.Kind = EKind::Sphere;
    Shape.Center = InCenter;
    Shape.Radius = InRadius;
    Shape.HalfHeight = InRadius;
    return Shape;
}

FWorldShape FWorldShape::MakeCapsule(const FVector& InCenter, const FQuat& InRotation, const float InRadius,
                                     const float InHalfHeight)
{
    FWorldShape Shape;
    Shape.Kind = EKind::Capsule;
    Shape.Center = InCenter;
    Shape.Rotation = InRotation;
    Shape.Radius = InRadius;
    // Stored as given, even when smaller than the radius; ToRound and GetSegment clamp the
    // segment's length when they use it.
    Shape.HalfHeight = InHalfHeight;
    return Shape;
}

FWorldShape FWorldShape::MakeBox(const FVector& InCenter, const FQuat& InRotation,
                                 const FVector& InHalfExtent)
{
    FWorldShape Shape;
    Shape.Kind = EKind::Box;
    Shape.Center = InCenter;
    Shape.Rotation = InRotation;
    Shape.HalfExtent = InHalfExtent;
    return Shape;
}

// The float counterpart of ToRound, used by the overlap tests. A box or a sphere yields its centre
// twice, which lets FPlacedShape::Of call it for any kind.
void FWorldShape::GetSegment(FVector& OutA, FVector& OutB) const
{
    OutA = Center;
    OutB = Center;
    if (Kind == EKind::Capsule)
    {
        const FVector Up = Rotation.GetAxisZ().GetSafeNormal();
        const float HalfLength = FMath::Max(0.f, HalfHeight - Radius);
        OutA = Center - Up * HalfLength;
        OutB = Center + Up * HalfLength;
    }
}

// The sphere must enclose the shape, since ShapesOverlap rejects pairs on it alone and too small a
// radius would lose real overlaps.
float ShapeBoundingRadius(const FWorldShape& Shape)
{
    switch (Shape.Kind)
    {
    case FWorldShape::EKind::Box:
        // Half the diagonal, the distance to a corner: extents (3, 4, 12) give 13.
        return Shape.HalfExtent.Size();
    case FWorldShape::EKind::Capsule:
        // A capsule whose HalfHeight is below its Radius is a sphere of that radius, hence the
        // larger of the two.
        return FMath::Max(Shape.HalfHeight, Shape.Radius);
    default:
        return Shape.Radius;
    }
}

namespace
{
/** Two spheres or capsules with their inner segments. */
bool RoundsOverlap(const FWorldShape& A, const FVector& A1, const FVector& B1, const FWorldShape& B,
                   const FVector& A2, const FVector& B2)
{
    FVector P1;
    FVector P2;
    FMath::SegmentDistToSegmentSafe(A1, B1, A2, B2, P1, P2);
    const float Sum = A.Radius + B.Radius;
    // Squaring would hide the sign of a negative sum (-5 would pass as 25), so the sum is checked
    // first. The strict comparison keeps touching rounds apart.
    return Sum > 0.f && (P1 - P2).SizeSquared() < Sum * Sum;
}

/** A pair of which one at least is a box. */
bool OverlapWithBox(const FWorldShape& A, const FWorldShape& B)
{
    const bool bBoxA = IsBox(A);
    const bool bBoxB = IsBox(B);
    if (bBoxA && bBoxB)
    {
        return BoxesOverlap(ToBox(A), ToBox(B));
    }
    return bBoxA ? RoundBoxOverlap(ToRound(B), ToBox(A)) : RoundBoxOverlap(ToRound(A), ToBox(B));
}
} // namespace

bool ShapesOverlap(const FWorldShape& A, const FWorldShape& B)
{
    // Most pairs of a scene are far apart; their bounding spheres say so without the exact test.
    if (BoundingSpheresApart(A.Center, ShapeBoundingRadius(A), B.Center, ShapeBoundingRadius(B)))
    {
        return false;
    }
    if (!IsBox(A) && !IsBox(B))
    {
        FVector A1;
        FVector B1;
        FVector A2;
        FVector B2;
        A.GetSegment(A1, B1);
        B.GetSegment(A2, B2);
        return RoundsOverlap(A, A1, B1, B, A2, B2);
    }
    return OverlapWithBox(A, B);
}

// Does once the work that the overlap test would repeat for each pair. The stored radius and
// segment do not follow later changes to Shape, so a moved shape has to be placed again.
FPlacedShape FPlacedShape::Of(const FWorldShape& InShape)
{
    FPlacedShape Placed;
    Placed.Shape = InShape;
    Placed.BoundingRadius = ShapeBoundingRadius(InShape);
    InShape.GetSegment(Placed.SegmentStart, Placed.SegmentEnd);
    return Placed;
}

bool ShapesOverlap(const FPlacedShape& A, const FPlacedShape& B)
{
    if (BoundingSpheresApart(A.Shape.Center, A.BoundingRadius, B.Shape.Center, B.BoundingRadius))
    {
        return false;
    }
    if (!IsBox(A.Shape) && !IsBox(B.Shape))
    {
        return RoundsOverlap(A.Shape, A.SegmentStart, A.SegmentEnd, B.Shape, B.SegmentStart, B.SegmentEnd);
    }
    return OverlapWithBox(A.Shape, B.Shape);
}

bool SweepShape(const FWorldShape& Moving, const FVector& Delta, const FWorldShape& Target, FShapeHit& OutHit)
{
    // Cleared first, so a miss leaves a default hit and no values from an earlier query.
    OutHit = FShapeHit();
    const FDVec DeltaD(Delta);
    FSweepResult Result;
    if (!SweepAny(Moving, DeltaD, Target, Result))
    {
        return false;
    }
    OutHit.Time = static_cast<float>(Result.Time);
    OutHit.bStartPenetrating = Result.bStartPenetrating;
    OutHit.PenetrationDepth = static_cast<float>(Result.PenetrationDepth);
    // Where the mover's centre stands at the hit, computed with the double time before it is
    // rounded to float.
    OutHit.Location = (FDVec(Moving.Center) + DeltaD * Result.Time).ToFloat();
    OutHit.ImpactPoint = Result.ImpactPoint.ToFloat();
    OutHit.Normal = Result.Normal.ToFloat();
    OutHit.ImpactNormal = Result.ImpactNormal.ToFloat();
    return true;
}

bool RaycastShape(const FVector& Start, const FVector& End, const FWorldShape& Target, FShapeHit& OutHit)
{
    OutHit = FShapeHit();
    const FDVec Origin(Start);
    const FDVec Delta = FDVec(End) - Origin;
    double Depth = 0.0;
    if (PointInside(Origin, Target, Depth))
    {
        // Inside the shape there is no entry surface to take a normal from, so the hit faces back
        // along the ray, or up along Z for a ray without length.
        const FDVec Back = SizeSquared(Delta) > 0.0 ? SafeNormal(-Delta) : FDVec(0, 0, 1);
        OutHit.Time = 0.f;
        OutHit.bStartPenetrating = true;
        OutHit.PenetrationDepth = static_cast<float>(Depth);
        OutHit.Location = Start;
        OutHit.ImpactPoint = Start;
        OutHit.Normal = Back.ToFloat();
        OutHit.ImpactNormal = OutHit.Normal;
        return true;
    }
    // Checked after the inside test, so a query with Start equal to End still works as a point
    // test.
    if (SizeSquared(Delta) == 0.0)
    {
        return false;
    }
    double Time = 1.0;
    FDVec Normal;
    if (IsBox(Target))
    {
        const FDBox Box = ToBox(Target);
        if (!RayBox(Box.ToLocal(Origin), Box.ToLocalVector(Delta), Box.Extent, Time, Normal))
        {
            return false;
        }
        Normal = Box.ToWorldVector(Normal);
    }
    else
    {
        const FRound Round = ToRound(Target);
        // Works for spheres as well, whose two segment ends coincide.
        if (!RayCapsule(Origin, Delta, Round.A, Round.B, Round.Radius, Time, Normal))
        {
            return false;
        }
    }
    OutHit.Time = static_cast<float>(Time);
    OutHit.Location = (Origin + Delta * Time).ToFloat();
    // A ray has no thickness, so the place it stops and the point it hits are the same.
    OutHit.ImpactPoint = OutHit.Location;
    OutHit.Normal = Normal.ToFloat();
    OutHit.ImpactNormal = OutHit.Normal;
    return true;
}
