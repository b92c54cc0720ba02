// SweepShape: times of impact, contact points and normals of each shape kind against each kind.
#include "Engine/Engine/Collision/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace ShapeTest;

namespace
{
// Checks SweepShape first against scenes small enough to solve by hand, then against ShapesOverlap
// on random pairs. The hand-made scenes go through MustHit where a contact is expected, and call
// SweepShape directly where a miss matters too. They cover first contacts, starts in overlap, and
// contacts that only touch. The random part walks and bisects each move with the overlap test and
// compares the moment found with the sweep's time. This tolerance is for positions, in world
// units; times and normals have their own.
constexpr float Tolerance = 1e-3f;

// Uses EXPECT_TRUE because GoogleTest's ASSERT macros need a function that returns void. After a
// miss the calling test therefore goes on, and its own checks may fail as well.
FShapeHit MustHit(const FWorldShape& Moving, const FVector& Delta, const FWorldShape& Target)
{
    FShapeHit Hit;
    EXPECT_TRUE(SweepShape(Moving, Delta, Target, Hit)) << "expected a hit";
    return Hit;
}

// The centre stops at 60 - 25 = 35, so the time is 0.35. The normal points from the target back to
// the mover, and the impact point lies on the target's surface, at 60 - 15 = 45.
TEST(ShapeSweepTest, SphereHeadOnStopsAtSummedRadii)
{
    const FShapeHit Hit = MustHit(Sphere({0, 0, 0}, 10), {100, 0, 0}, Sphere({60, 0, 0}, 15));
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_NEAR(Hit.Time, (60.f - 25.f) / 100.f, 1e-6f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Location, FVector(35, 0, 0), Tolerance);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(-1, 0, 0), 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(45, 0, 0), Tolerance);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactNormal, FVector(-1, 0, 0), 1e-5f);
}

TEST(ShapeSweepTest, SphereOffCentreMeetsWhereCentresAreSummedRadiiApart)
{
    // (x - 60)^2 + 10^2 = 25^2 on the way in.
    const float ContactX = 60.f - std::sqrt(625.f - 100.f);
    // ContactX is about 37.09, giving a time near 0.371 and a normal near (-0.917, 0.4, 0). The
    // smaller root is the one taken, since the larger is where the mover would leave again.
    const FShapeHit Hit = MustHit(Sphere({0, 10, 0}, 10), {100, 0, 0}, Sphere({60, 0, 0}, 15));
    EXPECT_NEAR(Hit.Time, ContactX / 100.f, 1e-5f);
    const FVector Normal = FVector(ContactX - 60.f, 10.f, 0.f) / 25.f;
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, Normal, 1e-4f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(60, 0, 0) + Normal * 15.f, Tolerance);
}

TEST(ShapeSweepTest, CapsuleSideIntoBoxFaceTouchesOneRadiusFromItsAxis)
{
    const FWorldShape Mover = Capsule({0, 0, 50}, 22, 44);
    const FShapeHit Hit = MustHit(Mover, {200, 0, 0}, Box({150, 0, 50}, {32, 32, 32}));
    // The face is at x = 118; the capsule's side reaches it with its centre at 118 - 22.
    EXPECT_NEAR(Hit.Time, (118.f - 22.f) / 200.f, 1e-6f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Location, FVector(96, 0, 50), Tolerance);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(-1, 0, 0), 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactNormal, FVector(-1, 0, 0), 1e-5f);
    // The straight side meets the face along a whole line, z = 28 to 72, so many points would be
    // true contacts. The test settles on the one at the height of the capsule's centre, (118, 0,
    // 50).
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, Hit.Location - Hit.ImpactNormal * 22.f, Tolerance);
}

TEST(ShapeSweepTest, CapsuleEndOntoBoxTopTouchesBelowItsLowerCap)
{
    // The centre comes to rest at 32 + 44 = 76, after 124 of 200 units, which is a time of 0.62.
    const FShapeHit Hit = MustHit(Capsule({10, 5, 200}, 22, 44), {0, 0, -200}, Box({0, 0, 0}, {32, 32, 32}));
    // The lower cap's centre sits 22 below the centre and must stop 22 over the top face z = 32.
    EXPECT_NEAR(Hit.Time, (200.f - 76.f) / 200.f, 1e-6f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(0, 0, 1), 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(10, 5, 32), Tolerance);
}

TEST(ShapeSweepTest, LyingCapsuleOntoBoxTopTouchesUnderItsCentre)
{
    // Lying along X (turned by a single-precision quarter turn), partly over the top face.
    const FShapeHit Hit =
        MustHit(Capsule({5, 0, 100}, 10, 40, AboutY(90)), {0, 0, -100}, Box({0, 0, 0}, {32, 32, 32}));
    EXPECT_NEAR(Hit.Time, (100.f - 42.f) / 100.f, 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactNormal, FVector(0, 0, 1), 1e-5f);
    // The inner segment runs from x = -25 to 35 and so hangs 3 over the box's edge at 32. The
    // point is still expected under the capsule's centre, x = 5, not at x = 3.5, the middle of the
    // part that is supported.
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, Hit.Location - Hit.ImpactNormal * 10.f, Tolerance);
}

TEST(ShapeSweepTest, LyingCapsuleEndIntoBoxFaceTouchesOnItsAxis)
{
    // Lying along X and moving along X: its rounded end meets the face on the axis line.
    const FShapeHit Hit =
        MustHit(Capsule({-100, 3, 4}, 10, 40, AboutY(90)), {100, 0, 0}, Box({0, 0, 0}, {32, 32, 32}));
    // The leading end starts at x = -60 and the face is at -32, so 28 of the 100 units are free.
    EXPECT_NEAR(Hit.Time, (100.f - 32.f - 40.f) / 100.f, 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(-32, 3, 4), Tolerance);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(-1, 0, 0), 1e-4f);
}

TEST(ShapeSweepTest, SphereIntoBoxEdgeMeetsTheEdgeCylinder)
{
    // The centre (60 - 40 t, 50 - 20 t) reaches distance 10 from the vertical edge (32, 32): a quadratic in
    // t.
    const double A = 40.0 * 40.0 + 20.0 * 20.0;
    // B and C come from the start's offset to the edge, (28, 18). The smaller root is the first
    // contact: (2960 - 835.2) / 4000, about 0.531.
    const double B = -2.0 * (28.0 * 40.0 + 18.0 * 20.0);
    const double C = 28.0 * 28.0 + 18.0 * 18.0 - 100.0;
    const float Expected = static_cast<float>((-B - std::sqrt(B * B - 4 * A * C)) / (2 * A));
    const FShapeHit Hit = MustHit(Sphere({60, 50, 0}, 10), {-40, -20, 0}, Box({0, 0, 0}, {32, 32, 32}));
    EXPECT_NEAR(Hit.Time, Expected, 1e-5f);
    const FVector Centre(60 - 40 * Expected, 50 - 20 * Expected, 0);
    // At contact the centre is near (38.75, 39.38), beyond 32 on both axes, so the edge is the
    // nearest part of the box and not a face. The normal then runs from the edge to the centre and
    // matches no face normal.
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(32, 32, 0), Tolerance);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, (Centre - FVector(32, 32, 0)) / 10.f, 1e-4f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactNormal, Hit.Normal, 1e-5f);
}

// The box's faces look 45 degrees away from X, yet the normal must be exactly X, because the
// contact is with the edge. The free path is 100 - 28.28 - 5, about 66.7 units.
TEST(ShapeSweepTest, SphereIntoTurnedBoxMeetsItsLeadingEdge)
{
    const float EdgeX = 20.f * std::sqrt(2.f);
    const FShapeHit Hit =
        MustHit(Sphere({100, 0, 0}, 5), {-100, 0, 0}, Box({0, 0, 0}, {20, 20, 20}, AboutZ(45)));
    EXPECT_NEAR(Hit.Time, (100.f - EdgeX - 5.f) / 100.f, 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(1, 0, 0), 1e-4f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(EdgeX, 0, 0), Tolerance);
}

// The inner segments face each other from z = -30 to 40, so contact is again a line. The expected
// point takes the mover's centre height, 10, and lies on the target's side at x = 100 - 20.
TEST(ShapeSweepTest, ParallelCapsulesTouchAtTheMoversHeight)
{
    const FShapeHit Hit = MustHit(Capsule({0, 0, 10}, 20, 60), {100, 0, 0}, Capsule({100, 0, 0}, 20, 60));
    EXPECT_NEAR(Hit.Time, 0.6f, 1e-6f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(-1, 0, 0), 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(80, 0, 10), Tolerance);
}

TEST(ShapeSweepTest, CapsuleAcrossCapsuleMeetsAtTheCrossing)
{
    // A capsule lying along Y drops onto one lying along X: their axes cross at (0, 0, z).
    const FShapeHit Hit = MustHit(Capsule({0, 0, 100}, 5, 50, AboutX(90)), {0, 0, -100},
                                  Capsule({0, 0, 0}, 10, 50, AboutY(90)));
    // The axes are the summed radii, 15, apart at contact, and the point lies on top of the lower
    // capsule, at z = 10.
    EXPECT_NEAR(Hit.Time, (100.f - 15.f) / 100.f, 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(0, 0, 1), 1e-4f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(0, 0, 10), Tolerance);
}

TEST(ShapeSweepTest, BoxFaceIntoBoxFaceTouchesOnTheStruckFace)
{
    const FShapeHit Hit = MustHit(Box({0, 0, 0}, {10, 10, 10}), {100, 0, 0}, Box({100, 5, 3}, {32, 32, 32}));
    EXPECT_NEAR(Hit.Time, 0.58f, 1e-6f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(-1, 0, 0), 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactNormal, FVector(-1, 0, 0), 1e-5f);
    // Two flat faces meet in a patch and any point of it is a true contact, so only the plane x =
    // 68 is checked, not Y or Z.
    EXPECT_NEAR(Hit.ImpactPoint.X, 68.f, Tolerance);
}

TEST(ShapeSweepTest, BoxEdgeAcrossBoxEdgeMeetsOnTheEdgeAxis)
{
    // Crossed edges: only the edge-pair axis Z separates them, by 10.
    const float Root2 = std::sqrt(2.f);
    // Each turned cube reaches sqrt(2) from its centre along Z, which leaves a gap of exactly 10.
    // The 20 unit move closes it at time 0.5, at the target's top edge.
    const FShapeHit Hit = MustHit(Box({0, 0, 2 * Root2 + 10}, {1, 1, 1}, AboutY(45)), {0, 0, -20},
                                  Box({0, 0, 0}, {1, 1, 1}, AboutX(45)));
    EXPECT_NEAR(Hit.Time, 0.5f, 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(0, 0, 1), 1e-4f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(0, 0, Root2), Tolerance);
}

TEST(ShapeSweepTest, BoxIntoSphereReportsTheSpheresSurface)
{
    const FShapeHit Hit = MustHit(Box({0, 0, 0}, {10, 10, 10}), {100, 0, 0}, Sphere({50, 0, 0}, 5));
    // The box's face leads its centre by 10, so the centre stops at 50 - 5 - 10 = 35.
    EXPECT_NEAR(Hit.Time, 0.35f, 1e-6f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(-1, 0, 0), 1e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.ImpactPoint, FVector(45, 0, 0), Tolerance);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Location, FVector(35, 0, 0), Tolerance);
}

TEST(ShapeSweepTest, StartInsideBoxGivesDepthAndTheNearestWayOut)
{
    // The centre is 4 inside the +X face: out by 4 plus the radius.
    const FShapeHit Inside = MustHit(Sphere({28, 0, 0}, 10), {-10, 0, 0}, Box({0, 0, 0}, {32, 32, 32}));
    EXPECT_TRUE(Inside.bStartPenetrating);
    EXPECT_EQ(Inside.Time, 0.f);
    EXPECT_NEAR(Inside.PenetrationDepth, 14.f, 1e-4f);
    EXPECT_PRED_FORMAT3(VectorNear, Inside.Normal, FVector(1, 0, 0), 1e-5f);

    // The centre is outside, 8 from the face: 2 deep.
    const FShapeHit Near = MustHit(Sphere({40, 0, 0}, 10), {0, 5, 0}, Box({0, 0, 0}, {32, 32, 32}));
    EXPECT_TRUE(Near.bStartPenetrating);
    EXPECT_NEAR(Near.PenetrationDepth, 2.f, 1e-4f);
    EXPECT_PRED_FORMAT3(VectorNear, Near.Normal, FVector(1, 0, 0), 1e-5f);
}

TEST(ShapeSweepTest, CrossingCapsulesGetOutAcrossBothAxes)
{
    // The axes meet, so the way out is perpendicular to both, by the summed radii.
    const FShapeHit Hit =
        MustHit(Capsule({0, 0, 5}, 5, 30, AboutX(90)), {1, 0, 0}, Capsule({0, 0, 0}, 10, 50));
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_NEAR(Hit.PenetrationDepth, 15.f, 1e-4f);
    // Both +X and -X lead out over the same 15 units, so the axis is checked without its sign
    // first. The next check then requires the sign that opposes the move.
    EXPECT_NEAR(FMath::Abs(Hit.Normal.X), 1.f, 1e-4f);
    EXPECT_LT(Hit.Normal | FVector(1, 0, 0), 0.f)
        << "with no side preferred, the way out is against the move";
}

TEST(ShapeSweepTest, BoxesOverlappingGetOutAlongTheShallowestAxis)
{
    // Along X the boxes share only 50 to 52, a depth of 2, while getting out along Y or Z would
    // take 10 + 80 = 90.
    const FShapeHit Hit = MustHit(Box({60, 0, 0}, {10, 10, 10}), {-1, 0, 0}, Box({0, 0, 0}, {52, 80, 80}));
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_NEAR(Hit.PenetrationDepth, 2.f, 1e-4f);
    EXPECT_PRED_FORMAT3(VectorNear, Hit.Normal, FVector(1, 0, 0), 1e-5f);
}

// Without a move there is no time of impact to find, so the result rests on the start alone: 58
// units clear in the first call, 10 - 3 = 7 deep in the second.
TEST(ShapeSweepTest, ZeroLengthSweepOnlyReportsPenetration)
{
    FShapeHit Hit;
    EXPECT_FALSE(SweepShape(Sphere({100, 0, 0}, 10), FVector::ZeroVector, Box({0, 0, 0}, {32, 32, 32}), Hit));
    ASSERT_TRUE(SweepShape(Sphere({35, 0, 0}, 10), FVector::ZeroVector, Box({0, 0, 0}, {32, 32, 32}), Hit));
    EXPECT_TRUE(Hit.bStartPenetrating);
    EXPECT_NEAR(Hit.PenetrationDepth, 7.f, 1e-4f);
}

// The gap is exactly zero, as 42 = 32 + 10. The direction of the move must decide: inward is
// blocked at once, while outward or sideways stays free, so that a shape resting on a surface can
// slide along it or leave it.
TEST(ShapeSweepTest, TouchingAtTheStartBlocksOnlyAMoveInward)
{
    const FWorldShape Target = Box({0, 0, 0}, {32, 32, 32});
    const FWorldShape Touching = Sphere({42, 0, 0}, 10);
    FShapeHit Hit;
    ASSERT_TRUE(SweepShape(Touching, {-10, 0, 0}, Target, Hit));
    EXPECT_FALSE(Hit.bStartPenetrating) << "touching is not overlapping";
    EXPECT_EQ(Hit.Time, 0.f);
    EXPECT_FALSE(SweepShape(Touching, {10, 0, 0}, Target, Hit)) << "moving away";
    EXPECT_FALSE(SweepShape(Touching, {0, 10, 5}, Target, Hit)) << "moving along the face";
}

// Each pair passes at a gap of exactly zero: 42 = 32 + 10, 25 = 10 + 15, 64 = 32 + 32 and 20 = 10
// + 10. These whole numbers are exact in single precision, so the strict rule itself is tested and
// not rounding.
TEST(ShapeSweepTest, GrazingContactsDoNotStopTheMove)
{
    FShapeHit Hit;
    // Along a face at exactly the radius, and past a sphere at exactly the summed radii.
    EXPECT_FALSE(SweepShape(Sphere({-100, 42, 0}, 10), {200, 0, 0}, Box({0, 0, 0}, {32, 32, 32}), Hit));
    EXPECT_FALSE(SweepShape(Sphere({-100, 25, 0}, 10), {200, 0, 0}, Sphere({0, 0, 0}, 15), Hit));
    EXPECT_FALSE(
        SweepShape(Box({-100, 0, 64}, {32, 32, 32}), {200, 0, 0}, Box({0, 0, 0}, {32, 32, 32}), Hit));
    EXPECT_FALSE(SweepShape(Capsule({-100, 0, 0}, 10, 40), {200, 0, 0}, Capsule({0, 20, 0}, 10, 40), Hit));
}

TEST(ShapeSweepTest, MissesReportNothing)
{
    FShapeHit Hit;
    EXPECT_FALSE(SweepShape(Sphere({0, 0, 0}, 10), {100, 0, 0}, Box({300, 0, 0}, {32, 32, 32}), Hit));
    EXPECT_FALSE(SweepShape(Capsule({0, 0, 0}, 10, 40), {0, 100, 0}, Box({200, 0, 0}, {32, 32, 32}), Hit));
    // A miss must leave the time at 1, the end of the move, so the whole of Delta reads as free.
    EXPECT_EQ(Hit.Time, 1.f);
}

// Against a floor far larger than the mover, most corners and edges of the sum lie far away and are skipped:
// the ones near the mover must still decide.
TEST(ShapeSweepTest, CapsuleNearTheCornerOfALargeFloorMeetsOnlyWhatItReaches)
{
    const FWorldShape Floor = Box({0, 0, 0}, {2000, 500, 100});
    // Dropping inside the corner: the lower cap (30 under the centre, radius 20) stops on the top face.
    const FShapeHit Landing = MustHit(Capsule({1990, 490, 300}, 20, 50), {0, 0, -200}, Floor);
    EXPECT_NEAR(Landing.Time, (300.f - 30.f - 20.f - 100.f) / 200.f, 1e-6f);
    EXPECT_PRED_FORMAT3(VectorNear, Landing.Normal, FVector(0, 0, 1), 1e-5f);
    // Just outside the corner (15 beyond it on both axes: 21.2 from its vertical edge, more than the radius).
    FShapeHit Hit;
    EXPECT_FALSE(SweepShape(Capsule({2015, 515, 300}, 20, 50), {0, 0, -400}, Floor, Hit));
    // Just inside the reach of that edge (14 beyond on both axes: 19.8 from it) the side meets the edge.
    EXPECT_TRUE(SweepShape(Capsule({2014, 514, 300}, 20, 50), {0, 0, -400}, Floor, Hit));
    // Standing on the face and sliding along it, past the corner, is no hit.
    EXPECT_FALSE(SweepShape(Capsule({1900, 0, 150}, 20, 50), {300, 0, 0}, Floor, Hit));
    EXPECT_FALSE(SweepShape(Capsule({0, 400, 150}, 20, 50), {0, 300, 0}, Floor, Hit));
}

// Random pairs of every kind: the sweep's time of impact must match the first overlap found by bisection on
// ShapesOverlap along the move, to 1e-3 units, and no reported contact may come after an overlap.
FWorldShape RandomShape(std::mt19937& Random, const int32 Kind)
{
    std::uniform_real_distribution<float> Coordinate(-60.f, 60.f);
    std::uniform_real_distribution<float> Angle(-180.f, 180.f);
    std::uniform_real_distribution<float> Size(3.f, 30.f);
    const FVector Center(Coordinate(Random), Coordinate(Random), Coordinate(Random));
    const FQuat Rotation = AboutZ(Angle(Random)) * AboutX(Angle(Random));
    switch (Kind)
    {
    case 0:
        return Sphere(Center, Size(Random));
    case 1:
    {
        // The radius is drawn first because the half height builds on it. This keeps the half
        // height at least 3 above the radius: a radius of 12 and a draw of 20 give 32, with an
        // inner segment of 20 to each side.
        const float Radius = Size(Random);
        return Capsule(Center, Radius, Radius + Size(Random), Rotation);
    }
    default:
        return Box(Center, {Size(Random), Size(Random), Size(Random)}, Rotation);
    }
}

// Works on its own copy, so the caller's shape stays at the start of the move. Time may fall
// slightly below 0, which puts the shape a little behind its start.
FWorldShape MovedBy(FWorldShape Shape, const FVector& Delta, const double Time)
{
    Shape.Center = Shape.Center + Delta * static_cast<float>(Time);
    return Shape;
}

// The pair holds the mover's kind first and the target's second, numbered as in RandomShape.
class ShapeSweepAgreementTest : public ::testing::TestWithParam<std::pair<int32, int32>>
{
};

TEST_P(ShapeSweepAgreementTest, TimeOfImpactMatchesFirstOverlap)
{
    const auto [MoverKind, TargetKind] = GetParam();
    // Each of the nine pairs gets its own seed, 77 to 85, so the shapes differ between pairs but
    // repeat from run to run. That makes the trial number in a failure message enough to find the
    // case again.
    std::mt19937 Random(77 + MoverKind * 3 + TargetKind);
    std::uniform_real_distribution<float> Coordinate(-250.f, 250.f);
    int32 Compared = 0;
    for (int32 Trial = 0; Trial < 150; ++Trial)
    {
        FWorldShape Mover = RandomShape(Random, MoverKind);
        const FWorldShape Target = RandomShape(Random, TargetKind);
        Mover.Center = Mover.Center + FVector(Coordinate(Random), Coordinate(Random), Coordinate(Random));
        // Twice the distance between the centres carries the mover past the target, with the
        // closest approach near the middle of the move. The added offset, up to 50 on each axis,
        // turns some of the moves into glancing hits or misses.
        const FVector Delta = (Target.Center - Mover.Center) * 2.f +
                              FVector(Coordinate(Random), Coordinate(Random), Coordinate(Random)) * 0.2f;
        // A start in overlap would be reported as penetration at time 0, so it has no first
        // contact to compare.
        if (ShapesOverlap(Mover, Target))
        {
            continue;
        }
        // A coarse walk finds the first of 1000 steps that overlaps. On a 500 unit move each step
        // is 0.5 units, so a very brief overlap can fall between two steps.
        constexpr int32 Steps = 1000;
        int32 First = -1;
        for (int32 Step = 1; Step <= Steps && First < 0; ++Step)
        {
            if (ShapesOverlap(MovedBy(Mover, Delta, double(Step) / Steps), Target))
            {
                First = Step;
            }
        }
        FShapeHit Hit;
        const bool bHit = SweepShape(Mover, Delta, Target, Hit);
        const double Length = Delta.Size();
        if (bHit)
        {
            // Dividing by Length turns 2e-3 units into a fraction of the move, 4e-6 for 500 units.
            // This runs for each reported hit, even where the coarse walk found no overlap.
            EXPECT_FALSE(ShapesOverlap(MovedBy(Mover, Delta, Hit.Time - 2e-3 / Length), Target))
                << "trial " << Trial << ": already overlapping before the reported contact";
        }
        // No overlap at the steps does not prove a miss, as a glancing contact may lie between two
        // of them. The trial is dropped and the sweep's hit, if there was one, is not called
        // wrong.
        if (First < 0)
        {
            continue;
        }
        // Lo is free and Hi overlaps, and the bisection keeps it so. With First = 1, Lo is 0,
        // which the check at the start of the trial has already found free.
        double Lo = double(First - 1) / Steps;
        double Hi = double(First) / Steps;
        // The result of each overlap test picks which bound moves to the middle. Forty halvings
        // shrink the interval of 0.001 far below what single precision can tell apart, so the
        // remaining error comes from the shapes' coordinates.
        for (int32 Step = 0; Step < 40; ++Step)
        {
            const double Mid = 0.5 * (Lo + Hi);
            (ShapesOverlap(MovedBy(Mover, Delta, Mid), Target) ? Hi : Lo) = Mid;
        }
        ++Compared;
        ASSERT_TRUE(bHit) << "trial " << Trial << ": the shapes overlap from t = " << Hi;
        EXPECT_FALSE(Hit.bStartPenetrating);
        // Both times are scaled by Length so that the tolerance is a distance. Compared as plain
        // fractions, the same limit would be looser for long moves.
        EXPECT_NEAR(Hit.Time * Length, Hi * Length, 1e-3) << "trial " << Trial;
    }
    // Skipped trials check little or nothing, so the test also fails unless more than 40 of the
    // 150 reach the comparison.
    EXPECT_GT(Compared, 40);
}

// The order of the names must match the kind numbers in RandomShape, and a kind above 2 would read
// past the array. The pair (1, 2) becomes CapsuleIntoBox.
std::string KindPairName(const ::testing::TestParamInfo<std::pair<int32, int32>>& Info)
{
    static const char* const Names[] = {"Sphere", "Capsule", "Box"};
    return std::string(Names[Info.param.first]) + "Into" + Names[Info.param.second];
}

// All nine ordered pairs are listed, because mover and target have different roles: a box swept
// into a sphere is a separate case from a sphere swept into a box.
INSTANTIATE_TEST_SUITE_P(AllKinds, ShapeSweepAgreementTest,
                         ::testing::Values(std::pair(0, 0), std::pair(0, 1), std::pair(0, 2), std::pair(1, 0),
                                           std::pair(1, 1), std::pair(1, 2), std::pair(2, 0), std::pair(2, 1),
                                           std::pair(2, 2)),
                         KindPairName);
} // namespace
