// Tests of FMath's closest-point queries: point to segment, and segment to segment with its degenerate cases.
#include "Core/Math/MathUtility.h"

#include "Engine/Core/Math/MathTestSupport.h"

namespace
{
// Absolute, and wider than the vector tests use, because the points come from divisions and lie up
// to about 15 units from the origin.
constexpr float PointTolerance = 1.e-5f;

struct FSegmentPairCase
{
    // Printed by SCOPED_TRACE when a case fails.
    const char* Name;
    // The first segment runs from A1 to B1, the second from A2 to B2. Their direction matters,
    // since parallel segments are resolved from A1.
    FVector A1, B1, A2, B2;
    FVector ExpectedP1, ExpectedP2;
};

void ExpectClosestPoints(const FSegmentPairCase& Case)
{
    SCOPED_TRACE(Case.Name);
    // Starting from NaN keeps an output that was never written from looking like a valid point.
    FVector P1(NAN), P2(NAN);
    FMath::SegmentDistToSegmentSafe(Case.A1, Case.B1, Case.A2, Case.B2, P1, P2);
    EXPECT_PRED_FORMAT3(VectorNear, P1, Case.ExpectedP1, PointTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, P2, Case.ExpectedP2, PointTolerance);
}
} // namespace

TEST(FMathClosestPointOnSegment, ProjectsAndClampsToTheEnds)
{
    const FVector Start(0.f, 0.f, 0.f);
    const FVector End(10.f, 0.f, 0.f);
    struct FCase
    {
        const char* Name;
        FVector Point;
        FVector Expected;
    };
    // The position along the segment is the dot product with its direction over the squared
    // length: 40 / 100 = 0.4 gives (4, 0, 0), while -0.5 and 1.2 are clamped to 0 and 1.
    const FCase Cases[] = {
        {"beside the middle", FVector(4.f, 3.f, -2.f), FVector(4.f, 0.f, 0.f)},
        {"before the start", FVector(-5.f, 1.f, 0.f), Start},
        {"past the end", FVector(12.f, -1.f, 0.f), End},
        {"on the segment", FVector(2.5f, 0.f, 0.f), FVector(2.5f, 0.f, 0.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_PRED_FORMAT3(VectorNear, FMath::ClosestPointOnSegment(Case.Point, Start, End), Case.Expected,
                            PointTolerance);
    }
    // The squared length is 0, so the projection must not divide by it. The start is expected back
    // exactly.
    EXPECT_EQ(FMath::ClosestPointOnSegment(FVector(3.f, 4.f, 0.f), Start, Start), Start)
        << "a zero-length segment";
    // The closest point is (4, 0, 0), which leaves the offset (0, 3, 4) of length 5.
    EXPECT_FLOAT_EQ(FMath::PointDistToSegment(FVector(4.f, 3.f, 4.f), Start, End), 5.f);
    // The closest point is clamped to (10, 0, 0), so the offset is (3, 4, 0) and the squared
    // distance 9 + 16 = 25.
    EXPECT_FLOAT_EQ(FMath::PointDistToSegmentSquared(FVector(13.f, 4.f, 0.f), Start, End), 25.f);
}

TEST(FMathSegmentDistToSegmentSafe, GeneralPositions)
{
    // With s and t as the positions along the two segments, clamping one can change the best value
    // of the other. In the last case t is clamped to 0 at (2, 0, 4), and s then has to be worked
    // out again to reach (0, 0, 4). Keeping its earlier clamped value of 0 would leave P1 at the
    // origin.
    const FSegmentPairCase Cases[] = {
        {"crossing in a plane", FVector(-1.f, 0.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(0.f, -1.f, 0.f),
         FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f)},
        {"skew, interior points", FVector(-1.f, 0.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(0.f, -1.f, 1.f),
         FVector(0.f, 1.f, 1.f), FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 1.f)},
        {"second beyond the first's end", FVector(0.f, 0.f, 0.f), FVector(1.f, 0.f, 0.f),
         FVector(2.f, -1.f, 0.f), FVector(2.f, 1.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(2.f, 0.f, 0.f)},
        {"both clamped to ends", FVector(0.f, 0.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(3.f, 1.f, 0.f),
         FVector(3.f, 5.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(3.f, 1.f, 0.f)},
        {"second clamped below its start", FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 10.f),
         FVector(2.f, 0.f, 4.f), FVector(5.f, 0.f, 14.f), FVector(0.f, 0.f, 4.f), FVector(2.f, 0.f, 4.f)},
    };
    for (const FSegmentPairCase& Case : Cases)
    {
        ExpectClosestPoints(Case);
    }
}

TEST(FMathSegmentDistToSegmentSafe, ParallelSegmentsStartAtTheFirstStart)
{
    // Parallel segments that overlap have many equally close pairs, so these cases fix which one
    // is returned. In the reversed case A1 projects to t = 15 / 10 = 1.5, which clamps to 1 at z =
    // 5, and s becomes 0.5. In the last case t = 3 clamps to 1, and s = -1 clamps to 0, which
    // leaves the facing ends.
    const FSegmentPairCase Cases[] = {
        // s = 0 projects A1 onto the second segment; inside it, nothing moves.
        {"vertical, A1 level with the second", FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 10.f),
         FVector(3.f, 0.f, -5.f), FVector(3.f, 0.f, 5.f), FVector(0.f, 0.f, 0.f), FVector(3.f, 0.f, 0.f)},
        // A1's projection falls below the second: t clamps to 0 and s moves to the level of A2.
        {"vertical, overlapping higher up", FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 10.f),
         FVector(3.f, 0.f, 5.f), FVector(3.f, 0.f, 15.f), FVector(0.f, 0.f, 5.f), FVector(3.f, 0.f, 5.f)},
        {"vertical, second reversed", FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 10.f),
         FVector(0.f, 4.f, 15.f), FVector(0.f, 4.f, 5.f), FVector(0.f, 0.f, 5.f), FVector(0.f, 4.f, 5.f)},
        {"collinear and apart", FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, 3.f),
         FVector(0.f, 0.f, 5.f), FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, 3.f)},
        {"collinear and apart, second first", FVector(0.f, 0.f, 3.f), FVector(0.f, 0.f, 5.f),
         FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, 3.f), FVector(0.f, 0.f, 1.f)},
    };
    for (const FSegmentPairCase& Case : Cases)
    {
        ExpectClosestPoints(Case);
    }
}

TEST(FMathSegmentDistToSegmentSafe, VerticalCapsulesGiveAHorizontalSeparation)
{
    // Two fighters' capsule axes at different heights: the push-apart direction must stay horizontal.
    const float Heights[][2] = {{0.f, 30.f}, {-20.f, 50.f}, {44.f, 100.f}, {88.f, 10.f}};
    for (const auto& Height : Heights)
    {
        SCOPED_TRACE(testing::Message() << "second segment from z = " << Height[0] << " to " << Height[1]);
        FVector P1, P2;
        FMath::SegmentDistToSegmentSafe(FVector(10.f, 0.f, 0.f), FVector(10.f, 0.f, 88.f),
                                        FVector(-17.5f, 3.f, Height[0]), FVector(-17.5f, 3.f, Height[1]), P1,
                                        P2);
        EXPECT_NEAR(P1.Z, P2.Z, 1.e-4f) << "P1 - P2 has no vertical part";
        // With equal heights the distance is the one between the two axes in the ground plane, the
        // square root of 27.5 * 27.5 + 3 * 3, about 27.66.
        EXPECT_NEAR(FVector::Dist(P1, P2),
                    FVector::Dist2D(FVector(10.f, 0.f, 0.f), FVector(-17.5f, 3.f, 0.f)), 1.e-4f);
    }
}

TEST(FMathSegmentDistToSegmentSafe, ParallelInAnOddDirectionStillFindsTheLineDistance)
{
    // D = (1, 2, 3) is not exact in float once scaled, so the cross product is only nearly zero.
    const FVector Direction = FVector(1.f, 2.f, 3.f) * 0.7f;
    // The dot product is 3 + 0 - 3 = 0, so the length of Offset is the distance between the two
    // lines.
    const FVector Offset(3.f, 0.f, -1.f); // perpendicular to (1, 2, 3)
    const FVector A1(0.2f, -0.4f, 1.1f);
    FVector P1, P2;
    // The second segment is centred on A1 + Offset, so A1 projects onto its middle and neither s
    // nor t is clamped.
    FMath::SegmentDistToSegmentSafe(A1, A1 + Direction, A1 + Offset - Direction * 0.5f,
                                    A1 + Offset + Direction * 0.5f, P1, P2);
    EXPECT_PRED_FORMAT3(VectorNear, P1, A1, PointTolerance) << "s = 0 on the first segment";
    // Only the distance is checked. It is the square root of 10, about 3.162, and must survive the
    // rounding in the nearly parallel case.
    EXPECT_NEAR(FVector::Dist(P1, P2), Offset.Size(), 1.e-5f);
}

TEST(FMathSegmentDistToSegmentSafe, ZeroLengthSegmentsActAsPoints)
{
    // A segment without length has a squared length of 0, so its own position must not be found by
    // division. The other segment is then treated as in the point-to-segment query, clamping
    // included: 14 is cut to 10 and -7 to 0. When both are points, they are returned as they are.
    const FSegmentPairCase Cases[] = {
        {"both points", FVector(1.f, 2.f, 3.f), FVector(1.f, 2.f, 3.f), FVector(-4.f, 0.f, 0.f),
         FVector(-4.f, 0.f, 0.f), FVector(1.f, 2.f, 3.f), FVector(-4.f, 0.f, 0.f)},
        {"first a point", FVector(4.f, 3.f, 5.f), FVector(4.f, 3.f, 5.f), FVector(0.f, 0.f, 0.f),
         FVector(10.f, 0.f, 0.f), FVector(4.f, 3.f, 5.f), FVector(4.f, 0.f, 0.f)},
        {"first a point past the second's end", FVector(14.f, 3.f, 0.f), FVector(14.f, 3.f, 0.f),
         FVector(0.f, 0.f, 0.f), FVector(10.f, 0.f, 0.f), FVector(14.f, 3.f, 0.f), FVector(10.f, 0.f, 0.f)},
        {"second a point", FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 10.f), FVector(2.f, 2.f, 7.f),
         FVector(2.f, 2.f, 7.f), FVector(0.f, 0.f, 7.f), FVector(2.f, 2.f, 7.f)},
        {"second a point before the first's start", FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 10.f),
         FVector(2.f, 2.f, -7.f), FVector(2.f, 2.f, -7.f), FVector(0.f, 0.f, 0.f), FVector(2.f, 2.f, -7.f)},
    };
    for (const FSegmentPairCase& Case : Cases)
    {
        ExpectClosestPoints(Case);
    }
}
