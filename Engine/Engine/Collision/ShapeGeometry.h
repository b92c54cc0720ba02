// Double-precision building blocks of the shape queries: closest points, and first entries of a ray into
// the pieces (spheres, capsules, boxes, thick parallelograms) that Minkowski sums of the shapes split into.
#pragma once

#include "Core/Math/MathCore.h"

namespace ShapeGeometry
{
struct FDVec
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    constexpr FDVec() = default;
    constexpr FDVec(const double InX, const double InY, const double InZ) : X(InX), Y(InY), Z(InZ) {}
    explicit constexpr FDVec(const FVector& V) : X(V.X), Y(V.Y), Z(V.Z) {}

    constexpr FDVec operator+(const FDVec& V) const { return FDVec(X + V.X, Y + V.Y, Z + V.Z); }
    constexpr FDVec operator-(const FDVec& V) const { return FDVec(X - V.X, Y - V.Y, Z - V.Z); }
    constexpr FDVec operator*(const double S) const { return FDVec(X * S, Y * S, Z * S); }
    constexpr FDVec operator/(const double S) const { return FDVec(X / S, Y / S, Z / S); }
    constexpr FDVec operator-() const { return FDVec(-X, -Y, -Z); }
    constexpr FDVec& operator+=(const FDVec& V) { return *this = *this + V; }
    constexpr bool operator==(const FDVec& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    double operator[](const int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }
    double& operator[](const int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }

    FVector ToFloat() const
    {
        return FVector(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z));
    }
};

inline constexpr double Dot(const FDVec& A, const FDVec& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}
inline constexpr FDVec Cross(const FDVec& A, const FDVec& B)
{
    return FDVec(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X);
}
inline constexpr double SizeSquared(const FDVec& V)
{
    return Dot(V, V);
}
double Size(const FDVec& V);
/** V / |V|, or zero for a zero V. */
FDVec SafeNormal(const FDVec& V);

/** An oriented box: world centre, unit axes (the rotated local X, Y, Z) and half extents along them. */
struct FDBox
{
    FDVec Center;
    FDVec Axis[3];
    FDVec Extent;

    FDVec ToLocal(const FDVec& P) const { return ToLocalVector(P - Center); }
    FDVec ToLocalVector(const FDVec& V) const
    {
        return FDVec(Dot(V, Axis[0]), Dot(V, Axis[1]), Dot(V, Axis[2]));
    }
    FDVec ToWorld(const FDVec& P) const { return Center + ToWorldVector(P); }
    FDVec ToWorldVector(const FDVec& V) const { return Axis[0] * V.X + Axis[1] * V.Y + Axis[2] * V.Z; }
    /** The eight corners, world space. */
    void GetCorners(FDVec (&OutCorners)[8]) const;
};

/** The unit axes of a rotation, computed in double from the normalised quaternion. */
void RotationAxes(const FQuat& Rotation, FDVec (&OutAxes)[3]);

/** The parameters S on [A1, B1] and T on [A2, B2] of their closest points. Of the first segment's points
 *  within 1e-4 of the closest distance (a whole stretch, for parallel segments), the one nearest its middle
 *  is taken, so that a side contact lies opposite the capsule's centre. */
void ClosestSegmentSegment(const FDVec& A1, const FDVec& B1, const FDVec& A2, const FDVec& B2, double& OutS,
                           double& OutT);

/** The squared distance from segment [A, B] to the solid box |x_i| <= Extent_i, with OutS the parameter of
 * the segment's closest point. Exact: the squared distance is a convex piecewise quadratic in S, minimised
 * piece by piece. Of the points within 1e-4 of the closest distance, the one nearest the segment's middle is
 * taken. */
double ClosestSegmentBox(const FDVec& A, const FDVec& B, const FDVec& Extent, double& OutS);

/** ClosestSegmentBox's squared distance alone, for callers that need no closest point. */
double SegmentBoxDistanceSquared(const FDVec& A, const FDVec& B, const FDVec& Extent);

/** The point of the solid box |x_i| <= Extent_i nearest P. */
FDVec ClampToBox(const FDVec& P, const FDVec& Extent);

/**
 * A ray that stays farther than this (units) outside a piece's bounds cannot enter the piece, whatever the
 * rounding of the exact test: most pieces of a sweep against a large box lie far from the mover, and the
 * entry tests below skip them without computing them (a test that misses changes nothing, so skipping it
 * changes no answer).
 */
inline constexpr double PieceBoundsMargin = 1.0;

/**
 * First entries of the ray O + t D into open pieces. Each test considers t in [0, InOutTime] and, when the
 * ray enters earlier, lowers InOutTime and sets OutNormal to the piece's outward normal at the entry. A ray
 * that only touches a piece (tangent, grazing, or moving along its surface) does not enter it, and a ray that
 * starts inside a piece enters it at 0 only if it moves deeper.
 */
bool RaySphere(const FDVec& O, const FDVec& D, const FDVec& Center, double Radius, double& InOutTime,
               FDVec& OutNormal);
/** The capsule of segment [P, Q] and Radius: its cylinder and its two end spheres. */
bool RayCapsule(const FDVec& O, const FDVec& D, const FDVec& P, const FDVec& Q, double Radius,
                double& InOutTime, FDVec& OutNormal);
/** The open box |x_i| < Extent_i. */
bool RayBox(const FDVec& O, const FDVec& D, const FDVec& Extent, double& InOutTime, FDVec& OutNormal);
/** The box |x_i| <= Extent_i grown by Radius (rounded edges and corners). */
bool RayRoundedBox(const FDVec& O, const FDVec& D, const FDVec& Extent, double Radius, double& InOutTime,
                   FDVec& OutNormal);
/**
 * The parallelogram Corner + a U + b V (a, b in [0, 1]) thickened by Radius along its normal, reached by a
 * ray from the origin. With bWithEdges its four edges are rounded capsules too, which makes the whole
 * parallelogram grown by Radius. A degenerate (flat or point) parallelogram has only its edges.
 */
bool RayThickParallelogram(const FDVec& D, const FDVec& Corner, const FDVec& U, const FDVec& V, double Radius,
                           bool bWithEdges, double& InOutTime, FDVec& OutNormal);
} // namespace ShapeGeometry
