// ShapesOverlap: pairs of shapes against the rule "distance strictly below the sum of the radii".
#include "Engine/Engine/Collision/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace ShapeTest;

namespace
{
struct FOverlapCase
{
    const char* Name;
    FWorldShape A;
    FWorldShape B;
    bool bExpected;
};

void PrintTo(const FOverlapCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// sqrt(2), as the float the shapes are built with.
const float Root2 = std::sqrt(2.f);

class ShapeOverlapTableTest : public ::testing::TestWithParam<FOverlapCase>
{
};

TEST_P(ShapeOverlapTableTest, MatchesDistanceRule)
{
    const FOverlapCase& Case = GetParam();
    EXPECT_EQ(ShapesOverlap(Case.A, Case.B), Case.bExpected) << Case.Name;
    EXPECT_EQ(ShapesOverlap(Case.B, Case.A), Case.bExpected) << Case.Name << " (swapped)";
}

// Spheres and capsules: the distance between inner segments against the summed radii.
INSTANTIATE_TEST_SUITE_P(
    Rounds, ShapeOverlapTableTest,
    ::testing::Values(
        FOverlapCase{"spheres touching", Sphere({0, 0, 0}, 10), Sphere({25, 0, 0}, 15), false},
        FOverlapCase{"spheres just inside", Sphere({0, 0, 0}, 10), Sphere({24.99f, 0, 0}, 15), true},
        FOverlapCase{"concentric spheres", Sphere({5, 5, 5}, 1), Sphere({5, 5, 5}, 3), true},
        FOverlapCase{"parallel capsules touching side by side", Capsule({0, 0, 0}, 22, 44),
                     Capsule({44, 0, 30}, 22, 44), false},
        FOverlapCase{"parallel capsules overlapping side by side", Capsule({0, 0, 0}, 22, 44),
                     Capsule({43.5f, 0, 30}, 22, 44), true},
        // Stacked: the caps' centres are 2 * (44 - 22) = 44 apart at a 88 offset, so they touch.
        FOverlapCase{"capsules end to end touching", Capsule({0, 0, 0}, 22, 44), Capsule({0, 0, 88}, 22, 44),
                     false},
        FOverlapCase{"capsules end to end overlapping", Capsule({0, 0, 0}, 22, 44),
                     Capsule({0, 0, 87.9f}, 22, 44), true},
        // Crossed at right angles, one lying along X above the other's top cap centre (0, 0, 22).
        FOverlapCase{"crossed capsules apart", Capsule({0, 0, 0}, 22, 44),
                     Capsule({30, 0, 22 + 32.01f}, 10, 50, AboutY(90)), false},
        FOverlapCase{"crossed capsules overlapping", Capsule({30, 0, 0}, 22, 44),
                     Capsule({0, 0, 22 + 31.9f}, 10, 50, AboutY(90)), true},
        FOverlapCase{"capsule as sphere (half height = radius)", Capsule({0, 0, 0}, 10, 10),
                     Sphere({0, 0, 19.9f}, 10), true},
        FOverlapCase{"zero radius spheres never overlap", Sphere({0, 0, 0}, 0), Sphere({0, 0, 0}, 0), false}),
    [](const ::testing::TestParamInfo<FOverlapCase>& Info) { return "Case" + std::to_string(Info.index); });

// Rounds against boxes: the exact distance from the inner segment to the solid box.
INSTANTIATE_TEST_SUITE_P(
    RoundBox, ShapeOverlapTableTest,
    ::testing::Values(
        FOverlapCase{"sphere touching a face", Sphere({42, 0, 0}, 10), Box({0, 0, 0}, {32, 32, 32}), false},
        FOverlapCase{"sphere into a face", Sphere({41.99f, 0, 0}, 10), Box({0, 0, 0}, {32, 32, 32}), true},
        // Off the edge (32, 32, z): distance to the edge is sqrt(2) * 7 = 9.899 < 10.
        FOverlapCase{"sphere near an edge", Sphere({39, 39, 0}, 10), Box({0, 0, 0}, {32, 32, 32}), true},
        FOverlapCase{"sphere off an edge", Sphere({40, 40, 0}, 10), Box({0, 0, 0}, {32, 32, 32}), false},
        FOverlapCase{"sphere centre inside", Sphere({1, 2, 3}, 1), Box({0, 0, 0}, {32, 32, 32}), true},
        // A box turned 45 degrees about Z reaches 32 sqrt(2) along X with its vertical edge.
        FOverlapCase{"sphere just off a turned box's edge", Sphere({32 * Root2 + 10.01f, 0, 0}, 10),
                     Box({0, 0, 0}, {32, 32, 32}, AboutZ(45)), false},
        FOverlapCase{"sphere into a turned box's edge", Sphere({32 * Root2 + 9.99f, 0, 0}, 10),
                     Box({0, 0, 0}, {32, 32, 32}, AboutZ(45)), true},
        FOverlapCase{"capsule end on a box top, touching", Capsule({0, 0, 32 + 60}, 10, 60),
                     Box({0, 0, 0}, {32, 32, 32}), false},
        FOverlapCase{"capsule lying on a box top, sunk", Capsule({0, 0, 32 + 9.99f}, 10, 60, AboutY(90)),
                     Box({0, 0, 0}, {32, 32, 32}), true},
        // The segment crosses the diagonal over the edge (32, y, 32) at right angles, 8 sqrt(2) = 11.314
        // away.
        FOverlapCase{"tilted capsule over an edge, apart", Capsule({40, 0, 40}, 11.3f, 60, AboutY(-45)),
                     Box({0, 0, 0}, {32, 32, 32}), false},
        FOverlapCase{"tilted capsule over an edge, overlapping",
                     Capsule({40, 0, 40}, 11.33f, 60, AboutY(-45)), Box({0, 0, 0}, {32, 32, 32}), true},
        FOverlapCase{"segment through a box with zero radius", Capsule({0, 0, 0}, 0, 100),
                     Box({0, 0, 0}, {32, 32, 32}), true},
        FOverlapCase{"zero radius segment along a face", Capsule({32, 0, 0}, 0, 10),
                     Box({0, 0, 0}, {32, 32, 32}), false},
        FOverlapCase{"capsule spanning a thin box", Capsule({0, 0, 0}, 1, 500), Box({0, 0, 0}, {5, 5, 5}),
                     true}),
    [](const ::testing::TestParamInfo<FOverlapCase>& Info) { return "Case" + std::to_string(Info.index); });

// Boxes: strict separating-axis tests, faces and edge pairs.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShapeOverlapTableTest,
    ::testing::Values(
        FOverlapCase{"faces touching", Box({0, 0, 0}, {32, 32, 32}), Box({64, 10, 0}, {32, 32, 32}), false},
        FOverlapCase{"faces overlapping", Box({0, 0, 0}, {32, 32, 32}), Box({63.99f, 10, 0}, {32, 32, 32}),
                     true},
        FOverlapCase{"corner just off a face", Box({0, 0, 0}, {32, 32, 32}),
                     Box({32 + 10 * Root2 + 0.01f, 0, 0}, {10, 10, 10}, AboutZ(45)), false},
        FOverlapCase{"corner into a face", Box({0, 0, 0}, {32, 32, 32}),
                     Box({32 + 10 * Root2 - 0.05f, 0, 0}, {10, 10, 10}, AboutZ(45)), true},
        // Two cubes with crossed top and bottom edges: only the edge-pair axis Z separates them.
        FOverlapCase{"crossed edges apart", Box({0, 0, 0}, {1, 1, 1}, AboutX(45)),
                     Box({0, 0, 2 * Root2 + 0.01f}, {1, 1, 1}, AboutY(45)), false},
        FOverlapCase{"crossed edges overlapping", Box({0, 0, 0}, {1, 1, 1}, AboutX(45)),
                     Box({0, 0, 2 * Root2 - 0.01f}, {1, 1, 1}, AboutY(45)), true},
        FOverlapCase{"box inside a box", Box({0, 0, 0}, {32, 32, 32}), Box({3, 3, 3}, {1, 1, 1}, AboutZ(30)),
                     true}),
    [](const ::testing::TestParamInfo<FOverlapCase>& Info) { return "Case" + std::to_string(Info.index); });

// The round-box overlap against a brute-force distance: sample the segment densely, then refine the best
// sample by a golden-section search on the (convex) point-box distance.
double ReferenceSegmentBoxDistance(const FVector& A, const FVector& B, const FWorldShape& BoxShape)
{
    auto DistanceAt = [&](double S)
    {
        const FVector P = A + (B - A) * static_cast<float>(S);
        return PointBoxDistance(P, BoxShape);
    };
    constexpr int32 Samples = 400;
    int32 Best = 0;
    for (int32 I = 1; I <= Samples; ++I)
    {
        if (DistanceAt(double(I) / Samples) < DistanceAt(double(Best) / Samples))
        {
            Best = I;
        }
    }
    double Lo = std::max(0.0, double(Best - 1) / Samples);
    double Hi = std::min(1.0, double(Best + 1) / Samples);
    for (int32 Step = 0; Step < 60; ++Step)
    {
        const double M1 = Lo + (Hi - Lo) * 0.382;
        const double M2 = Lo + (Hi - Lo) * 0.618;
        if (DistanceAt(M1) < DistanceAt(M2))
        {
            Hi = M2;
        }
        else
        {
            Lo = M1;
        }
    }
    return DistanceAt(0.5 * (Lo + Hi));
}

TEST(ShapeOverlapTest, CapsuleBoxAgreesWithBruteForceDistance)
{
    std::mt19937 Random(1234);
    std::uniform_real_distribution<float> Coordinate(-80.f, 80.f);
    std::uniform_real_distribution<float> Angle(-180.f, 180.f);
    std::uniform_real_distribution<float> Size(2.f, 40.f);
    int32 Checked = 0;
    for (int32 Trial = 0; Trial < 400; ++Trial)
    {
        const FWorldShape BoxShape =
            Box({Coordinate(Random) * 0.2f, 0, 0}, {Size(Random), Size(Random), Size(Random)},
                AboutZ(Angle(Random)) * AboutX(Angle(Random)));
        const FWorldShape CapsuleShape =
            Capsule({Coordinate(Random), Coordinate(Random), Coordinate(Random)}, Size(Random) * 0.5f,
                    Size(Random) * 2.f, AboutY(Angle(Random)) * AboutZ(Angle(Random)));
        FVector A;
        FVector B;
        CapsuleShape.GetSegment(A, B);
        const double Distance = ReferenceSegmentBoxDistance(A, B, BoxShape);
        // Cases within rounding of touching say nothing about the rule.
        if (std::fabs(Distance - CapsuleShape.Radius) < 1e-2)
        {
            continue;
        }
        ++Checked;
        EXPECT_EQ(ShapesOverlap(CapsuleShape, BoxShape), Distance < CapsuleShape.Radius)
            << "trial " << Trial << ": brute-force distance " << Distance << ", radius "
            << CapsuleShape.Radius;
    }
    EXPECT_GT(Checked, 300);
}
} // namespace
