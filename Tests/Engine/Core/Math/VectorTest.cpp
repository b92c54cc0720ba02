// Tests of FVector: arithmetic, products, sizes, tolerances, safe normals, axis rotation and orientation.
#include "Core/Math/Vector.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>

namespace
{
// Rodrigues' formula in double, as the independent reference for RotateAngleAxis.
FVector RodriguesReference(const FVector& V, const double AngleDeg, const FVector& Axis)
{
    // The constant is written out in double, as a float PI would limit the accuracy of the
    // reference. Rounding to float is left to the final casts, so the reference error stays well
    // below the 2e-6 allowed by the test.
    const double Angle = AngleDeg * 3.14159265358979323846 / 180.0;
    const double C = std::cos(Angle), S = std::sin(Angle);
    const double KX = Axis.X, KY = Axis.Y, KZ = Axis.Z;
    // This is Axis x V, in that order; swapping the operands would reverse the turn. For X turned
    // 90 degrees about Z, the cross product is (0, 1, 0), the cosine and the part along the axis
    // vanish, and the result is Y.
    const double CrossX = KY * V.Z - KZ * V.Y, CrossY = KZ * V.X - KX * V.Z, CrossZ = KX * V.Y - KY * V.X;
    // The formula holds for an axis of length 1; the function does not normalise it.
    const double Along = (KX * V.X + KY * V.Y + KZ * V.Z) * (1.0 - C);
    return FVector(static_cast<float>(V.X * C + CrossX * S + KX * Along),
                   static_cast<float>(V.Y * C + CrossY * S + KY * Along),
                   static_cast<float>(V.Z * C + CrossZ * S + KZ * Along));
}
} // namespace

TEST(FVector, ArithmeticIsComponentWise)
{
    const FVector A(1.f, -2.f, 3.f);
    const FVector B(4.f, 5.f, -6.f);
    EXPECT_EQ(A + B, FVector(5.f, 3.f, -3.f));
    EXPECT_EQ(A - B, FVector(-3.f, -7.f, 9.f));
    EXPECT_EQ(A * B, FVector(4.f, -10.f, -18.f));
    // Dividing B by A keeps the quotients exact: 4 / 1, 5 / -2 and -6 / 3.
    EXPECT_EQ(B / A, FVector(4.f, -2.5f, -2.f));
    EXPECT_EQ(A * 2.f, FVector(2.f, -4.f, 6.f));
    EXPECT_EQ(2.f * A, FVector(2.f, -4.f, 6.f));
    EXPECT_EQ(A / 2.f, FVector(0.5f, -1.f, 1.5f));
    // A scalar is added to every component, not to the length.
    EXPECT_EQ(A + 1.f, FVector(2.f, -1.f, 4.f));
    EXPECT_EQ(A - 1.f, FVector(0.f, -3.f, 2.f));
    EXPECT_EQ(-A, FVector(-1.f, 2.f, -3.f));
    EXPECT_EQ(FVector(2.5f), FVector(2.5f, 2.5f, 2.5f));
    EXPECT_EQ(FVector(FVector2D(1.f, 2.f), 3.f), FVector(1.f, 2.f, 3.f));
    EXPECT_EQ(FVector(), FVector::ZeroVector) << "default construction is zero";
}

TEST(FVector, CompoundOperatorsMatchTheBinaryOnes)
{
    const FVector A(1.f, -2.f, 3.f);
    const FVector B(4.f, 5.f, -6.f);
    // V is set back to A before each operator so that errors do not carry over. The comparisons
    // use the value the operator returns, which covers the returned result as well as the
    // arithmetic.
    FVector V = A;
    EXPECT_EQ(V += B, A + B);
    V = A;
    EXPECT_EQ(V -= B, A - B);
    V = A;
    EXPECT_EQ(V *= B, A * B);
    V = A;
    // -2 / 5 is not exact in float, so equality also demands that both forms round alike.
    EXPECT_EQ(V /= B, A / B);
    V = A;
    EXPECT_EQ(V *= 3.f, A * 3.f);
    V = A;
    EXPECT_EQ(V /= 4.f, A / 4.f);
    EXPECT_NE(A, B);
}

TEST(FVector, DotAndCrossProductsAreRightHanded)
{
    const FVector A(1.f, -2.f, 3.f);
    const FVector B(4.f, 5.f, -6.f);
    // 1 * 4 + -2 * 5 + 3 * -6 = -24.
    EXPECT_EQ(A | B, -24.f);
    EXPECT_EQ(FVector::DotProduct(A, B), -24.f);
    // By components: -2 * -6 - 3 * 5 = -3, 3 * 4 - 1 * -6 = 18 and 1 * 5 - -2 * 4 = 13.
    EXPECT_EQ(A ^ B, FVector(-3.f, 18.f, 13.f));
    EXPECT_EQ(FVector::CrossProduct(A, B), FVector(-3.f, 18.f, 13.f));
    EXPECT_EQ((A ^ B) | A, 0.f) << "the cross product is perpendicular to both";
    EXPECT_EQ((A ^ B) | B, 0.f);
    EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector) << "X ^ Y = Z";
    EXPECT_EQ(FVector::RightVector ^ FVector::UpVector, FVector::ForwardVector) << "Y ^ Z = X";
    EXPECT_EQ(FVector::UpVector ^ FVector::ForwardVector, FVector::RightVector) << "Z ^ X = Y";
    EXPECT_EQ(FVector::RightVector ^ FVector::ForwardVector, -FVector::UpVector) << "Y ^ X = -Z";
}

TEST(FVector, SizesAndDistances)
{
    // Chosen for whole-number roots: 9 + 16 + 144 = 169 gives 13, and the first two terms alone
    // give 25 and 5 for the 2D forms.
    const FVector V(3.f, 4.f, 12.f);
    EXPECT_EQ(V.Size(), 13.f);
    EXPECT_EQ(V.SizeSquared(), 169.f);
    EXPECT_EQ(V.Size2D(), 5.f);
    EXPECT_EQ(V.SizeSquared2D(), 25.f);
    const FVector From(1.f, 1.f, 1.f);
    EXPECT_EQ(FVector::Dist(From, From + V), 13.f);
    EXPECT_EQ(FVector::DistSquared(From, From + V), 169.f);
    EXPECT_EQ(FVector::Dist2D(From, From + V), 5.f);
    EXPECT_EQ(FVector::DistSquared2D(From, From + V), 25.f);
}

TEST(FVector, NearlyZeroAndEqualsIncludeTheirTolerance)
{
    struct FCase
    {
        const char* Name;
        FVector V;
        float Tolerance;
        bool bExpected;
    };
    // The test is per component and includes the limit. The third case has length 0.75, above its
    // tolerance of 0.5, and still passes because no single component exceeds 0.5.
    const FCase ZeroCases[] = {
        {"at the default tolerance", FVector(1.e-4f, -1.e-4f, 0.f), KINDA_SMALL_NUMBER, true},
        {"past it on one axis", FVector(0.f, 0.f, 1.5e-4f), KINDA_SMALL_NUMBER, false},
        {"custom tolerance", FVector(0.5f, -0.5f, 0.25f), 0.5f, true},
        {"custom tolerance exceeded", FVector(0.5f, -0.5f, 0.75f), 0.5f, false},
    };
    for (const FCase& Case : ZeroCases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Case.V.IsNearlyZero(Case.Tolerance), Case.bExpected);
    }
    EXPECT_TRUE(FVector(1.e-4f, 0.f, 0.f).IsNearlyZero()) << "the default tolerance is 1e-4";

    // 2^-14 and 2^-13 are exact in float, on either side of 1e-4.
    const FVector Base(0.5f, -2.f, 8.f);
    EXPECT_TRUE(Base.Equals(Base + FVector(0.00006103515625f, -0.00006103515625f, 0.f)));
    // One axis past the tolerance is enough to fail, even if the others match exactly.
    EXPECT_FALSE(Base.Equals(Base + FVector(0.f, 0.f, 0.0001220703125f)));
    EXPECT_TRUE(Base.Equals(Base + FVector(0.25f), 0.25f));

    EXPECT_TRUE(FVector(0.f, -0.f, 0.f).IsZero());
    // IsZero has no tolerance. The square of 1e-30 underflows to zero in float, so a check based
    // on the squared length would wrongly accept this vector.
    EXPECT_FALSE(FVector(0.f, 1.e-30f, 0.f).IsZero());
}

TEST(FVector, GetSafeNormalFollowsItsThreeCases)
{
    struct FCase
    {
        const char* Name;
        FVector V;
        float Tolerance;
        FVector Expected;
    };
    // The cases sit around the branch limits. In the first, 1 + 1e-8 rounds to 1 in float, so the
    // vector comes back with its small Y untouched. 9e-5 squared is 8.1e-9, below the default
    // limit, while 1.1e-4 squared is 1.21e-8, above it. The last two show that equality with the
    // tolerance still normalises: 0.25 against 0.25, then against 0.3.
    const FCase Cases[] = {
        {"squared length exactly 1 is returned as is", FVector(1.f, 1.e-4f, 0.f), SMALL_NUMBER,
         FVector(1.f, 1.e-4f, 0.f)},
        {"ordinary vector", FVector(3.f, 0.f, -4.f), SMALL_NUMBER,
         FVector(3.f, 0.f, -4.f) * FMath::InvSqrt(25.f)},
        {"zero", FVector::ZeroVector, SMALL_NUMBER, FVector::ZeroVector},
        {"squared length below 1e-8", FVector(9.e-5f, 0.f, 0.f), SMALL_NUMBER, FVector::ZeroVector},
        {"squared length just above 1e-8", FVector(0.f, -1.1e-4f, 0.f), SMALL_NUMBER,
         FVector(0.f, -1.1e-4f, 0.f) * FMath::InvSqrt(1.1e-4f * 1.1e-4f)},
        {"squared length equal to the tolerance is normalised", FVector(0.5f, 0.f, 0.f), 0.25f,
         FVector(1.f, 0.f, 0.f)},
        {"squared length below a custom tolerance", FVector(0.5f, 0.f, 0.f), 0.3f, FVector::ZeroVector},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Case.V.GetSafeNormal(Case.Tolerance), Case.Expected);
    }
    // An independent check: the expected values above share InvSqrt with the code under test, so
    // an error in it could go unnoticed there. Here the real length, 3e-3 before normalising, must
    // become 1.
    EXPECT_NEAR(FVector(1.e-3f, 2.e-3f, -2.e-3f).GetSafeNormal().Size(), 1.f, 1.e-6f);
}

TEST(FVector, GetSafeNormal2DIgnoresZ)
{
    struct FCase
    {
        const char* Name;
        FVector V;
        FVector Expected;
    };
    // Z must affect neither the decision nor the result. A vector that is already unit length in
    // the plane still needs its Z cleared, so it cannot be returned as is, and the last case gives
    // zero because its squared planar length is 7.2e-9, although Z is 1.
    const FCase Cases[] = {
        {"ordinary", FVector(3.f, 4.f, 7.f), FVector(3.f, 4.f, 0.f) * FMath::InvSqrt(25.f)},
        {"unit in the plane, Z cleared", FVector(0.f, -1.f, 9.f), FVector(0.f, -1.f, 0.f)},
        {"straight up", FVector(0.f, 0.f, 5.f), FVector::ZeroVector},
        {"tiny in the plane", FVector(6.e-5f, 6.e-5f, 1.f), FVector::ZeroVector},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Case.V.GetSafeNormal2D(), Case.Expected);
    }
}

TEST(FVector, NormalizeReportsWhetherItCould)
{
    FVector V(0.f, 6.f, 8.f);
    EXPECT_TRUE(V.Normalize());
    EXPECT_EQ(V, FVector(0.f, 6.f, 8.f).GetSafeNormal());
    FVector Tiny(1.e-5f, 0.f, 0.f);
    // The squared length is 1e-10, below the limit, so the caller has to check the result: the
    // vector is still not a unit vector.
    EXPECT_FALSE(Tiny.Normalize());
    EXPECT_EQ(Tiny, FVector(1.e-5f, 0.f, 0.f)) << "left unchanged";
    EXPECT_TRUE(FVector(0.6f, 0.8f, 0.f).IsNormalized());
    EXPECT_FALSE(FVector(1.1f, 0.f, 0.f).IsNormalized());
}

TEST(FVector, ComponentQueries)
{
    const FVector V(-7.f, 2.f, 5.f);
    EXPECT_EQ(V.GetAbs(), FVector(7.f, 2.f, 5.f));
    EXPECT_EQ(V.GetMax(), 5.f);
    EXPECT_EQ(V.GetMin(), -7.f);
    // GetAbsMax and GetAbsMin compare sizes, so -7 gives the largest value here while GetMax above
    // ignores it.
    EXPECT_EQ(V.GetAbsMax(), 7.f);
    EXPECT_EQ(V.GetAbsMin(), 2.f);
    EXPECT_EQ(V.GetSignVector(), FVector(-1.f, 1.f, 1.f));
    // The result holds 1 or -1 but no 0 here, and negative zero is treated like zero.
    EXPECT_EQ(FVector(0.f, -0.f, -3.f).GetSignVector(), FVector(1.f, 1.f, -1.f)) << "zero counts as positive";
    EXPECT_EQ(V.ComponentMin(FVector(0.f, 0.f, 9.f)), FVector(-7.f, 0.f, 5.f));
    EXPECT_EQ(V.ComponentMax(FVector(0.f, 0.f, 9.f)), FVector(0.f, 2.f, 9.f));
}

TEST(FVector, IndexReadsAndWritesComponents)
{
    FVector V(1.f, 2.f, 3.f);
    EXPECT_EQ(V[0], 1.f);
    EXPECT_EQ(V[1], 2.f);
    EXPECT_EQ(V[2], 3.f);
    // The index must return a reference into the vector; writing to a copy would leave Y at 2.
    V[1] = -4.f;
    EXPECT_EQ(V.Y, -4.f);
}

TEST(FVectorDeathTest, IndexOutOfRangeIsFatal)
{
    const FVector V(1.f, 2.f, 3.f);
    EXPECT_DEATH((void)V[3], "Assertion failed");
    // A negative index has to be caught too, so checking the upper end is not enough.
    EXPECT_DEATH((void)V[-1], "Assertion failed");
}

TEST(FVector, RotateAngleAxisIsRightHanded)
{
    struct FCase
    {
        const char* Name;
        FVector V;
        float AngleDeg;
        FVector Axis;
        FVector Expected;
    };
    // A rotation by a small angle tells sine from cosine and shows a sign error, which a half turn
    // would hide.
    const float S = std::sin(11.25f * PI / 180.f), C = std::cos(11.25f * PI / 180.f);
    // Angles are in degrees and the axes have length 1, including (0, 0.6, 0.8). The first three
    // cases fix the direction of the turn around each axis; "about X, off axis" takes (Y, Z) from
    // (2, 3) to (-3, 2) and keeps X.
    const FCase Cases[] = {
        {"+90 about Z turns X into Y", FVector::ForwardVector, 90.f, FVector::UpVector, FVector::RightVector},
        {"+90 about Y turns Z into X", FVector::UpVector, 90.f, FVector::RightVector, FVector::ForwardVector},
        {"+90 about X turns Y into Z", FVector::RightVector, 90.f, FVector::ForwardVector, FVector::UpVector},
        {"-90 about Z turns X into -Y", FVector::ForwardVector, -90.f, FVector::UpVector,
         -FVector::RightVector},
        {"180 about Z", FVector(1.f, 2.f, 3.f), 180.f, FVector::UpVector, FVector(-1.f, -2.f, 3.f)},
        {"about X, off axis", FVector(1.f, 2.f, 3.f), 90.f, FVector::ForwardVector, FVector(1.f, -3.f, 2.f)},
        {"up tilted forward about the right vector", FVector::UpVector, 11.25f, FVector::RightVector,
         FVector(S, 0.f, C)},
        {"a full turn", FVector(1.f, 2.f, 3.f), 360.f, FVector(0.f, 0.6f, 0.8f), FVector(1.f, 2.f, 3.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A tolerance is needed even for quarter turns, as the float cosine of 90 degrees is not
        // exactly zero.
        EXPECT_PRED_FORMAT3(VectorNear, Case.V.RotateAngleAxis(Case.AngleDeg, Case.Axis), Case.Expected,
                            1.e-5f);
    }
}

TEST(FVector, RotateAngleAxisMatchesRodriguesFormula)
{
    // Unit length, since 1/9 + 4/9 + 4/9 = 1, and with no zero component, so every term of the
    // formula takes part.
    const FVector Axis(1.f / 3.f, 2.f / 3.f, 2.f / 3.f);
    const FVector V(2.f, -1.f, 0.5f);
    for (const float AngleDeg : {30.f, -75.f, 200.f, 1.f})
    {
        SCOPED_TRACE(testing::Message() << AngleDeg << " degrees");
        const FVector Rotated = V.RotateAngleAxis(AngleDeg, Axis);
        EXPECT_PRED_FORMAT3(VectorNear, Rotated, RodriguesReference(V, AngleDeg, Axis), 2.e-6f);
        // These two properties hold for any rotation and do not depend on the reference formula.
        // The part of V along the axis is 2/3 - 2/3 + 1/3 = 1/3 and must stay so at every angle.
        EXPECT_NEAR(Rotated.Size(), V.Size(), 2.e-6f) << "length kept";
        EXPECT_NEAR(Rotated | Axis, V | Axis, 2.e-6f) << "the part along the axis kept";
    }
}

TEST(FVector, ToOrientationRotatorTakesYawAndPitchFromAtan2)
{
    struct FCase
    {
        const char* Name;
        FVector V;
        FRotator Expected;
    };
    // Yaw comes from Y and X, pitch from Z against the length in the XY plane. In "diagonal" that
    // length is the square root of 2, the same as Z, so pitch is 45. Straight down and zero have
    // no direction in the plane, and their yaw is expected to be 0.
    const FCase Cases[] = {
        {"forward", FVector(5.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f)},
        {"right", FVector(0.f, 2.f, 0.f), FRotator(0.f, 90.f, 0.f)},
        {"back", FVector(-1.f, 0.f, 0.f), FRotator(0.f, 180.f, 0.f)},
        {"left", FVector(0.f, -3.f, 0.f), FRotator(0.f, -90.f, 0.f)},
        {"up and forward", FVector(1.f, 0.f, 1.f), FRotator(45.f, 0.f, 0.f)},
        {"straight down", FVector(0.f, 0.f, -4.f), FRotator(-90.f, 0.f, 0.f)},
        {"diagonal", FVector(1.f, 1.f, std::sqrt(2.f)), FRotator(45.f, 45.f, 0.f)},
        {"zero", FVector::ZeroVector, FRotator(0.f, 0.f, 0.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FRotator Result = Case.V.ToOrientationRotator();
        EXPECT_PRED_FORMAT3(RotatorNear, Result, Case.Expected, 1.e-4f);
        // A direction says nothing about the turn around itself, so roll is exactly 0, not just
        // close to it.
        EXPECT_EQ(Result.Roll, 0.f);
        EXPECT_EQ(Case.V.Rotation(), Result) << "Rotation() is the same";
    }
}

TEST(FVector, ToOrientationRotatorFacesAlongTheVector)
{
    // The directions differ in length and quadrant; the last is nearly straight down, where the
    // planar part is small and yaw rests on little.
    const FVector Directions[] = {FVector(1.f, -2.f, 0.5f), FVector(-3.f, 0.2f, -1.f),
                                  FVector(0.1f, 0.f, -9.f)};
    for (const FVector& V : Directions)
    {
        SCOPED_TRACE(ToText(V));
        // The rotator keeps the direction but loses the length, so its forward vector is compared
        // with the normalised input.
        EXPECT_PRED_FORMAT3(VectorNear, V.ToOrientationRotator().Vector(), V.GetSafeNormal(), 1.e-6f);
    }
}

TEST(FVector, ConstantsAndText)
{
    // These constants fix the axis convention that the rotation and orientation tests rely on: X
    // forward, Y right, Z up.
    EXPECT_EQ(FVector::ForwardVector, FVector(1.f, 0.f, 0.f));
    EXPECT_EQ(FVector::RightVector, FVector(0.f, 1.f, 0.f));
    EXPECT_EQ(FVector::UpVector, FVector(0.f, 0.f, 1.f));
    EXPECT_EQ(FVector::OneVector, FVector(1.f, 1.f, 1.f));
    EXPECT_EQ(FVector(1.f, -2.5f, 0.125f).ToString(), "X=1.000 Y=-2.500 Z=0.125");
}
