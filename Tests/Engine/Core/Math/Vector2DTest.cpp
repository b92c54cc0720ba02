// Tests of FVector2D: arithmetic, products, tolerances, safe normals and conversions.
#include "Core/Math/Vector2D.h"

#include "Engine/Core/Math/MathTestSupport.h"

TEST(FVector2D, ArithmeticIsComponentWise)
{
    // Small integers and power-of-two fractions are exact in float, so these results can be
    // compared without a tolerance.
    const FVector2D A(3.f, -2.f);
    const FVector2D B(-1.f, 4.f);
    EXPECT_EQ(A + B, FVector2D(2.f, 2.f));
    EXPECT_EQ(A - B, FVector2D(4.f, -6.f));
    EXPECT_EQ(A * B, FVector2D(-3.f, -8.f));
    EXPECT_EQ(A / B, FVector2D(-3.f, -0.5f));
    EXPECT_EQ(A * 2.f, FVector2D(6.f, -4.f));
    EXPECT_EQ(0.5f * A, FVector2D(1.5f, -1.f));
    EXPECT_EQ(A / 4.f, FVector2D(0.75f, -0.5f));
    EXPECT_EQ(-A, FVector2D(-3.f, 2.f));
    FVector2D V = A;
    V += B;
    V *= 2.f;
    EXPECT_EQ(V, FVector2D(4.f, 4.f));
    EXPECT_EQ(FVector2D(), FVector2D::ZeroVector);
}

TEST(FVector2D, DotAndCrossProducts)
{
    const FVector2D X(1.f, 0.f);
    const FVector2D Y(0.f, 1.f);
    // 3 * -1 + -2 * 4 = -11.
    EXPECT_EQ(FVector2D(3.f, -2.f) | FVector2D(-1.f, 4.f), -11.f);
    EXPECT_EQ(X ^ Y, 1.f) << "positive when the second lies counter-clockwise";
    EXPECT_EQ(Y ^ X, -1.f);
    // 2 * 6 - 3 * 4 = 0: the cross product vanishes for parallel vectors whatever their lengths.
    EXPECT_EQ(FVector2D::CrossProduct(FVector2D(2.f, 3.f), FVector2D(4.f, 6.f)), 0.f) << "parallel";
    EXPECT_EQ(FVector2D::Distance(FVector2D(1.f, 1.f), FVector2D(4.f, 5.f)), 5.f);
    EXPECT_EQ(FVector2D::DistSquared(FVector2D(1.f, 1.f), FVector2D(4.f, 5.f)), 25.f);
}

TEST(FVector2D, GetSafeNormalFollowsItsThreeCases)
{
    EXPECT_EQ(FVector2D(0.f, -1.f).GetSafeNormal(), FVector2D(0.f, -1.f));
    // The expected value uses the same InvSqrt, so equality holds to the last bit even if the
    // result is not exactly (0.6, 0.8).
    EXPECT_EQ(FVector2D(6.f, 8.f).GetSafeNormal(), FVector2D(6.f, 8.f) * FMath::InvSqrt(100.f));
    EXPECT_EQ(FVector2D(7.e-5f, 7.e-5f).GetSafeNormal(), FVector2D::ZeroVector) << "squared length 9.8e-9";
    // The tolerance is compared with the squared length, so 4 stands for a length of 2, and only
    // smaller values give zero.
    EXPECT_EQ(FVector2D(2.f, 0.f).GetSafeNormal(4.f), FVector2D(1.f, 0.f))
        << "equal to the tolerance is kept";
    FVector2D V(0.f, 1.e-5f);
    // Where GetSafeNormal would return zero, Normalize reports failure and leaves the vector as it
    // was.
    EXPECT_FALSE(V.Normalize());
    EXPECT_EQ(V, FVector2D(0.f, 1.e-5f));
}

TEST(FVector2D, TolerancesAndQueries)
{
    // Each component is tested by itself: the length here is about 1.41e-4, above the tolerance,
    // yet the vector passes.
    EXPECT_TRUE(FVector2D(1.e-4f, -1.e-4f).IsNearlyZero());
    EXPECT_FALSE(FVector2D(2.e-4f, 0.f).IsNearlyZero());
    EXPECT_TRUE(FVector2D(1.f, 2.f).Equals(FVector2D(1.25f, 1.75f), 0.25f));
    EXPECT_FALSE(FVector2D(1.f, 2.f).Equals(FVector2D(1.25f, 1.75f), 0.125f));
    EXPECT_TRUE(FVector2D(0.f, -0.f).IsZero());
    EXPECT_EQ(FVector2D(-3.f, 2.f).GetAbs(), FVector2D(3.f, 2.f));
    // Maximum and minimum are signed; by size, -3 would win.
    EXPECT_EQ(FVector2D(-3.f, 2.f).GetMax(), 2.f);
    EXPECT_EQ(FVector2D(-3.f, 2.f).GetMin(), -3.f);
    EXPECT_EQ(FVector2D(3.f, 4.f).Size(), 5.f);
    EXPECT_EQ(FVector2D(3.f, 4.f).SizeSquared(), 25.f);
}

TEST(FVector2D, IndexAndConversions)
{
    FVector2D V(1.f, 2.f);
    V[1] = 5.f;
    EXPECT_EQ(V[0], 1.f);
    EXPECT_EQ(V.Y, 5.f);
    // Despite its name its length is the square root of 2, so it is no normalised direction.
    EXPECT_EQ(FVector2D::UnitVector, FVector2D(1.f, 1.f)) << "every component one";
    EXPECT_EQ(FVector2D(FVector(7.f, -8.f, 9.f)), FVector2D(7.f, -8.f)) << "Z dropped";
    EXPECT_EQ(FVector2D(0.5f, -3.f).ToString(), "X=0.500 Y=-3.000");
}

TEST(FVector2DDeathTest, IndexOutOfRangeIsFatal)
{
    const FVector2D V(1.f, 2.f);
    // Valid indices are 0 and 1. EXPECT_DEATH runs the statement in a child process and looks for
    // the text in its error output.
    EXPECT_DEATH((void)V[2], "Assertion failed");
}
