// Double-precision closest points and ray entries behind the shape queries.
#include "Engine/Collision/ShapeGeometry.h"

#include <cmath>
#include <limits>

namespace ShapeGeometry
{
namespace
{
// Squared lengths below this make a segment a point (units squared).
constexpr double DegenerateLengthSquared = 1e-12;
// Squared sine of the angle below which two directions count as parallel.
constexpr double ParallelSinSquared = 1e-12;
// Closest points within this distance (units) of the closest count as equally close: a capsule lying on a
// face, turned there by a single-precision rotation, is level to within about 1e-6.
constexpr double TieDistance = 1e-4;
constexpr int32 TieBisectionSteps = 40;

double Clamp01(const double X)
{
    return X < 0.0 ? 0.0 : (X > 1.0 ? 1.0 : X);
}
double ClampRange(const double X, const double Lo, const double Hi)
{
    return X < Lo ? Lo : (X > Hi ? Hi : X);
}

/** True when the ray O + t D (t in [0, 1]) keeps clear of the box from Lo to Hi grown by Grow, by more than
 *  PieceBoundsMargin along some axis. Never for a NaN or an infinity: the exact test decides those. */
bool RayClearOfBounds(const FDVec& O, const FDVec& D, const FDVec& Lo, const FDVec& Hi, const double Grow)
{
    const double Reach = Grow + PieceBoundsMargin;
    if (!std::isfinite(O.X + O.Y + O.Z + D.X + D.Y + D.Z + Lo.X + Lo.Y + Lo.Z + Hi.X + Hi.Y + Hi.Z + Reach))
    {
        return false;
    }
    const auto ClearAlong =
        [Reach](const double Start, const double Step, const double BoundLo, const double BoundHi)
    {
        const double End = Start + Step;
        const double Above = BoundHi + Reach;
        const double Below = BoundLo - Reach;
        return (Start > Above && End > Above) || (Start < Below && End < Below);
    };
    return ClearAlong(O.X, D.X, Lo.X, Hi.X) || ClearAlong(O.Y, D.Y, Lo.Y, Hi.Y) ||
           ClearAlong(O.Z, D.Z, Lo.Z, Hi.Z);
}

/** The smaller of two values, or the NaN of either: a bound built of a NaN reads as one. */
double MinOrNaN(const double A, const double B)
{
    return (A < B || A != A) ? A : B;
}

double MaxOrNaN(const double A, const double B)
{
    return (A > B || A != A) ? A : B;
}

FDVec ComponentMin(const FDVec& A, const FDVec& B)
{
    return FDVec(MinOrNaN(A.X, B.X), MinOrNaN(A.Y, B.Y), MinOrNaN(A.Z, B.Z));
}

FDVec ComponentMax(const FDVec& A, const FDVec& B)
{
    return FDVec(MaxOrNaN(A.X, B.X), MaxOrNaN(A.Y, B.Y), MaxOrNaN(A.Z, B.Z));
}

double SquaredDistanceToBox(const FDVec& P, const FDVec& Extent)
{
    double Sum = 0.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const double Excess = std::fabs(P[Axis]) - Extent[Axis];
        if (Excess > 0.0)
        {
            Sum += Excess * Excess;
        }
    }
    return Sum;
}

/**
 * Among the parameters whose distance is within TieDistance of the smallest (found at BestS), the one
 * nearest the segment's middle. Distance is convex in the parameter, so those parameters form an interval
 * around BestS and bisection finds its end nearest the middle.
 */
template <typename FDistanceAt>
double NearestMiddleAmongClosest(const FDistanceAt& DistanceAt, const double BestS)
{
    const double Limit = DistanceAt(BestS) + TieDistance;
    if (DistanceAt(0.5) <= Limit)
    {
        return 0.5;
    }
    double Inside = BestS;
    double Outside = 0.5;
    for (int32 Step = 0; Step < TieBisectionSteps; ++Step)
    {
        const double Mid = 0.5 * (Inside + Outside);
        (DistanceAt(Mid) <= Limit ? Inside : Outside) = Mid;
    }
    return Inside;
}
} // namespace

double Size(const FDVec& V)
{
    return std::sqrt(SizeSquared(V));
}

FDVec SafeNormal(const FDVec& V)
{
    const double Length = Size(V);
    return Length > 0.0 ? V / Length : FDVec();
}

void FDBox::GetCorners(FDVec (&OutCorners)[8]) const
{
    for (int32 Index = 0; Index < 8; ++Index)
    {
        const FDVec Local((Index & 1) ? Extent.X : -Extent.X, (Index & 2) ? Extent.Y : -Extent.Y,
                          (Index & 4) ? Extent.Z : -Extent.Z);
        OutCorners[Index] = ToWorld(Local);
    }
}

void RotationAxes(const FQuat& Rotation, FDVec (&OutAxes)[3])
{
    double X = Rotation.X;
    double Y = Rotation.Y;
    double Z = Rotation.Z;
    double W = Rotation.W;
    const double SizeSq = X * X + Y * Y + Z * Z + W * W;
    if (SizeSq > 0.0)
    {
        const double Inv = 1.0 / std::sqrt(SizeSq);
        X *= Inv;
        Y *= Inv;
        Z *= Inv;
        W *= Inv;
    }
    else
    {
        W = 1.0;
    }
    OutAxes[0] = FDVec(1.0 - 2.0 * (Y * Y + Z * Z), 2.0 * (X * Y + W * Z), 2.0 * (X * Z - W * Y));
    OutAxes[1] = FDVec(2.0 * (X * Y - W * Z), 1.0 - 2.0 * (X * X + Z * Z), 2.0 * (Y * Z + W * X));
    OutAxes[2] = FDVec(2.0 * (X * Z + W * Y), 2.0 * (Y * Z - W * X), 1.0 - 2.0 * (X * X + Y * Y));
}

void ClosestSegmentSegment(const FDVec& A1, const FDVec& B1, const FDVec& A2, const FDVec& B2, double& OutS,
                           double& OutT)
{
    // Ericson, Real-Time Collision Detection 5.1.9, with P1 = A1 + S D1 and P2 = A2 + T D2.
    const FDVec D1 = B1 - A1;
    const FDVec D2 = B2 - A2;
    const FDVec R = A1 - A2;
    const double A = Dot(D1, D1);
    const double E = Dot(D2, D2);
    const double F = Dot(D2, R);
    OutS = 0.0;
    OutT = 0.0;
    if (A <= DegenerateLengthSquared && E <= DegenerateLengthSquared)
    {
        return;
    }
    if (A <= DegenerateLengthSquared)
    {
        OutT = Clamp01(F / E);
        return;
    }
    const double C = Dot(D1, R);
    if (E <= DegenerateLengthSquared)
    {
        OutS = Clamp01(-C / A);
        return;
    }
    const double B = Dot(D1, D2);
    const double Denom = A * E - B * B;
    // Parallel segments take S = 0 and let the clamp of T move it, as Ericson does.
    OutS = Denom > ParallelSinSquared * A * E ? Clamp01((B * F - C * E) / Denom) : 0.0;
    OutT = (B * OutS + F) / E;
    if (OutT < 0.0)
    {
        OutT = 0.0;
        OutS = Clamp01(-C / A);
    }
    else if (OutT > 1.0)
    {
        OutT = 1.0;
        OutS = Clamp01((B - C) / A);
    }
    auto DistanceAt = [&](const double S)
    {
        const FDVec P = A1 + D1 * S;
        return Size(P - (A2 + D2 * Clamp01(Dot(P - A2, D2) / E)));
    };
    OutS = NearestMiddleAmongClosest(DistanceAt, OutS);
    OutT = Clamp01(Dot(A1 + D1 * OutS - A2, D2) / E);
}

namespace
{
/** SegmentBoxDistanceSquared, with OutBestS a parameter of a closest point (before any tie is broken). */
double SegmentBoxClosest(const FDVec& A, const FDVec& B, const FDVec& Extent, double& OutBestS)
{
    const FDVec U = B - A;
    // The squared distance is a sum of one-sided squares per axis; each changes form where the segment
    // crosses a face plane, so between those parameters it is one quadratic, minimised in closed form.
    double Breaks[8] = {0.0, 1.0};
    int32 NumBreaks = 2;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (U[Axis] == 0.0)
        {
            continue;
        }
        for (const double Plane : {-Extent[Axis], Extent[Axis]})
        {
            const double S = (Plane - A[Axis]) / U[Axis];
            if (S > 0.0 && S < 1.0)
            {
                Breaks[NumBreaks++] = S;
            }
        }
    }
    for (int32 I = 1; I < NumBreaks; ++I)
    {
        for (int32 J = I; J > 0 && Breaks[J - 1] > Breaks[J]; --J)
        {
            std::swap(Breaks[J - 1], Breaks[J]);
        }
    }

    double BestValue = std::numeric_limits<double>::infinity();
    double BestS = 0.0;
    for (int32 Piece = 0; Piece + 1 < NumBreaks; ++Piece)
    {
        const double Lo = Breaks[Piece];
        const double Hi = Breaks[Piece + 1];
        const double Mid = 0.5 * (Lo + Hi);
        double Quadratic = 0.0;
        double Linear = 0.0;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            const double X = A[Axis] + Mid * U[Axis];
            double Offset = 0.0;
            if (X > Extent[Axis])
            {
                Offset = A[Axis] - Extent[Axis];
            }
            else if (X < -Extent[Axis])
            {
                Offset = A[Axis] + Extent[Axis];
            }
            else
            {
                continue;
            }
            Quadratic += U[Axis] * U[Axis];
            Linear += 2.0 * U[Axis] * Offset;
        }
        const double S =
            Quadratic > 0.0 ? ClampRange(-Linear / (2.0 * Quadratic), Lo, Hi) : ClampRange(0.5, Lo, Hi);
        const double Value = SquaredDistanceToBox(A + U * S, Extent);
        if (Value < BestValue)
        {
            BestValue = Value;
            BestS = S;
        }
    }
    OutBestS = BestS;
    return BestValue;
}
} // namespace

double SegmentBoxDistanceSquared(const FDVec& A, const FDVec& B, const FDVec& Extent)
{
    double BestS = 0.0;
    return SegmentBoxClosest(A, B, Extent, BestS);
}

double ClosestSegmentBox(const FDVec& A, const FDVec& B, const FDVec& Extent, double& OutS)
{
    double BestS = 0.0;
    const double BestValue = SegmentBoxClosest(A, B, Extent, BestS);
    const FDVec U = B - A;
    auto DistanceAt = [&](const double S) { return std::sqrt(SquaredDistanceToBox(A + U * S, Extent)); };
    OutS = SizeSquared(U) > 0.0 ? NearestMiddleAmongClosest(DistanceAt, BestS) : 0.0;
    return BestValue;
}

FDVec ClampToBox(const FDVec& P, const FDVec& Extent)
{
    return FDVec(ClampRange(P.X, -Extent.X, Extent.X), ClampRange(P.Y, -Extent.Y, Extent.Y),
                 ClampRange(P.Z, -Extent.Z, Extent.Z));
}

bool RaySphere(const FDVec& O, const FDVec& D, const FDVec& Center, const double Radius, double& InOutTime,
               FDVec& OutNormal)
{
    const double A = Dot(D, D);
    if (Radius <= 0.0 || A == 0.0)
    {
        return false;
    }
    const FDVec M = O - Center;
    const double B = Dot(M, D);
    const double C = Dot(M, M) - Radius * Radius;
    if (B >= 0.0)
    {
        return false; // moving away from the centre, or sideways: never deeper
    }
    double Time = 0.0;
    if (C > 0.0)
    {
        const double Disc = B * B - A * C;
        if (Disc <= 0.0)
        {
            return false;
        }
        // The smaller root, written so that it keeps its precision when it is small.
        Time = C / (-B + std::sqrt(Disc));
    }
    if (Time > InOutTime)
    {
        return false;
    }
    InOutTime = Time;
    OutNormal = SafeNormal(O + D * Time - Center);
    return true;
}

bool RayCapsule(const FDVec& O, const FDVec& D, const FDVec& P, const FDVec& Q, const double Radius,
                double& InOutTime, FDVec& OutNormal)
{
    if (Radius <= 0.0)
    {
        return false;
    }
    if (RayClearOfBounds(O, D, ComponentMin(P, Q), ComponentMax(P, Q), Radius))
    {
        return false;
    }
    const FDVec W = Q - P;
    const double WW = Dot(W, W);
    if (WW <= DegenerateLengthSquared)
    {
        return RaySphere(O, D, P, Radius, InOutTime, OutNormal);
    }
    bool bHit = false;
    // The cylinder between the caps: |(M + t D) x W|^2 = Radius^2 |W|^2, written with dot products.
    const FDVec M = O - P;
    const double MD = Dot(M, W);
    const double ND = Dot(D, W);
    const double DD = Dot(D, D);
    const double A = WW * DD - ND * ND;
    const double B = WW * Dot(M, D) - ND * MD;
    const double C = WW * (Dot(M, M) - Radius * Radius) - MD * MD;
    if (A > ParallelSinSquared * WW * DD && B < 0.0)
    {
        double Time = 0.0;
        bool bEnters = true;
        if (C > 0.0)
        {
            const double Disc = B * B - A * C;
            bEnters = Disc > 0.0;
            Time = bEnters ? C / (-B + std::sqrt(Disc)) : 0.0;
        }
        const double Along = MD + Time * ND;
        if (bEnters && Along > 0.0 && Along < WW && Time <= InOutTime)
        {
            InOutTime = Time;
            const FDVec Hit = O + D * Time;
            OutNormal = SafeNormal(Hit - (P + W * (Along / WW)));
            bHit = true;
        }
    }
    bHit |= RaySphere(O, D, P, Radius, InOutTime, OutNormal);
    bHit |= RaySphere(O, D, Q, Radius, InOutTime, OutNormal);
    return bHit;
}

bool RayBox(const FDVec& O, const FDVec& D, const FDVec& Extent, double& InOutTime, FDVec& OutNormal)
{
    double Enter = -std::numeric_limits<double>::infinity();
    double Exit = std::numeric_limits<double>::infinity();
    int32 EnterAxis = -1;
    double EnterSign = 0.0;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        if (Extent[Axis] <= 0.0)
        {
            return false; // a flat box has no inside to enter
        }
        if (D[Axis] == 0.0)
        {
            if (O[Axis] <= -Extent[Axis] || O[Axis] >= Extent[Axis])
            {
                return false;
            }
            continue;
        }
        double T1 = (-Extent[Axis] - O[Axis]) / D[Axis];
        double T2 = (Extent[Axis] - O[Axis]) / D[Axis];
        double Sign = -1.0;
        if (T1 > T2)
        {
            std::swap(T1, T2);
            Sign = 1.0;
        }
        if (T1 > Enter)
        {
            Enter = T1;
            EnterAxis = Axis;
            EnterSign = Sign;
        }
        Exit = std::fmin(Exit, T2);
    }
    // Equal entry and exit is a graze along an edge or a corner: the open box is never entered.
    if (EnterAxis < 0 || Enter >= Exit || Enter < 0.0 || Enter > InOutTime)
    {
        return false;
    }
    InOutTime = Enter;
    OutNormal = FDVec();
    OutNormal[EnterAxis] = EnterSign;
    return true;
}

bool RayRoundedBox(const FDVec& O, const FDVec& D, const FDVec& Extent, const double Radius,
                   double& InOutTime, FDVec& OutNormal)
{
    if (Radius <= 0.0)
    {
        return RayBox(O, D, Extent, InOutTime, OutNormal);
    }
    if (RayClearOfBounds(O, D, -Extent, Extent, Radius))
    {
        return false;
    }
    // The rounded box is the union of the box grown along one axis at a time and a capsule on each edge.
    bool bHit = false;
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        FDVec Grown = Extent;
        Grown[Axis] += Radius;
        bHit |= RayBox(O, D, Grown, InOutTime, OutNormal);
    }
    for (int32 Axis = 0; Axis < 3; ++Axis)
    {
        const int32 Other1 = (Axis + 1) % 3;
        const int32 Other2 = (Axis + 2) % 3;
        for (int32 Corner = 0; Corner < 4; ++Corner)
        {
            FDVec P;
            P[Other1] = (Corner & 1) ? Extent[Other1] : -Extent[Other1];
            P[Other2] = (Corner & 2) ? Extent[Other2] : -Extent[Other2];
            FDVec Q = P;
            P[Axis] = -Extent[Axis];
            Q[Axis] = Extent[Axis];
            bHit |= RayCapsule(O, D, P, Q, Radius, InOutTime, OutNormal);
        }
    }
    return bHit;
}

bool RayThickParallelogram(const FDVec& D, const FDVec& Corner, const FDVec& U, const FDVec& V,
                           const double Radius, const bool bWithEdges, double& InOutTime, FDVec& OutNormal)
{
    const FDVec Far = Corner + U + V;
    const FDVec Lo = ComponentMin(ComponentMin(Corner, Corner + U), ComponentMin(Corner + V, Far));
    const FDVec Hi = ComponentMax(ComponentMax(Corner, Corner + U), ComponentMax(Corner + V, Far));
    if (RayClearOfBounds(FDVec(), D, Lo, Hi, Radius))
    {
        return false;
    }
    bool bHit = false;
    const FDVec N = Cross(U, V);
    const double NN = Dot(N, N);
    if (NN > ParallelSinSquared * Dot(U, U) * Dot(V, V) && NN > 0.0)
    {
        const FDVec Normal = N / std::sqrt(NN);
        // The origin's height over the parallelogram's plane, and its rate along the ray.
        const double Height = -Dot(Corner, Normal);
        const double Rate = Dot(D, Normal);
        double Time = -1.0;
        double Side = 0.0;
        if (Height >= Radius && Rate < 0.0)
        {
            Time = (Radius - Height) / Rate;
            Side = 1.0;
        }
        else if (Height <= -Radius && Rate > 0.0)
        {
            Time = (-Radius - Height) / Rate;
            Side = -1.0;
        }
        if (Time >= 0.0 && Time <= InOutTime)
        {
            const FDVec InPlane = D * Time - Corner;
            const double AlongU = Dot(InPlane, Cross(V, Normal)) / Dot(U, Cross(V, Normal));
            const double AlongV = Dot(InPlane, Cross(Normal, U)) / Dot(V, Cross(Normal, U));
            if (AlongU >= 0.0 && AlongU <= 1.0 && AlongV >= 0.0 && AlongV <= 1.0)
            {
                InOutTime = Time;
                OutNormal = Normal * Side;
                bHit = true;
            }
        }
    }
    if (bWithEdges)
    {
        const FDVec Origin;
        bHit |= RayCapsule(Origin, D, Corner, Corner + U, Radius, InOutTime, OutNormal);
        bHit |= RayCapsule(Origin, D, Corner + V, Corner + U + V, Radius, InOutTime, OutNormal);
        bHit |= RayCapsule(Origin, D, Corner, Corner + V, Radius, InOutTime, OutNormal);
        bHit |= RayCapsule(Origin, D, Corner + U, Corner + U + V, Radius, InOutTime, OutNormal);
    }
    return bHit;
}
} // namespace ShapeGeometry
