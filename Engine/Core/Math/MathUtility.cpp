// FMath's vector and rotator interpolation and its closest-point queries on segments.
#include "Core/Math/MathUtility.h"

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

namespace
{
// Squared lengths below this make a segment a point.
constexpr float DegenerateSegmentLengthSquared = SMALL_NUMBER;
// |D1 ^ D2|^2 <= this * |D1|^2 |D2|^2 (sin^2 of the angle between them) makes two segments parallel. The
// cross product keeps exactly parallel directions at (nearly) zero, where |D1|^2 |D2|^2 - (D1 | D2)^2 would
// not.
constexpr float ParallelSinSquared = SMALL_NUMBER;
} // namespace

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, const float DeltaTime,
                         const float InterpSpeed)
{
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const FVector Dist = Target - Current;
    if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, const float DeltaTime,
                          const float InterpSpeed)
{
    if (DeltaTime == 0.f || Current == Target)
    {
        return Current;
    }
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const FRotator Delta = (Target - Current).GetNormalized();
    if (Delta.IsNearlyZero())
    {
        return Target;
    }
    return (Current + Delta * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f)).GetNormalized();
}

FVector FMath::ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
    const FVector Segment = EndPoint - StartPoint;
    const float Along = (Point - StartPoint) | Segment;
    if (Along <= 0.f)
    {
        return StartPoint;
    }
    const float LengthSquared = Segment.SizeSquared();
    if (LengthSquared <= Along)
    {
        return EndPoint;
    }
    return StartPoint + Segment * (Along / LengthSquared);
}

float FMath::PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
    return Sqrt(PointDistToSegmentSquared(Point, StartPoint, EndPoint));
}

float FMath::PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint,
                                       const FVector& EndPoint)
{
    return (Point - ClosestPointOnSegment(Point, StartPoint, EndPoint)).SizeSquared();
}

void FMath::SegmentDistToSegmentSafe(const FVector& A1, const FVector& B1, const FVector& A2,
                                     const FVector& B2, FVector& OutP1, FVector& OutP2)
{
    // Ericson, Real-Time Collision Detection, 5.1.9: P1 = A1 + S D1, P2 = A2 + T D2.
    const FVector D1 = B1 - A1;
    const FVector D2 = B2 - A2;
    const FVector R = A1 - A2;
    const float A = D1 | D1;
    const float E = D2 | D2;
    const float F = D2 | R;

    float S = 0.f;
    float T = 0.f;
    if (A <= DegenerateSegmentLengthSquared && E <= DegenerateSegmentLengthSquared)
    {
        // Both are points.
    }
    else if (A <= DegenerateSegmentLengthSquared)
    {
        T = Clamp(F / E, 0.f, 1.f);
    }
    else
    {
        const float C = D1 | R;
        if (E <= DegenerateSegmentLengthSquared)
        {
            S = Clamp(-C / A, 0.f, 1.f);
        }
        else
        {
            const float B = D1 | D2;
            const float Denom = (D1 ^ D2).SizeSquared();
            const bool bParallel = Denom <= ParallelSinSquared * A * E;
            S = bParallel ? 0.f : Clamp((B * F - C * E) / Denom, 0.f, 1.f);
            T = (B * S + F) / E;
            // T outside the second segment: clamp it and take the first segment's point nearest that end.
            if (T < 0.f)
            {
                T = 0.f;
                S = Clamp(-C / A, 0.f, 1.f);
            }
            else if (T > 1.f)
            {
                T = 1.f;
                S = Clamp((B - C) / A, 0.f, 1.f);
            }
        }
    }
    OutP1 = A1 + D1 * S;
    OutP2 = A2 + D2 * T;
}
