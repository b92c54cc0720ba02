// RaycastShape: where a segment first enters a sphere, capsule or oriented box.
#include "Engine/Engine/Collision/ShapeTestSupport.h"

#include <gtest/gtest.h>

using namespace ShapeTest;

namespace
{
// Checks RaycastShape in two ways: a table of rays whose entry time, normal and impact point are
// worked out from the geometry, and single tests for the limits of the rule. Each table row goes
// through one parameterised test, which expects a hit that does not start inside the shape. The
// single tests cover starts inside a shape, rays without length, and rays that graze, stop short
// or point away.
struct FRayCase
{
    const char* Name;
    FVector Start;
    FVector End;
    FWorldShape Target;
    // A fraction of the way from Start to End, not a distance: a face 68 units along a 200 unit
    // ray gives 0.34.
    float ExpectedTime;
    FVector ExpectedNormal;
};

void PrintTo(const FRayCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

const float Root2 = std::sqrt(2.f);
// The turned box's face with normal (1, 1, 0) / sqrt(2) lies at x + y = 32 sqrt(2); the ray runs at y = 10.
const float TurnedFaceX = 32.f * Root2 - 10.f;
// The top cap's centre is (0, 0, 40): a ray down x = 5 meets it at z = 40 + sqrt(100 - 25).
const float CapZ = 40.f + std::sqrt(75.f);

class ShapeRaycastTableTest : public ::testing::TestWithParam<FRayCase>
{
};

TEST_P(ShapeRaycastTableTest, EntersAtTheSurface)
{
    const FRayCase& Case = GetParam();
    FShapeHit Hit;
    // A miss ends the case here, because the fields compared below only describe a hit.
    ASSERT_TRUE(RaycastShape(Case.Start, Case.End, Case.Target, Hit)) << Case.Name;
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_NEAR(Hit.Time, Case.ExpectedTime, 1e-5f) << Case.Name;
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, Case.ExpectedNormal, 1e-4f) << Case.Name;
    // The expected point is built from ExpectedTime, not Hit.Time, so the point is checked
    // independently. On a 200 unit ray the time tolerance allows 0.002 units, which makes this the
    // tighter check along the ray.
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, Case.Start + (Case.End - Case.Start) * Case.ExpectedTime,
                        1e-3f)
        << Case.Name;
}

// The last row starts exactly on the face x = -32: it must count as an entry at time 0, not as a
// start inside. Tests are named by index because the row names hold spaces, which GoogleTest does
// not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRaycastTableTest,
    ::testing::Values(
        FRayCase{
            "box face", {-100, 5, 5}, {100, 5, 5}, Box({0, 0, 0}, {32, 32, 32}), 68.f / 200.f, {-1, 0, 0}},
        FRayCase{"turned box face",
                 {100, 10, 0},
                 {-100, 10, 0},
                 Box({0, 0, 0}, {32, 32, 32}, AboutZ(45)),
                 (100.f - TurnedFaceX) / 200.f,
                 FVector(1, 1, 0) / Root2},
        FRayCase{"capsule side",
                 {-100, 0, 20},
                 {100, 0, 20},
                 Capsule({0, 0, 0}, 10, 50),
                 90.f / 200.f,
                 {-1, 0, 0}},
        FRayCase{"capsule cap on its axis",
                 {0, 0, 200},
                 {0, 0, -200},
                 Capsule({0, 0, 0}, 10, 50),
                 150.f / 400.f,
                 {0, 0, 1}},
        FRayCase{"capsule cap off its axis",
                 {5, 0, 200},
                 {5, 0, -200},
                 Capsule({0, 0, 0}, 10, 50),
                 (200.f - CapZ) / 400.f,
                 FVector(5, 0, CapZ - 40.f) / 10.f},
        FRayCase{"sphere", {0, -50, 0}, {0, 50, 0}, Sphere({0, 0, 0}, 20), 30.f / 100.f, {0, -1, 0}},
        FRayCase{"from the surface inward",
                 {-32, 0, 0},
                 {0, 0, 0},
                 Box({0, 0, 0}, {32, 32, 32}),
                 0.f,
                 {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<FRayCase>& Info) { return "Case" + std::to_string(Info.index); });

// The start (1, 2, 3) is inside all three targets; it lies 3.74 from the sphere's centre, for
// instance. Time and location are compared exactly, since the hit must be the start itself and not
// a computed point.
TEST(ShapeRaycastTest, StartInsideHitsAtTimeZero)
{
    for (const FWorldShape& Target :
         {Box({0, 0, 0}, {32, 32, 32}, AboutZ(20)), Capsule({0, 0, 0}, 10, 50), Sphere({0, 0, 0}, 10)})
    {
        FShapeHit Hit;
        ASSERT_TRUE(RaycastShape({1, 2, 3}, {500, 0, 0}, Target, Hit));
        EXPECT_TRUE(Hit.bStartPenetrating);
        EXPECT_EQ(Hit.Time, 0.f);
        EXPECT_EQ(Hit.Location, FVector(1, 2, 3));
    }
}

// With no direction there is no surface to enter, so only the start point decides the result.
TEST(ShapeRaycastTest, ZeroLengthRayHitsOnlyFromInside)
{
    FShapeHit Hit;
    EXPECT_TRUE(RaycastShape({1, 1, 1}, {1, 1, 1}, Box({0, 0, 0}, {32, 32, 32}), Hit));
    EXPECT_FALSE(RaycastShape({100, 1, 1}, {100, 1, 1}, Box({0, 0, 0}, {32, 32, 32}), Hit));
}

// Touching is not entering: y = 32 lies in the box's face plane and y = 10 just reaches the
// sphere. The last two rays are aimed along a line through the shape but cover no part of it.
TEST(ShapeRaycastTest, RaysAlongASurfaceOrPastAShapeMiss)
{
    FShapeHit Hit;
    EXPECT_FALSE(RaycastShape({-100, 32, 0}, {100, 32, 0}, Box({0, 0, 0}, {32, 32, 32}), Hit))
        << "along a face";
    EXPECT_FALSE(RaycastShape({-100, 32, 32}, {100, 32, 32}, Box({0, 0, 0}, {32, 32, 32}), Hit))
        << "along an edge";
    EXPECT_FALSE(RaycastShape({-100, 10, 0}, {100, 10, 0}, Sphere({0, 0, 0}, 10), Hit)) << "tangent";
    EXPECT_FALSE(RaycastShape({-100, 0, 0}, {-50, 0, 0}, Sphere({0, 0, 0}, 10), Hit)) << "ends short";
    EXPECT_FALSE(RaycastShape({100, 0, 0}, {200, 0, 0}, Capsule({0, 0, 0}, 10, 50), Hit)) << "points away";
}
} // namespace
